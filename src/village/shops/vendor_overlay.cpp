/*
 * Provides the shared frame of the shop windows: a full-screen layer with a centred panel, the way
 * in and out, and helpers for labels, button looks and sounds. A shop calls open() once it is
 * ready, which switches the game to the vendor state and slides the window in. close() starts
 * slide_out(), which waits for the animation, hands the game back to exploring and frees the
 * overlay. Derived shops add their contents to window_.
 */
#include "village/shops/vendor_overlay.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "engine/style_box.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

VendorOverlay::VendorOverlay(Game& game, ThemeManager& theme, std::string name, eng::Vec2 window_size)
    : eng::Control(std::move(name)), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_size({eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H});
    // Modal: the map underneath gets no clicks while a shop stands.
    set_mouse_filter(eng::MouseFilter::STOP);
    auto* centre = add<eng::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    // The centring container and the window ignore the mouse themselves; clicks that hit no button
    // fall to the overlay, which stops them.
    centre->set_mouse_filter(eng::MouseFilter::IGNORE);
    window_ = centre->add<FramePanel>("Window", WINDOW_PICTURE, WINDOW_PATCH, WINDOW_MARGIN);
    window_->set_unique_name(true);
    window_->set_custom_minimum_size(window_size);
    window_->set_mouse_filter(eng::MouseFilter::IGNORE);
}

void VendorOverlay::open() {
    game_.game_manager().state.set_current_state(GameState::State::VENDOR);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    (void)game_.animator().overlay_woosh(this);
}

void VendorOverlay::close() {
    // A second call during the slide would start another animation and free the overlay again, so
    // only the first one counts.
    if (closing_) return;
    closing_ = true;
    (void)slide_out();
}

eng::Task<> VendorOverlay::slide_out() {
    SignalBus& bus = game_.signal_bus();
    play_select();
    (void)game_.animator().overlay_woosh_out(this);
    // The state changes only after the slide, so the game stays in vendor mode while the window is
    // still visible. queue_free() comes last because the steps before it still use this object.
    co_await bus.woosh_out_finished;
    game_.game_manager().state.set_current_state(GameState::State::EXPLORE);
    queue_free();
}

void VendorOverlay::tint_button(eng::Button& button, eng::Label& contents, eng::Color tint) {
    // Picks the frame by colour: magenta is 0, cyan is 1 and any other colour falls to 2, which is
    // how yellow gets its picture. Cyan thus reads the sheet from x = 1 x BUTTON_FRAME.
    const int frame = tint == MAGENTA ? 0 : tint == CYAN ? 1 : 2;
    eng::StyleBox style;
    style.texture = BUTTON_PICTURE;
    style.region = {{frame * BUTTON_FRAME, 0}, {BUTTON_FRAME, BUTTON_FRAME}};
    style.margins = {BUTTON_PATCH, BUTTON_PATCH, BUTTON_PATCH, BUTTON_PATCH};
    // One style for all five states: hover, focus or disabling alone doesn't change the look, so a
    // caller must tint again to show a change.
    for (eng::ButtonState s : {eng::ButtonState::NORMAL, eng::ButtonState::HOVER, eng::ButtonState::FOCUS,
                               eng::ButtonState::PRESSED, eng::ButtonState::DISABLED})
        button.add_theme_style_override(eng::button_state_name(s), style);
    contents.set_color(tint);
}

eng::Label* VendorOverlay::add_label(eng::Control& parent, std::string name, int size, eng::Color colour) {
    auto* label = parent.add<eng::Label>(std::move(name));
    label->set_font_size(size);
    label->set_color(colour);
    label->set_horizontal_alignment(eng::HAlign::CENTER);
    label->set_vertical_alignment(eng::VAlign::CENTER);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

void VendorOverlay::play_refused() {
    game_.audio().play_sfx(SfxSlot::HERO_MOVE_FAIL);
}
void VendorOverlay::play_select() {
    game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
}
void VendorOverlay::play_hover() {
    game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
}

}  // namespace game
