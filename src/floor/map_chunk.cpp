/*
 * Turns a chunk layout into a room that draws its tiles, opens its walkable tiles in the world
 * grid and, in the lit view, holds its objects. Construction only builds the parts. Entering the
 * tree starts a one-frame wait, after which the navigation layer gets its final origin and is
 * registered. Leaving the tree cancels a wait still running or undoes the registration. The tile
 * layer and the navigation layer both come from the same shared layout, so what is drawn and what
 * is walkable have one source.
 */
#include "floor/map_chunk.hpp"

#include <fmt/format.h>

#include "core/enum_names.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "floor/actor_maker.hpp"
#include "floor/chunk_library.hpp"
#include "floor/floor_services.hpp"
#include "floor/map_markers.hpp"
#include "floor/map_object_factory.hpp"

namespace game {

namespace {

constexpr float TILE = static_cast<float>(TILE_SIDE);
constexpr float WALL_THICKNESS = 4.0f;

// The result is relative to the room's top-left corner: with a 68-unit tile, tile (2, 0) gives
// (170, 34).
eng::Vec2 tile_centre(eng::Vec2i t) {
    return {static_cast<float>(t.x) * TILE + TILE / 2, static_cast<float>(t.y) * TILE + TILE / 2};
}

}  // namespace

// ---- tiles ------------------------------------------------------------------------------------------

void ChunkTileLayer::set_tileset(std::shared_ptr<const eng::TileSet> tileset) {
    // The texture reference is rebuilt with the tileset so the two can't disagree; a null tileset
    // leaves an empty reference and draw() then paints nothing.
    tileset_ = std::move(tileset);
    texture_ = tileset_ ? eng::TextureRef(tileset_->texture_path()) : eng::TextureRef();
}

void ChunkTileLayer::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    if (!tileset_ || !layout_) return;
    const eng::TextureId t = texture_.get(r);
    if (t == eng::NO_TEXTURE) return;
    const eng::Vec2 ts{static_cast<float>(tileset_->tile_size().x), static_cast<float>(tileset_->tile_size().y)};
    // The modulate colour is multiplied in here because fill_rect takes a plain colour; the wall
    // edges then dim and fade together with the tiles.
    const eng::Color edge = eng::Color{0.08f, 0.08f, 0.09f, 1} * m;
    // Only the tiles the camera sees: a floor holds a few hundred rooms, a screen shows a dozen.
    const eng::CellRange range = eng::visible_cells(xf, {TILE, TILE}, r.visible_rect())
                                     .clamped({0, 0}, {layout_->width - 1, layout_->height - 1});
    // Both ends of the range are inclusive, which is why it was clamped to width - 1 and height -
    // 1.
    for (int y = range.first.y; y <= range.last.y; ++y) {
        for (int x = range.first.x; x <= range.last.x; ++x) {
            const auto atlas = tile_atlas_coords(layout_->tile_at({x, y}));
            // A tile without atlas coordinates is skipped whole, its wall edges included.
            if (!atlas) continue;
            const eng::Vec2 at{static_cast<float>(x) * TILE, static_cast<float>(y) * TILE};
            r.draw_texture(t, {{static_cast<float>(atlas->x) * ts.x, static_cast<float>(atlas->y) * ts.y}, ts},
                           xf.apply(eng::Rect2{at, {TILE, TILE}}), m);
            // The walls are bit flags, so one tile can have several; each is tested by itself and
            // drawn after the tile so that it lies on top.
            const std::uint8_t walls = layout_->walls_at({x, y});
            if (walls & WALL_TOP) r.fill_rect(xf.apply(eng::Rect2{at, {TILE, WALL_THICKNESS}}), edge);
            if (walls & WALL_BOTTOM)
                r.fill_rect(xf.apply(eng::Rect2{{at.x, at.y + TILE - WALL_THICKNESS}, {TILE, WALL_THICKNESS}}), edge);
            if (walls & WALL_LEFT) r.fill_rect(xf.apply(eng::Rect2{at, {WALL_THICKNESS, TILE}}), edge);
            if (walls & WALL_RIGHT)
                r.fill_rect(xf.apply(eng::Rect2{{at.x + TILE - WALL_THICKNESS, at.y}, {WALL_THICKNESS, TILE}}), edge);
        }
    }
}

// ---- navigation -------------------------------------------------------------------------------------

ChunkManager::ChunkManager(FloorServices& services, std::shared_ptr<NavLayer> navigation_tilemap)
    : grid_(&services.master_grid_manager), grid_life_(services.life_token()), layer_(std::move(navigation_tilemap)) {}

// An id is drawn only when none is set, so a room that leaves and comes back keeps its id. The
// check on registered_ and pending_ stops a second wait from starting while one is running or
// already done.
void ChunkManager::entered(const eng::Node2D& room) {
    room_ = &room;
    if (chunk_id.empty() && !grid_life_.expired()) chunk_id = grid_->make_chunk_id();
    if (registered_ || pending_) return;
    pending_ = true;
    auto task = register_after_frame();
    (void)task;  // owned by this part of the room: it never runs once the room is gone
}

eng::Task<> ChunkManager::register_after_frame() {
    co_await eng::next_frame();
    // exited() clears the flag to cancel the wait. If the room left and came back within the
    // frame, two waits are running: the first to resume clears the flag and registers, the second
    // stops here.
    if (!pending_) co_return;
    pending_ = false;
    register_with_master_grid();
}

namespace {

// The node or a holder of it goes at the end of this frame.
bool leaving(const eng::Node* n) {
    for (; n; n = n->parent())
        if (n->is_queued_for_deletion()) return true;
    return false;
}

}  // namespace

// Can also be called directly, without the wait; clearing pending_ then makes a wait still running
// end without effect.
void ChunkManager::register_with_master_grid() {
    // A room already on its way out (an earlier attempt's, cleared for the next) opens nothing.
    if (registered_ || grid_life_.expired() || !room_ || !room_->is_inside_tree() || leaving(room_)) return;
    pending_ = false;
    // The layer was built with an origin relative to the room's holder. The global position is
    // known only in the tree, and it must be set before register_chunk, which uses it to place
    // every tile.
    if (layer_) layer_->set_origin(room_->global_position());
    const std::string id = grid_->register_chunk({chunk_id, layer_});
    // An empty id means the grid refused a duplicate. registered_ then stays false, so that
    // exited() doesn't unregister the other room holding this id.
    registered_ = !id.empty();
}

void ChunkManager::exited() {
    pending_ = false;
    if (!registered_) return;
    registered_ = false;
    // grid_ is a plain pointer into the services, so the life token has to be checked before each
    // use of it.
    if (!grid_life_.expired()) grid_->unregister_chunk(chunk_id);
}

// ---- the room ---------------------------------------------------------------------------------------

MapChunk::MapChunk(std::shared_ptr<const ChunkLayout> layout, std::string map_version, eng::Vec2 origin,
                   FloorServices& services, SignalBus& bus, std::shared_ptr<const eng::TileSet> tileset,
                   ActorMaker* actors, MapObjectFactory* objects)
    : eng::Node2D("MapChunk"),
      map_version(std::move(map_version)),
      layout_(std::move(layout)),
      tiles_(layout_),
      nav_(services, services.chunks.navigation_layer(*layout_, origin)) {
    // The position must be set before add_objects, which adds it to each tile centre.
    set_position(origin);
    tiles_.set_tileset(std::move(tileset));
    // `this->` is needed: the parameter of the same name has already been moved from and would
    // hide the member.
    if (this->map_version == "lit") add_objects(bus, actors, objects);
}

// The factory is asked first for each object; a marker or the actor maker fills in only where it
// returned null. Each object then goes under the holder for its kind.
void MapChunk::add_objects(SignalBus& bus, ActorMaker* actors, MapObjectFactory* objects) {
    for (const ChunkObject& o : layout_->objects) {
        // The room isn't in the tree yet, so the world position is worked out from its own
        // position: a room at (680, 0) with an object on tile (2, 0) gives (850, 34).
        const eng::Vec2 world_position = position() + tile_centre(o.tile);
        std::unique_ptr<eng::Node2D> object = objects ? objects->make_object(o, world_position) : nullptr;
        // A pointer to the member, not to the node, so the shared code after the switch can create
        // the holder and store it in the right field.
        eng::Node2D** holder = &interactables_;
        const char* holder_name = "Interactables";
        switch (o.kind) {
            case ChunkObjectKind::DECAL:
                holder = &decals_;
                holder_name = "Decals";
                break;
            case ChunkObjectKind::BLOCKER:
            case ChunkObjectKind::BREAKABLE_BLOCKER:
                holder = &blockers_;
                holder_name = "Blockers";
                break;
            case ChunkObjectKind::ACTOR_SPAWNER:
                holder = &spawners_;
                holder_name = "Spawners";
                if (object) break;
                if (actors)
                    object = actors->make_actor_spawner(o);
                else
                    object = std::make_unique<ActorSpawnerMarker>(o, bus);
                break;
            case ChunkObjectKind::STAIRS:
                if (!object) object = std::make_unique<StairsMarker>(o);
                break;
            case ChunkObjectKind::WALL_TORCH:
                if (!object) object = std::make_unique<WallTorchMarker>(o, bus, torch_id_for(world_position));
                break;
            default:
                break;
        }
        if (!object) object = std::make_unique<MapObjectMarker>(o, std::string(to_string(o.kind)));
        // Set for factory objects too, and relative to the room, since the holder sits at the
        // room's origin; the world position would count the room's offset twice.
        object->set_position(tile_centre(o.tile));
        // Holders are made on first use, so even a lit room has a null holder for a category it
        // has no objects of.
        if (!*holder) *holder = add<eng::Node2D>(holder_name);
        (*holder)->add_child(std::move(object));
    }
}

// Counts by scene group, so it works for factory objects and markers alike. The markers join their
// groups on entering the tree and aren't counted before that.
std::vector<PoiEntry> MapChunk::get_pois() const {
    std::vector<PoiEntry> out;
    if (!interactables_) return out;
    for (const char* kind : {"stairs", "vendor", "portal"}) {
        int count = 0;
        for (const auto& child : interactables_->children())
            if (child->is_in_group(kind)) ++count;
        if (count > 0) out.push_back({kind, count});
    }
    return out;
}

std::string MapChunk::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" path={} view={}", layout_->resource_path, map_version);
}

}  // namespace game
