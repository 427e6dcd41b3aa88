#include "floor/chunk_layout.hpp"

#include <algorithm>

namespace game {

namespace {

bool is_digit(char c) {
    return c >= '0' && c <= '9';
}
bool is_lower(char c) {
    return c >= 'a' && c <= 'z';
}

// The file name alone: folders and extension dropped.
std::string_view file_stem(std::string_view path) {
    if (auto slash = path.find_last_of("/\\"); slash != std::string_view::npos) path.remove_prefix(slash + 1);
    if (auto dot = path.find_last_of('.'); dot != std::string_view::npos) path = path.substr(0, dot);
    return path;
}

}  // namespace

ChunkOpenings chunk_openings_from_name(std::string_view path_or_name) {
    const std::string_view name = file_stem(path_or_name);
    constexpr std::string_view WORD = "chunk";
    ChunkOpenings openings;
    for (std::size_t at = name.find(WORD); at != std::string_view::npos; at = name.find(WORD, at + 1)) {
        std::size_t i = at + WORD.size();
        const std::size_t digits_start = i;
        while (i < name.size() && is_digit(name[i])) ++i;
        if (i == digits_start) continue;
        const std::size_t letters_start = i;
        while (i < name.size() && is_lower(name[i])) ++i;
        if (i == letters_start) continue;
        for (char letter : name.substr(letters_start, i - letters_start)) {
            if (letter == 'n') openings.up = true;
            if (letter == 's') openings.down = true;
            if (letter == 'e') openings.right = true;
            if (letter == 'w') openings.left = true;
        }
        break;
    }
    return openings;
}

ChunkTile ChunkLayout::tile_at(eng::Vec2i t) const {
    if (!contains(t)) return ChunkTile::VOID;
    return tiles[static_cast<std::size_t>(t.y * width + t.x)];
}

std::uint8_t ChunkLayout::walls_at(eng::Vec2i t) const {
    if (!contains(t)) return 0;
    return walls[static_cast<std::size_t>(t.y * width + t.x)];
}

const ChunkObject* ChunkLayout::object_at(eng::Vec2i t) const {
    auto found = std::find_if(objects.begin(), objects.end(), [&](const ChunkObject& o) { return o.tile == t; });
    return found == objects.end() ? nullptr : &*found;
}

int ChunkLayout::count(ChunkObjectKind kind) const {
    return static_cast<int>(
        std::count_if(objects.begin(), objects.end(), [&](const ChunkObject& o) { return o.kind == kind; }));
}

}  // namespace game
