#pragma once
// floorgen: generates seeded floors exactly as play does and reports on them.
//   floorgen --size N --seeds A-B [--json]   one report per seed, then the batch report
//   floorgen --size N --seed S --print       the floor drawn as text, one character per tile
//   floorgen --hashes                        the layout hash catalogue kept in tests/floor
// Exit code 0 when every floor passed its tests, 1 when any failed, 2 on a usage error.
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>
#include <vector>

#include "floor/chunk_library.hpp"
#include "floor/floor_batch.hpp"

namespace floorgen {

// Where the floors come from; the tool uses game::generate_floor, tests may stand in.
using FloorSource = std::function<game::FloorReport(int size, std::int64_t seed)>;

// args excludes the program name.
int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
        const FloorSource& source = game::generate_floor);

// "A-B" (either end may be negative, "-5--1"), or a single seed.
bool parse_seed_range(const std::string& text, std::int64_t& first, std::int64_t& last);

// One character per world tile, from the rooms' chunk files (the legend of their README: '#' wall,
// '.' floor, 'S' stairs with an arrival marker, 'c' chest, ...), the hallway tiles in the gaps as
// '.', and blanks where nothing stands; trailing blanks are dropped. A room whose file cannot be
// read is drawn as '?' tiles.
std::string draw_floor(const game::FloorReport& report, game::ChunkLibrary& chunks);

// The hash catalogue's text: a comment line, then "size seed hash" per line for seeds 1 to 20 of
// sizes 3, 5 and 7.
std::string layout_hash_catalogue();

}  // namespace floorgen
