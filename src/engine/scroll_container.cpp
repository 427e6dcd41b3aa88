/*
 * Scrolls one content control by moving it under a clipping container, with the bar's value as the
 * only stored offset. Wheel, keys, finger and focus all end in set_scroll_vertical(), and the
 * bar's own paging and dragging set the same value; its value_changed signal then moves the
 * content through place_content(). Layout runs place_children(), which sets the bar's page and
 * range from the content's height before it places the content.
 */
#include "engine/scroll_container.hpp"

#include <fmt/format.h>

#include <algorithm>
#include <cmath>

#include "engine/gui.hpp"

namespace eng {

// ---- VScrollBar -----------------------------------------------------------------------------

VScrollBar::VScrollBar(std::string name) : DragRange(std::move(name)) {
    set_range(0, 0);
    set_step(1);  // whole pixels: pixel art never sits between two
}

Vec2 VScrollBar::minimum_size() const {
    return {static_cast<float>(theme_constant("width", 12)), 0};
}

Rect2 VScrollBar::grabber_rect() const {
    const float track = size().y;
    const double total = max_value() - min_value() + page_;
    // The grabber takes the page's share of the whole length: a track of 200 with a page of 200
    // and a range of 600 gives 200 * 200 / 800 = 50. At ratio 0.5 its top is then at 0.5 * 150 =
    // 75.
    float len = total > 0 ? static_cast<float>(track * page_ / total) : track;
    // The grabber is at least as long as the bar is wide; the inner min keeps the lower bound from
    // passing the upper one, which std::clamp requires, when the track is shorter than that.
    len = std::clamp(std::floor(len + 0.5f), std::min(size().x, track), track);
    const float y = std::floor(static_cast<float>(ratio()) * (track - len) + 0.5f);
    return {{0, y}, {size().x, len}};
}

bool VScrollBar::press(Vec2 canvas_point) {
    const float y = to_local(canvas_point).y;
    const Rect2 g = grabber_rect();
    if (y < g.position.y) {
        set_value(value() - page_);
    } else if (y >= g.end().y) {
        set_value(value() + page_);
    } else {
        grab_offset_ = y - g.position.y;
        return true;
    }
    return false;
}

void VScrollBar::drag(Vec2 canvas_point) {
    const float travel = size().y - grabber_rect().size.y;
    // A grabber that fills the track has no travel, and the division below would be by zero.
    if (travel <= 0) return;
    set_ratio((to_local(canvas_point).y - grab_offset_) / travel);
}

void VScrollBar::draw(Renderer& r, const Transform2& xf, Color m) {
    if (const StyleBox* track = theme_style("scroll")) track->draw(r, xf, Rect2{{0, 0}, size()}, m);
    draw_grabber(r, xf, grabber_rect(), m, is_dragging() || is_hovered());
}

// ---- ScrollContainer ------------------------------------------------------------------------

ScrollContainer::ScrollContainer(std::string name) : Container(std::move(name)) {
    set_clip_contents(true);
    bar_ = add<VScrollBar>("VScrollBar");
    bar_->hide();
    // Moves the content at once on a value change, without waiting for a layout pass.
    bar_->value_changed.connect([this](double) { place_content(); }, this);
}

Control* ScrollContainer::content() const {
    for (std::size_t i = 0; i < child_count(); ++i)
        if (auto* c = dynamic_cast<Control*>(child(i)); c && c != bar_) return c;
    return nullptr;
}

float ScrollContainer::bar_width() const {
    return bar_->combined_minimum_size().x;
}

float ScrollContainer::scroll_step() const {
    // At least one pixel, so a very low area still scrolls; a height of 100 gives 13.
    return std::max(1.0f, std::floor(size().y / 8 + 0.5f));
}

void ScrollContainer::set_follow_end(bool on) {
    follow_end_ = on;
    if (on) set_scroll_vertical(max_scroll());
}

Vec2 ScrollContainer::minimum_size() const {
    Control* c = content();
    if (!c || !c->is_visible()) return {};
    // The height is reported as 0 so that tall content overflows and scrolls instead of stretching
    // the area.
    return {c->combined_minimum_size().x + (bar_->is_visible() ? bar_width() : 0), 0};
}

void ScrollContainer::place_children() {
    const Vec2 area = size();
    // Must be read before set_range() below changes the maximum. At 100 of 100, content growing by
    // 50 makes the maximum 150, and a comparison made then would say the view was not at the end.
    // With no overflow, 0 of 0 also counts as the end.
    const bool was_at_end = scroll_vertical() >= max_scroll();
    Control* c = content();
    float height = 0;
    if (c && c->is_visible()) {
        height = c->combined_minimum_size().y;
        if (c->v_size_flags() & SIZE_EXPAND) height = std::max(height, area.y);
    }
    const bool overflow = height > area.y;
    bar_->set_visible(overflow);
    const float bw = overflow ? bar_width() : 0;
    bar_->set_rect({{area.x - bw, 0}, {bw, area.y}});
    bar_->set_page(area.y);
    bar_->set_range(0, std::max(0.0f, height - area.y));
    if (follow_end_ && was_at_end) set_scroll_vertical(max_scroll());
    // Placed last, so that it uses the offset left by the new range and by following the end.
    if (c && c->is_visible()) c->set_rect({{0, -scroll_vertical()}, {area.x - bw, height}});
}

void ScrollContainer::place_content() {
    Control* c = content();
    if (c && c->is_visible()) c->set_position({0, -scroll_vertical()});
}

bool ScrollContainer::on_gui_input(InputEvent& ev) {
    if (ev.kind == InputEventKind::MOUSE_WHEEL) {
        // While there is overflow a notch counts as handled even at either end, unlike the key
        // presses below.
        if (max_scroll() <= 0 || ev.wheel.y == 0) return false;
        scroll_by(ev.wheel.y * scroll_step());
        return true;
    }
    // Reached only while the container itself has the focus.
    if (event_pressed(ev, "up", true) && scroll_vertical() > 0) {
        scroll_by(-scroll_step());
        return true;
    }
    if (event_pressed(ev, "down", true) && scroll_vertical() < max_scroll()) {
        scroll_by(scroll_step());
        return true;
    }
    return false;
}

// Follows one finger from press to release. The press is only noted and returns false; moves
// return true once scrolling has begun, and so does the release that ends a scroll.
bool ScrollContainer::watch_touch(const InputEvent& ev) {
    if (ev.pressed && !ev.drag) {
        if (touch_ && touch_->scrolling) return false;  // one finger scrolls at a time
        // A finger on the bar is left to the bar's own press and drag.
        if (bar_->is_visible_in_tree() && bar_->canvas_rect().has_point(ev.position)) return false;
        touch_ = TouchDrag{ev.device, to_local(ev.position), scroll_vertical(), false};
        return false;
    }
    if (!touch_ || touch_->finger != ev.device) return false;
    if (!ev.drag) {
        const bool scrolled = touch_->scrolling;
        touch_.reset();
        return scrolled;
    }
    const float dy = to_local(ev.position).y - touch_->start.y;
    if (!touch_->scrolling) {
        if (std::abs(dy) < TOUCH_DRAG_DEADZONE || max_scroll() <= 0) return false;
        touch_->scrolling = true;
    }
    // Measured from the press and not from the last move, so rounding does not add up: starting at
    // 100, a finger 30 pixels higher gives 130.
    set_scroll_vertical(touch_->start_scroll - dy);
    return true;
}

void ScrollContainer::descendant_focused(Control* c) {
    Control* inside = content();
    // The bar is a descendant too, but focus on it must not scroll the area.
    if (inside && (inside == c || inside->is_ancestor_of(c))) ensure_control_visible(c);
}

void ScrollContainer::ensure_control_visible(Control* c) {
    if (Gui* g = gui()) g->update_layout();
    const Rect2 r = c->canvas_rect();
    const float top = to_local(r.position).y;
    const float bottom = to_local(r.end()).y;
    if (top < 0) {
        scroll_by(top);
    } else if (bottom > size().y) {
        // Taking the smaller distance stops the top from leaving the view. In an area 100 high, a
        // control from 60 to 130 scrolls by 30, while one from 20 to 170 scrolls by 20 and shows
        // its top.
        scroll_by(std::min(bottom - size().y, top));
    }
}

std::string ScrollContainer::debug_properties() const {
    return Container::debug_properties() +
           fmt::format(" scroll={:g}/{:g}{}", scroll_vertical(), max_scroll(), follow_end_ ? " follow_end" : "");
}

void ScrollContainer::exit_tree() {
    // Forgets the finger, so a later move with the same id cannot carry on from an old start
    // point.
    touch_.reset();
    Container::exit_tree();
}

void ScrollContainer::on_visibility_changed() {
    if (!is_visible_in_tree()) touch_.reset();
    Container::on_visibility_changed();
}

}  // namespace eng
