/*
 * Turns the button's down and up signals into a press and release of `action_` on the tree's
 * Input, and narrows the touch area to the pressed picture's opaque texels.
 */
#include "engine/touch_button.hpp"

#include "engine/scene_tree.hpp"

namespace eng {

TouchButton::TouchButton(std::string name, std::string action)
    : TextureButton(std::move(name)), action_(std::move(action)) {
    set_focus_mode(FocusMode::NONE);
    use_alpha_click_mask(ButtonState::PRESSED);
    button_down.connect([this] { inject(true); }, this);
    button_up.connect([this] { inject(false); }, this);
}

void TouchButton::inject(bool press) {
    if (!tree()) return;
    Input& in = tree()->input();
    if (press) {
        in.action_press(action_);
    } else {
        in.action_release(action_);
    }
}

bool TouchButton::has_point(Vec2 local) const {
    const Rect2 region = texture_region(ButtonState::PRESSED);
    // An empty region leaves no texels to test, so the plain control rectangle decides.
    if (region.size.x <= 0 || region.size.y <= 0) return Control::has_point(local);
    return TextureButton::has_point(local);
}

std::string TouchButton::debug_properties() const {
    return TextureButton::debug_properties() + " action=" + action_;
}

}  // namespace eng
