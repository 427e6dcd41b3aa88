#pragma once
#include "engine/canvas_item.hpp"

namespace eng {

// A canvas item with a place in 2D: position and scale relative to its parent item.
class Node2D : public CanvasItem {
public:
    using CanvasItem::CanvasItem;
    const char* type_name() const override { return "Node2D"; }

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }

    Vec2 global_position() const { return global_transform().origin; }
    void set_global_position(Vec2 p);
    Vec2 global_scale() const { return global_transform().scale; }

    Transform2 local_transform() const override { return {position_, scale_}; }
    std::string debug_properties() const override;

private:
    Vec2 position_{};
    Vec2 scale_{1, 1};
};

}  // namespace eng
