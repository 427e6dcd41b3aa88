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
#include <string>

#include "engine/range.hpp"

namespace eng {

class HSlider : public DragRange {
public:
    explicit HSlider(std::string name = "HSlider");
    const char* type_name() const override { return "HSlider"; }

    // The grabber in the slider's own space.
    Rect2 grabber_rect() const;

    void draw(Renderer& r, const Transform2& xf, Color m) override;

protected:
    bool on_gui_input(InputEvent& ev) override;
    // Both put the grabber's centre under the point.
    bool press(Vec2 canvas_point) override;
    void drag(Vec2 canvas_point) override;

private:
    float grabber_width() const;
};

}  // namespace eng
