#pragma once
// The value shared by bars, sliders and scroll bars: a number kept between a minimum and a
// maximum, on steps counted from the minimum. DragRange adds what sliders and scroll bars share:
// a grabber the mouse or one finger drags.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/control.hpp"

namespace eng {

class Range : public Control {
public:
    explicit Range(std::string name = "Range") : Control(std::move(name)) {}
    const char* type_name() const override { return "Range"; }

    double min_value() const { return min_; }
    double max_value() const { return max_; }
    double value() const { return value_; }
    double step() const { return step_; }
    // The value is kept within [min, max] and, with a step above 0, on min + k * step (a value
    // half-way between two steps goes up). A maximum below the minimum is raised to it.
    void set_range(double min, double max);
    void set_step(double s);
    // Emits `value_changed` when the kept value differs from the old one.
    void set_value(double v);
    // 0 at the minimum, 1 at the maximum (0 when the range is empty).
    double ratio() const;
    // The value at that share of the range (kept within it and on its steps).
    void set_ratio(double r);

    Signal<double> value_changed;

    std::string debug_properties() const override;

private:
    double snapped(double v) const;

    double min_ = 0, max_ = 100, value_ = 0, step_ = 1;
};

// A range dragged by the left mouse button or one finger: a press may start a drag, whose moves
// follow wherever the pointer goes until that button or finger lets go, the finger is taken over
// by a scrolling area around it, or the control hides or leaves the tree. Other fingers pressed
// meanwhile only rest on it.
class DragRange : public Range {
public:
    using Range::Range;
    bool is_dragging() const { return mouse_drag_ || finger_.has_value(); }

protected:
    // A press at a canvas point; true starts a drag.
    virtual bool press(Vec2 canvas_point) = 0;
    // A move of the dragging pointer to a canvas point.
    virtual void drag(Vec2 canvas_point) = 0;
    // The theme's "grabber" style over `rect`, or "grabber_highlight" when `lit` and the theme
    // has one.
    void draw_grabber(Renderer& r, const Transform2& xf, const Rect2& rect, Color m, bool lit) const;

    // Takes the pointer events it uses; everything else is left to the subclass.
    bool on_gui_input(InputEvent& ev) override;
    void finger_taken(std::int64_t finger) override;
    void exit_tree() override;
    void on_visibility_changed() override;

private:
    void end_drag();

    bool mouse_drag_ = false;
    std::optional<std::int64_t> finger_;
};

}  // namespace eng
