/*
 * Stacks a lit arrow over an outline that stays visible, so switching the turn only changes the
 * visibility of the upper sprite.
 */
#include "hud/portraits/turn_indicator.hpp"

namespace game {

TurnIndicator::TurnIndicator() : Control("TurnIndicator") {
    set_custom_minimum_size(SIZE);
    set_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* outline = add<eng::Sprite>("TurnIndicatorDisabled");
    outline->set_texture(OFF_PICTURE);
    outline->set_centered(false);
    enabled_ = add<eng::AnimatedSprite>("TurnIndicatorEnabled");
    enabled_->set_frames(eng::SpriteFrames::load(ON_PICTURE));
    enabled_->set_centered(false);
    enabled_->hide();
}

void TurnIndicator::ready() {
    // The arrow's animation starts even while hidden; enabled never has to start or stop it.
    enabled_->play("idle");
}

void TurnIndicator::enabled(bool enable) {
    enabled_->set_visible(enable);
}

bool TurnIndicator::is_enabled() const {
    return enabled_->is_visible();
}

}  // namespace game
