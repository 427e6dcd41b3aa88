#pragma once
// Drawing the tree: canvas layers, the world camera, and the walk that orders items by
// (layer, z, tree order) and hands each to the renderer with its transform, tint and clip.
#include <cstddef>
#include <optional>
#include <vector>

#include "engine/node2d.hpp"
#include "engine/renderer.hpp"

namespace eng {

// Everything under a CanvasLayer is drawn in that layer, above lower layers, and the world
// camera does not move it. Layer 0 without a CanvasLayer is the world.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer", int layer = 1) : Node(std::move(name)), layer_(layer) {}
    const char* type_name() const override { return "CanvasLayer"; }
    int layer() const { return layer_; }
    void set_layer(int l) { layer_ = l; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    bool is_visible() const { return visible_; }
    void set_visible(bool v);
    // Multiplies everything drawn in this layer (a layer's own darkness or flash).
    Color tint() const { return tint_; }
    void set_tint(Color c) { tint_ = c; }

private:
    int layer_;
    Vec2 offset_{};
    Vec2 scale_{1, 1};
    bool visible_ = true;
    Color tint_{};
};

// The world's view: the current camera centres its position on the canvas at its zoom, kept
// inside its limits. Smoothing is never used: the game pans in discrete steps itself.
class Camera2D : public Node2D {
public:
    using Node2D::Node2D;
    const char* type_name() const override { return "Camera2D"; }

    void make_current();
    bool is_current() const;
    Vec2 zoom() const { return zoom_; }
    void set_zoom(Vec2 z) { zoom_ = z; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    // Limits in world units: left, top, right, bottom.
    void set_limits(float left, float top, float right, float bottom);
    void clear_limits();
    // The transform from world to canvas for this camera.
    Transform2 view_transform(Vec2 canvas_size) const;

protected:
    void exit_tree() override;

private:
    Vec2 zoom_{1, 1};
    Vec2 offset_{};
    bool has_limits_ = false;
    float limit_l_ = 0, limit_t_ = 0, limit_r_ = 0, limit_b_ = 0;
};

// A node whose subtree draws somewhere else (a viewport's own texture) tells the walk to skip it.
class OffscreenRoot {
public:
    virtual ~OffscreenRoot() = default;
};

struct CanvasDrawStats {
    std::size_t items = 0;
};

class Canvas {
public:
    // Draws `root`'s subtree. The world layer gets `camera`'s view (when null: the current camera,
    // if it is inside `root`).
    CanvasDrawStats draw(Node* root, Renderer& r, Vec2 canvas_size = {Renderer::CANVAS_W, Renderer::CANVAS_H},
                         Camera2D* camera = nullptr);
    // A tint over everything drawn in the world layer (the darkness tint).
    void set_world_tint(Color c) { world_tint_ = c; }
    Color world_tint() const { return world_tint_; }

    static Camera2D* current_camera();

private:
    struct Item {
        int layer;
        int z;
        std::size_t order;
        CanvasItem* item;
        Transform2 xform;
        Color modulate;
        const Palette* palette;  // the item's own or inherited palette; null: the game-wide one
        int clip;                // index into clips_; -1: none
    };
    struct Walk {
        int layer;
        Transform2 xform;
        Color modulate;
        int z;
        const Palette* palette;
        int clip;
    };
    void collect(Node* n, const Walk& w, bool is_root);
    std::vector<Item> items_;
    // The clips in effect, each already cut to the ones around it (canvas pixels).
    std::vector<Rect2> clips_;
    Transform2 view_;
    std::optional<Rect2> outer_clip_;
    Color world_tint_{};
};

}  // namespace eng
