/*
 * Draws full-canvas covers through the Renderer: a ring that leaves a round hole, a flat fade, and
 * scanlines with a dark rim. Shapes are worked out in canvas pixels, mapped by xf and rebuilt on
 * each call, so no geometry is kept between frames. The wipe and the fade return early when they
 * would cover nothing.
 */
#include "engine/screen_effects.hpp"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace eng {

float CircleWipeRect::full_radius(Vec2 canvas) const {
    // The farther side on each axis leads to the farthest corner: centre (100, 50) on a 400 by 300
    // canvas gives 300 and 250, so about 391.5 with the extra pixel.
    float dx = std::max(centre_.x, canvas.x - centre_.x);
    float dy = std::max(centre_.y, canvas.y - centre_.y);
    return std::sqrt(dx * dx + dy * dy) + 1;
}

void CircleWipeRect::draw(Renderer& r, const Transform2& xf, Color m) {
    const Color c = colour_ * m;
    const Rect2 screen = xf.apply(Rect2{{0, 0}, {Renderer::CANVAS_W, Renderer::CANVAS_H}});
    if (radius_ <= 0) {
        r.fill_rect(screen, c);
        return;
    }
    if (radius_ >= full_radius()) return;
    // A ring from the circle out to a circle past the corners, clipped by the screen's edges.
    constexpr int SEGMENTS = 96;
    const Vec2 ctr = xf.apply(centre_);
    const float inner = radius_ * xf.scale.x;
    // The factor 1.5 keeps the flat sides of the 96-sided outline beyond the corners.
    const float outer = full_radius() * xf.scale.x * 1.5f;
    std::vector<Vertex> vs;
    std::vector<int> idx;
    vs.reserve(SEGMENTS * 2);
    idx.reserve(SEGMENTS * 6);
    for (int i = 0; i < SEGMENTS; ++i) {
        const float a = 2.0f * std::numbers::pi_v<float> * static_cast<float>(i) / SEGMENTS;
        const Vec2 dir{std::cos(a), std::sin(a)};
        vs.push_back(Vertex{ctr + dir * inner, c, {}});
        vs.push_back(Vertex{ctr + dir * outer, c, {}});
    }
    for (int i = 0; i < SEGMENTS; ++i) {
        // The modulo closes the ring: at i = 95, b is 0, the first segment's inner vertex.
        const int a = 2 * i, b = 2 * ((i + 1) % SEGMENTS);
        idx.insert(idx.end(), {a, a + 1, b, b, a + 1, b + 1});
    }
    r.push_clip(screen);
    r.draw_geometry(vs, idx);
    r.pop_clip();
}

void FadeRect::draw(Renderer& r, const Transform2& xf, Color m) {
    Color c = colour_ * m;
    if (c.a <= 0) return;
    r.fill_rect(xf.apply(Rect2{{0, 0}, {Renderer::CANVAS_W, Renderer::CANVAS_H}}), c);
}

void CrtOverlay::draw(Renderer& r, const Transform2& xf, Color m) {
    const Color line{0, 0, 0, strength_ * m.a};
    for (int y = 0; y < Renderer::CANVAS_H; y += spacing_)
        r.fill_rect(xf.apply(Rect2{{0, static_cast<float>(y)}, {Renderer::CANVAS_W, 1}}), line);
    // Corners darken toward the edge: four gradients from clear in the middle to dark at the rim.
    const float w = Renderer::CANVAS_W, h = Renderer::CANVAS_H;
    const Color clear{0, 0, 0, 0}, dark{0, 0, 0, 0.35f * m.a};
    const Vec2 mid = xf.apply(Vec2{w / 2, h / 2});
    const Vec2 corners[4] = {xf.apply(Vec2{0, 0}), xf.apply(Vec2{w, 0}), xf.apply(Vec2{w, h}), xf.apply(Vec2{0, h})};
    std::vector<Vertex> vs{Vertex{mid, clear, {}}};
    for (const Vec2& c : corners) vs.push_back(Vertex{c, dark, {}});
    // Vertex 0 is the middle and 1 to 4 are the corners; the last triangle comes back to 1.
    const std::vector<int> idx{0, 1, 2, 0, 2, 3, 0, 3, 4, 0, 4, 1};
    r.draw_geometry(vs, idx);
}

}  // namespace eng
