#pragma once
// A switch: a button in toggle mode that shows on or off. Every way of pressing a button (the
// "interact" action while focused, a click, a tap) flips it once, emitting `toggled` once and
// then `pressed`; set_button_pressed() flips it from code (announced) and
// set_button_pressed_no_signal() shows a setting without announcing it.
//
// Theme items of "CheckButton" (or its variation): the frame is the button's state style without
// the toggle ("normal", "hover", "focus", "pressed" while held, "disabled"), and the switch is
// "on" or "off" drawn over it ("on_disabled" / "off_disabled" while disabled, when the theme has
// them).
#include <string>

#include "engine/button.hpp"

namespace eng {

class CheckButton : public Button {
public:
    explicit CheckButton(std::string name = "CheckButton");
    const char* type_name() const override { return "CheckButton"; }

    void draw(Renderer& r, const Transform2& xf, Color m) override;
    std::string debug_properties() const override;
};

}  // namespace eng
