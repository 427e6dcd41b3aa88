/*
 * Gives the menu screens their common parts: web addresses from the settings, a fade in visible
 * steps, the swap of one screen for another, and buttons and switches that share one plate look.
 * style_plate() is the common base of both control types, and it makes the mouse move the focus,
 * so mouse and keyboard share a single highlight. FocusSounds adds the sound to that moving focus.
 */
#include "village/menus/screen_kit.hpp"

#include <algorithm>
#include <vector>

#include "core/c_pan.hpp"
#include "core/services/audio_service.hpp"
#include "engine/canvas_item.hpp"
#include "engine/scene_tree.hpp"
#include "engine/settings.hpp"

namespace game {

WebPages WebPages::from(const eng::Settings& settings) {
    return {settings.text(STORE_KEY, STORE_ENV), settings.text(MAKER_KEY, MAKER_ENV)};
}

std::shared_ptr<eng::Tween> stepped_fade(eng::CanvasItem& item, const CPan& c_pan, float from, float to,
                                         double seconds) {
    // At least one step, as a count of 0 would divide by zero below. With 4 steps the alpha snaps
    // to multiples of 0.25, whatever the range from `from` to `to`.
    const int steps = std::max(1, c_pan.animator_fade_steps);
    eng::CanvasItem* target = &item;
    auto tween = eng::create_tween(&item);
    tween
        ->tween_method(
            [target](float a) {
                // The colour is read afresh on each call and only its alpha replaced, so a tint
                // set during the fade is kept.
                eng::Color c = target->modulate();
                c.a = a;
                target->set_modulate(c);
            },
            from, to, seconds)
        .set_snap(1.0 / steps);
    return tween;
}

// Removes the children of the root that are neither residents nor already on their way out, then
// adds `next`. Deletion is deferred, so old and new screen are both in the tree for a short while.
eng::Node* replace_current_scene(eng::SceneTree& tree, std::unique_ptr<eng::Node> next) {
    std::vector<eng::Node*> leaving;
    for (const auto& child : tree.root()->children())
        if (!child->is_in_group(std::string(RESIDENT_GROUP)) && !child->is_queued_for_deletion())
            leaving.push_back(child.get());
    for (eng::Node* n : leaving) n->queue_free();
    return tree.root()->add_child(std::move(next));
}

namespace {

// The frames lie side by side in one picture: frame 2 starts at x = 2 * FRAME_SIDE.
eng::StyleBox plate(int frame) {
    eng::StyleBox style;
    style.texture = MenuButton::PICTURE;
    style.region = {{frame * MenuButton::FRAME_SIDE, 0}, {MenuButton::FRAME_SIDE, MenuButton::FRAME_SIDE}};
    style.margins = {MenuButton::PATCH, MenuButton::PATCH, MenuButton::PATCH, MenuButton::PATCH};
    return style;
}

// Hover, focus and pressed share frame 1; only normal (0) and disabled (2) look different.
void style_plate(eng::Button& b) {
    const eng::StyleBox normal = plate(0), focus = plate(1), disabled = plate(2);
    b.add_theme_style_override(eng::button_state_name(eng::ButtonState::NORMAL), normal);
    b.add_theme_style_override(eng::button_state_name(eng::ButtonState::HOVER), focus);
    b.add_theme_style_override(eng::button_state_name(eng::ButtonState::FOCUS), focus);
    b.add_theme_style_override(eng::button_state_name(eng::ButtonState::PRESSED), focus);
    b.add_theme_style_override(eng::button_state_name(eng::ButtonState::DISABLED), disabled);
    b.set_font_size(MenuButton::FONT_SIZE);
    b.set_custom_minimum_size(MenuButton::MIN_SIZE);
    b.set_focus_mode(eng::FocusMode::ALL);
    eng::Button* self = &b;
    b.mouse_entered.connect(
        [self] {
            // Skips buttons that set_available(false) has switched off, so the mouse can't give
            // them the focus.
            if (!self->is_disabled() && self->focus_mode() == eng::FocusMode::ALL) self->grab_focus();
        },
        self);
}

}  // namespace

MenuButton::MenuButton(std::string name, std::string text_key) : eng::Button(std::move(name)) {
    style_plate(*this);
    if (!text_key.empty()) set_text_key(std::move(text_key));
}

// An unavailable button is also taken out of keyboard reach. It gives up the focus it may hold
// before its focus mode becomes NONE.
void MenuButton::set_available(bool available) {
    set_disabled(!available);
    if (!available) release_focus();
    set_focus_mode(available ? eng::FocusMode::ALL : eng::FocusMode::NONE);
}

MenuSwitch::MenuSwitch(std::string name, std::string text_key) : eng::CheckButton(std::move(name)) {
    style_plate(*this);
    if (!text_key.empty()) set_text_key(std::move(text_key));
    eng::StyleBox rim;
    rim.texture = PICTURE;
    rim.margins = {MenuButton::PATCH, MenuButton::PATCH, MenuButton::PATCH, MenuButton::PATCH};
    // The rim is laid over the plate, so its middle is left undrawn. Frame 0 marks off and frame 1
    // marks on.
    rim.draw_center = false;
    rim.region = {{0, 0}, {MenuButton::FRAME_SIDE, MenuButton::FRAME_SIDE}};
    add_theme_style_override("off", rim);
    rim.region = {{MenuButton::FRAME_SIDE, 0}, {MenuButton::FRAME_SIDE, MenuButton::FRAME_SIDE}};
    add_theme_style_override("on", rim);
}

// The first call only sets first_done_, which keeps the focus a menu gives on opening silent;
// later calls play the hover sound.
void FocusSounds::focused() {
    if (first_done_) audio_.play_sfx(SfxSlot::HOVER_BUTTON);
    first_done_ = true;
}

}  // namespace game
