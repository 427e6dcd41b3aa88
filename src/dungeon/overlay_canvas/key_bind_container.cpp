/*
 * Lays out the key hints in a grid and dims them by a flag on the panel's material. The
 * constructor builds one row per entry of HINTS, each a key cap and its label, then connects two
 * signals. Their handlers turn a game state or a focused window into the flag through
 * set_dimmed().
 */
#include "dungeon/overlay_canvas/key_bind_container.hpp"

#include <string>

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"
#include "ui/widgets/key_indicator_button.hpp"

namespace game {

namespace {
// The high tone: dimmed, it steps down to the mid tone and stays readable on the panel's low.
constexpr eng::Color YELLOW{1, 1, 0, 1};
constexpr std::string_view ENABLED = "enabled";
}  // namespace

KeyBindContainer::KeyBindContainer(Game& game) : FramePanel("KeyBindContainer", PICTURE, PATCH, MARGIN) {
    set_rect({POSITION, SIZE});
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* grid = add<eng::GridContainer>("KeyHints");
    grid->set_columns(COLUMNS);
    grid->add_theme_constant_override("h_separation", SEPARATION);
    grid->add_theme_constant_override("v_separation", SEPARATION);
    // Four hints over two columns make two rows; a new entry in HINTS needs no change here, but
    // SIZE is fixed and has to hold it.
    for (const KeyHint& hint : HINTS) {
        auto* row = grid->add<eng::HBoxContainer>("KeyHint");
        row->set_h_size_flags(eng::SIZE_EXPAND_FILL);
        row->add_theme_constant_override("separation", SEPARATION);
        auto* key = row->add<KeyIndicatorButton>(std::string(hint.key_to_press));
        key->set_custom_minimum_size(KEY_CAP_SIZE);
        key->label()->set_font_size(KEY_FONT_SIZE);
        // The cap draws with the panel's material, so the panel's dimming reaches it too.
        key->cap()->set_material(material());
        auto* what = row->add<eng::Label>("HintLabel");
        what->set_h_size_flags(eng::SIZE_EXPAND_FILL);
        what->set_vertical_alignment(eng::VAlign::CENTER);
        what->set_font_size(HINT_FONT_SIZE);
        what->set_color(YELLOW);
        what->set_text_key(std::string(hint.hint));
    }
    SignalBus& bus = game.signal_bus();
    bus.gamestate_changed.connect([this](GameState::State s) { on_gamestate_changed(s); }, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { on_main_ui_window_focus(w); }, this);
}

bool KeyBindContainer::dimmed() const {
    // The material's parameter is the only record of the dimming, so there is no member to keep in
    // step with it.
    return material()->get_bool(ENABLED);
}

void KeyBindContainer::set_dimmed(bool value) {
    material()->set_parameter(ENABLED, value);
}

// EXPLORE and VILLAGE clear the dimming, and any other state sets it.
void KeyBindContainer::on_gamestate_changed(GameState::State state) {
    set_dimmed(state != GameState::State::EXPLORE && state != GameState::State::VILLAGE);
}

// Writes the same flag as on_gamestate_changed(), without combining the two conditions, so the
// latest signal decides.
void KeyBindContainer::on_main_ui_window_focus(GlobalEnums::MainUIwindow window) {
    set_dimmed(window != GlobalEnums::MainUIwindow::DUNGEON);
}

}  // namespace game
