/*
 * Keeps a value inside a range and on its steps, and tracks the mouse or finger that drags it.
 * Changes to the value, the limits or the step all go through set_value, which snaps, stores and
 * then emits value_changed. DragRange turns input events into press and drag calls, and forgets
 * its pointer on release, on leaving the tree or on being hidden.
 */
#include "engine/range.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

namespace eng {

double Range::snapped(double v) const {
    // Steps count from min_, not from zero: with min 1 and step 2, 4.2 becomes 5. The clamp comes
    // last, so in 0..10 with step 4 a value of 10 rounds to 12 and ends at 10, off the grid but
    // reachable.
    if (step_ > 0) v = min_ + std::floor((v - min_) / step_ + 0.5) * step_;
    return std::clamp(v, min_, std::max(min_, max_));
}

void Range::set_range(double min, double max) {
    min_ = min;
    max_ = std::max(min, max);
    set_value(value_);
}

void Range::set_step(double s) {
    step_ = std::max(s, 0.0);
    set_value(value_);
}

void Range::set_value(double v) {
    v = snapped(v);
    // Stopping here when nothing changed keeps a listener that sets the same value again from
    // looping.
    if (v == value_) return;
    value_ = v;
    value_changed.emit(v);
}

double Range::ratio() const {
    return max_ > min_ ? (value_ - min_) / (max_ - min_) : 0.0;
}

void Range::set_ratio(double r) {
    set_value(min_ + std::clamp(r, 0.0, 1.0) * (max_ - min_));
}

std::string Range::debug_properties() const {
    return Control::debug_properties() + fmt::format(" value={:g} range={:g}..{:g}", value_, min_, max_);
}

// ---- DragRange ----------------------------------------------------------------------------

bool DragRange::on_gui_input(InputEvent& ev) {
    switch (ev.kind) {
        case InputEventKind::MOUSE_BUTTON:
            if (ev.mouse_button != MouseButton::LEFT) return false;
            if (ev.pressed) {
                mouse_drag_ = press(ev.position);
                // The click is consumed even when press() declines it; only the drag does not
                // start.
                return true;
            }
            if (!mouse_drag_) return false;
            mouse_drag_ = false;
            return true;
        case InputEventKind::MOUSE_MOTION:
            if (!mouse_drag_) return false;
            drag(ev.position);
            return true;
        case InputEventKind::TOUCH:
            if (ev.pressed && !ev.drag) {
                // While one finger drags, another finger's touch is consumed but cannot take over.
                if (!finger_ && press(ev.position)) finger_ = ev.device;
                return true;
            }
            if (finger_ != ev.device) return false;
            if (ev.drag) {
                drag(ev.position);
            } else {
                finger_.reset();
            }
            return true;
        default:
            return false;
    }
}

void DragRange::draw_grabber(Renderer& r, const Transform2& xf, const Rect2& rect, Color m, bool lit) const {
    const StyleBox* grabber = lit ? theme_style("grabber_highlight") : nullptr;
    if (!grabber) grabber = theme_style("grabber");
    if (grabber) grabber->draw(r, xf, rect, m);
}

void DragRange::end_drag() {
    mouse_drag_ = false;
    finger_.reset();
}

void DragRange::finger_taken(std::int64_t finger) {
    if (finger_ == finger) finger_.reset();
}

void DragRange::exit_tree() {
    // The release may never arrive once the control has left the tree, so the drag ends here.
    end_drag();
    Range::exit_tree();
}

void DragRange::on_visibility_changed() {
    if (!is_visible_in_tree()) end_drag();
    Range::on_visibility_changed();
}

}  // namespace eng
