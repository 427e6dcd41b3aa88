#pragma once
// A map chunk's exits and the four directions between floor cells. A chunk's exits are not stored
// in the chunk: they are read from the letters of its file name ("chunk2ns_1" opens up and down).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"

namespace game {

// Cells are addressed (x, y) with x growing to the right and y downward, so "up" is y - 1.
enum class Direction : std::uint8_t { UP, DOWN, LEFT, RIGHT };

// The order in which every rule visits the sides of a cell.
inline constexpr std::array<Direction, 4> DIRECTIONS{Direction::UP, Direction::DOWN, Direction::LEFT, Direction::RIGHT};

constexpr std::uint8_t direction_bit(Direction d) {
    return static_cast<std::uint8_t>(1u << static_cast<unsigned>(d));
}

constexpr Direction opposite(Direction d) {
    switch (d) {
        case Direction::UP:
            return Direction::DOWN;
        case Direction::DOWN:
            return Direction::UP;
        case Direction::LEFT:
            return Direction::RIGHT;
        case Direction::RIGHT:
            return Direction::LEFT;
    }
    return Direction::UP;
}

constexpr eng::Vec2i direction_offset(Direction d) {
    switch (d) {
        case Direction::UP:
            return {0, -1};
        case Direction::DOWN:
            return {0, 1};
        case Direction::LEFT:
            return {-1, 0};
        case Direction::RIGHT:
            return {1, 0};
    }
    return {0, 0};
}

// "up", "down", "left", "right": the texts directions travel as.
std::string_view direction_name(Direction d);
std::optional<Direction> direction_from_name(std::string_view name);
// "up" <-> "down", "left" <-> "right"; any other text gives "".
std::string get_opposite_direction(std::string_view direction);

// The exit record: which sides of the room open onto a neighbour.
struct ChunkExits {
    bool up = false;
    bool down = false;
    bool left = false;
    bool right = false;

    // One bit per direction, bit (1 << Direction).
    constexpr std::uint8_t mask() const {
        return static_cast<std::uint8_t>(
            (up ? direction_bit(Direction::UP) : 0) | (down ? direction_bit(Direction::DOWN) : 0) |
            (left ? direction_bit(Direction::LEFT) : 0) | (right ? direction_bit(Direction::RIGHT) : 0));
    }
    static constexpr ChunkExits from_mask(std::uint8_t m) {
        return {(m & direction_bit(Direction::UP)) != 0, (m & direction_bit(Direction::DOWN)) != 0,
                (m & direction_bit(Direction::LEFT)) != 0, (m & direction_bit(Direction::RIGHT)) != 0};
    }
    constexpr bool has(Direction d) const { return (mask() & direction_bit(d)) != 0; }
    constexpr int count() const { return int(up) + int(down) + int(left) + int(right); }
    constexpr bool operator==(const ChunkExits&) const = default;
};

// The number of open exits (0 to 4).
constexpr int count_exits(const ChunkExits& c) {
    return c.count();
}
constexpr int count_exits(std::uint8_t mask) {
    return ChunkExits::from_mask(mask).count();
}

// Reads the exits from a chunk path's file name: the first "chunk", digits, lower-case letters in
// the name (folders and extension dropped); n opens up, s down, e right, w left, other letters are
// ignored. The number is not read. A name without that pattern has no exits.
ChunkExits parse_chunk_exits(std::string_view path);

}  // namespace game
