/*
 * A button put in toggle mode by its constructor, painted in order as state frame, on or off
 * switch, then caption.
 */
#include "engine/check_button.hpp"

namespace eng {

CheckButton::CheckButton(std::string name) : Button(std::move(name)) {
    set_toggle_mode(true);
}

void CheckButton::draw(Renderer& r, const Transform2& xf, Color m) {
    const Rect2 whole{{0, 0}, size()};
    if (const StyleBox* frame = theme_style(button_state_name(interaction_state()))) frame->draw(r, xf, whole, m);
    const bool on = is_button_pressed();
    const StyleBox* look = is_disabled() ? theme_style(on ? "on_disabled" : "off_disabled") : nullptr;
    // The disabled looks are optional: without one, the plain on or off style is drawn instead.
    if (!look) look = theme_style(on ? "on" : "off");
    if (look) look->draw(r, xf, whole, m);
    draw_caption(r, xf, m);
}

std::string CheckButton::debug_properties() const {
    return Button::debug_properties() + (is_button_pressed() ? " on" : " off");
}

}  // namespace eng
