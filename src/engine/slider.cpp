#include "engine/slider.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

HSlider::HSlider(std::string name) : Range(std::move(name)) {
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

void HSlider::drag_to(Vec2 canvas_point) {
    const float gw = grabber_width();
    const float travel = size().x - gw;
    if (travel <= 0) return;
    set_ratio((to_local(canvas_point).x - gw / 2) / travel);
}

void HSlider::end_drag() {
    mouse_drag_ = false;
    finger_.reset();
}

bool HSlider::on_gui_input(InputEvent& ev) {
    switch (ev.kind) {
        case InputEventKind::MOUSE_BUTTON:
            if (ev.mouse_button != MouseButton::LEFT) return false;
            if (ev.pressed) {
                mouse_drag_ = true;
                drag_to(ev.position);
                return true;
            }
            if (!mouse_drag_) return false;
            mouse_drag_ = false;
            return true;
        case InputEventKind::MOUSE_MOTION:
            if (!mouse_drag_) return false;
            drag_to(ev.position);
            return true;
        case InputEventKind::TOUCH:
            if (ev.pressed && !ev.drag) {
                if (finger_) return true;  // the first finger steers; others only rest on it
                finger_ = ev.device;
                drag_to(ev.position);
                return true;
            }
            if (finger_ != ev.device) return false;
            if (ev.drag) {
                drag_to(ev.position);
            } else {
                finger_.reset();
            }
            return true;
        default:
            break;
    }
    for (const auto& [action, sign] : {std::pair{"left", -1.0}, std::pair{"right", 1.0}}) {
        if (!event_pressed(ev, action, true)) continue;
        set_value(value() + sign * step());
        return true;
    }
    return false;
}

void HSlider::finger_taken(std::int64_t finger) {
    if (finger_ == finger) finger_.reset();
}

void HSlider::exit_tree() {
    end_drag();
    Range::exit_tree();
}

void HSlider::on_visibility_changed() {
    if (!is_visible_in_tree()) end_drag();
    Range::on_visibility_changed();
}

void HSlider::draw(Renderer& r, const Transform2& xf, Color m) {
    const Rect2 whole{{0, 0}, size()};
    if (const StyleBox* track = theme_style("slider")) track->draw(r, xf, whole, m);
    const Rect2 grab = grabber_rect();
    if (const StyleBox* area = theme_style("grabber_area"))
        area->draw(r, xf, Rect2{{0, 0}, {grab.position.x + std::floor(grab.size.x / 2), size().y}}, m);
    const bool lit = is_dragging() || has_focus() || is_hovered();
    const StyleBox* grabber = lit ? theme_style("grabber_highlight") : nullptr;
    if (!grabber) grabber = theme_style("grabber");
    if (grabber) grabber->draw(r, xf, grab, m);
}

}  // namespace eng
