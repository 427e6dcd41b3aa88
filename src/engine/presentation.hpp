#pragma once
// How the canvas reaches a window of any size. Where the window holds the canvas at 1x or more, it
// is scaled by a whole number with nearest-neighbour sampling, so each canvas pixel becomes an
// exact square block and every row of the pixel font survives; only a window smaller than the
// canvas gets a filtered (linear) scale. Either way the aspect is kept and the canvas is centred on
// a black border. Pure arithmetic, so it is tested without a window.
#include "engine/math.hpp"

namespace eng {

struct Presentation {
    Vec2i offset;   // top-left corner of the canvas in the output, in output pixels
    Vec2i size;     // the canvas's size in the output (0 x 0 for an output with no area)
    int scale = 1;  // the whole-number scale; 0 when the canvas is filtered down
    Vec2i canvas;   // the canvas's own size

    bool filtered() const { return scale == 0; }
    // For an output (the window's drawable) of `output` pixels.
    static Presentation fit(Vec2i output, Vec2i canvas);
    // An output pixel position in canvas pixels; points on the border fall outside the canvas.
    Vec2 output_to_canvas(Vec2 p) const;
    bool operator==(const Presentation&) const = default;
};

// The window to open on a desktop whose usable area is `usable`: the largest whole-number multiple
// of the canvas that fits, or, when not even 1x fits, the largest size of the canvas's aspect
// that does.
Vec2i default_window_size(Vec2i usable, Vec2i canvas);

// Pointer and touch positions arrive in window coordinates, which are not output pixels on
// high-density displays; this takes them to the canvas through the current presentation.
struct PointerMapping {
    Vec2 window_size;  // in window coordinates
    Vec2i output_size;
    Presentation presentation;

    // A window, output and presentation the size of the canvas: positions pass through unchanged.
    static PointerMapping canvas_sized(Vec2i canvas);
    Vec2 window_to_canvas(Vec2 p) const;
    // A movement (mouse motion, finger drag) in window coordinates.
    Vec2 window_delta_to_canvas(Vec2 d) const;
    // A touch position, 0..1 across the window.
    Vec2 normalised_to_canvas(Vec2 n) const;
};

}  // namespace eng
