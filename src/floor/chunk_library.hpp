#pragma once
// What the floor views build their rooms from, shared by the three views of every floor: the chunk
// files (read and checked once per path), each room's navigation layer (made once per path and
// copied into place per room) and the tile atlases the views draw with.
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/math.hpp"
#include "engine/tile_map.hpp"
#include "floor/chunk_file.hpp"
#include "floor/nav_layer.hpp"

namespace game {

inline constexpr std::string_view HORIZONTAL_HALLWAY = "Dungeons/MapChunks/Hallways/horizontal_hallway";
inline constexpr std::string_view VERTICAL_HALLWAY = "Dungeons/MapChunks/Hallways/vertical_hallway";

// The tile atlases: one 68-unit tile per frame, the floor first, then the wall.
inline constexpr std::string_view LIT_TILES = "Dungeons/Tiles/dungeon_tiles.png";
inline constexpr std::string_view FOG_TILES = "Dungeons/Tiles/fog_tiles.png";
inline constexpr int TILE_SIDE = 68;

// Where a tile kind sits in an atlas; nothing for VOID, which is never drawn.
std::optional<eng::Vec2i> tile_atlas_coords(ChunkTile tile);

class ChunkLibrary {
public:
    // `resource_root` is the res/ folder.
    explicit ChunkLibrary(std::filesystem::path resource_root);
    ChunkLibrary(const ChunkLibrary&) = delete;
    ChunkLibrary& operator=(const ChunkLibrary&) = delete;

    // The room at a resource path; null when its file is missing or refused (the loader writes why,
    // once per path).
    std::shared_ptr<const ChunkLayout> layout(std::string_view resource_path);

    // The room's navigation layer with cell (0, 0) at `origin`: every floor tile painted, with its
    // thin walls as wall flags. A room whose navigation layer has no painted cell gets an empty one.
    std::shared_ptr<NavLayer> navigation_layer(const ChunkLayout& room, eng::Vec2 origin);
    static NavLayer make_navigation_layer(const ChunkLayout& room, eng::Vec2 origin);

    const std::shared_ptr<const eng::TileSet>& lit_tileset() const { return lit_; }
    const std::shared_ptr<const eng::TileSet>& fog_tileset() const { return fog_; }

    ChunkFile& files() { return files_; }

private:
    ChunkFile files_;
    std::map<std::string, NavLayer, std::less<>> nav_prototypes_;
    std::shared_ptr<const eng::TileSet> lit_;
    std::shared_ptr<const eng::TileSet> fog_;
};

}  // namespace game
