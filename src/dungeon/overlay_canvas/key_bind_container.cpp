#include "dungeon/overlay_canvas/key_bind_container.hpp"

#include <string>

#include "core/game.hpp"
#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"

namespace game {

namespace {
constexpr eng::Color CYAN{0, 1, 1, 1};
constexpr eng::Color YELLOW{1, 1, 0, 1};
constexpr std::string_view ENABLED = "enabled";
}  // namespace

KeyBindContainer::KeyBindContainer(Game& game) : FramePanel("KeyBindContainer", PICTURE, PATCH, MARGIN) {
    set_rect({POSITION, SIZE});
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* rows = add<eng::VBoxContainer>("KeyHints");
    rows->add_theme_constant_override("separation", ROW_SEPARATION);
    for (const KeyHint& hint : HINTS) {
        auto* row = rows->add<eng::HBoxContainer>("KeyHint");
        auto* cap = row->add<eng::NinePatchRect>("KeyIndicatorButton");
        cap->set_texture(KEY_CAP_PICTURE);
        cap->set_patch_margins({KEY_CAP_PATCH, KEY_CAP_PATCH, KEY_CAP_PATCH, KEY_CAP_PATCH});
        cap->set_custom_minimum_size(KEY_CAP_SIZE);
        auto* key = cap->add<eng::Label>("KeyLabel");
        key->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
        key->set_horizontal_alignment(eng::HAlign::CENTER);
        key->set_vertical_alignment(eng::VAlign::CENTER);
        key->set_font_size(KEY_FONT_SIZE);
        key->set_color(YELLOW);
        key->set_text(std::string(hint.key_to_press));
        auto* what = row->add<eng::Label>("HintLabel");
        what->set_h_size_flags(eng::SIZE_EXPAND_FILL);
        what->set_vertical_alignment(eng::VAlign::CENTER);
        what->set_font_size(HINT_FONT_SIZE);
        what->set_color(CYAN);
        what->set_text_key(std::string(hint.hint));
    }
    SignalBus& bus = game.signal_bus();
    bus.gamestate_changed.connect([this](GameState::State s) { on_gamestate_changed(s); }, this);
    bus.main_ui_window_focus.connect([this](GlobalEnums::MainUIwindow w) { on_main_ui_window_focus(w); }, this);
}

bool KeyBindContainer::dimmed() const {
    return material()->get_bool(ENABLED);
}

void KeyBindContainer::set_dimmed(bool value) {
    material()->set_parameter(ENABLED, value);
}

void KeyBindContainer::on_gamestate_changed(GameState::State state) {
    set_dimmed(state != GameState::State::EXPLORE && state != GameState::State::VILLAGE);
}

void KeyBindContainer::on_main_ui_window_focus(GlobalEnums::MainUIwindow window) {
    set_dimmed(window != GlobalEnums::MainUIwindow::DUNGEON);
}

}  // namespace game
