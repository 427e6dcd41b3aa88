/*
 * Hosts one view of a floor and acts as the builder for its own generator. The constructor lays
 * out the fixed rooms and markers; ready() wires the generator and the bus and starts the run
 * last. During the run, rooms and hallways are collected as a plan, and finish_floor turns the
 * surviving pieces into nodes. The completion signal then places the hero, switches the tileset
 * and, in the lit view, spawns actors, thins switches, events and chests and moves the torch
 * masks. View flags must be set before ready(), which reads them to decide what this root keeps.
 */
#include "floor/floor_root.hpp"

#include <cmath>

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/game_progress.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "engine/scene_tree.hpp"
#include "floor/actor_maker.hpp"
#include "floor/chunk_library.hpp"
#include "floor/floor_services.hpp"
#include "floor/hero_body_maker.hpp"
#include "floor/map_chunk.hpp"
#include "floor/map_markers.hpp"
#include "floor/map_object_factory.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Floor";

// The fixed rooms stand right of the largest floor (7 cells of 10 tiles), each 9 x 9 tiles, walled.
constexpr int FIXED_ROOM_TILES = 9;
constexpr int FIXED_ROOM_COLUMN = 80;
struct FixedRoom {
    const char* name;
    eng::Vec2i origin_tile;
};
// The rooms are stacked in one column, 12 tiles apart: they cover rows 0 to 8, 12 to 20 and 24 to
// 32, so three empty rows separate neighbours.
constexpr FixedRoom DEBUG_ROOM{"debug", {FIXED_ROOM_COLUMN, 0}};
constexpr FixedRoom BOSS_ROOM{"boss", {FIXED_ROOM_COLUMN, 12}};
constexpr FixedRoom TUTORIAL_ROOM{"tutorial", {FIXED_ROOM_COLUMN, 24}};

// Adds half a tile to the tile's corner. With 68-unit tiles, the debug marker's tile (84, 4) gives
// (84 * 68 + 34, 4 * 68 + 34) = (5746, 306).
eng::Vec2 tile_centre(eng::Vec2i tile) {
    return {static_cast<float>(tile.x * TILE_SIDE + TILE_SIDE / 2),
            static_cast<float>(tile.y * TILE_SIDE + TILE_SIDE / 2)};
}

// Everything the views draw lies within this rectangle: the floor and the fixed rooms, with a margin.
constexpr eng::Vec2 BACKGROUND_CORNER{-2040, -2040};
constexpr eng::Vec2 BACKGROUND_SIZE{(FIXED_ROOM_COLUMN + FIXED_ROOM_TILES) * TILE_SIDE + 4080.0f,
                                    (TUTORIAL_ROOM.origin_tile.y + FIXED_ROOM_TILES) * TILE_SIDE + 4080.0f};

}  // namespace

// ---- small nodes ------------------------------------------------------------------------------------

void BackgroundRect::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    r.fill_rect(xf.apply(eng::Rect2{{0, 0}, size_}), colour * m);
}

void HeroPlaceholder::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    r.fill_rect(xf.apply(eng::Rect2{{-22, -22}, {44, 44}}), eng::Color{0.95f, 0.95f, 0.9f, 1} * m);
    r.fill_rect(xf.apply(eng::Rect2{{-10, -10}, {20, 20}}), eng::Color{0.9f, 0.55f, 0.2f, 1} * m);
}

// follow_hero reads the hero's position from the manager and not from the node, so without this
// write the camera would not follow the placeholder.
void HeroPlaceholder::physics_process(double) {
    manager_->hero_actor_position = global_position();
}

// The layer is painted in the initialiser so that nav_ is constructed with its finished tiles. The
// outer ring is left unpainted because it is wall: for 9 tiles the loops cover 1 to 7 in both
// directions, 49 walkable tiles.
FixedRoomNavigation::FixedRoomNavigation(std::string name, FloorServices& services, int tiles)
    : eng::Node2D(std::move(name)), nav_(services, [tiles] {
          auto layer = std::make_shared<NavLayer>();
          for (int x = 1; x < tiles - 1; ++x)
              for (int y = 1; y < tiles - 1; ++y) layer->paint({x, y});
          return layer;
      }()) {}

// ---- the root ---------------------------------------------------------------------------------------

FloorRoot::FloorRoot(Game& game, FloorServices& floor, HeroBodyMaker* hero_maker, ActorMaker* actor_maker,
                     MapObjectFactory* objects)
    : eng::Node2D("FloorRoot"),
      game_(game),
      floor_(floor),
      objects_(objects),
      bus_(game.signal_bus()),
      manager_(game.game_manager()),
      hero_maker_(hero_maker),
      actor_maker_(actor_maker) {
    lit_tileset = floor.chunks.lit_tileset();
    fog_tileset = floor.chunks.fog_tileset();

    background_ = add<BackgroundRect>("BGColor", BACKGROUND_SIZE);
    background_->set_position(BACKGROUND_CORNER);
    background_->set_z_index(-10);
    tilemap_base_ = add<eng::TileMap>("TileMapBase");
    tilemap_base_->set_tile_set(floor.chunks.lit_tileset());
    lit_only_ = add<eng::Node2D>("LitOnlyObjects");
    lit_only_->set_z_index(10);
    // The raw pointer outlives the node in views that free it, so the token is kept to tell
    // whether lit_only_ may still be dereferenced.
    lit_only_life_ = lit_only_->life_token();
    // The placeholder stands in only when no maker was given; otherwise hero_ gets its body in
    // ready(), once the view is known.
    if (!hero_maker_) hero_ = lit_only_->add<HeroPlaceholder>(manager_);
    boss_ = add<eng::Node2D>("Boss");
    camera_ = add<eng::Camera2D>("Camera");

    // Membership of "special_room" is what makes warp_to_marker announce an arrival there, so the
    // ordinary spawn marker is created without it.
    auto marker = [this](const char* name, eng::Vec2 at, bool special) {
        auto* m = add<eng::Node2D>(name);
        m->set_position(at);
        if (special) m->add_to_group("special_room");
        return m;
    };
    debug_room_warp_ = marker("DebugRoomWarp", tile_centre(DEBUG_ROOM.origin_tile + eng::Vec2i{4, 4}), true);
    boss_warp_marker_ = marker("BossWarpMarker", tile_centre(BOSS_ROOM.origin_tile + eng::Vec2i{4, 6}), true);
    hero_spawn_ = marker("HeroSpawn", NO_MARKER_SPAWN, false);
    tutorial_floor_spawn_marker_ =
        marker("TutorialFloorSpawnMarker", tile_centre(TUTORIAL_ROOM.origin_tile + eng::Vec2i{4, 4}), true);
    boss_->set_position(tile_centre(BOSS_ROOM.origin_tile + eng::Vec2i{4, 2}));

    // Parent and owner of the generated rooms and hallways. It keeps its default position, so the
    // generator's cell origins can be used for its children unchanged.
    chunks_ = add<eng::Node2D>("DungeonGenerator");
    // -1 means that no piece of the current plan stands for the cell; other values are indices
    // into plan_.
    planned_room_.fill(-1);
    build_fixed_rooms();
}

FloorRoot::~FloorRoot() = default;

// Paints the rooms straight into the base tile map, in every view. Both atlas coordinates are
// dereferenced unchecked, so FLOOR and WALL must each have an entry in the atlas.
void FloorRoot::build_fixed_rooms() {
    const auto floor_tile = tile_atlas_coords(ChunkTile::FLOOR);
    const auto wall_tile = tile_atlas_coords(ChunkTile::WALL);
    for (const FixedRoom& room : {DEBUG_ROOM, BOSS_ROOM, TUTORIAL_ROOM}) {
        for (int x = 0; x < FIXED_ROOM_TILES; ++x) {
            for (int y = 0; y < FIXED_ROOM_TILES; ++y) {
                const bool edge = x == 0 || y == 0 || x == FIXED_ROOM_TILES - 1 || y == FIXED_ROOM_TILES - 1;
                tilemap_base_->set_cell(0, room.origin_tile + eng::Vec2i{x, y}, edge ? *wall_tile : *floor_tile);
            }
        }
    }
}

void FloorRoot::add_fixed_room_navigation() {
    // Registered a frame after entering, like the generated rooms: the previous floor's rooms have
    // left the grid by then, and a descent's rebuild of the grid comes first.
    for (const FixedRoom& room : {DEBUG_ROOM, BOSS_ROOM, TUTORIAL_ROOM}) {
        auto* area = add<FixedRoomNavigation>(fmt::format("{}RoomNavigation", room.name), floor_, FIXED_ROOM_TILES);
        // The navigation tiles count from (0, 0) within the room, so the node itself has to stand
        // on the room's corner to line up with the painted tiles.
        area->set_position(
            {static_cast<float>(room.origin_tile.x * TILE_SIDE), static_cast<float>(room.origin_tile.y * TILE_SIDE)});
    }
}

void FloorRoot::add_debug_room_objects() {
    if (!objects_ || debug_room_furnished_ || !is_lit_view() || !lit_only_objects()) return;
    // Set before anything is made, so an object that the factory cannot supply is skipped for good
    // and later visits do not furnish the room twice.
    debug_room_furnished_ = true;
    // A lever, a chest and a fountain to try things on, kept out of the floor's thinning.
    const std::pair<ChunkObjectKind, eng::Vec2i> contents[] = {
        {ChunkObjectKind::SWITCH, {2, 2}}, {ChunkObjectKind::CHEST, {6, 2}}, {ChunkObjectKind::FOUNTAIN, {6, 6}}};
    for (const auto& [kind, tile] : contents) {
        const ChunkObject object{.kind = kind, .tile = DEBUG_ROOM.origin_tile + tile, .debug = true};
        const eng::Vec2 at = tile_centre(object.tile);
        std::unique_ptr<eng::Node2D> made = objects_->make_object(object, at);
        if (!made) continue;
        made->set_name(fmt::format("Debug{}", made->name()));
        made->set_position(at);
        lit_only_->add_child(std::move(made));
    }
}

void FloorRoot::add_fixed_room_stairs() {
    if (!objects_) return;
    // Behind the boss, and at the far wall of the bagman's room; never an arrival point.
    for (const FixedRoom& room : {BOSS_ROOM, TUTORIAL_ROOM}) {
        // Tile (4, 1) is the middle of the first row inside the wall. For the boss room that is
        // world tile (84, 13), one tile above the boss at (84, 14).
        const ChunkObject stairs{.kind = ChunkObjectKind::STAIRS, .tile = room.origin_tile + eng::Vec2i{4, 1}};
        const eng::Vec2 at = tile_centre(stairs.tile);
        std::unique_ptr<eng::Node2D> made = objects_->make_object(stairs, at);
        if (!made) continue;
        made->set_name(fmt::format("{}RoomStairs", room.name));
        made->set_position(at);
        lit_only_->add_child(std::move(made));
    }
}

void FloorRoot::add_tutorial_captive() {
    if (!objects_ || game_.game_progress().tutorial_floor_complete) return;
    // The captured bagman waits between the arrival marker and the room's stairs; his rescue ends
    // the tutorial.
    const ChunkObject captive{.kind = ChunkObjectKind::CAPTIVE, .tile = TUTORIAL_ROOM.origin_tile + eng::Vec2i{4, 2}};
    const eng::Vec2 at = tile_centre(captive.tile);
    std::unique_ptr<eng::Node2D> made = objects_->make_object(captive, at);
    if (!made) return;
    made->set_name("TutorialCaptive");
    made->set_position(at);
    lit_only_->add_child(std::move(made));
}

// The first flag set wins, in the order lit, mask, minimap, fog. The result also becomes the
// generator's chunk_view, which comes back to add_chunk with each room.
std::string FloorRoot::view_name() const {
    if (lit_version) return "lit";
    if (visibility_mask_version) return "mask";
    if (minimap_version) return "minimap";
    if (fog_version) return "fog";
    return "";
}

// The order of the two tests matters: the token is checked first, since asking a node that is
// already gone whether it is queued would read freed memory. A node awaiting deletion counts as
// absent, so nothing new is attached to it.
eng::Node2D* FloorRoot::lit_only_objects() const {
    if (lit_only_life_.expired() || lit_only_->is_queued_for_deletion()) return nullptr;
    return lit_only_;
}

// The hero lives under lit_only_ and dies with it, so the same test covers him. Callers use a null
// result as the sign that this view holds no hero.
eng::Node2D* FloorRoot::hero() const {
    return lit_only_objects() ? hero_ : nullptr;
}

// The stride is the largest size, 7, whatever the current floor's size, so a slot keeps its
// meaning from floor to floor: (2, 3) is 2 * 7 + 3 = 17 and the last one, (6, 6), is 48. Cells
// outside give -1, which callers must test before indexing.
int FloorRoot::cell_slot(int x, int y) const {
    if (x < 0 || y < 0 || x >= MAX_FLOOR_SIZE || y >= MAX_FLOOR_SIZE) return -1;
    return x * MAX_FLOOR_SIZE + y;
}

// Knows built rooms only; a cell that is merely planned still gives null until finish_floor.
MapChunk* FloorRoot::chunk_at(int x, int y) const {
    const int slot = cell_slot(x, y);
    return slot < 0 ? nullptr : rooms_[static_cast<std::size_t>(slot)];
}

bool FloorRoot::finite(eng::Vec2 v) {
    return std::isfinite(v.x) && std::isfinite(v.y);
}

// The tutorial layout is requested only on floor 1 and only while the tutorial is incomplete. The
// override travels beside the map size, unresolved; effective_size resolves the two for this
// class.
FloorRequest FloorRoot::floor_request() const {
    const GameProgress& progress = game_.game_progress();
    FloorRequest request;
    request.seed = manager_.current_dungeon_seed;
    request.map_size = manager_.current_map_size;
    request.size_override = game_.dungeon_screens().map_size_override();
    request.tutorial = progress.v1_current_floor == 1 && !progress.tutorial_floor_complete;
    return request;
}

int FloorRoot::effective_size() const {
    const int override_size = game_.dungeon_screens().map_size_override();
    return override_size > 0 ? override_size : manager_.current_map_size;
}

void FloorRoot::ready() {
    generator_.set_builder(this);
    generator_.set_signal_bus(&bus_);
    generator_.set_floor_grids(&manager_.floor_grids);
    generator_.set_frame_waits(frame_waits);
    generator_.chunk_view = view_name();
    // Only the lit view's generator announces the floor. Set before the run starts: a run without
    // frame waits finishes inside start().
    if (is_lit_view()) generator_.map_version = "lit";

    // The later handler for this signal sets completion_handled_, after which completion_is_for_me
    // turns false. This one must therefore run before it, or the hero would not be placed; that
    // also has him standing before the actors are asked for.
    bus_.dungeon_generate_complete.connect(
        [this] {
            if (completion_is_for_me()) place_hero();
        },
        this);
    bus_.current_screen_changed.connect([this](Screen s) { toggle_hero_active_state(s); }, this);
    add_to_group("dungeonmap");
    // Each view is seen through its own camera (the main game screen gives each view a viewport).
    camera_->make_current();
    // From here on lit_only_objects() and hero() give null in the other views, which is what turns
    // their warp, placement and debug-key code into no-ops.
    if (!is_lit_view()) lit_only_->queue_free();
    // The real body only where it stays: it connects to the bus as it enters.
    if (is_lit_view() && hero_maker_)
        hero_ = static_cast<eng::Node2D*>(lit_only_->add_child(hero_maker_->make_hero_body()));
    if (is_lit_view() && actor_maker_) boss_->add_child(actor_maker_->make_boss_actor());
    if (is_lit_view()) {
        add_fixed_room_navigation();
        add_fixed_room_stairs();
        add_tutorial_captive();
    }
    bus_.warp_to_marker.connect([this](eng::Node2D* marker) { warp_to_marker(marker); }, this);
    bus_.warp_to_boss_room.connect([this] { warp_to_boss_room(); }, this);
    bus_.warp_to_debug.connect([this] { warp_to_debug(); }, this);
    bus_.warp_to_spawn.connect([this] { warp_to_spawn(); }, this);
    bus_.dungeon_generate_complete.connect(
        [this] {
            if (!completion_is_for_me()) return;
            completion_handled_ = true;
            _on_dungeon_ready();
        },
        this);

    // Must stay last: with the frame waits off the whole run, announcement included, happens
    // inside this call, and handlers connected afterwards would miss it.
    generator_.start(floor_request());
}

// The bus is shared, so the signal can arrive while this root's own generator is still working, or
// again for a later floor. It is acted on once, and only when this generator has a finished floor.
bool FloorRoot::completion_is_for_me() const {
    return !completion_handled_ && generator_.has_finished_floor();
}

// ---- the floor is complete ----------------------------------------------------------------------------

std::vector<eng::Node*> FloorRoot::own_group(const std::string& group) const {
    // Groups span the whole tree, so members are narrowed to descendants of this root that are not
    // already going away. Outside a tree the list is empty.
    std::vector<eng::Node*> out;
    if (!tree()) return out;
    for (eng::Node* n : tree()->get_nodes_in_group(group))
        if (is_ancestor_of(n) && !n->is_queued_for_deletion()) out.push_back(n);
    return out;
}

void FloorRoot::place_hero() {
    eng::Node2D* hero = this->hero();
    if (!is_lit_view() || !hero) return;
    // This floor's markers only: the roots of the floor before may still be in the tree.
    std::vector<eng::Node*> markers = own_group("hero_spawn_marker");
    // The choice among several markers draws from the game's generator, not from the seeded one
    // that decides the layout, so it cannot disturb the match between views.
    auto* marker = markers.empty() ? nullptr : dynamic_cast<eng::Node2D*>(*game_.rng().pick(markers));
    if (marker) {
        // When the marker belongs to a stair, that stair is disabled before the hero is moved onto
        // it.
        if (auto* arrival = dynamic_cast<HeroSpawnMarker*>(marker)) arrival->disable_parent_stair();
        hero->set_global_position(marker->global_position());
        bus_.player_moved.emit();
    } else {
        eng::log_warn(LOG, "The floor has no arrival marker; the hero starts at the first tile of the world");
        hero->set_global_position(NO_MARKER_SPAWN);
    }
    // Sent on both paths: the generator listens to this position to mark the hero's cell, so the
    // marker and fallback starts alike must report it.
    bus_.player_global_position.emit(hero->global_position());
}

// Runs once per root. Rooms are built with the lit tileset, so the switch comes first and applies
// to every view; the rest is for the lit view. Thinning comes before the torch masks are moved, so
// that a mask whose parent has just been queued for deletion can be left behind.
void FloorRoot::_on_dungeon_ready() {
    change_tileset();
    if (!is_lit_view()) return;
    bus_.spawn_dungeon_actors.emit();
    if (!game_.game_progress().tutorial_floor_complete) bus_.dungeon_intro_first_time.emit();
    // Connected only now, so a request that arrives before the floor is ready has no effect.
    bus_.warp_to_tutorial_bagman.connect([this] { warp_to_captured_bagman(); }, this);
    remove_extra_switches();
    bus_.rebuild_item_bag.emit();
    reparent_torch_light_masks();
    auto hints = show_hints();
    (void)hints;  // owned by this root: it ends with the floor
}

// The progress flags are read after the delay, so they reflect the state at that moment, and each
// is set once its hint is sent to stop a repeat on later floors. When the boss hint is shown, the
// instant-battle test also waits for the second delay.
eng::Task<> FloorRoot::show_hints() {
    co_await eng::wait(HINT_DELAY);
    GameProgress& progress = game_.game_progress();
    if (!progress.showed_boss_info && progress.tutorial_floor_complete) {
        bus_.show_notification.emit("boss_info");
        progress.showed_boss_info = true;
        co_await eng::wait(WINDOW_HINT_DELAY);
        if (manager_.current_esc_state == GameState::ESCState::WINDOW)
            bus_.show_notification.emit("return_to_dungeon_window");
    }
    if (!progress.showed_instant_battle_button && progress.v1_current_floor >= 4) {
        bus_.show_notification.emit("finish_battle_instant");
        progress.showed_instant_battle_button = true;
    }
}

// A view whose own tileset is missing falls through to the fog set, and with that missing too
// nothing changes. The minimap hides the base tile map instead of retiling it, which also hides
// the fixed rooms there. Must run after finish_floor, as it reaches only rooms and hallways that
// already exist as nodes.
void FloorRoot::change_tileset() {
    std::shared_ptr<const eng::TileSet> tiles;
    if (is_lit_view() && lit_tileset) {
        tiles = lit_tileset;
        tilemap_base_->set_tile_set(tiles);
    } else if (minimap_version && minimap_lit_tileset) {
        tiles = minimap_lit_tileset;
        tilemap_base_->hide();
        background_->colour = FOG_BACKGROUND;
    } else if (fog_tileset) {
        tiles = fog_tileset;
        tilemap_base_->set_tile_set(tiles);
        background_->colour = FOG_BACKGROUND;
    } else {
        return;
    }
    for (const auto& child : chunks_->children())
        if (auto* room = dynamic_cast<MapChunk*>(child.get())) room->set_tileset(tiles);
}

// Half the doors, rounded down: 5 doors allow 2 switches. A single door would round to none, so it
// gets an even chance of one; that is the only case that draws a number.
int FloorRoot::switch_limit(int doors, eng::Rng& rng) {
    if (doors <= 0) return 0;
    if (doors == 1) return rng.randf() <= 0.5 ? 1 : 0;
    return doors / 2;
}

// Size 5 allows 7 chests and size 7 allows 10; other sizes, such as 3, share the default of 3.
int FloorRoot::chest_limit(int size) {
    switch (size) {
        case 5:
            return 7;
        case 7:
            return 10;
        default:
            return 3;
    }
}

void FloorRoot::remove_extra_switches() {
    if (!is_lit_view()) return;
    std::vector<eng::Node*> switches = own_group("switch");
    std::vector<eng::Node*> events = own_group("random_event");
    std::vector<eng::Node*> chests = own_group("chest");
    int doors = 0;
    for (eng::Node* door : own_group("door")) {
        const auto* marker = dynamic_cast<const MapObjectMarker*>(door);
        const auto* real = dynamic_cast<const FloorDoor*>(door);
        const bool special = marker ? marker->is_special_door : real && real->special_door();
        if (!special) ++doors;
    }
    eng::Rng& rng = game_.rng();
    // Shuffling first makes the survivors a random choice: with 6 switches and a limit of 2, the
    // last four after the shuffle are freed. The clamp matters because a negative limit would
    // become a huge unsigned index and nothing would be removed. The vectors keep their length, so
    // the log can still report the original counts.
    const auto keep = [&](std::vector<eng::Node*>& nodes, int limit) {
        rng.shuffle(nodes);
        for (std::size_t i = static_cast<std::size_t>(std::max(limit, 0)); i < nodes.size(); ++i)
            nodes[i]->queue_free();
    };
    // The limit is drawn before the shuffles, and switches, events and chests follow in that
    // order. Reordering these calls changes which objects survive for the same generator state.
    max_switches = switch_limit(doors, rng);
    keep(switches, max_switches);
    keep(events, max_random_events);
    max_chests = chest_limit(effective_size());
    keep(chests, max_chests);
    if (eng::debug_logging())
        eng::log_debug(
            LOG,
            fmt::format("Thinned the floor: {} of {} switches ({} doors), {} of {} events, {} of {} chests",
                        std::min<std::size_t>(switches.size(), static_cast<std::size_t>(max_switches)), switches.size(),
                        doors, std::min<std::size_t>(events.size(), static_cast<std::size_t>(max_random_events)),
                        events.size(), std::min<std::size_t>(chests.size(), static_cast<std::size_t>(max_chests)),
                        chests.size()));
}

void FloorRoot::reparent_torch_light_masks() {
    if (!is_lit_view()) return;
    const std::vector<eng::Node*> masks = own_group("torch_light_mask");
    eng::Node* holder = tree() ? tree()->get_first_node_in_group("visibility_mask_torches_parent") : nullptr;
    if (!holder) {
        eng::log_warn(LOG,
                      "No visibility_mask_torches_parent in the scene; the torch light masks stay with their torches");
    } else {
        // Deletion is deferred, so the child list stays intact while it is walked. The old masks
        // go before the new ones arrive, or the new ones would be freed as well.
        for (const auto& old : holder->children()) old->queue_free();
        for (eng::Node* n : masks) {
            auto* mask = dynamic_cast<eng::Node2D*>(n);
            if (!mask || !mask->parent() || mask->parent()->is_queued_for_deletion()) continue;
            // The world position is saved and restored because the new parent may have a different
            // transform; the mask has to stay over its torch.
            const eng::Vec2 at = mask->global_position();
            mask->reparent(holder);
            mask->set_global_position(at);
        }
    }
    // Sent even when no holder was found, so listeners waiting for this step are not left hanging.
    bus_.dungeon_torch_lightmask_reparenting_complete.emit();
}

// ---- the hero -------------------------------------------------------------------------------------

void FloorRoot::toggle_hero_active_state(Screen new_screen) {
    if (!hero()) return;
    if (new_screen == Screen::VILLAGE)
        game_.dungeon_screens().disable_hero_movement();
    else
        game_.dungeon_screens().enable_hero_movement();
}

void FloorRoot::warp_to_marker(eng::Node2D* marker) {
    eng::Node2D* hero = this->hero();
    if (!hero) return;
    if (!marker) {
        eng::log_warn(LOG, "Warp to a marker that does not exist; the hero stays");
        return;
    }
    // A position with NaN or infinity is refused before the move, since it would spread through
    // the hero to the camera and the position signal.
    const eng::Vec2 at = marker->global_position();
    if (!finite(at)) {
        eng::log_warn(LOG, fmt::format("Warp marker '{}' has no usable position; the hero stays", marker->name()));
        return;
    }
    hero->set_global_position(at);
    if (marker->is_in_group("special_room")) bus_.warped_to_special_room.emit();
}

void FloorRoot::warp_to_debug() {
    // Furnished at the first visit: a floor never entered by a developer draws nothing for it.
    if (hero()) add_debug_room_objects();
    warp_to_marker(debug_room_warp_);
}

// Moves the hero directly and not through warp_to_marker, so warped_to_special_room is not emitted
// on this route.
void FloorRoot::warp_to_boss_room() {
    eng::Node2D* hero = this->hero();
    if (!hero) return;
    bus_.circle_wipe_out.emit();
    hero->set_global_position(boss_warp_marker_->global_position());
}

void FloorRoot::warp_to_captured_bagman() {
    bus_.circle_wipe_out.emit();
    eng::Node2D* hero = this->hero();
    if (!hero || game_.game_progress().tutorial_floor_complete) return;
    hero->set_global_position(tutorial_floor_spawn_marker_->global_position());
    manager_.state.set_current_state(GameState::State::EXPLORE);
}

// ---- camera and debug warps -----------------------------------------------------------------------

void FloorRoot::follow_hero(eng::Vec2 offset) {
    const eng::Vec2 at = manager_.hero_actor_position;
    if (!finite(at) || !finite(offset)) {
        // This runs every frame, so the warning is given once per stretch of bad values; the first
        // good position clears the flag and lets a later failure be reported again.
        if (!bad_camera_reported_)
            eng::log_warn(LOG, fmt::format("Hero position ({}, {}) or camera offset ({}, {}) is not a number; the "
                                           "camera stays where it is",
                                           at.x, at.y, offset.x, offset.y));
        bad_camera_reported_ = true;
        return;
    }
    bad_camera_reported_ = false;
    camera_->set_global_position(at);
    camera_->set_offset(offset);
}

void FloorRoot::set_camera_offset(eng::Vec2 offset) {
    follow_hero(offset);
}

void FloorRoot::process(double) {
    // During a pan the camera is left alone here, or the manager's offset would overwrite the pan
    // each frame. This part runs in every view; the debug keys below need the lit view and a hero.
    if (!game_.dungeon_screens().camera_panning()) follow_hero(manager_.camera_pan_offset);
    if (!is_lit_view() || !hero() || !tree()) return;
    eng::Input& input = tree()->input();
    if (input.is_action_just_pressed("debug_room_warp")) warp_to_debug();
    if (input.is_action_just_pressed("hero_original_spawn_warp")) warp_to_spawn();
}

// ---- building the generator's rooms -------------------------------------------------------------------

bool FloorRoot::can_build(const std::string& path) {
    return floor_.chunks.layout(path) != nullptr;
}

bool FloorRoot::add_chunk(int x, int y, const std::string& path, const std::string& view) {
    const int slot = cell_slot(x, y);
    if (slot < 0) {
        eng::log_error(LOG, fmt::format("Cell ({}, {}) is outside every floor; {} not built", x, y, path));
        return false;
    }
    std::shared_ptr<const ChunkLayout> layout = floor_.chunks.layout(path);
    if (!layout) return false;
    // Comes after the layout check, so a missing layout leaves the cell's present room or plan
    // entry untouched.
    remove_chunk(x, y);
    PlannedPiece piece{x, y, true, false, std::move(layout), view};
    if (!planning_) {
        build_room(piece);
        return true;
    }
    // The size before the push is the new piece's index: with four pieces planned, this one is
    // recorded as 4.
    planned_room_[static_cast<std::size_t>(slot)] = static_cast<int>(plan_.size());
    plan_.push_back(std::move(piece));
    return true;
}

// Expects a cell that add_chunk has already checked, as the slot is used without a test. chunks_
// owns the room; rooms_ keeps a plain pointer that remove_chunk and clear_all must null.
void FloorRoot::build_room(const PlannedPiece& piece) {
    auto room = std::make_unique<MapChunk>(piece.layout, piece.view, chunk_origin(piece.x, piece.y), floor_, bus_,
                                           floor_.chunks.lit_tileset(), actor_maker_, objects_);
    room->set_name(fmt::format("Chunk_{}_{}", piece.x, piece.y));
    rooms_[static_cast<std::size_t>(cell_slot(piece.x, piece.y))] =
        static_cast<MapChunk*>(chunks_->add_child(std::move(room)));
}

// Hallways get no actor maker or object factory and are not entered in rooms_, so a built one goes
// away only with clear_all.
void FloorRoot::build_hallway(const PlannedPiece& piece) {
    auto hallway = std::make_unique<MapChunk>(piece.layout, "", hallway_origin({piece.x, piece.y, piece.horizontal}),
                                              floor_, bus_, floor_.chunks.lit_tileset());
    hallway->set_name(fmt::format("{}{}_{}", piece.horizontal ? "Hallway_H_" : "Hallway_V_", piece.x, piece.y));
    chunks_->add_child(std::move(hallway));
}

void FloorRoot::remove_chunk(int x, int y) {
    const int slot = cell_slot(x, y);
    if (slot < 0) return;
    int& planned = planned_room_[static_cast<std::size_t>(slot)];
    if (planned >= 0) {
        // The piece is marked dead and not erased, because erasing would shift the indices held in
        // planned_room_ for the pieces behind it.
        plan_[static_cast<std::size_t>(planned)].live = false;
        planned = -1;
    }
    MapChunk* room = rooms_[static_cast<std::size_t>(slot)];
    if (!room) return;
    rooms_[static_cast<std::size_t>(slot)] = nullptr;
    // Out of the floor at once, so it leaves the navigation grid before a successor comes in; nothing
    // holds on to it, so it goes now rather than at the end of the frame.
    std::unique_ptr<eng::Node> gone = chunks_->remove_child(room);
    // A successful removal hands ownership to `gone`, which destroys the room on return. If the
    // parent gave nothing back, the room is still owned elsewhere and is queued instead.
    if (!gone) room->queue_free();
}

bool FloorRoot::add_hallway(int x, int y, bool horizontal) {
    std::shared_ptr<const ChunkLayout> layout =
        floor_.chunks.layout(horizontal ? HORIZONTAL_HALLWAY : VERTICAL_HALLWAY);
    if (!layout) return false;
    PlannedPiece piece{x, y, false, horizontal, std::move(layout), ""};
    if (planning_)
        plan_.push_back(std::move(piece));
    else
        build_hallway(piece);
    return true;
}

// The nodes linger until the end of the frame, but their pointers are dropped now, so a later
// remove_chunk cannot touch a dying room. Planning is switched on here, which means rooms added
// from now on are only recorded until finish_floor.
void FloorRoot::clear_all() {
    for (const auto& child : chunks_->children()) child->queue_free();
    rooms_.fill(nullptr);
    plan_.clear();
    planned_room_.fill(-1);
    planning_ = true;
}

// Builds in the order the generator decided and skips replaced pieces: a cell filled three times
// has two dead entries and yields one room. With planning off afterwards, a later add_chunk or
// add_hallway builds its node at once.
void FloorRoot::finish_floor() {
    for (const PlannedPiece& piece : plan_) {
        if (!piece.live) continue;
        if (piece.room)
            build_room(piece);
        else
            build_hallway(piece);
    }
    plan_.clear();
    planned_room_.fill(-1);
    planning_ = false;
}

// Answers from built rooms, so it is useful only after finish_floor; during planning the cell
// would give nullopt and a warning. A room with no points of interest is different: it returns an
// empty list.
std::optional<std::vector<PoiEntry>> FloorRoot::chunk_pois(int x, int y) {
    const MapChunk* room = chunk_at(x, y);
    if (!room) {
        eng::log_warn(LOG, fmt::format("No room stands at ({}, {}) in the {} view; its points of interest stay null", x,
                                       y, view_name()));
        return std::nullopt;
    }
    return room->get_pois();
}

std::string FloorRoot::debug_properties() const {
    return eng::Node2D::debug_properties() + fmt::format(" view={}", view_name());
}

}  // namespace game
