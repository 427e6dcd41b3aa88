/*
 * Frames one content control, using a single margin both for the slices of the picture and for the
 * inset of the content, so the two stay aligned.
 */
#include "hud/framed_panel.hpp"

namespace game {

FramedPanel::FramedPanel(std::string name, const char* picture, float margin)
    : eng::Container(std::move(name)), margin_(margin) {
    style_.margins = {margin, margin, margin, margin};
    set_frame_picture(picture);
}

void FramedPanel::set_frame_picture(const char* picture) {
    style_.texture = picture;
}

eng::Vec2 FramedPanel::minimum_size() const {
    // Without visible content only the frame counts: a margin of 16 gives 32 by 32.
    const eng::Vec2 inner = content_ && content_->is_visible() ? content_->combined_minimum_size() : eng::Vec2{};
    return {inner.x + 2 * margin_, inner.y + 2 * margin_};
}

void FramedPanel::place_children() {
    if (!content_ || !content_->is_visible()) return;
    fit_child_in_rect(content_, {{margin_, margin_}, {size().x - 2 * margin_, size().y - 2 * margin_}});
}

void FramedPanel::draw(eng::Renderer& r, const eng::Transform2& xf, eng::Color m) {
    style_.draw(r, xf, {{0, 0}, size()}, m);
}

}  // namespace game
