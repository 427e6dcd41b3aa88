/*
 * Draws node subtrees into textures of their own and puts those textures on screen through
 * sprites. Viewports register in a group while they are in the tree, and render_all uses that
 * group to find and render them. A sprite draws nothing until its viewport has a texture made by
 * the same renderer.
 */
#include "engine/viewport.hpp"

#include <algorithm>

#include "engine/scene_tree.hpp"

namespace eng {

namespace {
constexpr const char* VIEWPORT_GROUP = "_viewports";
}

Viewport::Viewport(std::string name, Vec2i size) : Node(std::move(name)), size_(size) {}

Viewport::~Viewport() {
    // The renderer is held by raw pointer, so it must outlive a viewport that still has a texture.
    if (owner_ && target_ != NO_TEXTURE) owner_->release_target(target_);
}

void Viewport::set_size(Vec2i s) {
    if (s == size_) return;
    size_ = s;
    if (owner_ && target_ != NO_TEXTURE) owner_->release_target(target_);
    // The next render makes a texture of the new size; until then sprites skip this viewport.
    target_ = NO_TEXTURE;
}

void Viewport::set_material(std::shared_ptr<Material> m) {
    if (material_ == m) return;
    material_ = std::move(m);
    if (tree()) tree()->draw_order_changed();
}

void Viewport::enter_tree() { add_to_group(VIEWPORT_GROUP); }
void Viewport::exit_tree() { remove_from_group(VIEWPORT_GROUP); }

void Viewport::render(Renderer& r) {
    if (!update_) return;
    if (owner_ != &r || target_ == NO_TEXTURE) {
        if (owner_ && target_ != NO_TEXTURE) owner_->release_target(target_);
        owner_ = &r;
        target_ = r.create_target(size_.x, size_.y);
        // target_ stays NO_TEXTURE on failure, so the next render tries again.
        if (target_ == NO_TEXTURE) return;
    }
    r.push_target(target_);
    r.set_blend_mode(BlendMode::NONE);
    r.clear(clear_);
    r.set_blend_mode(BlendMode::BLEND);
    canvas_.draw(this, r, Vec2{static_cast<float>(size_.x), static_cast<float>(size_.y)});
    r.pop_target();
}

void Viewport::render_all(SceneTree& tree, Renderer& r) {
    std::vector<Node*> vps = tree.get_nodes_in_group(VIEWPORT_GROUP);
    auto depth = [](Node* n) {
        int d = 0;
        for (Node* p = n->parent(); p; p = p->parent()) ++d;
        return d;
    };
    // A viewport nested in another has more ancestors, so it sorts ahead: depth 3 renders before
    // depth 1. Equal depths keep their group order.
    std::stable_sort(vps.begin(), vps.end(), [&](Node* a, Node* b) { return depth(a) > depth(b); });
    // The cast relies on only Viewports joining this group.
    for (Node* n : vps) static_cast<Viewport*>(n)->render(r);
}

void ViewportSprite::draw(Renderer& r, const Transform2& xf, Color m) {
    // Expiry is tested before the raw pointer is first read.
    if (!viewport_ || viewport_life_.expired() || viewport_->texture_owner() != &r || viewport_->texture() == NO_TEXTURE) return;
    Vec2i s = viewport_->size();
    r.set_blend_mode(blend_);
    r.draw_texture(viewport_->texture(), Rect2{}, xf.apply(Rect2{{0, 0}, {static_cast<float>(s.x), static_cast<float>(s.y)}}),
                   m);
    r.set_blend_mode(BlendMode::BLEND);
}

}  // namespace eng
