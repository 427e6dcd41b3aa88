/*
 * Maps between a range's ratio and a grabber's position, both ways over the same travel (slider
 * width less grabber width), and draws the track and grabber from the current ratio.
 */
#include "engine/slider.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

HSlider::HSlider(std::string name) : DragRange(std::move(name)) {
    set_focus_mode(FocusMode::ALL);
}

float HSlider::grabber_width() const {
    const int w = theme_constant("grabber_width", -1);
    return std::min(w >= 0 ? static_cast<float>(w) : size().y, size().x);
}

Rect2 HSlider::grabber_rect() const {
    const float gw = grabber_width();
    const float x = std::floor(static_cast<float>(ratio()) * (size().x - gw) + 0.5f);
    return {{x, 0}, {gw, size().y}};
}

bool HSlider::press(Vec2 canvas_point) {
    drag(canvas_point);
    return true;
}

void HSlider::drag(Vec2 canvas_point) {
    const float gw = grabber_width();
    const float travel = size().x - gw;
    // Without travel, as when the grabber fills the whole width, the value stays as it is and the
    // division below never sees zero.
    if (travel <= 0) return;
    // Half the grabber's width comes off so that its centre meets the point: width 100, grabber 20
    // and local x 50 give (50 - 10) / 80 = 0.5.
    set_ratio((to_local(canvas_point).x - gw / 2) / travel);
}

bool HSlider::on_gui_input(InputEvent& ev) {
    if (DragRange::on_gui_input(ev)) return true;
    for (const auto& [action, sign] : {std::pair{"left", -1.0}, std::pair{"right", 1.0}}) {
        if (!event_pressed(ev, action, true)) continue;
        set_value(value() + sign * step());
        return true;
    }
    return false;
}

void HSlider::draw(Renderer& r, const Transform2& xf, Color m) {
    const Rect2 whole{{0, 0}, size()};
    if (const StyleBox* track = theme_style("slider")) track->draw(r, xf, whole, m);
    const Rect2 grab = grabber_rect();
    if (const StyleBox* area = theme_style("grabber_area"))
        area->draw(r, xf, Rect2{{0, 0}, {grab.position.x + std::floor(grab.size.x / 2), size().y}}, m);
    draw_grabber(r, xf, grab, m, is_dragging() || has_focus() || is_hovered());
}

}  // namespace eng
