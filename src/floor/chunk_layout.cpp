/*
 * Answers questions about one room's grid. The tile and wall lookups share the index y * width + x
 * and give VOID or 0 outside the grid, so callers can probe neighbours freely; the object queries
 * search the list from its start.
 */
#include "floor/chunk_layout.hpp"

#include <algorithm>

namespace game {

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
