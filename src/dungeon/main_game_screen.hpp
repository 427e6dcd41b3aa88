#pragma once
// The main game screen: the root of every run. It holds the village view and the three views of
// the current floor (visibility mask, fog, lit), each in an off-screen viewport of its own shown
// through a sprite, switches between village and dungeon behind circle wipes, builds each new floor
// three times from one seed and size, opens the battle screen, turns the window-focus keys into
// focus events, dims the lit view when the torchlight runs out, and plays the first-time
// introduction and the death sequence. It talks to the rest of the game through the bus; the
// scene loader creates it.
#include <array>
#include <memory>
#include <string_view>

#include "audio/audio_records.hpp"
#include "core/global_enums.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/canvas.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"
#include "floor/generation_records.hpp"
#include "ui/full_screen_fade.hpp"

namespace eng {
class Control;
class Label;
class NinePatchRect;
class Node2D;
class Viewport;
class ViewportSprite;
struct InputEvent;
}  // namespace eng

namespace game {

class AbilityFlyOut;
class Character;
class CircleWipe;
class CombatAlertCanvasLayer;
class DungeonMapScene;
class FloorEventManager;
class FullScreenMessageLayer;
class KeyBindContainer;
class Game;
class LoadingGraphic;
class MainScreenParts;
class NotificationOverlayLayer;
class OverlayCanvasLayer;
class SavingIndicator;
class ScreenEffectCanvas;
class ThemeManager;

class MainGameScreen final : public eng::Node {
public:
    // ---- layout (canvas pixels) ------------------------------------------------------------------
    static constexpr eng::Vec2 MAP_WINDOW_POSITION{480, 24};
    static constexpr eng::Vec2 MAP_WINDOW_SIZE{936, 1032};
    static constexpr float MAP_FRAME = 12;  // the panel frame's border
    // The off-screen views are the size of the picture inside the frame.
    static constexpr eng::Vec2i VIEW_SIZE{912, 1008};
    static constexpr eng::Vec2 TITLE_POSITION{24, 24};
    static constexpr eng::Vec2 TITLE_SIZE{432, 72};
    static constexpr int TITLE_FONT_SIZE = 40;
    static constexpr eng::Vec2 MINIMAP_POSITION{24, 120};
    static constexpr eng::Vec2 MINIMAP_SIZE{432, 432};
    // Drawing order: the map, the battle, the full-screen message (FullScreenMessageLayer::LAYER),
    // the circle wipe with its loading graphic, the full-screen fade that covers and uncovers the
    // message, and above the fade the overlays (the death summary shows over the covered screen).
    static constexpr int BATTLE_LAYER = 5;
    static constexpr int WIPE_LAYER = 10;
    static constexpr int FADE_LAYER = 11;
    static constexpr int OVERLAY_LAYER = 12;
    // The small widgets beside the map: the saving line under the minimap, and the two tutorial
    // arrows over the quest log and the consumables panel (SIDE_PANELS).
    static constexpr eng::Vec2 SAVING_INDICATOR_POSITION{24, 1000};
    static constexpr eng::Vec2 SAVING_INDICATOR_SIZE{432, 40};
    static constexpr eng::Vec2 QUEST_ARROW_POSITION{216, 560};
    static constexpr eng::Vec2 CONSUMABLE_ARROW_POSITION{1640, 584};  // above the consumables panel
    static constexpr std::string_view QUEST_ARROW_ID = "quest";
    static constexpr std::string_view CONSUMABLE_ARROW_ID = "consumable";
    // The side bar and the panels that stand with it, made by the layers above by their scene paths.
    // The quest log stands under its tutorial arrow in the left column, below the minimap; the side
    // bar with the bag, health and armor, the torch meter, the consumables and the event log stand in
    // the right column, beside the map window, as wide as the bag's four slots need.
    struct SidePanel {
        std::string_view path;
        std::string_view holder;
        eng::Rect2 rect;
    };
    static constexpr float RIGHT_COLUMN_X = 1432;
    static constexpr float RIGHT_COLUMN_WIDTH = 464;
    static constexpr std::array<SidePanel, 6> SIDE_PANELS{{
        {"UI/LogPanel/log_panel", "QuestLogHolder", {{24, 560}, {432, 296}}},
        {"UI/SideBar/side_bar", "SideBarHolder", {{RIGHT_COLUMN_X, 24}, {RIGHT_COLUMN_WIDTH, 420}}},
        {"UI/SideBar/health_armor", "HealthArmorHolder", {{RIGHT_COLUMN_X, 452}, {RIGHT_COLUMN_WIDTH, 112}}},
        {"UI/TorchLightMeter/torch_light_meter", "TorchMeterHolder", {{RIGHT_COLUMN_X, 572}, {RIGHT_COLUMN_WIDTH, 60}}},
        {"UI/SideBar/item_panel", "ItemPanelHolder", {{RIGHT_COLUMN_X, 640}, {RIGHT_COLUMN_WIDTH, 124}}},
        {"UI/Log/log_test_label", "EventLogHolder", {{RIGHT_COLUMN_X, 772}, {RIGHT_COLUMN_WIDTH, 284}}},
    }};

    // ---- rules and timings -----------------------------------------------------------------------
    static constexpr std::array<int, 3> FLOOR_SIZES{3, 5, 7};
    // The developer widgets the screen places when the layers above build them.
    static constexpr std::array<std::string_view, 3> DEVELOPER_SCENES{"Utilities/console", "Utilities/debug_panel",
                                                                      "Utilities/debug_info"};
    static constexpr int MIN_SEED = 2;
    static constexpr int MAX_SEED = 9999;
    static constexpr double SCREEN_FADE = 1.0;  // the entry's and the sequences' fades
    static constexpr double INTRO_MUSIC_FADE = 5.0;
    static constexpr double INTRO_HOLD = 3.0;
    static constexpr double DEATH_MUSIC_FADE = 2.0;
    static constexpr double DEATH_PAUSE = 0.5;
    static constexpr double YOU_DIED_HOLD = 2.0;
    static constexpr std::string_view YOU_DIED_TEXT = "you_died";
    static constexpr std::string_view DUNGEON_TITLE_TEXT = "main_screen_dungeon_title";
    static constexpr std::string_view VILLAGE_TITLE_TEXT = "main_screen_village_title";
    // How long the death sequence waits for the hero's death animation, which nothing may play yet;
    // it then goes on with a console line instead of hanging.
    static constexpr double DEATH_ANIMATION_LIMIT = 5.0;

    // The one input action per main window.
    struct FocusKey {
        std::string_view action;
        GlobalEnums::MainUIwindow window;
    };
    static constexpr std::array<FocusKey, 6> FOCUS_KEYS{{
        {"dungeon_window_focus", GlobalEnums::MainUIwindow::DUNGEON},
        {"equipment_window_focus", GlobalEnums::MainUIwindow::EQUIPMENT},
        {"character_window_focus", GlobalEnums::MainUIwindow::CHARACTER},
        {"log_window_focus", GlobalEnums::MainUIwindow::LOG},
        {"items_window_focus", GlobalEnums::MainUIwindow::ITEMS},
        {"boss_window_focus", GlobalEnums::MainUIwindow::BOSS},
    }};

    // The Game, the parts, the floor scene, the themes and the floor configurations must outlive the screen.
    MainGameScreen(Game& game, MainScreenParts& parts, DungeonMapScene& dungeon_map_packed_scene, ThemeManager& theme,
                   FloorEventManager& floor_events);
    ~MainGameScreen() override;
    const char* type_name() const override { return "MainGameScreen"; }

    // ---- set by the scene loader before the screen enters the tree -------------------------------
    bool load_on_village = false;
    bool load_on_first_time_intro = false;

    // ---- operations --------------------------------------------------------------------------------
    void prepare_new_dungeon(int starting_floor = 1);
    void load_dungeon_map();
    void load_dungeon_map_with_seed(int new_seed = -1, int map_size = 7);
    void clear_current_maps();
    void show_battle_screen(Character* character);
    void show_dungeon_minimap();
    void show_alt_minimap();
    void window_focus(GlobalEnums::MainUIwindow window_to_focus);
    // The sequences run on the frame loop and end with the screen.
    eng::Task<> load_village_screen(GlobalEnums::VillageLoadState load_state);
    eng::Task<> load_dungeon_screen();
    eng::Task<> load_first_time_intro_screen();
    eng::Task<> run_death_sequence();

    // ---- what the screen holds ---------------------------------------------------------------------
    // A floor stands in the lit view (not one queued to go).
    bool has_floor() const;
    eng::Node2D* visibility_container() const { return visibility_container_; }
    eng::Node2D* fog_container() const { return fog_container_; }
    eng::Node2D* lit_container() const { return lit_container_; }
    eng::Node2D* village_container() const { return village_container_; }
    eng::Viewport* lit_viewport() const { return lit_viewport_; }
    eng::ViewportSprite* lit_texture() const { return lit_texture_; }
    eng::ViewportSprite* fog_texture() const { return fog_texture_; }
    eng::ViewportSprite* village_texture() const { return village_texture_; }
    eng::Control* minimap_dungeon() const { return minimap_dungeon_; }
    eng::Control* minimap_village() const { return minimap_village_; }
    eng::Label* dungeon_title() const { return dungeon_title_; }
    eng::Label* village_title() const { return village_title_; }
    eng::CanvasLayer* battle_layer() const { return battle_layer_; }
    FullScreenMessageLayer* message_layer() const { return message_layer_; }
    OverlayCanvasLayer* overlay_canvas() const { return overlay_canvas_; }
    KeyBindContainer* key_bind_container() const { return key_bind_container_; }
    AbilityFlyOut* ability_fly_out() const { return ability_fly_out_; }
    eng::CanvasLayer* wipe_layer() const { return wipe_layer_; }
    eng::CanvasLayer* fade_layer() const { return fade_layer_; }
    CircleWipe* wipe() const { return wipe_; }
    LoadingGraphic* loading_graphic() const { return loading_graphic_; }
    FullScreenFade* fade() const { return fade_; }
    // The layer the interactables' prompts are moved into (group "interact_popup_canvas"): over the
    // map picture, the size of the view.
    eng::Control* prompt_canvas() const { return prompt_canvas_; }
    CombatAlertCanvasLayer* combat_alert_layer() const { return combat_alert_layer_; }
    NotificationOverlayLayer* notification_layer() const { return notification_layer_; }
    ScreenEffectCanvas* screen_effects() const { return screen_effects_; }
    SavingIndicator* saving_indicator() const { return saving_indicator_; }
    // The panel made for a side-panel path, or null when none was built for it.
    eng::Node* side_panel(std::string_view path) const;

protected:
    void ready() override;

private:
    void build_views();
    void build_game_layer();
    void build_transitions();
    void build_popups_and_widgets();
    void build_side_panels();
    void connect_entry_events();
    void open_first_view();
    void add_pause_menu();

    void show_dungeon_titles(bool dungeon);
    void free_village();
    void play_track(MusicTrack::Id track);
    void on_torchlight_tier_changed(TorchlightTier tier);
    void on_main_ui_window_focus(GlobalEnums::MainUIwindow window);
    void apply_window_state(std::string_view state);
    bool on_unhandled_input(eng::InputEvent& event);
    void on_lit_generation_complete(const GenerationResult& result);
    eng::Task<> recover_from_refused_floor(GenerationResult result);
    // Waits for `signal` for at most `limit` seconds; true when it came.
    eng::Task<bool> await_event(eng::Signal<>& signal, double limit, std::string_view what);
    // Fades the screen and waits for the end; an overtaken fade is reported and the sequence goes on.
    eng::Task<> fade_and_wait(FadeDirection direction, std::string_view sequence);

    Game& game_;
    MainScreenParts& parts_;
    DungeonMapScene& dungeon_map_packed_scene_;
    ThemeManager& theme_;
    FloorEventManager& floor_events_;

    eng::Viewport* visibility_viewport_ = nullptr;
    eng::Viewport* fog_viewport_ = nullptr;
    eng::Viewport* lit_viewport_ = nullptr;
    eng::Viewport* village_viewport_ = nullptr;
    eng::Node2D* visibility_container_ = nullptr;
    eng::Node2D* fog_container_ = nullptr;
    eng::Node2D* lit_container_ = nullptr;
    eng::Node2D* village_container_ = nullptr;
    eng::Node2D* torch_masks_ = nullptr;

    eng::CanvasLayer* game_layer_ = nullptr;
    eng::Control* game_window_container_ = nullptr;
    eng::NinePatchRect* dungeon_window_ = nullptr;
    eng::ViewportSprite* fog_texture_ = nullptr;
    eng::ViewportSprite* lit_texture_ = nullptr;
    eng::ViewportSprite* village_texture_ = nullptr;
    eng::Label* dungeon_title_ = nullptr;
    eng::Label* village_title_ = nullptr;
    eng::Control* minimap_dungeon_ = nullptr;
    eng::Control* minimap_village_ = nullptr;
    eng::CanvasLayer* battle_layer_ = nullptr;
    FullScreenMessageLayer* message_layer_ = nullptr;
    eng::CanvasLayer* wipe_layer_ = nullptr;
    eng::CanvasLayer* fade_layer_ = nullptr;
    OverlayCanvasLayer* overlay_canvas_ = nullptr;
    KeyBindContainer* key_bind_container_ = nullptr;
    AbilityFlyOut* ability_fly_out_ = nullptr;
    CircleWipe* wipe_ = nullptr;
    LoadingGraphic* loading_graphic_ = nullptr;
    FullScreenFade* fade_ = nullptr;
    eng::Control* prompt_canvas_ = nullptr;
    CombatAlertCanvasLayer* combat_alert_layer_ = nullptr;
    NotificationOverlayLayer* notification_layer_ = nullptr;
    ScreenEffectCanvas* screen_effects_ = nullptr;
    SavingIndicator* saving_indicator_ = nullptr;

    eng::Connection battle_connection_;
    eng::Connection stairs_connection_;
    // A refused floor is rebuilt once at a size the generator takes; a second refusal (or a floor
    // whose fallback failed) returns the player to the village.
    bool rebuilding_refused_floor_ = false;
};

}  // namespace game
