/*
 * Draws the nodes under a root in order of layer, then z, then tree position, and works out the
 * camera view they are seen through. draw reuses a flat list of entries until the root, its tree
 * or the tree's version counters change; then build has collect walk the nodes again and sorts the
 * result. refresh recomputes transforms, colours and clips on each draw, so moving or tinting an
 * item needs no rebuild. The list holds raw node pointers and whatever collect read, so a change
 * to structure, visibility, layer, z, material or clipping must raise one of those versions to be
 * seen.
 */
#include "engine/canvas.hpp"

#include <algorithm>

#include <fmt/format.h>

#include "engine/control.hpp"
#include "engine/scene_tree.hpp"
#include "engine/viewport.hpp"

namespace eng {

// ---- layers, tints, cameras ---------------------------------------------------------------------

void CanvasLayer::set_layer(int l) {
    if (layer_ == l) return;
    layer_ = l;
    // Outside a tree there is nothing to invalidate, because Canvas rebuilds such a subtree on
    // every draw.
    if (tree()) tree()->draw_order_changed();
}

void CanvasLayer::set_visible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    // collect leaves hidden layers out of the list, so showing or hiding one needs a rebuild.
    if (tree()) tree()->draw_order_changed();
    notify_visibility_changed(this);
}

std::string CanvasTint::debug_properties() const {
    return fmt::format("colour=({:g},{:g},{:g},{:g})", colour_.r, colour_.g, colour_.b, colour_.a);
}

void CameraSlot::set(Camera2D* camera) {
    camera_ = camera;
    // get() checks this token before handing out the pointer, so a freed camera need not clear its
    // slot. An empty token counts as expired.
    life_ = camera ? camera->life_token() : std::weak_ptr<void>{};
}

CameraSlot* view_camera_slot(const Node& n) {
    // The search starts at the parent, so a Viewport asking for itself gets the slot of the view
    // around it; the nearest one wins. The result is null outside both a Viewport and a tree.
    for (Node* p = n.parent(); p; p = p->parent())
        if (auto* vp = dynamic_cast<Viewport*>(p)) return &vp->camera_slot();
    return n.tree() ? &n.tree()->root_camera() : nullptr;
}

namespace {

// The camera and pixel size of the view whose root is `root`; a node that is neither a Viewport
// nor a tree's root is seen without a camera.
std::pair<Camera2D*, Vec2> view_of_root(const Node& root, Vec2 fallback_size) {
    // Here the root itself may be the Viewport, so it is tested directly and not through its
    // parents.
    if (auto* vp = dynamic_cast<const Viewport*>(&root))
        return {vp->camera(), Vec2{static_cast<float>(vp->size().x), static_cast<float>(vp->size().y)}};
    if (root.tree() && root.tree()->root() == &root) return {root.tree()->root_camera().get(), fallback_size};
    return {nullptr, fallback_size};
}

}  // namespace

Transform2 view_transform_of(const Node& n) {
    for (Node* p = n.parent(); p; p = p->parent()) {
        if (auto* vp = dynamic_cast<Viewport*>(p)) {
            Camera2D* cam = vp->camera();
            const Vec2 size{static_cast<float>(vp->size().x), static_cast<float>(vp->size().y)};
            // A Viewport without a camera gives the identity; the search does not go on to the
            // root's camera.
            return cam ? cam->view_transform(size) : Transform2{};
        }
    }
    Camera2D* cam = n.tree() ? n.tree()->root_camera().get() : nullptr;
    return cam ? cam->view_transform({Renderer::CANVAS_W, Renderer::CANVAS_H}) : Transform2{};
}

void Camera2D::make_current() {
    // With no view around it the call does nothing and is not remembered, so the camera must be
    // placed under a view first.
    if (CameraSlot* slot = view_camera_slot(*this)) slot->set(this);
}

bool Camera2D::is_current() const {
    const CameraSlot* slot = view_camera_slot(*this);
    return slot && slot->get() == this;
}

void Camera2D::exit_tree() {
    // A removed camera may live on, so its life token alone would not empty the slot. The
    // comparison leaves another current camera in place.
    if (CameraSlot* slot = view_camera_slot(*this); slot && slot->get() == this) slot->set(nullptr);
}

void Camera2D::set_limits(float left, float top, float right, float bottom) {
    has_limits_ = true;
    limit_l_ = left;
    limit_t_ = top;
    limit_r_ = right;
    limit_b_ = bottom;
}
void Camera2D::clear_limits() { has_limits_ = false; }

// Maps the camera's centre to the middle of the canvas. With a canvas 640 wide, zoom 2 and centre
// x 100, the offset is 320 - 200 = 120, and x 100 lands on 100 * 2 + 120 = 320.
Transform2 Camera2D::view_transform(Vec2 canvas) const {
    // Zoom is a divisor below, so a zero on either axis counts as 1.
    Vec2 z{zoom_.x != 0 ? zoom_.x : 1.0f, zoom_.y != 0 ? zoom_.y : 1.0f};
    Vec2 centre = global_position() + offset_;
    if (has_limits_) {
        // Keep the view inside the limits; a view wider than them is centred on them.
        Vec2 half{canvas.x / (2 * z.x), canvas.y / (2 * z.y)};
        auto clamp_axis = [](float c, float lo, float hi, float h) {
            // With a half view of 320, limits 0 to 1000 move a centre of 100 to 320, while limits
            // 0 to 500 are narrower than the view and give 250. This test also ensures that
            // std::clamp gets a lower bound not above the upper one.
            if (hi - lo <= 2 * h) return (lo + hi) / 2;
            return std::clamp(c, lo + h, hi - h);
        };
        centre.x = clamp_axis(centre.x, limit_l_, limit_r_, half.x);
        centre.y = clamp_axis(centre.y, limit_t_, limit_b_, half.y);
    }
    return {Vec2{canvas.x / 2 - centre.x * z.x, canvas.y / 2 - centre.y * z.y}, z};
}

// ---- the draw list ----------------------------------------------------------------------------------

bool Canvas::list_is_current(const Node* root) const {
    // Outside a tree nothing tells us of changes: such a subtree is walked every time.
    const SceneTree* t = root->tree();
    // The life token guards against a new node placed at the address of a freed root.
    return t && root == built_root_ && !built_root_life_.expired() && t == built_tree_ &&
           t->structure_version() == built_structure_ && t->draw_order_version() == built_draw_order_;
}

int Canvas::material_slot(const Material* m, bool colours_only) {
    // The flag is part of the key: one material used both by the root Viewport and by an item
    // needs two slots, as resolve fills them differently.
    for (std::size_t i = 0; i < materials_.size(); ++i)
        if (materials_[i].material == m && materials_[i].colours_only == colours_only) return static_cast<int>(i);
    materials_.push_back(MaterialSlot{m, colours_only});
    return static_cast<int>(materials_.size()) - 1;
}

void Canvas::build(Node* root) {
    entries_.clear();
    // Slot 0 is the root's own canvas; having no layer, it gets the camera's view in refresh.
    canvases_.assign(1, CanvasSlot{});
    clips_.clear();
    materials_.clear();
    Walk top;
    // The Viewport's material is the starting one for the walk, for its colours only.
    if (auto* vp = dynamic_cast<Viewport*>(root); vp && vp->material())
        top.material = material_slot(vp->material().get(), true);
    collect(root, top, true);

    order_.resize(entries_.size());
    for (std::size_t i = 0; i < order_.size(); ++i) order_[i] = static_cast<std::uint32_t>(i);
    // Indices are sorted and the entries stay put, because entries refer to their parents by
    // position and refresh needs parents first. std::sort is not stable, so the index settles
    // ties.
    std::sort(order_.begin(), order_.end(), [this](std::uint32_t a, std::uint32_t b) {
        const Entry &x = entries_[a], &y = entries_[b];
        if (x.layer != y.layer) return x.layer < y.layer;
        if (x.z != y.z) return x.z < y.z;
        return a < b;  // tree order
    });
    xforms_.resize(entries_.size());
    colours_.resize(entries_.size());

    built_root_ = root;
    built_root_life_ = root->life_token();
    built_tree_ = root->tree();
    built_structure_ = built_tree_ ? built_tree_->structure_version() : 0;
    built_draw_order_ = built_tree_ ? built_tree_->draw_order_version() : 0;
}

void Canvas::collect(Node* n, const Walk& parent, bool is_root) {
    // Such a node is skipped with all below it, unless it is the root being drawn.
    if (!is_root && dynamic_cast<OffscreenRoot*>(n)) return;
    if (auto* cl = dynamic_cast<CanvasLayer*>(n)) {
        if (!cl->is_visible()) return;
        // A layer is a canvas of its own: its transform, its tints; clips do not reach into it.
        canvases_.push_back(CanvasSlot{cl});
        // Starting from a fresh Walk drops the outer z, parent item and clip; only the material
        // carries over. The layer number is taken as it is, not added to that of an enclosing
        // layer.
        Walk w;
        w.canvas = static_cast<int>(canvases_.size()) - 1;
        w.material = parent.material;
        w.layer = cl->layer();
        for (const auto& c : n->children()) collect(c.get(), w, false);
        return;
    }
    // A tint colours its whole canvas, including items that come before it in the tree, not just
    // its own children.
    if (auto* tint = dynamic_cast<CanvasTint*>(n)) canvases_[static_cast<std::size_t>(parent.canvas)].tints.push_back(tint);
    // A node that is no CanvasItem passes this on unchanged, so items below it still inherit from
    // the nearest item above.
    Walk w = parent;
    if (auto* ci = dynamic_cast<CanvasItem*>(n)) {
        if (!ci->is_visible()) return;
        // With a parent z of 2, a z_index of 3 gives 5 when relative and 3 when not.
        w.z = ci->z_as_relative() ? parent.z + ci->z_index() : ci->z_index();
        if (ci->material()) w.material = material_slot(ci->material().get(), false);
        w.parent = static_cast<int>(entries_.size());
        // The entry takes the parent's clip, so a clipping control cuts its descendants but not
        // its own drawing.
        entries_.push_back(Entry{ci, parent.parent, w.canvas, parent.clip, w.material, w.layer, w.z});
        if (auto* c = dynamic_cast<Control*>(ci); c && c->clip_contents()) {
            w.clip = static_cast<int>(clips_.size());
            clips_.push_back(ClipSlot{w.parent, parent.clip, {}});
        }
    }
    for (const auto& c : n->children()) collect(c.get(), w, false);
}

// ---- each frame -------------------------------------------------------------------------------------

void Canvas::resolve(MaterialSlot& m, Renderer& r) {
    // The results hold until the renderer, the material's version or the game-wide palette
    // changes.
    if (m.renderer == r.serial() && m.version == m.material->version() && m.game_palette == r.palette()) return;
    const Material& mat = *m.material;
    Palette p = r.palette();
    const std::optional<Color> low = mat.get_color("low"), mid = mat.get_color("mid"), high = mat.get_color("high");
    // Each colour replaces its own palette entry; dimming comes afterwards, so it also covers
    // entries left at the game-wide colours.
    if (low) p.low = *low;
    if (mid) p.mid = *mid;
    if (high) p.high = *high;
    const bool dimmed = mat.get_bool("enabled");
    if (dimmed) p = p.dimmed();
    // Without colours of its own the material draws with the game-wide palette's pictures.
    m.colour_set = low || mid || high || dimmed ? r.colour_set(p) : 0;
    if (m.colours_only) {
        m.dim = Color{};
        m.uv_offset = {};
    } else {
        const float progress = std::clamp(mat.get_float("selective_dim_progress"), 0.0f, 1.0f);
        // Progress 0 gives full brightness and 1 gives DIMMED_BRIGHTNESS, linearly between; alpha
        // is left at 1.
        const float b = 1.0f - progress * (1.0f - Material::DIMMED_BRIGHTNESS);
        m.dim = Color{b, b, b, 1};
        m.uv_offset = {mat.get_float("offset_x"), mat.get_float("offset_y")};
    }
    m.renderer = r.serial();
    m.version = mat.version();
    m.game_palette = r.palette();
}

void Canvas::refresh(Renderer& r, const Transform2& view) {
    for (CanvasSlot& c : canvases_) {
        // A layer uses its own offset and scale in place of the view, so the camera does not move
        // it.
        c.xform = c.layer ? Transform2{c.layer->offset(), c.layer->scale()} : view;
        c.tint = Color{};
        for (const CanvasTint* t : c.tints) c.tint = c.tint * t->colour();
    }
    // Tree order: a parent's transform and colour are ready before its children's.
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        const Entry& e = entries_[i];
        // For a parent of -1 this value is meaningless; it is used only where e.parent >= 0.
        const std::size_t p = static_cast<std::size_t>(e.parent);
        const Transform2& base = e.parent >= 0 ? xforms_[p] : canvases_[static_cast<std::size_t>(e.canvas)].xform;
        xforms_[i] = base * e.item->local_transform();
        // modulate passes down to children; self_modulate is left out here and applied in draw to
        // the item alone.
        colours_[i] = (e.parent >= 0 ? colours_[p] : Color{}) * e.item->modulate();
    }
    for (ClipSlot& c : clips_) {
        // The cast holds because collect makes clip slots for Controls only.
        const auto* control = static_cast<const Control*>(entries_[static_cast<std::size_t>(c.owner)].item);
        const Rect2 own = xforms_[static_cast<std::size_t>(c.owner)].apply(Rect2{{0, 0}, control->size()});
        // Nested clips intersect, and collect adds an outer clip before the inner ones, so its
        // rect is ready. The outermost are cut by the clip the renderer had when draw began.
        const std::optional<Rect2>& around = c.parent >= 0 ? clips_[static_cast<std::size_t>(c.parent)].rect : outer_clip_;
        c.rect = around ? around->intersection(own) : own;
    }
    for (MaterialSlot& m : materials_) resolve(m, r);
}

CanvasDrawStats Canvas::draw(Node* root, Renderer& r, Vec2 canvas_size) {
    if (!root) return {};
    CanvasDrawStats stats;
    if (!list_is_current(root)) {
        build(root);
        stats.sorted = true;
    }
    const auto [camera, view_size] = view_of_root(*root, canvas_size);
    // Must be read before refresh, which uses it, and before the loop changes the renderer's clip.
    outer_clip_ = r.clip();
    refresh(r, camera ? camera->view_transform(view_size) : Transform2{});
    for (std::uint32_t i : order_) {
        const Entry& e = entries_[i];
        if (e.clip >= 0) {
            const Rect2& c = clips_[static_cast<std::size_t>(e.clip)].rect;
            if (c.is_empty()) continue;  // nothing of it could show
            r.set_clip(c);
        } else {
            // Sorting by layer and z can put items with different clips side by side, so the clip
            // is set for each item; the material below is too.
            r.set_clip(outer_clip_);
        }
        Color colour = colours_[i] * e.item->self_modulate() * canvases_[static_cast<std::size_t>(e.canvas)].tint;
        if (e.material >= 0) {
            const MaterialSlot& m = materials_[static_cast<std::size_t>(e.material)];
            r.set_draw_material(m.colour_set, m.uv_offset);
            colour = colour * m.dim;
        } else {
            r.set_draw_material(0, {});
        }
        e.item->draw(r, xforms_[i], colour);
        ++stats.items;
    }
    // Resets the material and gives the renderer back the clip it came with, so neither leaks into
    // later drawing.
    r.set_draw_material(0, {});
    r.set_clip(outer_clip_);
    return stats;
}

}  // namespace eng
