#pragma once
// An on-screen button that stands for a named input action. While a finger or the mouse holds
// it, the action is held in the Input as one source of its own, as a key bound to it would hold
// it, so the rest of the game handles touch like any other input: the press is injected when the
// hold starts and the release when it ends, whatever ends it (the finger or mouse lifting or
// sliding off the button, the button being disabled, hidden or removed). Injected presses take
// effect in the next frame's input phase, like every queued event.
//
// It never takes the focus, so a tap leaves the focus on the control the player is steering, and
// the injected action reaches that control as a key's would (a direction moves the focus on; an
// "interact" presses the focused button).
//
// When its pressed picture is a region cut from a sheet, only the opaque texels of that region
// take touches; with a whole picture the whole rectangle does.
#include <string>

#include "engine/button.hpp"

namespace eng {

class TouchButton : public TextureButton {
public:
    TouchButton(std::string name, std::string action);
    const char* type_name() const override { return "TouchButton"; }

    const std::string& action() const { return action_; }

    bool has_point(Vec2 local) const override;
    std::string debug_properties() const override;

protected:
    bool holds_while_outside() const override { return false; }

private:
    void inject(bool press);

    std::string action_;
};

}  // namespace eng
