#pragma once
// A vertical scrolling area (event log, compendiums, quest lists): one content control seen
// through the container's rectangle (it clips its contents, for drawing and for the pointer) and
// moved up and down. Scrolled by the mouse wheel (also over buttons inside it), by dragging its
// scroll bar's grabber or paging on the bar's track, by dragging the content with a finger (a
// finger that travels a few pixels up or down is taken from the button it pressed, which then
// does not fire), and by the focus: when a control inside takes the focus (by keys, pad or
// click), the area scrolls just enough to show it. While the container itself has the focus,
// "up" and "down" scroll it, and move the focus on once it cannot scroll further that way.
//
// The content is the first child control that is not the scroll bar. It is as wide as the area
// less the bar and as tall as it needs (at least the area's height when its vertical size flags
// expand). The bar shows only while the content is taller than the area. With follow_end on, the
// view stays at the end as the content grows, as long as it was at the end before the growth
// (scrolling away stops the following, scrolling back to the end resumes it).
//
// Theme items: "ScrollContainer" none; "VScrollBar" (or its variation): styles "scroll" (the
// track), "grabber" and "grabber_highlight" (hovered or dragged; falls back to "grabber"),
// constant "width" (default 12).
#include <cstdint>
#include <optional>
#include <string>

#include "engine/containers.hpp"
#include "engine/range.hpp"

namespace eng {

// The scroll bar: its value is the scroll offset, from 0 to the content's overflow; its page is
// the visible length, which sets the grabber's length.
class VScrollBar : public DragRange {
public:
    explicit VScrollBar(std::string name = "VScrollBar");
    const char* type_name() const override { return "VScrollBar"; }

    double page() const { return page_; }
    void set_page(double p) { page_ = p > 0 ? p : 0; }
    // The grabber in the bar's own space.
    Rect2 grabber_rect() const;

    Vec2 minimum_size() const override;
    void draw(Renderer& r, const Transform2& xf, Color m) override;

protected:
    // Above or below the grabber a press pages; on the grabber it starts a drag, which keeps the
    // grabber where the pointer took it.
    bool press(Vec2 canvas_point) override;
    void drag(Vec2 canvas_point) override;

private:
    double page_ = 0;
    float grab_offset_ = 0;  // from the grabber's top to the pointer, while dragging
};

class ScrollContainer : public Container {
public:
    // A finger travelling this far up or down in the area starts scrolling it.
    static constexpr float TOUCH_DRAG_DEADZONE = 8;

    explicit ScrollContainer(std::string name = "ScrollContainer");
    const char* type_name() const override { return "ScrollContainer"; }

    // The first child control that is not the scroll bar; null when none was added.
    Control* content() const;
    VScrollBar* v_scroll_bar() const { return bar_; }

    // Pixels of content scrolled above the top edge, from 0 to max_scroll().
    float scroll_vertical() const { return static_cast<float>(bar_->value()); }
    // Kept within 0..max_scroll(), in whole pixels.
    void set_scroll_vertical(float y) { bar_->set_value(y); }
    float max_scroll() const { return static_cast<float>(bar_->max_value()); }
    // One wheel notch, and one "up" or "down" press: an eighth of the visible height.
    float scroll_step() const;

    bool follows_end() const { return follow_end_; }
    void set_follow_end(bool on);

    // Scrolls the least that shows `c` (a control inside the content); one taller than the area
    // shows its top. Positions are brought up to date first.
    void ensure_control_visible(Control* c);

    Vec2 minimum_size() const override;
    std::string debug_properties() const override;

protected:
    void place_children() override;
    bool on_gui_input(InputEvent& ev) override;
    bool watch_touch(const InputEvent& ev) override;
    void descendant_focused(Control* c) override;
    void exit_tree() override;
    void on_visibility_changed() override;

private:
    struct TouchDrag {
        std::int64_t finger;
        Vec2 start;  // in the container's space
        float start_scroll;
        bool scrolling;
    };
    float bar_width() const;
    void place_content();
    void scroll_by(float dy) { set_scroll_vertical(scroll_vertical() + dy); }

    VScrollBar* bar_;
    bool follow_end_ = false;
    std::optional<TouchDrag> touch_;
};

}  // namespace eng
