#include "engine/presentation.hpp"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace eng {

namespace {
// The largest size of the canvas's aspect inside `box`. The shorter side is rounded to the nearest
// pixel when drawing into a window, and floored when the size must surely fit (a window to open).
Vec2i fit_aspect(Vec2i box, Vec2i canvas, bool round_to_nearest) {
    const auto bw = static_cast<std::int64_t>(box.x), bh = static_cast<std::int64_t>(box.y);
    const auto cw = static_cast<std::int64_t>(canvas.x), ch = static_cast<std::int64_t>(canvas.y);
    auto scaled = [&](std::int64_t side, std::int64_t num, std::int64_t den) {
        return static_cast<int>(round_to_nearest ? (2 * side * num + den) / (2 * den) : side * num / den);
    };
    if (bw * ch <= bh * cw) return {box.x, std::max(1, scaled(bw, ch, cw))};  // the width limits
    return {std::max(1, scaled(bh, cw, ch)), box.y};
}
}  // namespace

Presentation Presentation::fit(Vec2i output, Vec2i canvas) {
    Presentation p;
    p.canvas = canvas;
    if (output.x <= 0 || output.y <= 0 || canvas.x <= 0 || canvas.y <= 0) {
        p.scale = 0;  // a minimised window: nothing to draw into
        return p;
    }
    p.scale = std::min(output.x / canvas.x, output.y / canvas.y);
    p.size = p.scale > 0 ? Vec2i{canvas.x * p.scale, canvas.y * p.scale} : fit_aspect(output, canvas, true);
    p.offset = {(output.x - p.size.x) / 2, (output.y - p.size.y) / 2};
    return p;
}

Vec2 Presentation::output_to_canvas(Vec2 q) const {
    if (size.x <= 0 || size.y <= 0) return {};
    return {(q.x - static_cast<float>(offset.x)) * static_cast<float>(canvas.x) / static_cast<float>(size.x),
            (q.y - static_cast<float>(offset.y)) * static_cast<float>(canvas.y) / static_cast<float>(size.y)};
}

Vec2i default_window_size(Vec2i usable, Vec2i canvas) {
    if (canvas.x <= 0 || canvas.y <= 0) return canvas;
    const int k = std::min(usable.x / canvas.x, usable.y / canvas.y);
    if (k >= 1) return {canvas.x * k, canvas.y * k};
    if (usable.x <= 0 || usable.y <= 0) return canvas;  // no desktop figures: the canvas size
    return fit_aspect(usable, canvas, false);
}

PointerMapping PointerMapping::canvas_sized(Vec2i canvas) {
    return {{static_cast<float>(canvas.x), static_cast<float>(canvas.y)}, canvas, Presentation::fit(canvas, canvas)};
}

Vec2 PointerMapping::window_to_canvas(Vec2 p) const {
    if (window_size.x <= 0 || window_size.y <= 0) return {};
    const Vec2 pixels{p.x * static_cast<float>(output_size.x) / window_size.x,
                      p.y * static_cast<float>(output_size.y) / window_size.y};
    return presentation.output_to_canvas(pixels);
}

Vec2 PointerMapping::window_delta_to_canvas(Vec2 d) const { return window_to_canvas(d) - window_to_canvas({0, 0}); }

Vec2 PointerMapping::normalised_to_canvas(Vec2 n) const { return window_to_canvas(n * window_size); }

}  // namespace eng
