#pragma once
// Full-screen effects drawn with geometry: the circle wipe's cover with a round hole, a plain
// fade cover, and the optional CRT-style overlay (scanlines and darkened corners).
#include "engine/canvas_item.hpp"
#include "engine/renderer.hpp"

namespace eng {

// Covers the canvas except a circle of `radius` around `centre` (canvas pixels). Radius 0 covers
// everything; a radius past the farthest corner covers nothing.
class CircleWipeRect : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    const char* type_name() const override { return "CircleWipeRect"; }
    void set_centre(Vec2 c) { centre_ = c; }
    Vec2 centre() const { return centre_; }
    void set_radius(float r) { radius_ = r < 0 ? 0 : r; }
    float radius() const { return radius_; }
    void set_colour(Color c) { colour_ = c; }
    // The radius that uncovers the whole canvas from the current centre.
    float full_radius(Vec2 canvas = {Renderer::CANVAS_W, Renderer::CANVAS_H}) const;
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    Vec2 centre_{Renderer::CANVAS_W / 2.0f, Renderer::CANVAS_H / 2.0f};
    float radius_ = 0;
    Color colour_{0, 0, 0, 1};
};

// A solid rectangle over the canvas; its opacity is the fade.
class FadeRect : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    const char* type_name() const override { return "FadeRect"; }
    void set_colour(Color c) { colour_ = c; }
    void set_alpha(float a) { colour_.a = a; }
    float alpha() const { return colour_.a; }
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    Color colour_{0, 0, 0, 0};
};

class CrtOverlay : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    const char* type_name() const override { return "CrtOverlay"; }
    void set_line_spacing(int px) { spacing_ = px < 2 ? 2 : px; }
    void set_strength(float s) { strength_ = s; }
    void draw(Renderer& r, const Transform2& xf, Color m) override;

private:
    int spacing_ = 4;
    float strength_ = 0.18f;
};

}  // namespace eng
