#pragma once
// What one authored map chunk holds once its file is read: a grid of tiles, the thin walls drawn along
// tile edges, the objects standing on tiles, and the sides on which the room opens. Rooms are 9 x 9
// tiles; the two hallway pieces are a single tile. Cell (0, 0) is the top-left tile, x grows to the
// right and y downward, like the floor grids.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_enums.hpp"
#include "engine/math.hpp"
#include "floor/chunk_exits.hpp"
#include "floor/wall_flags.hpp"

// clang-format off
#define EMBER_CHUNK_TILE_VALUES(X) X(VOID, 0) X(WALL, 1) X(FLOOR, 2)

#define EMBER_CHUNK_OBJECT_KIND_VALUES(X)                                                           \
    X(DECAL, 0) X(DOOR, 1) X(SPECIAL_DOOR, 2) X(SWITCH, 3) X(CHEST, 4) X(RARE_CHEST, 5)             \
    X(WALL_TORCH, 6) X(FOUNTAIN, 7) X(GOLD_PILE, 8) X(CONSUMABLE_PILE, 9) X(BLOCKER, 10)            \
    X(BREAKABLE_BLOCKER, 11) X(ACTOR_SPAWNER, 12) X(RANDOM_EVENT, 13) X(STAIRS, 14) X(VENDOR, 15)   \
    X(PORTAL, 16) X(CAPTIVE, 17) X(RESEARCHER, 18)
// clang-format on

namespace game {

// VOID is no tile at all (the space around an irregular room); WALL is solid; FLOOR is walkable and is
// what the room's navigation layer paints.
EMBER_DECLARE_ENUM(ChunkTile, EMBER_CHUNK_TILE_VALUES);

// Everything a room can place on its tiles. Wall torches hang on wall tiles; everything else stands on
// floor. Blockers (plain and breakable) are solid; doors block until opened.
EMBER_DECLARE_ENUM(ChunkObjectKind, EMBER_CHUNK_OBJECT_KIND_VALUES);

EMBER_ENUM_TRAITS(ChunkTile, EMBER_CHUNK_TILE_VALUES);
EMBER_ENUM_TRAITS(ChunkObjectKind, EMBER_CHUNK_OBJECT_KIND_VALUES);

struct ChunkObject {
    ChunkObjectKind kind = ChunkObjectKind::DECAL;
    eng::Vec2i tile;
    // Stairs only: the stairs carry an arrival marker, so the hero may start the floor on them.
    bool arrival_marker = false;
    // Consumable piles only: what the pile gives.
    GlobalEnums::ConsumableItem consumable = GlobalEnums::ConsumableItem::NONE;
    // The debug room's own: never removed, never thinned (switches and chests join no group).
    bool debug = false;

    bool operator==(const ChunkObject&) const = default;
};

// The sides on which a room opens, each on the middle tile of that side: the exit record its name
// gives (parse_chunk_exits), for rooms; both sides across the gap, for the hallway pieces.
using ChunkOpenings = ChunkExits;

struct ChunkLayout {
    std::string resource_path;  // "Dungeons/MapChunks/set1/chunk2ns_1"
    int width = 0;
    int height = 0;
    std::vector<ChunkTile> tiles;      // row by row
    std::vector<std::uint8_t> walls;   // WallFlag bits, row by row
    std::vector<ChunkObject> objects;  // in reading order (row by row, left to right)
    ChunkOpenings openings;

    bool contains(eng::Vec2i t) const { return t.x >= 0 && t.y >= 0 && t.x < width && t.y < height; }
    // VOID outside the grid.
    ChunkTile tile_at(eng::Vec2i t) const;
    bool is_floor(eng::Vec2i t) const { return tile_at(t) == ChunkTile::FLOOR; }
    // WallFlag bits of a tile; 0 outside the grid.
    std::uint8_t walls_at(eng::Vec2i t) const;
    bool has_wall(eng::Vec2i t, WallFlag edge) const { return (walls_at(t) & edge) != 0; }
    // The object on a tile, or nullptr.
    const ChunkObject* object_at(eng::Vec2i t) const;
    int count(ChunkObjectKind kind) const;
};

}  // namespace game

#undef EMBER_CHUNK_TILE_VALUES
#undef EMBER_CHUNK_OBJECT_KIND_VALUES
