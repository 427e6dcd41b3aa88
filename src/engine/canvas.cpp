#include "engine/canvas.hpp"

#include <algorithm>

#include "engine/control.hpp"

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

void Canvas::collect(Node* n, const Walk& parent, bool is_root) {
    if (!is_root && dynamic_cast<OffscreenRoot*>(n)) return;
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
        if (!cl->is_visible()) return;
        // A layer is a canvas of its own: its transform, its tint; clips do not reach into it.
        const Walk w{cl->layer(), Transform2{cl->offset(), cl->scale()}, cl->tint(), 0, parent.palette, -1};
        for (const auto& c : n->children()) collect(c.get(), w, false);
        return;
    }
    Walk w = parent;
    if (auto* ci = dynamic_cast<CanvasItem*>(n)) {
        if (!ci->is_visible()) return;
        w.xform = parent.xform * ci->local_transform();
        w.modulate = parent.modulate * ci->modulate();
        w.z = ci->z_as_relative() ? parent.z + ci->z_index() : ci->z_index();
        if (ci->palette()) w.palette = &*ci->palette();
        items_.push_back(Item{w.layer, w.z, items_.size(), ci, w.xform, w.modulate * ci->self_modulate(), w.palette,
                              parent.clip});
        if (auto* c = dynamic_cast<Control*>(ci); c && c->clip_contents()) {
            const Transform2 to_canvas = w.layer == 0 ? view_ * w.xform : w.xform;
            Rect2 r = to_canvas.apply(Rect2{{0, 0}, c->size()});
            if (parent.clip >= 0) r = clips_[static_cast<std::size_t>(parent.clip)].intersection(r);
            else if (outer_clip_) r = outer_clip_->intersection(r);
            w.clip = static_cast<int>(clips_.size());
            clips_.push_back(r);
        }
    }
    for (const auto& c : n->children()) collect(c.get(), w, false);
}

CanvasDrawStats Canvas::draw(Node* root, Renderer& r, Vec2 canvas_size, Camera2D* camera) {
    items_.clear();
    clips_.clear();
    if (!root) return {};
    Camera2D* cam = camera;
    if (!cam && g_current_camera && g_current_camera->is_inside_tree() && root->is_ancestor_of(g_current_camera))
        cam = g_current_camera;
    view_ = cam ? cam->view_transform(canvas_size) : Transform2{};
    outer_clip_ = r.clip();
    collect(root, Walk{0, Transform2{}, Color{}, 0, nullptr, -1}, true);
    std::stable_sort(items_.begin(), items_.end(), [](const Item& a, const Item& b) {
        if (a.layer != b.layer) return a.layer < b.layer;
        if (a.z != b.z) return a.z < b.z;
        return a.order < b.order;
    });
    std::size_t drawn = 0;
    for (Item& it : items_) {
        if (it.clip >= 0) {
            const Rect2& c = clips_[static_cast<std::size_t>(it.clip)];
            if (c.is_empty()) continue;  // nothing of it could show
            r.set_clip(c);
        } else {
            r.set_clip(outer_clip_);
        }
        r.set_draw_palette(it.palette);
        if (it.layer == 0) it.item->draw(r, view_ * it.xform, it.modulate * world_tint_);
        else it.item->draw(r, it.xform, it.modulate);
        ++drawn;
    }
    r.set_draw_palette(nullptr);
    r.set_clip(outer_clip_);
    return {drawn};
}

}  // namespace eng
