#pragma once
// The pause menu: one overlay at the top of the tree, beside the screen shown, that outlives screen
// changes. It pauses the game while open and offers resume, the return to the title, quitting, the
// compendiums, the sound volumes, the window mode or touch controls, the CRT filter (the one setting
// it saves), the analytics consent and the store page. It also carries the escape dispatcher, which
// turns "esc_menu" into what GameManager.current_esc_state names.
#include <optional>

#include "core/game_state.hpp"
#include "engine/canvas.hpp"
#include "engine/task.hpp"
#include "village/menus/screen_kit.hpp"

namespace eng {
class AudioMixer;
class HSlider;
class InputEvent;
class Platform;
}  // namespace eng

namespace game {

class Compendium;
class Game;
class SceneCatalogue;
class ThemeManager;

class PauseMenu final : public eng::CanvasLayer {
public:
    static constexpr const char* SCENE = "UI/esc_menu/esc_menu";
    static constexpr const char* ITEM_COMPENDIUM_SCENE = "UI/Compendium/item_compendium2";
    static constexpr const char* ACHIEVEMENT_COMPENDIUM_SCENE = "UI/AchievementCompendium/achievement_compendium";
    static constexpr const char* MENU_BUTTON_GROUP = "menu_button";
    static constexpr int LAYER = 300;
    static constexpr double TITLE_FADE = 1.0;
    static constexpr double MIN_DB = -60;
    static constexpr double MAX_DB = 0;
    static constexpr double DB_STEP = 3;

    // All must outlive the menu; the title screen and the compendiums are made from `scenes`.
    PauseMenu(Game& game, ThemeManager& theme, const SceneCatalogue& scenes, eng::Platform& platform,
              eng::AudioMixer& mixer, WebPages pages);
    ~PauseMenu() override;
    const char* type_name() const override { return "PauseMenu"; }

    bool is_open() const;
    eng::Control* menu_root() const { return root_; }
    MenuButton* resume_button() const { return resume_; }
    MenuButton* main_menu_button() const { return main_menu_; }
    MenuButton* exit_button() const { return exit_; }
    MenuButton* compendium_button() const { return compendium_; }
    MenuButton* achievements_button() const { return achievements_; }
    MenuSwitch* windowed_mode_button() const { return windowed_; }
    MenuSwitch* touch_control_button() const { return touch_; }
    MenuSwitch* crt_button() const { return crt_; }
    MenuSwitch* send_analytics() const { return send_analytics_; }
    MenuButton* store_button() const { return store_; }
    eng::HSlider* music_volume() const { return music_vol_; }
    eng::HSlider* sfx_volume() const { return sfx_vol_; }
    eng::Control* privacy_info() const { return privacy_info_; }
    Compendium* open_compendium() const;

    // The handlers, as the controls call them.
    void _on_continue_pressed();
    void _on_restart_pressed();
    void _on_exit_pressed();
    void _on_check_button_toggled(bool on);
    void _on_send_analytics_toggled(bool on);
    void _on_privacy_info_btn_pressed();
    void _on_privacy_close_btn_pressed();
    void _on_crt_button_toggled(bool on);
    void _on_touch_controls_toggled(bool on);
    void _on_compendium_button_pressed();
    void _on_achievements_button_pressed();
    void _on_wishlist_button_pressed();
    void _on_music_vol_changed(double db);
    void _on_sfx_vol_changed(double db);

protected:
    void ready() override;

private:
    void build();
    MenuButton* add_button(eng::Control& parent, std::string name, std::string key);
    eng::HSlider* add_volume(eng::Control& parent, std::string name, std::string key, const char* bus);
    void show_menu();
    void hide_menu();
    bool dispatch_escape(eng::InputEvent& ev);
    void open_compendium_scene(const char* path);
    void on_compendium_closed();
    eng::Task<> return_to_title();

    Game& game_;
    ThemeManager& theme_;
    const SceneCatalogue& scenes_;
    eng::Platform& platform_;
    eng::AudioMixer& mixer_;
    WebPages pages_;
    FocusSounds sounds_;

    eng::Control* root_ = nullptr;
    eng::Control* window_ = nullptr;
    eng::Control* privacy_options_ = nullptr;
    eng::Control* privacy_info_ = nullptr;
    MenuButton* resume_ = nullptr;
    MenuButton* main_menu_ = nullptr;
    MenuButton* exit_ = nullptr;
    MenuButton* compendium_ = nullptr;
    MenuButton* achievements_ = nullptr;
    MenuSwitch* windowed_ = nullptr;
    MenuSwitch* touch_ = nullptr;
    MenuSwitch* crt_ = nullptr;
    MenuSwitch* send_analytics_ = nullptr;
    MenuButton* privacy_info_btn_ = nullptr;
    MenuButton* store_ = nullptr;
    eng::HSlider* music_vol_ = nullptr;
    eng::HSlider* sfx_vol_ = nullptr;
    eng::Control* compendium_shown_ = nullptr;
    std::weak_ptr<void> compendium_life_;

    std::optional<GameState::State> previous_state_;
    eng::ControlRef previous_focus_;
};

}  // namespace game
