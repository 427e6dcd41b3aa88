#pragma once
// Drawing the tree: canvas layers, canvas tints, cameras, and the walk that orders items by
// (layer, z, tree order) and hands each to the renderer with its transform, colour, clip and
// material.
//
// A view is the tree's root or a Viewport; its world (everything outside a CanvasLayer) is seen
// through the view's camera. A canvas is a view's world or one CanvasLayer: each has its own
// transform and tint. The canvas walk keeps its sorted draw list from frame to frame and sorts again
// only when the tree, a z-index, a visibility, a layer, a clip or a material changes; transforms,
// colours, clips' rectangles and material parameters are read fresh every frame.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <vector>

#include "engine/camera_slot.hpp"
#include "engine/material.hpp"
#include "engine/node2d.hpp"
#include "engine/renderer.hpp"

namespace eng {

class SceneTree;

// Everything under a CanvasLayer is drawn in that layer, above lower layers, and the world
// camera does not move it. Layer 0 without a CanvasLayer is the world.
class CanvasLayer : public Node {
public:
    explicit CanvasLayer(std::string name = "CanvasLayer", int layer = 1) : Node(std::move(name)), layer_(layer) {}
    const char* type_name() const override { return "CanvasLayer"; }
    int layer() const { return layer_; }
    void set_layer(int l);
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    bool is_visible() const { return visible_; }
    void set_visible(bool v);

private:
    int layer_;
    Vec2 offset_{};
    Vec2 scale_{1, 1};
    bool visible_ = true;
};

// A colour multiplied into everything drawn on the canvas it belongs to: the world of its view, or
// the CanvasLayer above it (the darkness of a floor view, a layer's flash). Several on one canvas
// multiply together.
class CanvasTint : public Node {
public:
    explicit CanvasTint(std::string name = "CanvasTint", Color c = {}) : Node(std::move(name)), colour_(c) {}
    const char* type_name() const override { return "CanvasTint"; }
    Color colour() const { return colour_; }
    void set_colour(Color c) { colour_ = c; }
    std::string debug_properties() const override;

private:
    Color colour_;
};

// The world's view: a camera centres its position on its view at its zoom, kept inside its limits.
// Smoothing is never used: the game pans in discrete steps itself.
class Camera2D : public Node2D {
public:
    using Node2D::Node2D;
    const char* type_name() const override { return "Camera2D"; }

    // Makes this the camera of the view it is in: the nearest Viewport above it, else the tree's
    // root view. Each view has one camera at a time; a camera leaving the tree stops being it.
    void make_current();
    bool is_current() const;
    Vec2 zoom() const { return zoom_; }
    void set_zoom(Vec2 z) { zoom_ = z; }
    Vec2 offset() const { return offset_; }
    void set_offset(Vec2 o) { offset_ = o; }
    // Limits in world units: left, top, right, bottom.
    void set_limits(float left, float top, float right, float bottom);
    void clear_limits();
    // The transform from world to view pixels for this camera.
    Transform2 view_transform(Vec2 view_size) const;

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

// The camera slot of the view `n` is in (its nearest Viewport, else its tree's root view); null for
// a node in neither.
CameraSlot* view_camera_slot(const Node& n);
// From the world of the view `n` is in to that view's pixels, through the view's camera.
Transform2 view_transform_of(const Node& n);

struct CanvasDrawStats {
    std::size_t items = 0;  // items drawn
    bool sorted = false;    // the draw list was built and sorted again for this frame
};

class Canvas {
public:
    // Draws `root`'s subtree, its world through the camera of the view `root` is (a Viewport's, or
    // the tree's root view's).
    CanvasDrawStats draw(Node* root, Renderer& r, Vec2 canvas_size = {Renderer::CANVAS_W, Renderer::CANVAS_H});

private:
    // One canvas item, in tree order.
    struct Entry {
        CanvasItem* item;
        int parent;    // the entry its transform and colour build on; -1: its canvas's origin
        int canvas;    // index into canvases_
        int clip;      // index into clips_; -1: none
        int material;  // index into materials_; -1: none
        int layer;
        int z;
    };
    struct CanvasSlot {
        const CanvasLayer* layer = nullptr;  // null: the view's world
        std::vector<const CanvasTint*> tints;
        Transform2 xform;  // this frame's
        Color tint;
    };
    struct ClipSlot {
        int owner;   // the clipping control's entry
        int parent;  // the clip around it; -1: none
        Rect2 rect;  // this frame's, in canvas pixels
    };
    struct MaterialSlot {
        const Material* material;
        bool colours_only;  // a view's material: its colours reach the view's items, not its effects
        // Worked out from the parameters; kept while the renderer, the material's version and the
        // game-wide palette stay the same.
        std::uint64_t renderer = 0;
        std::uint64_t version = 0;
        Palette game_palette;
        std::uint32_t colour_set = 0;
        Color dim{};
        Vec2 uv_offset{};
    };
    struct Walk {
        int parent = -1;
        int canvas = 0;
        int clip = -1;
        int material = -1;
        int layer = 0;
        int z = 0;
    };

    bool list_is_current(const Node* root) const;
    void build(Node* root);
    void collect(Node* n, const Walk& w, bool is_root);
    int material_slot(const Material* m, bool colours_only);
    void refresh(Renderer& r, const Transform2& view);
    void resolve(MaterialSlot& m, Renderer& r);

    std::vector<Entry> entries_;
    std::vector<std::uint32_t> order_;  // entries in drawing order
    std::vector<CanvasSlot> canvases_;
    std::vector<ClipSlot> clips_;
    std::vector<MaterialSlot> materials_;
    // This frame's, per entry: the transform from the canvas's origin and the colour inherited.
    std::vector<Transform2> xforms_;
    std::vector<Color> colours_;
    std::optional<Rect2> outer_clip_;

    // What the list was built from.
    const Node* built_root_ = nullptr;
    std::weak_ptr<void> built_root_life_;
    const SceneTree* built_tree_ = nullptr;
    std::uint64_t built_structure_ = 0;
    std::uint64_t built_draw_order_ = 0;
};

}  // namespace eng
