#pragma once
// Records the floor generator takes and reports.
#include <cstdint>
#include <vector>

#include "floor/chunk_catalogue.hpp"

namespace game {

// What the generator's start reads from the run: the run holder's seed and map size, the floor
// configuration's size override, and whether this is the tutorial floor (floor 1, tutorial not
// yet complete).
struct FloorRequest {
    std::int64_t seed = -1;
    int map_size = 7;
    int size_override = 0;  // above 0: replaces map_size (the tutorial ignores it)
    bool tutorial = false;

    int effective_size() const { return size_override > 0 ? size_override : map_size; }
};

// One attempt of a seeded run (or its fallback pass).
struct AttemptRecord {
    std::int64_t seed = 0;
    int stairs_placed = 0;   // what the stair step returned
    int stair_rooms = 0;     // stair rooms left after capping and hallways
    bool validated = false;  // the connectivity check ran (only with two stair rooms)
    bool connected = false;
    bool fallback = false;

    bool passed() const { return stair_rooms == 2 && connected; }
};

// How a seeded run ended. `passed()` says whether the floor that stands has exactly two stair
// rooms and every room reachable; only such a floor is announced to the game.
struct GenerationResult {
    int size = 0;
    std::int64_t requested_seed = 0;
    std::int64_t seed = 0;  // the seed the standing floor was built from
    int attempts = 0;       // seeded attempts run, 1 to 10 (the fallback pass not included)
    bool fallback_used = false;
    int stair_rooms = 0;
    bool connected = false;
    // The run never started: a size outside 3..7, or a run already in progress.
    bool refused = false;
    std::vector<AttemptRecord> attempt_log;

    bool passed() const { return !refused && stair_rooms == 2 && connected; }
};

// A cell where a stair room could stand.
struct StairCandidate {
    int x = 0;
    int y = 0;
    double score = 0;
    std::vector<ChunkId> compatible_chunks;  // fitting stair rooms, in catalogue order
    bool is_replacement = false;             // the cell holds a room the stair room would replace
};

struct HallwayPiece {
    int x = 0;  // the cell on the left (horizontal) or above (vertical)
    int y = 0;
    bool horizontal = true;
    bool operator==(const HallwayPiece&) const = default;
};

}  // namespace game
