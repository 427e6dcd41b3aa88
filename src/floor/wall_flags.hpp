#pragma once
// Thin walls along a floor tile's edges: the chunk files' railings and hallway sides, and the wall
// flags of the navigation tiles built from them ("has_right_wall" and its three siblings). One set
// of bits serves both, so a room's walls go onto its navigation layer as they are read.
#include <cstdint>

namespace game {

enum WallFlag : std::uint8_t {
    WALL_RIGHT = 1,
    WALL_LEFT = 2,
    WALL_TOP = 4,
    WALL_BOTTOM = 8,
};

}  // namespace game
