#pragma once
#include "engine/math.hpp"
#include "engine/node.hpp"

namespace eng {

// A node with a place in 2D: position and scale relative to the nearest Node2D ancestor.
class Node2D : public Node {
public:
    using Node::Node;
    const char* type_name() const override { return "Node2D"; }

    Vec2 position() const { return position_; }
    void set_position(Vec2 p) { position_ = p; }
    Vec2 scale() const { return scale_; }
    void set_scale(Vec2 s) { scale_ = s; }
    bool is_visible() const { return visible_; }
    void set_visible(bool v) { visible_ = v; }
    void show() { visible_ = true; }
    void hide() { visible_ = false; }
    int z_index() const { return z_index_; }
    void set_z_index(int z) { z_index_ = z; }

    // Visible only when every Node2D ancestor is visible too.
    bool is_visible_in_tree() const;
    Vec2 global_position() const;
    void set_global_position(Vec2 p);
    Vec2 global_scale() const;

    std::string debug_properties() const override;

private:
    const Node2D* parent_2d() const;
    Vec2 position_{};
    Vec2 scale_{1, 1};
    bool visible_ = true;
    int z_index_ = 0;
};

}  // namespace eng
