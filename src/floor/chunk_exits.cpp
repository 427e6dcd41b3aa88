/*
 * Turns directions into their text names and back, and reads a room's exits out of its file name.
 * The texts live in one switch that the reverse lookup and the opposite both go through, so
 * changing a text there changes it for all three.
 */
#include "floor/chunk_exits.hpp"

namespace game {

std::string_view direction_name(Direction d) {
    switch (d) {
        case Direction::UP:
            return "up";
        case Direction::DOWN:
            return "down";
        case Direction::LEFT:
            return "left";
        case Direction::RIGHT:
            return "right";
    }
    return "";
}

// The match is exact and case-sensitive: "Up" or an empty text gives nullopt.
std::optional<Direction> direction_from_name(std::string_view name) {
    for (Direction d : DIRECTIONS)
        if (direction_name(d) == name) return d;
    return std::nullopt;
}

std::string get_opposite_direction(std::string_view direction) {
    const auto d = direction_from_name(direction);
    return d ? std::string(direction_name(opposite(*d))) : std::string();
}

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

}  // namespace

ChunkExits parse_chunk_exits(std::string_view path) {
    ChunkExits exits;
    std::string_view name = path;
    if (const auto slash = name.find_last_of('/'); slash != std::string_view::npos) name.remove_prefix(slash + 1);
    // The folders are cut off first, so a dot in a folder name cannot shorten the file name.
    if (const auto dot = name.find_last_of('.'); dot != std::string_view::npos) name = name.substr(0, dot);

    // The leftmost "chunk" followed by at least one digit and then at least one lower-case letter.
    constexpr std::string_view WORD = "chunk";
    for (std::size_t at = name.find(WORD); at != std::string_view::npos; at = name.find(WORD, at + 1)) {
        std::size_t i = at + WORD.size();
        const std::size_t digits_from = i;
        while (i < name.size() && is_digit(name[i])) ++i;
        // In "chunk_chunk2ns_1" the first word has no digit after it, so the search moves on and
        // finds "chunk2ns".
        if (i == digits_from) continue;
        const std::size_t letters_from = i;
        while (i < name.size() && is_lower(name[i])) ++i;
        if (i == letters_from) continue;
        for (char c : name.substr(letters_from, i - letters_from)) {
            switch (c) {
                case 'n':
                    exits.up = true;
                    break;
                case 's':
                    exits.down = true;
                    break;
                case 'e':
                    exits.right = true;
                    break;
                case 'w':
                    exits.left = true;
                    break;
                default:
                    break;
            }
        }
        // The first full match settles the exits, even when none of its letters is n, s, e or w.
        break;
    }
    return exits;
}

}  // namespace game
