#pragma once
// The floor root: one view of a dungeon floor. The main game screen adds three per floor in one
// frame, the visibility-mask view, the fog view and the lit view, in that order. Each holds its own
// generator and builds the same layout from the same seed in lockstep; the lit view finishes last,
// so its grids are the ones the run holder keeps and its announcement finds the other two complete.
// Only the lit view holds game objects: the hero, the rooms' objects, the actors. The other two
// carry the tiles alone and follow the hero with their cameras.
//
// The root and its rooms stand at the world origin, so positions given to the hero are world
// positions and chunk cell (x, y) starts at world tile (10 x, 10 y).
#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "engine/canvas.hpp"
#include "engine/node2d.hpp"
#include "engine/task.hpp"
#include "engine/tile_map.hpp"
#include "floor/chunk_layout.hpp"
#include "floor/dungeon_generator.hpp"
#include "floor/floor_builder.hpp"
#include "floor/generation_records.hpp"
#include "floor/map_chunk.hpp"

namespace eng {
class Rng;
}

namespace game {

class ActorMaker;
class FloorServices;
class Game;
class HeroBodyMaker;
class MapChunk;
class MapObjectFactory;
class SignalBus;

// A plain coloured rectangle behind the floor.
class BackgroundRect : public eng::Node2D {
public:
    BackgroundRect(std::string name, eng::Vec2 size) : eng::Node2D(std::move(name)), size_(size) {}
    const char* type_name() const override { return "BackgroundRect"; }
    eng::Color colour{0.0f, 0.0f, 0.0f, 1.0f};
    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;

private:
    eng::Vec2 size_;
};

// The hero's body on the map until the hero's own map actor exists: it stands where the floor puts
// it and reports its position to the run holder every physics frame, as the real body does.
class HeroPlaceholder : public eng::Node2D {
public:
    explicit HeroPlaceholder(GameManager& manager) : eng::Node2D("Hero"), manager_(&manager) {}
    const char* type_name() const override { return "HeroPlaceholder"; }
    void draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) override;

protected:
    void physics_process(double delta) override;

private:
    GameManager* manager_;
};

// The walkable inside of one of the root's fixed rooms (boss, tutorial and debug rooms), registered
// with the world navigation grid like a generated room, so the hero and the actors can step there.
class FixedRoomNavigation : public eng::Node2D {
public:
    // A walled square of `tiles` a side with its top-left tile at the node's position: the walls
    // stay solid, every tile inside them is open.
    FixedRoomNavigation(std::string name, FloorServices& services, int tiles);
    const char* type_name() const override { return "FixedRoomNavigation"; }
    ChunkManager* chunk_manager() { return &nav_; }

protected:
    void enter_tree() override { nav_.entered(*this); }
    void exit_tree() override { nav_.exited(); }

private:
    ChunkManager nav_;
};

class FloorRoot : public eng::Node2D, public FloorBuilder {
public:
    // The background of the fog, visibility-mask and minimap views.
    static constexpr eng::Color FOG_BACKGROUND{0x16 / 255.0f, 0x1A / 255.0f, 0x1D / 255.0f, 1.0f};
    // Where the hero stands when the floor has no arrival marker: the centre of the world's first tile.
    static constexpr eng::Vec2 NO_MARKER_SPAWN{34, 34};
    // The first wait of the hints, and the one between the boss hint and its follow-up.
    static constexpr double HINT_DELAY = 2.0;
    static constexpr double WINDOW_HINT_DELAY = 10.0;
    static constexpr int MAX_ROOM_CELLS = MAX_FLOOR_SIZE * MAX_FLOOR_SIZE;

    // The Game and the floor services must outlive the root's use of them: the tree may keep the
    // root after the Game is gone, and then the root touches neither. With a hero maker the lit view
    // gets its hero from it as it enters the tree (the maker must outlive that); without one, a
    // placeholder. With an actor maker the lit view's rooms get real spawners and the boss room its
    // actor (the maker must outlive the root's rooms); without one, stand-in spawner markers. The
    // rooms of the lit view take their objects from `objects` (stand-in markers without one); it
    // must outlive the root's rooms.
    FloorRoot(Game& game, FloorServices& floor, HeroBodyMaker* hero_maker = nullptr, ActorMaker* actor_maker = nullptr,
              MapObjectFactory* objects = nullptr);
    ~FloorRoot() override;
    const char* type_name() const override { return "FloorRoot"; }

    // ---- set before the root is added ------------------------------------------------------------
    // The view: the main game screen sets exactly one of the first three; no code sets the fourth.
    bool lit_version = false;
    bool fog_version = false;
    bool visibility_mask_version = false;
    bool minimap_version = false;
    // Unset atlases are skipped when the floor completes, so the rooms keep the tiles they were made with.
    std::shared_ptr<const eng::TileSet> lit_tileset;
    std::shared_ptr<const eng::TileSet> fog_tileset;
    std::shared_ptr<const eng::TileSet> minimap_lit_tileset;
    // In play the generator spreads the floor over frames; tools and benchmarks build it at once.
    bool frame_waits = true;

    // Limits of the thinning; the first two are recomputed then.
    int max_switches = 2;
    int max_chests = 3;
    int max_random_events = 2;

    // ---- what the root holds ------------------------------------------------------------------
    bool is_lit_view() const { return lit_version; }
    // The view handed to every room: the first flag set of lit, mask, minimap, fog; "" for none.
    std::string view_name() const;
    DungeonGenerator& generator() { return generator_; }
    const DungeonGenerator& generator() const { return generator_; }
    // The holder of the generated rooms and hallways (the generator's children).
    eng::Node2D* chunk_holder() const { return chunks_; }
    // The room of a cell; null for an empty cell or one outside the floor.
    MapChunk* chunk_at(int x, int y) const;
    // The fixed rooms outside the generated grid (boss, tutorial and debug rooms).
    eng::TileMap* tilemap_base() const { return tilemap_base_; }
    eng::Camera2D* camera() const { return camera_; }
    BackgroundRect* background() const { return background_; }
    // Null once the lit-only objects are gone (every view but the lit one, from the end of the frame
    // in which it was added).
    eng::Node2D* lit_only_objects() const;
    eng::Node2D* hero() const;
    eng::Node2D* boss() const { return boss_; }
    eng::Node2D* debug_room_warp() const { return debug_room_warp_; }
    eng::Node2D* boss_warp_marker() const { return boss_warp_marker_; }
    eng::Node2D* hero_spawn() const { return hero_spawn_; }
    eng::Node2D* tutorial_floor_spawn_marker() const { return tutorial_floor_spawn_marker_; }
    // The floor's completion has been handled here (it is handled once per root).
    bool floor_complete() const { return completion_handled_; }

    // ---- handlers, run by the bus events the root connects to when ready --------------------------
    // Lit view: the hero onto a random arrival marker of this floor (its stairs disabled), or onto
    // NO_MARKER_SPAWN without one; then player_moved (with a marker) and player_global_position.
    void place_hero();
    void toggle_hero_active_state(Screen new_screen);
    // The hero to the marker's world position; warped_to_special_room for a marker of the group
    // "special_room". A missing marker, or one whose position is not a number, changes nothing.
    void warp_to_marker(eng::Node2D* marker);
    void warp_to_boss_room();
    // The debug room gets its lever, chest and fountain at the first warp there.
    void warp_to_debug();
    void warp_to_spawn() { warp_to_marker(hero_spawn_); }
    void warp_to_captured_bagman();
    // Camera at the hero's position with the given offset at once (the hero calls it during steps).
    void set_camera_offset(eng::Vec2 offset);
    // Every room and hallway, and the base layer, take the view's atlas.
    void change_tileset();
    // Lit view: switches kept to half the ordinary doors, random events to two, chests to the size's limit.
    void remove_extra_switches();
    // Lit view: the torches' light masks move into the visibility-mask layer.
    void reparent_torch_light_masks();

    // The switch limit for d ordinary doors (one door: one switch when a draw is at most 0.5).
    static int switch_limit(int doors, eng::Rng& rng);
    // Chests kept on a floor of the effective size: 3, 7 and 10 for 3, 5 and 7; 3 for any other size.
    static int chest_limit(int size);

    // ---- FloorBuilder: the generator's decisions made into rooms ----------------------------------
    // While an attempt runs the rooms are only planned (a path per cell, hallways in order); the
    // floor that stands is made at finish_floor, in the order the generator placed its pieces, so
    // the rooms of failed attempts are never built. Once the floor stands, each call acts at once.
    bool can_build(const std::string& path) override;
    bool add_chunk(int x, int y, const std::string& path, const std::string& view) override;
    void remove_chunk(int x, int y) override;
    bool add_hallway(int x, int y, bool horizontal) override;
    void clear_all() override;
    void finish_floor() override;
    std::optional<std::vector<PoiEntry>> chunk_pois(int x, int y) override;

    std::string debug_properties() const override;

protected:
    void ready() override;
    void process(double delta) override;

private:
    void build_fixed_rooms();
    // Lit view: the fixed rooms' walkable tiles join the navigation grid.
    void add_fixed_room_navigation();
    // Lit view: the way on out of the boss room and the bagman's room, from the object factory.
    void add_fixed_room_stairs();
    void add_tutorial_captive();
    // Lit view, once: the debug room's lever, chest and fountain, from the object factory.
    void add_debug_room_objects();
    FloorRequest floor_request() const;
    // The lit generator's announcement reaches every root; each handles the first one that comes
    // after its own generator finished, once.
    bool completion_is_for_me() const;
    void _on_dungeon_ready();
    eng::Task<> show_hints();
    void follow_hero(eng::Vec2 offset);
    // Nodes of a group inside this root, in tree order, without those queued for destruction.
    std::vector<eng::Node*> own_group(const std::string& group) const;
    int effective_size() const;
    static bool finite(eng::Vec2 v);
    int cell_slot(int x, int y) const;

    Game& game_;
    FloorServices& floor_;
    MapObjectFactory* objects_;
    SignalBus& bus_;
    GameManager& manager_;
    DungeonGenerator generator_;

    eng::Node2D* chunks_ = nullptr;
    eng::TileMap* tilemap_base_ = nullptr;
    eng::Camera2D* camera_ = nullptr;
    BackgroundRect* background_ = nullptr;
    eng::Node2D* lit_only_ = nullptr;
    eng::Node2D* hero_ = nullptr;
    HeroBodyMaker* hero_maker_ = nullptr;
    ActorMaker* actor_maker_ = nullptr;
    std::weak_ptr<void> lit_only_life_;
    eng::Node2D* boss_ = nullptr;
    eng::Node2D* debug_room_warp_ = nullptr;
    eng::Node2D* boss_warp_marker_ = nullptr;
    eng::Node2D* hero_spawn_ = nullptr;
    eng::Node2D* tutorial_floor_spawn_marker_ = nullptr;

    struct PlannedPiece {
        int x = 0;
        int y = 0;
        bool room = true;  // else a hallway
        bool horizontal = false;
        std::shared_ptr<const ChunkLayout> layout;
        std::string view;
        bool live = true;  // false once taken out again
    };
    void build_room(const PlannedPiece& piece);
    void build_hallway(const PlannedPiece& piece);

    std::array<MapChunk*, MAX_ROOM_CELLS> rooms_{};
    std::vector<PlannedPiece> plan_;
    std::array<int, MAX_ROOM_CELLS> planned_room_;  // index into plan_, -1 for none
    bool planning_ = true;
    bool completion_handled_ = false;
    bool debug_room_furnished_ = false;
    bool bad_camera_reported_ = false;
};

}  // namespace game
