#pragma once
// The on-screen buttons of phones and tablets: a direction pad, interact, rest, the menu and the
// three consumables. They do not act themselves: each turns its press and release into the named
// input action a key would send (eng::TouchButton), so the rest of the game handles touch like a
// keyboard, and none of them takes the focus. The set is one layer, shown or hidden by
// toggle_touch_controls; each top-level state shows only the buttons useful in it, and a
// consumable's button is enabled only while the hero holds one.
#include <array>
#include <string_view>

#include "core/game_state.hpp"
#include "engine/canvas.hpp"
#include "engine/math.hpp"

namespace eng {
class Control;
class TouchButton;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

class TouchControls final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 20;  // over the screens, their overlays and the pause menu
    static constexpr std::string_view SHEET = "UI/Touch/touch_buttons.png";
    // Each button has three frames side by side in the sheet: normal, pressed, disabled.
    static constexpr float BUTTON_SIZE = 96;

    enum class Button { UP, DOWN, LEFT, RIGHT, INTERACT, REST, MENU, POTION, PORTAL, TORCH };
    struct ButtonRow {
        Button button;
        std::string_view node;
        std::string_view action;
        eng::Vec2 position;  // canvas pixels
    };
    static constexpr std::array<ButtonRow, 10> BUTTONS{{
        {Button::UP, "TouchDUp", "up", {192, 720}},
        {Button::DOWN, "TouchDDown", "down", {192, 912}},
        {Button::LEFT, "TouchDLeft", "left", {96, 816}},
        {Button::RIGHT, "TouchDRight", "right", {288, 816}},
        {Button::INTERACT, "TouchInteract", "interact", {1776, 912}},
        {Button::REST, "TouchRest", "rest", {1656, 912}},
        {Button::MENU, "TouchMenu", "esc_menu", {1776, 48}},
        {Button::POTION, "TouchPotion", "heal_potion", {1536, 792}},
        {Button::PORTAL, "TouchPortal", "pocket_portal", {1656, 792}},
        {Button::TORCH, "TouchTorch", "extra_torch", {1776, 792}},
    }};

    // `shown`: the set's visibility until the first toggle_touch_controls (mobile devices show it).
    // The buttons draw in the "active" palette. The Game and the themes must outlive the layer.
    TouchControls(Game& game, ThemeManager& theme, bool shown);
    const char* type_name() const override { return "TouchControls"; }

    eng::TouchButton* button(Button which) const { return buttons_[static_cast<std::size_t>(which)]; }

private:
    void build_buttons();
    void connect_events();
    void on_toggle_touch_controls(bool on);
    void on_gamestate_changed(GameState::State new_state);
    // Enables each consumable's button while the hero holds one; with no hero all three stay off.
    void check_stock();

    Game& game_;
    eng::Control* buttons_root_ = nullptr;
    std::array<eng::TouchButton*, BUTTONS.size()> buttons_{};
};

}  // namespace game
