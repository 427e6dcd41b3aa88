/*
 * Keeps one world-wide grid in step with the rooms that come and go. Registering a room writes its
 * tiles as open or solid, then fills in the lookup bits that say whether a tile has a room and
 * which walls it has; unregistering closes the tiles and works those bits out again from the rooms
 * left. Solid state and lookup bits share one byte per tile but are written by separate steps, so
 * each step has to preserve the other's bits. Where rooms overlap, the earliest registered one
 * answers for the tile. Tile reservations by actors are a separate list that rooms don't affect.
 */
#include "floor/master_grid_manager.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "engine/console.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Navigation";

}  // namespace

// Every tile starts solid, so the world is closed wherever no room has opened it.
NavGrid::NavGrid() : cells_(static_cast<std::size_t>(SIZE) * SIZE, SOLID) {}

// ---- conversions ------------------------------------------------------------------------------------

eng::Vec2i MasterGridManager::unconvertible(eng::Vec2 world_pos) {
    eng::log_warn(LOG, fmt::format("World position ({}, {}) has no tile; treated as outside the world", world_pos.x,
                                   world_pos.y));
    return OUTSIDE_WORLD;
}

// Gives the tile's centre, which stays clear of the borders where rounding could pick the
// neighbouring cell.
eng::Vec2 MasterGridManager::world_tile_to_world_pos(eng::Vec2i t) {
    return {static_cast<float>(t.x * TILE_SIZE + TILE_SIZE / 2), static_cast<float>(t.y * TILE_SIZE + TILE_SIZE / 2)};
}

// Converts the cell's top-left corner: with the layer's origin on the corner of world tile (10,
// 4), cell (2, 1) becomes tile (12, 5). The origin must therefore be final before a room is
// registered.
eng::Vec2i MasterGridManager::chunk_local_to_world_tile(const NavLayer& layer, eng::Vec2i local_tile) {
    const eng::Vec2 o = layer.origin();
    return world_pos_to_world_tile(
        {o.x + static_cast<float>(local_tile.x * TILE_SIZE), o.y + static_cast<float>(local_tile.y * TILE_SIZE)});
}

// ---- rooms --------------------------------------------------------------------------------------------

void MasterGridManager::initialize_master_grid() {
    // Does nothing on a grid already set up. Otherwise rooms, ids and tiles are reset together,
    // reusing the existing grid's memory; reservations are left as they are.
    if (grid_initialized && grid_) return;
    rooms_.clear();
    ids_.clear();
    if (grid_) {
        std::fill(grid_->cells_.begin(), grid_->cells_.end(), NavGrid::SOLID);
    } else {
        grid_ = std::make_unique<NavGrid>();
    }
    grid_initialized = true;
}

// Returns the id the room is held under, or an empty string if that id is already taken, in which
// case nothing changes.
std::string MasterGridManager::register_chunk(NavRoom room) {
    if (!grid_initialized || !grid_) initialize_master_grid();
    if (room.chunk_id.empty()) room.chunk_id = make_chunk_id();
    if (!ids_.insert(room.chunk_id).second) {
        eng::log_warn(LOG, "Chunk already registered: " + room.chunk_id);
        return {};
    }
    // The room is stored before its layer is looked at, so one without a layer or without tiles
    // still holds its id and has to be unregistered like the others.
    rooms_.push_back(room);
    const NavLayer* layer = room.navigation_tilemap.get();
    if (!layer) {
        eng::log_error(LOG, "ERROR: No navigation tilemap found!");
        return room.chunk_id;
    }
    const eng::Vec2i pos = layer->used_position(), size = layer->used_size();
    if (size.x == 0 || size.y == 0) {
        eng::log_warn(LOG, "WARNING: Tilemap has no used tiles!");
        return room.chunk_id;
    }
    for (int x = pos.x; x < pos.x + size.x; ++x) {
        for (int y = pos.y; y < pos.y + size.y; ++y) {
            const eng::Vec2i tile = chunk_local_to_world_tile(*layer, {x, y});
            // Writes both ways: a painted cell opens its tile, an unpainted one inside the used
            // rectangle closes it, even if another room had opened it.
            grid_->set_point_solid(tile, !layer->is_painted({x, y}));
        }
    }
    // Only the new room, last in the list, is looked at, and tiles that already have a room keep
    // it.
    refresh_room_lookup(*layer, rooms_.size() - 1, false);
    return room.chunk_id;
}

void MasterGridManager::unregister_chunk(const std::string& chunk_id) {
    const auto it =
        std::find_if(rooms_.begin(), rooms_.end(), [&](const NavRoom& r) { return r.chunk_id == chunk_id; });
    if (it == rooms_.end()) return;
    // A copy of the shared pointer, because erasing the room ends the iterator and may drop the
    // last other owner, while the layer is still needed below.
    const std::shared_ptr<const NavLayer> layer = it->navigation_tilemap;
    ids_.erase(it->chunk_id);
    rooms_.erase(it);
    if (!layer || !grid_) return;
    const eng::Vec2i pos = layer->used_position(), size = layer->used_size();
    for (int x = pos.x; x < pos.x + size.x; ++x)
        for (int y = pos.y; y < pos.y + size.y; ++y)
            grid_->set_point_solid(chunk_local_to_world_tile(*layer, {x, y}), true);
    // The room is already out of the list, so this asks all the remaining rooms who now answers
    // for the area.
    refresh_room_lookup(*layer, 0, true);
}

// Updates the room and wall bits around `area`, using the rooms from index `from` on. `afresh`
// clears the old bits first, which is needed when a room has left; otherwise only tiles without a
// room are filled.
void MasterGridManager::refresh_room_lookup(const NavLayer& area, std::size_t from, bool afresh) {
    const eng::Vec2i pos = area.used_position(), size = area.used_size();
    if (size.x == 0 || size.y == 0) return;
    const eng::Vec2i a = chunk_local_to_world_tile(area, pos);
    const eng::Vec2i b = chunk_local_to_world_tile(area, {pos.x + size.x - 1, pos.y + size.y - 1});
    // The area grows by one tile on each side and is cut off at the world's edge: tiles 10 to 14
    // become 9 to 15, while a room starting at tile 0 still starts at 0.
    const eng::Vec2i lo{std::max(0, a.x - 1), std::max(0, a.y - 1)};
    const eng::Vec2i hi{std::min(WORLD_SIZE - 1, b.x + 1), std::min(WORLD_SIZE - 1, b.y + 1)};
    // Only rooms whose painted rectangle reaches the area can paint one of its tiles; a floor holds
    // a few hundred rooms, and a room leaving would otherwise ask every one of them per tile.
    std::vector<const NavLayer*> near;
    for (std::size_t i = from; i < rooms_.size(); ++i) {
        const NavLayer* l = rooms_[i].navigation_tilemap.get();
        if (!l || l->used_size().x == 0 || l->used_size().y == 0) continue;
        const eng::Vec2i la = chunk_local_to_world_tile(*l, l->used_position());
        const eng::Vec2i lb = chunk_local_to_world_tile(
            *l, {l->used_position().x + l->used_size().x - 1, l->used_position().y + l->used_size().y - 1});
        if (lb.x < lo.x || la.x > hi.x || lb.y < lo.y || la.y > hi.y) continue;
        near.push_back(l);
    }
    for (int tx = lo.x; tx <= hi.x; ++tx) {
        for (int ty = lo.y; ty <= hi.y; ++ty) {
            std::uint8_t& v = grid_->cells_[NavGrid::index({tx, ty})];
            // Keeps the solid bit and drops the rest.
            if (afresh) v &= NavGrid::SOLID;
            if (v & NavGrid::HAS_ROOM) continue;
            const eng::Vec2 centre = world_tile_to_world_pos({tx, ty});
            // `near` keeps registration order and the first match wins, the same choice
            // find_chunk_at_world_pos makes.
            for (const NavLayer* l : near) {
                if (const auto walls = l->walls_at(l->world_to_cell(centre))) {
                    // The solid bit is carried over because set_point_solid has already decided
                    // it; the mask keeps wall data from spilling into the other flags.
                    v = static_cast<std::uint8_t>((v & NavGrid::SOLID) | NavGrid::HAS_ROOM | (*walls & NavGrid::WALLS));
                    break;
                }
            }
        }
    }
}

bool MasterGridManager::chunk_contains_world_pos(const NavRoom& room, eng::Vec2 position) {
    const NavLayer* l = room.navigation_tilemap.get();
    return l && l->is_painted(l->world_to_cell(position));
}

// The pointer leads into the room list, so it holds only until the next room is registered or
// unregistered.
const NavRoom* MasterGridManager::find_chunk_at_world_pos(eng::Vec2 position) const {
    for (const NavRoom& r : rooms_)
        if (chunk_contains_world_pos(r, position)) return &r;
    return nullptr;
}

void MasterGridManager::debug_chunk_registration() const {
    eng::log_info(LOG, "=== CHUNK REGISTRATION DEBUG ===");
    eng::log_info(LOG, fmt::format("Total registered chunks: {}", rooms_.size()));
    for (const NavRoom& r : rooms_) {
        const eng::Vec2 o = r.navigation_tilemap ? r.navigation_tilemap->origin() : eng::Vec2{};
        eng::log_info(LOG, fmt::format("Chunk ID: {} Position: ({}, {})", r.chunk_id, o.x, o.y));
    }
    eng::log_info(LOG, "=================================");
}

// ---- reservations -------------------------------------------------------------------------------------

NavActor MasterGridManager::holder(eng::Vec2i tile) const {
    for (const auto& [t, a] : reserved_)
        if (t == tile) return a;
    return nullptr;
}

// A tile has at most one holder. Asking again for a tile the same actor already holds also returns
// false.
bool MasterGridManager::reserve_position(eng::Vec2i world_tile, NavActor actor) {
    if (!actor) {
        eng::log_warn(LOG, "A reservation needs an actor; nothing reserved");
        return false;
    }
    if (holder(world_tile)) return false;
    reserved_.emplace_back(world_tile, actor);
    return true;
}

// Tile and actor must both match, so an actor can't release another's tile; without a match
// nothing happens.
void MasterGridManager::release_position(eng::Vec2i world_tile, NavActor actor) {
    const auto it = std::find_if(reserved_.begin(), reserved_.end(),
                                 [&](const auto& e) { return e.first == world_tile && e.second == actor; });
    if (it != reserved_.end()) reserved_.erase(it);
}

}  // namespace game
