/*
 * Keeps each canvas item's drawing state and answers questions about it by climbing the tree.
 * Setters whose value can alter the sorted draw list ignore an unchanged value and otherwise tell
 * the tree. Effective z and global transform are worked out afresh on each call from the nearest
 * item above, stopping at a canvas layer.
 */
#include "engine/canvas_item.hpp"

#include "engine/canvas.hpp"
#include "engine/scene_tree.hpp"

namespace eng {

const CanvasItem* CanvasItem::parent_item() const {
    for (Node* p = parent(); p; p = p->parent()) {
        if (dynamic_cast<const CanvasLayer*>(p)) return nullptr;  // a layer starts a new canvas
        if (auto* c = dynamic_cast<const CanvasItem*>(p)) return c;
    }
    return nullptr;
}

void CanvasItem::draw_order_changed() const {
    if (tree()) tree()->draw_order_changed();
}

void CanvasItem::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    draw_order_changed();
    notify_visibility_changed(this);
}

void CanvasItem::set_z_index(int z) {
    if (z_index_ == z) return;
    z_index_ = z;
    draw_order_changed();
}

void CanvasItem::set_z_as_relative(bool r) {
    if (z_as_relative_ == r) return;
    z_as_relative_ = r;
    draw_order_changed();
}

void CanvasItem::set_material(std::shared_ptr<Material> m) {
    if (material_ == m) return;
    material_ = std::move(m);
    draw_order_changed();
}

void notify_visibility_changed(Node* from) {
    if (auto* c = dynamic_cast<CanvasItem*>(from)) c->on_visibility_changed();
    // Recurses through plain nodes too, so items below a non-drawing node are still told.
    for (std::size_t i = 0; i < from->child_count(); ++i) notify_visibility_changed(from->child(i));
}

// Unlike parent_item(), this climbs past canvas layers, so a hidden layer hides what is below it.
bool CanvasItem::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent()) {
        if (auto* c = dynamic_cast<const CanvasItem*>(n); c && !c->visible_) return false;
        if (auto* l = dynamic_cast<const CanvasLayer*>(n); l && !l->is_visible()) return false;
    }
    return true;
}

int CanvasItem::effective_z() const {
    const CanvasItem* p = parent_item();
    return z_as_relative_ && p ? p->effective_z() + z_index_ : z_index_;
}

// With a parent at origin 10 and scale 2, a local origin of 3 lands at 10 + 2 * 3 = 16.
Transform2 CanvasItem::global_transform() const {
    const CanvasItem* p = parent_item();
    return p ? p->global_transform() * local_transform() : local_transform();
}

}  // namespace eng
