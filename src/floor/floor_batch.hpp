#pragma once
// Floors generated outside play, exactly as play generates them (the same run, retries, reseeding
// and fallback, with the frame waits turned off), and checked again from the standing layout
// alone, so a floor announced as good is known to be good.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/math.hpp"
#include "floor/generation_records.hpp"

namespace game {

// What a floor's layout says by itself, read from its rooms' paths.
struct FloorCheck {
    int rooms = 0;
    std::vector<eng::Vec2i> stair_rooms;  // in scan order
    int reachable = 0;                    // rooms reached from the first room over mutual exits
    bool connected() const { return rooms > 0 && reachable == rooms; }
    bool passed() const { return stair_rooms.size() == 2 && connected(); }
};

// `cells[x][y]` is the chunk path of cell (x, y), "" for an empty cell.
FloorCheck check_floor(const std::vector<std::vector<std::string>>& cells);

struct FloorReport {
    GenerationResult result;
    bool announced = false;                       // the lit view's generator announced the floor
    std::vector<std::vector<std::string>> cells;  // [x][y], "" for an empty cell
    std::vector<HallwayPiece> hallways;
    std::uint64_t layout_hash = 0;
    FloorCheck check;

    // The generator's verdict, the announcement and the layout's own check all agree on a good floor.
    bool sound() const { return result.passed() && announced && check.passed(); }
    // A floor was handed to the game that its layout does not back up.
    bool announced_but_failing() const { return announced && !check.passed(); }
};

FloorReport generate_floor(int size, std::int64_t seed);

}  // namespace game
