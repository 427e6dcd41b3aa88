/*
 * Declares the title screen and the small statistics panel it keeps in a hidden part of its
 * window. The screen makes all its controls on construction and holds plain pointers to those it
 * later fades, disables or focuses; the handlers, public so they can be called directly, start the
 * coroutines that carry out a choice over several frames. The fade and wait constants are shared
 * between those coroutines, so changing one shifts the whole sequence.
 */
#pragma once
// The title screen: it reads the save file, offers New game (asking before it deletes a save),
// Continue (with a save whose tutorial floor is complete) and Exit, the analytics consent switch
// with its explanation, and the store-page button; both starts hand over to the main game screen
// through the scene loader.
#include <string>

#include "engine/control.hpp"
#include "engine/task.hpp"
#include "engine/timer.hpp"
#include "village/menus/screen_kit.hpp"

namespace eng {
class Label;
class Platform;
class ProgressBar;
class RichTextLabel;
class VBoxContainer;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

// The village figures the hidden village-choice panel shows, kept up to date by the save's events.
class InfoVillage final : public eng::Control {
public:
    static constexpr std::string_view RESEARCH_PATTERN = "[color=YELLOW]%s[/color]/%s";
    explicit InfoVillage(Game& game);
    const char* type_name() const override { return "InfoVillage"; }
    eng::Label* population() const { return population_; }
    eng::RichTextLabel* research() const { return research_; }
    eng::ProgressBar* unlock_bar() const { return unlock_bar_; }

protected:
    void ready() override;

private:
    // `rescued` is shown as given; the caller has already taken one off the stored population. The
    // total of unlockable items is not a parameter because it is read inside.
    void show(std::int64_t rescued, int unlocked);
    Game& game_;
    eng::Label* population_ = nullptr;
    eng::RichTextLabel* research_ = nullptr;
    eng::ProgressBar* unlock_bar_ = nullptr;
};

class TitleScreen final : public eng::Control {
public:
    static constexpr const char* SCENE = "UI/Screens/TitleScreen/title_screen";
    // Buttons in this group play a sound on focus, provided they are in the group before ready()
    // runs.
    static constexpr const char* START_BUTTON_GROUP = "start_button";
    static constexpr const char* DIALOG_CANVAS_GROUP = "overlay_message_canvas";
    static constexpr const char* DELETE_SAVE_PICTURE = "UI/OverlayMessage/VisualScenes/deletesave.png";
    static constexpr const char* SKY_PICTURE = "UI/Screens/TitleScreen/sky.png";
    static constexpr const char* CLOUDS_PICTURE = "UI/Screens/TitleScreen/clouds.png";
    static constexpr const char* BIRDS_PICTURE = "UI/Screens/TitleScreen/birds.png";
    static constexpr const char* ABOVE_PICTURE = "UI/Screens/TitleScreen/above.png";
    static constexpr const char* PANEL_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr double WINDOW_FADE = 1.0;
    static constexpr double MENU_FADE = 0.5;
    static constexpr double ABOVE_FADE = 1.0;
    // Shorter than ABOVE_FADE on purpose of overlap: the window starts to fade when the layer is
    // halfway through its own fade.
    static constexpr double VILLAGE_AFTER_ABOVE = 0.5;
    static constexpr double MUSIC_OPEN = 5.0;
    // Equal to WINDOW_FADE, with which it starts on Continue; keep the two together, or the music
    // ends before or after the picture.
    static constexpr double MUSIC_CLOSE = 1.0;
    static constexpr double CLOUD_STEP = 0.75;
    // Three times CLOUD_STEP, so the birds drift at a third of the clouds' speed.
    static constexpr double BIRD_STEP = 2.25;
    static constexpr float DRIFT = 8;
    // Must be a whole number of tile widths of the drifting pictures, or the jump back by this
    // much would show.
    static constexpr float DRIFT_WRAP = 2560;

    // All must outlive the screen.
    TitleScreen(Game& game, ThemeManager& theme, eng::Platform& platform, WebPages pages);
    const char* type_name() const override { return "TitleScreen"; }

    MenuButton* new_game_button() const { return new_game_; }
    MenuButton* continue_button() const { return continue_; }
    MenuButton* exit_button() const { return exit_; }
    MenuSwitch* send_analytics() const { return send_analytics_; }
    MenuButton* store_button() const { return store_; }
    eng::Control* what_we_track() const { return what_we_track_; }
    eng::Control* menu_container() const { return menu_; }
    eng::Control* window_canvas() const { return window_canvas_; }
    eng::Control* clouds() const { return clouds_; }
    eng::Control* birds() const { return birds_; }

    // The handlers, as the controls call them.
    void _on_new_game_pressed();
    void _on_continue_pressed();
    void _on_exit_pressed();
    void _on_send_analytics_toggled(bool on);
    void _on_analytic_info_pressed();
    void _on_wishlist_button_pressed();

protected:
    void ready() override;

private:
    void build_scenery();
    void build_window();
    MenuButton* add_menu_button(eng::Control& parent, std::string name, std::string key);
    // Looks at the disk on each call, so the answer follows a save that appears or goes.
    bool continue_allowed() const;
    void apply_continue_rule();
    void set_menu_enabled(bool enabled);
    void ask_before_new_game();
    void cancel_new_game();
    eng::Task<> focus_after_entry();
    eng::Task<> load_new_game();
    eng::Task<> continue_game();
    eng::Task<> focus_new_game_at_frame_end();
    void hand_over();
    // `layer` is used after every wait, so it must live as long as the loop runs.
    eng::Task<> drift(eng::Control* layer, double every);

    Game& game_;
    ThemeManager& theme_;
    eng::Platform& platform_;
    // An empty `store` hides the store button; the address is read again when the button is
    // pressed.
    WebPages pages_;
    FocusSounds sounds_;

    // The controls below are children created by add() and belong to the tree; these pointers do
    // not own them. They are set during construction, so ready() and the handlers use them without
    // null checks.
    eng::Control* clouds_ = nullptr;
    eng::Control* birds_ = nullptr;
    eng::Control* above_ = nullptr;
    eng::Control* window_canvas_ = nullptr;
    eng::Control* window_container_ = nullptr;
    eng::Control* track_window_ = nullptr;
    eng::Control* menu_ = nullptr;
    MenuButton* new_game_ = nullptr;
    MenuButton* continue_ = nullptr;
    MenuButton* exit_ = nullptr;
    MenuSwitch* send_analytics_ = nullptr;
    MenuButton* info_button_ = nullptr;
    MenuButton* store_ = nullptr;
    eng::Control* what_we_track_ = nullptr;
    eng::Control* choose_label_ = nullptr;
    eng::Control* footer_controls_ = nullptr;
    eng::Control* dialog_canvas_ = nullptr;
    // Goes from false to true once, in hand_over().
    bool handed_over_ = false;
};

}  // namespace game
