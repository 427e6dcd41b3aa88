#pragma once
// The overlay canvas of the main game screen: the layer on which the in-run dialogs and full-screen
// overlays appear above the map and the side bar. It is the first node of the group
// "overlay_message_canvas", where villagers, random events and the reward queue add their dialogs,
// and it opens its own on the bus: the tutorial's start and end, the dungeon introduction, the
// class select at the start of a run and the death summary at its end. The level-up screen opens
// here too when a scene or a developer tool asks for it.
#include <functional>
#include <string_view>

#include "engine/canvas.hpp"
#include "engine/task.hpp"

namespace game {

class Game;
class MainScreenParts;
class OverlayMessage;
class ThemeManager;

class OverlayCanvasLayer final : public eng::CanvasLayer {
public:
    static constexpr std::string_view GROUP = "overlay_message_canvas";
    static constexpr double VILLAGE_ARRIVAL_WAIT = 0.5;
    static constexpr std::string_view LEVEL_UP_SCREEN = "UI/LevelUp/level_up_screen";

    // One of the canvas's own dialogs: all texts are translation keys; an empty scene shows none.
    struct DialogContents {
        std::string_view title;
        std::string_view page;
        std::string_view scene;
        std::string_view option;
    };
    static constexpr DialogContents TUTORIAL_START{"tutorial_start_title", "tutorial_start_body", "",
                                                   "tutorial_start_option"};
    static constexpr DialogContents TUTORIAL_END{"tutorial_end_title", "tutorial_end_body",
                                                 "UI/OverlayMessage/VisualScenes/unlock_qboard", "tutorial_end_option"};
    static constexpr DialogContents DUNGEON_INTRO{"dungeon_intro_title", "dungeon_intro_body", "",
                                                  "dungeon_intro_option"};

    // All three must outlive the layer. `layer` is its drawing order in the screen.
    OverlayCanvasLayer(Game& game, ThemeManager& theme, MainScreenParts& parts, int layer);
    const char* type_name() const override { return "OverlayCanvasLayer"; }

    // Set only by choosing the introduction's option; lives as long as the canvas.
    bool dungeon_intro_displayed() const { return dungeon_intro_displayed_; }

    eng::Task<> sequence_village_arrival();
    void show_message_tutorial_start();
    eng::Task<> show_message_tutorial_end();
    eng::Task<> show_message_dungeon_intro();
    eng::Task<> show_class_select_screen();
    void show_overlay_death_summary();
    void show_level_up_screen();

private:
    // Adds a new dialog first, then gives it title, option, picture and page, in that order.
    OverlayMessage& open_dialog(const DialogContents& contents, std::function<void()> action);

    Game& game_;
    ThemeManager& theme_;
    MainScreenParts& parts_;
    bool dungeon_intro_displayed_ = false;
};

}  // namespace game
