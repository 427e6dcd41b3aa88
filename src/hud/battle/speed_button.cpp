/*
 * Draws the arrow for one direction of the battle speed and turns a press into a sound and a speed
 * step; the constructor sets the look and connects the press to on_pressed().
 */
#include "hud/battle/speed_button.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"

namespace game {

namespace {

// The arrow points left for a slower battle, right for a faster one; focused, it is lit.
eng::StyleBox arrow(bool faster, bool focused) {
    eng::StyleBox style;
    style.texture = SpeedButton::PICTURE;
    // The direction picks the pair of frames and the focus the one within it: faster and focused
    // gives 2 + 1 = 3, so the region starts at x = 3 * 48 = 144.
    const float frame = (faster ? 2.0f : 0.0f) + (focused ? 1.0f : 0.0f);
    style.region = {{frame * SpeedButton::SIZE.x, 0}, SpeedButton::SIZE};
    return style;
}

}  // namespace

SpeedButton::SpeedButton(std::string name, Game& game, GlobalEnums::SpeedOptions option)
    : eng::Button(std::move(name)), speed_option(option), game_(game) {
    const bool faster = option == GlobalEnums::SpeedOptions::INCREASE;
    set_custom_minimum_size(SIZE);
    add_theme_style_override("normal", arrow(faster, false));
    add_theme_style_override("disabled", arrow(faster, false));
    // Hover and pressed share the lit frame with focus.
    add_theme_style_override("hover", arrow(faster, true));
    add_theme_style_override("focus", arrow(faster, true));
    add_theme_style_override("pressed", arrow(faster, true));
    pressed.connect([this] { on_pressed(); }, this);
}

void SpeedButton::on_pressed() {
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
    game_.game_manager().set_game_speed(speed_option);
    release_focus();
}

}  // namespace game
