/*
 * Turns a wanted global position into the parent-relative one that is stored, and formats a node's
 * placement for tree dumps.
 */
#include "engine/node2d.hpp"

#include <fmt/format.h>

namespace eng {

void Node2D::set_global_position(Vec2 g) {
    const CanvasItem* p = parent_item();
    if (!p) {
        position_ = g;
        return;
    }
    Transform2 pt = p->global_transform();
    Vec2 d = g - pt.origin;
    // With parent origin 10 and scale 2, global 30 becomes 10; a zero scale gives 0 instead of
    // dividing by zero.
    position_ = {pt.scale.x != 0 ? d.x / pt.scale.x : 0.0f, pt.scale.y != 0 ? d.y / pt.scale.y : 0.0f};
}

std::string Node2D::debug_properties() const {
    return fmt::format("pos=({:g},{:g}) visible={} z={}", position_.x, position_.y, is_visible(), z_index());
}

}  // namespace eng
