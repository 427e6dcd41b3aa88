#include "engine/node2d.hpp"

#include <fmt/format.h>

namespace eng {

const Node2D* Node2D::parent_2d() const {
    for (Node* p = parent(); p; p = p->parent())
        if (auto* n = dynamic_cast<const Node2D*>(p)) return n;
    return nullptr;
}

bool Node2D::is_visible_in_tree() const {
    for (const Node2D* n = this; n; n = n->parent_2d())
        if (!n->visible_) return false;
    return true;
}

Vec2 Node2D::global_scale() const {
    const Node2D* p = parent_2d();
    return p ? p->global_scale() * scale_ : scale_;
}

Vec2 Node2D::global_position() const {
    const Node2D* p = parent_2d();
    if (!p) return position_;
    return p->global_position() + p->global_scale() * position_;
}

void Node2D::set_global_position(Vec2 g) {
    const Node2D* p = parent_2d();
    if (!p) {
        position_ = g;
        return;
    }
    Vec2 ps = p->global_scale();
    Vec2 d = g - p->global_position();
    position_ = {ps.x != 0 ? d.x / ps.x : 0.0f, ps.y != 0 ? d.y / ps.y : 0.0f};
}

std::string Node2D::debug_properties() const {
    return fmt::format("pos=({:g},{:g}) visible={} z={}", position_.x, position_.y, visible_, z_index_);
}

}  // namespace eng
