/*
 * Stands in for the system mouse pointer with a picture that follows the mouse. ready() hides the
 * system pointer and hooks the buttons already in the tree, then listens for later ones; their
 * enter and exit signals choose the picture, and process() moves it.
 */
#include "ui/widgets/custom_cursor.hpp"

#include "engine/button.hpp"
#include "engine/input.hpp"
#include "engine/scene_tree.hpp"
#include "engine/system_pointer.hpp"
#include "engine/texture_rect.hpp"

namespace game {

CustomCursor::CustomCursor(eng::SystemPointer& system_pointer)
    : eng::CanvasLayer("CustomCursor", LAYER), system_pointer_(system_pointer) {
    picture_ = add<eng::TextureRect>("CursorPicture");
    picture_->set_stretch_mode(eng::StretchMode::KEEP);
}

void CustomCursor::ready() {
    system_pointer_.set_visible(false);
    show_picture(normal_cursor_texture);
    picture_->set_mouse_filter(eng::MouseFilter::IGNORE);
    set_layer(LAYER);
    eng::SceneTree* t = tree();
    for (eng::Node* n : t->nodes_in_order())
        if (auto* b = dynamic_cast<eng::Button*>(n)) hook_button(*b);
    t->node_added.connect(
        [this](eng::Node* n) {
            if (auto* b = dynamic_cast<eng::Button*>(n)) hook_button(*b);
        },
        this);
}

void CustomCursor::hook_button(eng::Button& button) {
    auto it = hooked_.find(&button);
    // A button met again while alive keeps its one pair of connections.
    if (it != hooked_.end() && !it->second.expired()) return;
    hooked_[&button] = button.life_token();
    button.mouse_entered.connect([this] { show_picture(pointer_cursor_texture); }, this);
    button.mouse_exited.connect([this] { show_picture(normal_cursor_texture); }, this);
}

void CustomCursor::show_picture(const std::string& texture) {
    shown_ = texture;
    picture_->set_texture(texture);
    // A picture that reports no width keeps the size set before.
    if (auto size = picture_->minimum_size(); size.x > 0) picture_->set_size(size);
}

void CustomCursor::process(double) {
    if (disabled_) return;
    const eng::Vec2 hot = shown_ == pointer_cursor_texture ? POINTER_HOT_SPOT : NORMAL_HOT_SPOT;
    // With the mouse at (100, 50) the hand's picture goes to (92, 50), so its finger tip lies on
    // the point.
    picture_->set_position(tree()->input().mouse_position() - hot);
}

void CustomCursor::set_disabled(bool disabled) {
    disabled_ = disabled;
    set_visible(!disabled);
}

}  // namespace game
