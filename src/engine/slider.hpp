#pragma once
// A horizontal slider: a value on a range (see Range), set by dragging its grabber with the mouse
// or a finger (a press anywhere on the track brings the grabber's centre there), and, while it
// has the focus, by the "left" and "right" actions, one step each (key repeats included; with a
// step of 0 they do nothing). It keeps those two actions even at the ends of its range, so the
// focus leaves it only up or down.
//
// Theme items of "HSlider" (or its variation): styles "slider" (the track: the whole rectangle),
// "grabber_area" (the track from its left end to the grabber's centre), "grabber", and
// "grabber_highlight" (hovered, focused or dragged; falls back to "grabber"); constant
// "grabber_width" (default: the slider's height). The grabber is as tall as the slider.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/range.hpp"

namespace eng {

class HSlider : public Range {
public:
    explicit HSlider(std::string name = "HSlider");
    const char* type_name() const override { return "HSlider"; }

    // Held by the mouse or a finger now.
    bool is_dragging() const { return mouse_drag_ || finger_.has_value(); }
    // The grabber in the slider's own space.
    Rect2 grabber_rect() const;

    void draw(Renderer& r, const Transform2& xf, Color m) override;

protected:
    bool on_gui_input(InputEvent& ev) override;
    void finger_taken(std::int64_t finger) override;
    void exit_tree() override;
    void on_visibility_changed() override;

private:
    float grabber_width() const;
    // The value whose grabber centre is under a canvas point.
    void drag_to(Vec2 canvas_point);
    void end_drag();

    bool mouse_drag_ = false;
    std::optional<std::int64_t> finger_;
};

}  // namespace eng
