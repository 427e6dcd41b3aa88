/*
 * Turns chunk files into what the floor views draw and walk on. Layouts come from the file cache,
 * and a navigation layer is painted once per resource path at origin zero, then copied and moved
 * to each room's place.
 */
#include "floor/chunk_library.hpp"

namespace game {

std::optional<eng::Vec2i> tile_atlas_coords(ChunkTile tile) {
    switch (tile) {
        case ChunkTile::FLOOR:
            return eng::Vec2i{0, 0};
        case ChunkTile::WALL:
            return eng::Vec2i{1, 0};
        case ChunkTile::VOID:
            break;
    }
    return std::nullopt;
}

ChunkLibrary::ChunkLibrary(std::filesystem::path resource_root)
    : files_(std::move(resource_root)),
      lit_(std::make_shared<eng::TileSet>(std::string(LIT_TILES), eng::Vec2i{TILE_SIDE, TILE_SIDE})),
      fog_(std::make_shared<eng::TileSet>(std::string(FOG_TILES), eng::Vec2i{TILE_SIDE, TILE_SIDE})) {}

std::shared_ptr<const ChunkLayout> ChunkLibrary::layout(std::string_view resource_path) {
    return files_.load(resource_path).layout;
}

NavLayer ChunkLibrary::make_navigation_layer(const ChunkLayout& room, eng::Vec2 origin) {
    NavLayer layer(origin);
    for (int y = 0; y < room.height; ++y)
        for (int x = 0; x < room.width; ++x)
            if (room.is_floor({x, y})) layer.paint({x, y}, room.walls_at({x, y}));
    return layer;
}

std::shared_ptr<NavLayer> ChunkLibrary::navigation_layer(const ChunkLayout& room, eng::Vec2 origin) {
    // The path alone is the key, so two layouts with the same resource_path would share the first
    // one's layer. Callers get a copy, which leaves the prototype at origin zero.
    auto it = nav_prototypes_.find(room.resource_path);
    if (it == nav_prototypes_.end())
        it = nav_prototypes_.emplace(room.resource_path, make_navigation_layer(room, {})).first;
    auto layer = std::make_shared<NavLayer>(it->second);
    layer->set_origin(origin);
    return layer;
}

}  // namespace game
