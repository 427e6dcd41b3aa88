#pragma once
// The framed look of the buttons in the village's windows: the dialog's option frame, cyan at rest,
// yellow while focused, hovered or pressed, magenta when disabled, so the focus is always seen.
namespace eng {
class Button;
}

namespace game {

void style_window_button(eng::Button& button);

}  // namespace game
