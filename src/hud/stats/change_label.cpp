/*
 * Shows a signed amount by running the label's alpha through one tween of three steps. The label
 * stays in the layout and starts transparent, and a further call replaces the running tween.
 */
#include "hud/stats/change_label.hpp"

#include "engine/tween.hpp"

namespace game {

ChangeLabel::ChangeLabel(std::string name) : QLabel(std::move(name)) {
    set_modulate({1, 1, 1, 0});
    set_mouse_filter(eng::MouseFilter::IGNORE);
}

void ChangeLabel::show_change(int amount, bool gain) {
    set_text((gain ? "+" : "-") + std::to_string(amount));
    set_modulate({1, 1, 1, 0});
    // A tween left running would go on writing modulate against the new one, so it is stopped
    // first.
    if (tween_) tween_->kill();
    tween_ = eng::create_tween(this);
    tween_->tween_property(static_cast<eng::CanvasItem*>(this), &eng::CanvasItem::modulate,
                           &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 1}, FADE_IN);
    tween_->tween_interval(HOLD);
    tween_->tween_property(static_cast<eng::CanvasItem*>(this), &eng::CanvasItem::modulate,
                           &eng::CanvasItem::set_modulate, eng::Color{1, 1, 1, 0}, FADE_OUT);
}

}  // namespace game
