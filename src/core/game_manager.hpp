#pragma once
// The run holder: what one run of the game is about. The hero, the enemy met or fought now, the
// run's boss, the game state record, the screen and escape states, the battle speed, the level curve,
// the floor's seed, size and grids, the vendor stock and the analytics identifiers. It starts a run,
// resets the run after a death, rolls the boss, makes a new hero and steps the battle speed. Every
// subsystem reads and writes its fields directly; nothing here is saved except through the progress
// record.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/character.hpp"
#include "engine/input.hpp"
#include "core/enum_names.hpp"
#include "core/floor_grids.hpp"
#include "core/fwd.hpp"
#include "core/game_state.hpp"
#include "core/global_enums.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"

#define EMBER_SCREEN_VALUES(X) X(VILLAGE, 0) X(DUNGEON, 1) X(DEATH, 2) X(TITLE, 3)

namespace eng {
class Node;
}

namespace game {

class Game;
struct HeroClass;

// Which world the game shows.
EMBER_DECLARE_ENUM(Screen, EMBER_SCREEN_VALUES);
EMBER_ENUM_TRAITS(Screen, EMBER_SCREEN_VALUES);

// The application id given to the store client when no other is set. No store id has been assigned
// yet; the offline client accepts any.
inline constexpr std::string_view DEFAULT_STEAM_APP_ID = "0";

class GameManager final : public eng::Object, public eng::FrameUpdatable {
public:
    using Screen = game::Screen;

    static constexpr std::string_view GAME_VERSION = "PLAYTEST_ANDROID-0.6.4";
    // The floor map scene handed to the scene loader with the main game screen.
    static constexpr std::string_view DEFAULT_DUNGEON_MAP = "Dungeons/Maps/default_dungeon_map";

    // STAND-INS for services that do not exist yet, called where those services will be. An empty
    // hook does nothing. Replace them as the services arrive; set them before the first set_hero /
    // new_run.
    struct PendingServices {
        // Inventories: a new bag, class inventory and consumable inventory for a new hero.
        std::function<void(Character& hero)> give_new_inventories;
        // Character resets: the hero's hard reset (full heal, torchlight reset, the three inventories
        // and the run buffs cleared).
        std::function<void(Character& hero)> hard_reset;
        // Origins: OriginManager.roll_origin(); the Game sets it to its origin service.
        std::function<void()> roll_origin;
        // Torchlight: the light left, and setting it (for the low-light debug key).
        std::function<double()> torchlight;
        std::function<void(double)> set_torchlight;
    };

    // Runs the start-up: the default enemy, the shared state record, the session id from the
    // analytics client, the store client, the locale "cmn" and the English diagnostic line.
    // Takes the tree input's hook for the input lock and checks the debug keys every frame; the tree
    // must outlive this object.
    GameManager(Game& game, std::string steam_app_id_setting);
    ~GameManager() override;

    PendingServices pending;

    // ---- fields (start values as at program start)
    GameState state;
    GameState::ESCState current_esc_state = GameState::ESCState::NONE;
    std::shared_ptr<Character> hero;                   // none until set_hero
    eng::Vec2 hero_actor_position{};                   // written by the hero's map actor
    std::shared_ptr<Character> enemy;                  // the enemy met or fought now
    std::shared_ptr<Character> current_boss_instance;  // none until generate_boss
    bool in_special_room = false;
    bool is_test_mode = false;  // the battle tester's; saving is skipped while set
    double turn_speed = 0.5;    // seconds: 1.0 slow, 0.5 medium, 0.1 fast
    double proc_alert_duration = 1.5;
    bool item_swap = false;           // a chest item waits to be swapped into the full bag
    std::shared_ptr<Item> temp_item;  // the item that waits
    bool music_enabled = true;
    int current_max_items = 8;  // bag capacity before disabled slots
    std::string session_id;     // one per program start
    std::string run_id;         // one per run; empty before the first
    bool scribe_ok = true;      // the player's analytics consent (not saved)
    bool is_enemy_adjacent = false;
    int current_dungeon_seed = 1;  // drawn from 1 to 9999 at start-up
    int current_map_size = 7;
    // The floor grids the generator hands the minimap, indexed [column][row], read through
    // current_dungeon_chunk_grid(), current_poi_grid() and current_player_poi_grid(). Shared records
    // that outlive the floor they describe; they hold chunk paths, never nodes of the floor.
    FloorGrids floor_grids;
    const std::shared_ptr<const ChunkGrid>& current_dungeon_chunk_grid() const { return floor_grids.chunk_grid; }
    const std::shared_ptr<const PoiGrid>& current_poi_grid() const { return floor_grids.poi_grid; }
    const std::shared_ptr<const PlayerGrid>& current_player_poi_grid() const { return floor_grids.player_grid; }
    GlobalEnums::Village current_village = GlobalEnums::Village::FOREST;
    std::shared_ptr<HeroClass> current_class;  // the knight
    eng::Node* game_viewport = nullptr;        // the lit dungeon view, set by the main game screen
    eng::Vec2 camera_pan_offset{};
    int speed_per_extra_strike = 10;
    int vendor_potion_in_stock = 3;
    int vendor_smoke_bomb_in_stock = 2;
    int vendor_basic_key_in_stock = 5;
    // Experience needed for each level step; past the list every level costs its last entry.
    std::vector<int> xp_req{2, 5, 7, 9, 11, 13, 15, 15, 15, 15, 15, 15, 15, 15};
    std::shared_ptr<Item> vendor_upgrade_item;
    bool vendor_upgrade_item_purchased = false;
    std::string steam_app_id;
    // While set, every input event is marked handled before anything else sees it; polled actions
    // are not affected.
    bool input_locked = false;

    // Every assignment announces current_screen_changed(value), also of the screen already shown.
    Screen current_screen() const { return current_screen_; }
    void set_current_screen(Screen screen);

    // ---- operations
    // A new hero with new inventories, hard reset; announces hero_set.
    void set_hero();
    // Starts a run: new_run_initiated, a new run id and the run-start event, the hero's hard reset,
    // gold, experience and skill points zeroed (unannounced), an origin, a boss.
    void new_run();
    // After a death: saves and waits for it, puts the run back on floor 1 with its figures reset,
    // zeroes gold and experience, and starts the next run.
    eng::Task<void> game_over_reset();
    // Rolls the run's boss (Mage below 0.33, KnightCommander below 0.66, else LastQueen) and
    // announces new_boss_generated.
    void generate_boss();
    // The boss's name key; "NO BOSS INSTANCE", with a diagnostic line, before one is rolled.
    std::string get_current_boss_name() const;
    // One step of the battle speed (see speed_step); announces battle_speed_changed when it moved.
    void set_game_speed(GlobalEnums::SpeedOptions speed_option);
    void reset_vendor_in_stock();

    // The hero's level and the share of the current level step earned, from the progress record's
    // experience.
    int get_level() const;
    double get_level_progress() const;

    // ---- the rules, for the callers above and for panels that preview them
    struct SpeedStep {
        double turn_speed;
        double proc_alert_duration;
    };
    // DECREASE: 0.5 -> 1.0, 0.1 -> 0.5. INCREASE: 1.0 -> 0.5, 0.5 -> 0.1. Exact comparisons; any other
    // pair is no step.
    static std::optional<SpeedStep> speed_step(double turn_speed, GlobalEnums::SpeedOptions option);
    // "0.5x", "1x", "5x" for 1.0, 0.5, 0.1; "" for anything else.
    static std::string_view speed_label(double turn_speed);
    // Level 1 below the first step's cost, and so on; past the list, one level per last cost.
    static int level_for_xp(std::int64_t xp, std::span<const int> steps);
    static double level_progress_for_xp(std::int64_t xp, std::span<const int> steps);
    // "en" -> "cmn" -> "es" -> "hu" -> "debug" -> "en"; anything else -> "en".
    static std::string next_locale(std::string_view locale);
    // The low-light debug key: 16 from above 16, else 1.
    static double low_torchlight(double torchlight);

    // The debug keys ("debug_low_torchlight", "language_swap"), checked once per frame.
    void advance(double delta, bool paused) override;

private:
    // Polled every frame.
    eng::ActionRef debug_low_torchlight_action_{"debug_low_torchlight"};
    eng::ActionRef language_swap_action_{"language_swap"};

    void start_steam();
    void print_english_diagnostic();

    Game& game_;
    Screen current_screen_ = Screen::VILLAGE;
};

}  // namespace game

#undef EMBER_SCREEN_VALUES
