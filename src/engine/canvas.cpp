#include "engine/canvas.hpp"

#include <algorithm>

namespace eng {

namespace {
Camera2D* g_current_camera = nullptr;
}

void CanvasLayer::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    notify_visibility_changed(this);
}

void Camera2D::make_current() { g_current_camera = this; }
bool Camera2D::is_current() const { return g_current_camera == this; }
void Camera2D::exit_tree() {
    if (g_current_camera == this) g_current_camera = nullptr;
}
Camera2D* Canvas::current_camera() { return g_current_camera; }

void Camera2D::set_limits(float left, float top, float right, float bottom) {
    has_limits_ = true;
    limit_l_ = left;
    limit_t_ = top;
    limit_r_ = right;
    limit_b_ = bottom;
}
void Camera2D::clear_limits() { has_limits_ = false; }

Transform2 Camera2D::view_transform(Vec2 canvas) const {
    Vec2 z{zoom_.x != 0 ? zoom_.x : 1.0f, zoom_.y != 0 ? zoom_.y : 1.0f};
    Vec2 centre = global_position() + offset_;
    if (has_limits_) {
        // Keep the view inside the limits; a view wider than them is centred on them.
        Vec2 half{canvas.x / (2 * z.x), canvas.y / (2 * z.y)};
        auto clamp_axis = [](float c, float lo, float hi, float h) {
            if (hi - lo <= 2 * h) return (lo + hi) / 2;
            return std::clamp(c, lo + h, hi - h);
        };
        centre.x = clamp_axis(centre.x, limit_l_, limit_r_, half.x);
        centre.y = clamp_axis(centre.y, limit_t_, limit_b_, half.y);
    }
    return {Vec2{canvas.x / 2 - centre.x * z.x, canvas.y / 2 - centre.y * z.y}, z};
}

void Canvas::collect(Node* n, int layer, const Transform2& parent, Color mod, int parent_z, bool is_root,
                     const Palette* palette) {
    if (!is_root && dynamic_cast<OffscreenRoot*>(n)) return;
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
        if (!cl->is_visible()) return;
        Transform2 lt{cl->offset(), cl->scale()};
        for (const auto& c : n->children()) collect(c.get(), cl->layer(), lt, cl->tint(), 0, false, palette);
        return;
    }
    Transform2 xf = parent;
    int z = parent_z;
    if (auto* ci = dynamic_cast<CanvasItem*>(n)) {
        if (!ci->is_visible()) return;
        xf = parent * ci->local_transform();
        mod = mod * ci->modulate();
        z = ci->z_as_relative() ? parent_z + ci->z_index() : ci->z_index();
        if (ci->palette()) palette = &*ci->palette();
        items_.push_back(Item{layer, z, items_.size(), ci, xf, mod * ci->self_modulate(), palette});
    }
    for (const auto& c : n->children()) collect(c.get(), layer, xf, mod, z, false, palette);
}

CanvasDrawStats Canvas::draw(Node* root, Renderer& r, Vec2 canvas_size, Camera2D* camera) {
    items_.clear();
    if (!root) return {};
    collect(root, 0, Transform2{}, Color{}, 0, true, nullptr);
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });
    Camera2D* cam = camera;
    if (!cam && g_current_camera && g_current_camera->is_inside_tree() && root->is_ancestor_of(g_current_camera))
        cam = g_current_camera;
    Transform2 view = cam ? cam->view_transform(canvas_size) : Transform2{};
    for (Item& it : items_) {
        r.set_draw_palette(it.palette);
        if (it.layer == 0) it.item->draw(r, view * it.xform, it.modulate * world_tint_);
        else it.item->draw(r, it.xform, it.modulate);
    }
    r.set_draw_palette(nullptr);
    return {items_.size()};
}

}  // namespace eng
