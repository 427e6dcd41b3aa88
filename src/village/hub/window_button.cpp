/*
 * Gives a button one picture frame for each of five states by overriding its theme styles, plus a
 * single font colour. The table in style_window_button pairs states with frames, and frame_style
 * cuts the frame out of the shared picture.
 */
#include "village/hub/window_button.hpp"

#include "engine/button.hpp"
#include "engine/style_box.hpp"
#include "ui/dialog/option_button.hpp"

namespace game {

namespace {

// The frames of the option picture, in its order.
enum Frame { DISABLED_FRAME = 0, REST_FRAME = 1, FOCUS_FRAME = 2 };

eng::StyleBox frame_style(int frame) {
    eng::StyleBox style;
    style.texture = OptionButton::PICTURE;
    // Frames lie side by side in one row, so frame 2 starts two frame sides from the left edge.
    style.region = {{frame * OptionButton::FRAME_SIDE, 0}, {OptionButton::FRAME_SIDE, OptionButton::FRAME_SIDE}};
    const float m = OptionButton::PATCH_MARGIN;
    style.margins = {m, m, m, m};
    return style;
}

}  // namespace

void style_window_button(eng::Button& button) {
    struct StateFrame {
        eng::ButtonState state;
        int frame;
    };
    // Hover, focus and pressed share a frame, so a button looks the same by mouse or keys.
    static constexpr StateFrame FRAMES[] = {{eng::ButtonState::NORMAL, REST_FRAME},
                                            {eng::ButtonState::HOVER, FOCUS_FRAME},
                                            {eng::ButtonState::FOCUS, FOCUS_FRAME},
                                            {eng::ButtonState::PRESSED, FOCUS_FRAME},
                                            {eng::ButtonState::DISABLED, DISABLED_FRAME}};
    for (const StateFrame& f : FRAMES)
        button.add_theme_style_override(eng::button_state_name(f.state), frame_style(f.frame));
    button.add_theme_color_override("font_color", OptionButton::YELLOW);
}

}  // namespace game
