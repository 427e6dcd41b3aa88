#pragma once
// The world navigation grid: one solid flag per world tile, opened by the rooms of the floor as
// they register, and the move reservations the enemies hold from one hero step to the next.
//
// World tiles run from (0, 0) to (999, 999); a tile is 68 x 68 units and tile (0, 0) has its
// corner at the world origin. A floor's chunk cell (x, y) starts at world tile (10 x, 10 y).
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <utility>
#include <vector>

#include "engine/math.hpp"
#include "floor/nav_layer.hpp"

namespace game {

// Who holds a reservation: the enemy actor's address, compared, never followed.
using NavActor = const void*;

// What a room's navigation child registers.
struct NavRoom {
    std::string chunk_id;  // "" is replaced by "chunk_" and a number of its own when it registers
    std::shared_ptr<const NavLayer> navigation_tilemap;  // null: the room has no navigation layer
};

// The grid itself: bounds and solid flags, plus, per tile, the wall flags of the navigation tile
// of the first registered room that paints it (what the step search's wall test reads). One byte
// per tile holds all three, so a step reads one byte of each tile.
class NavGrid {
public:
    static constexpr int SIZE = 1000;
    static constexpr std::uint8_t HAS_ROOM = 0x80;  // a registered room paints the tile
    static constexpr std::uint8_t SOLID = 0x40;
    static constexpr std::uint8_t WALLS = 0x0F;  // that room's wall flags

    NavGrid();
    bool is_in_bounds(eng::Vec2i t) const { return t.x >= 0 && t.y >= 0 && t.x < SIZE && t.y < SIZE; }
    // Tiles outside the grid count as solid.
    bool is_point_solid(eng::Vec2i t) const { return (tile_byte(t) & SOLID) != 0; }
    void set_point_solid(eng::Vec2i t, bool solid) {
        if (!is_in_bounds(t)) return;
        std::uint8_t& v = cells_[index(t)];
        v = static_cast<std::uint8_t>(solid ? (v | SOLID) : (v & ~SOLID));
    }
    // The tile's byte; outside the grid: solid, no room.
    std::uint8_t tile_byte(eng::Vec2i t) const { return is_in_bounds(t) ? cells_[index(t)] : SOLID; }
    // The wall flags of the first registered room's navigation tile under the tile's centre;
    // nullopt when no registered room paints it.
    std::optional<std::uint8_t> room_walls(eng::Vec2i t) const {
        const std::uint8_t v = tile_byte(t);
        if (!(v & HAS_ROOM)) return std::nullopt;
        return static_cast<std::uint8_t>(v & WALLS);
    }

private:
    friend class MasterGridManager;
    static std::size_t index(eng::Vec2i t) {
        return static_cast<std::size_t>(t.y) * SIZE + static_cast<std::size_t>(t.x);
    }
    std::vector<std::uint8_t> cells_;
};

class MasterGridManager {
public:
    static constexpr int WORLD_SIZE = NavGrid::SIZE;
    static constexpr int TILE_SIZE = 68;
    // Returned for positions that are not numbers or too large to convert: outside the world, so
    // every bounds test refuses it, and small enough to add offsets to safely.
    static constexpr eng::Vec2i OUTSIDE_WORLD{-(1 << 20), -(1 << 20)};

    // The grid exists and is current. Any part may set it to false to have the grid rebuilt at the
    // next registration (every descent but the tutorial's does).
    bool grid_initialized = false;

    // ---- conversions (per axis, truncating toward zero) -----------------------------------------
    static eng::Vec2i world_pos_to_world_tile(eng::Vec2 world_pos) {
        const double tx = static_cast<double>(world_pos.x) / TILE_SIZE;
        const double ty = static_cast<double>(world_pos.y) / TILE_SIZE;
        // A NaN fails every comparison and takes the slow road too.
        if (tx > -TILE_LIMIT && tx < TILE_LIMIT && ty > -TILE_LIMIT && ty < TILE_LIMIT)
            return {static_cast<int>(tx), static_cast<int>(ty)};
        return unconvertible(world_pos);
    }
    static eng::Vec2 world_tile_to_world_pos(eng::Vec2i world_tile);  // the tile's centre
    static eng::Vec2i chunk_local_to_world_tile(const NavLayer& layer, eng::Vec2i local_tile);

    // ---- rooms ----------------------------------------------------------------------------------
    // Adds a room and opens its painted tiles (and closes the unpainted ones of its used
    // rectangle); builds the grid first when it is not current. Returns the id it registered
    // under ("" when that id was already registered).
    std::string register_chunk(NavRoom room);
    // Closes every tile of the room's used rectangle, painted or not, and forgets the room.
    void unregister_chunk(const std::string& chunk_id);
    void initialize_master_grid();
    std::string make_chunk_id() { return "chunk_" + std::to_string(++instance_counter_); }

    // Null until the first registration of the game.
    const NavGrid* master_astar_grid() const { return grid_.get(); }
    const std::vector<NavRoom>& registered_chunks() const { return rooms_; }
    // The first registered room whose navigation layer paints the cell under the position.
    const NavRoom* find_chunk_at_world_pos(eng::Vec2 position) const;
    static bool chunk_contains_world_pos(const NavRoom& room, eng::Vec2 position);
    void debug_chunk_registration() const;

    // ---- reservations ---------------------------------------------------------------------------
    // False, changing nothing, when any actor (the same one included) holds the tile.
    bool reserve_position(eng::Vec2i world_tile, NavActor actor);
    // Frees the tile only when that actor holds it.
    void release_position(eng::Vec2i world_tile, NavActor actor);
    void clear_all_reservations() { reserved_.clear(); }
    bool is_reserved(eng::Vec2i world_tile) const { return holder(world_tile) != nullptr; }
    bool is_reserved_by(eng::Vec2i world_tile, NavActor actor) const { return actor && holder(world_tile) == actor; }
    // In the order the tiles were reserved.
    const std::vector<std::pair<eng::Vec2i, NavActor>>& reserved_positions() const { return reserved_; }

private:
    // Tiles beyond this are far outside the world, and still convert to a whole number safely.
    static constexpr double TILE_LIMIT = 1.0e8;
    // Logs the position and gives OUTSIDE_WORLD.
    static eng::Vec2i unconvertible(eng::Vec2 world_pos);
    NavActor holder(eng::Vec2i tile) const;
    // Fills the room lookup of the tiles around `area` from the rooms registered from `from` on;
    // tiles that already have a room keep it unless `afresh` (a room left: look every tile up again).
    void refresh_room_lookup(const NavLayer& area, std::size_t from, bool afresh);

    std::unique_ptr<NavGrid> grid_;
    std::vector<NavRoom> rooms_;  // registration order
    std::unordered_set<std::string> ids_;  // the ids of rooms_
    std::vector<std::pair<eng::Vec2i, NavActor>> reserved_;
    std::uint64_t instance_counter_ = 0;
};

}  // namespace game
