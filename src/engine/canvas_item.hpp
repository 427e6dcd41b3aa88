#pragma once
// Anything drawn on the canvas: visibility, z-order, tint, material, and a transform from its parents.
#include "engine/material.hpp"
#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/renderer.hpp"

#include <memory>

namespace eng {

class Renderer;

// Translation and scale only: pixel art is never rotated.
struct Transform2 {
    Vec2 origin{};
    Vec2 scale{1, 1};
    Vec2 apply(Vec2 p) const { return origin + scale * p; }
    Rect2 apply(const Rect2& r) const { return {apply(r.position), scale * r.size}; }
    Transform2 operator*(const Transform2& local) const { return {apply(local.origin), scale * local.scale}; }
};

inline Color operator*(Color a, Color b) { return {a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a}; }

class CanvasItem : public Node {
public:
    using Node::Node;
    const char* type_name() const override { return "CanvasItem"; }

    bool is_visible() const { return visible_; }
    void set_visible(bool v);
    void show() { set_visible(true); }
    void hide() { set_visible(false); }
    // Visible only when every canvas-item ancestor is visible too.
    bool is_visible_in_tree() const;

    int z_index() const { return z_index_; }
    void set_z_index(int z);
    bool z_as_relative() const { return z_as_relative_; }
    void set_z_as_relative(bool r);
    int effective_z() const;

    // modulate tints this item and its children; self_modulate only this item.
    Color modulate() const { return modulate_; }
    void set_modulate(Color c) { modulate_ = c; }
    Color self_modulate() const { return self_modulate_; }
    void set_self_modulate(Color c) { self_modulate_ = c; }

    // The named parameters this item and its children draw with (material.hpp): the three-tone
    // colours of a window's "active" or "inactive" state, its dimming, a picture's offset. Null: the
    // parent's, and at the top the game-wide palette. A material may be shared by several items;
    // its parameters are read every frame.
    void set_material(std::shared_ptr<Material> m);
    const std::shared_ptr<Material>& material() const { return material_; }

    // The transform this item adds to its parent's.
    virtual Transform2 local_transform() const { return {}; }
    // From this item to its canvas layer (the camera is applied by the layer).
    Transform2 global_transform() const;

    // Draws this item alone (children are drawn by the canvas walk).
    virtual void draw(Renderer& /*r*/, const Transform2& /*xform*/, Color /*modulate*/) {}

protected:
    const CanvasItem* parent_item() const;
    // Tells the canvas that its draw order may have changed (z, visibility, clips, materials).
    void draw_order_changed() const;
    // Called on this item and every canvas item below it when the visibility of this item or of
    // one of its ancestors (a canvas layer too) changes.
    virtual void on_visibility_changed() {}

private:
    friend void notify_visibility_changed(Node* from);
    bool visible_ = true;
    int z_index_ = 0;
    bool z_as_relative_ = true;
    Color modulate_{};
    Color self_modulate_{};
    std::shared_ptr<Material> material_;
};

// Tells `from` (when it is a canvas item) and every canvas item below it that what shows changed.
void notify_visibility_changed(Node* from);

}  // namespace eng
