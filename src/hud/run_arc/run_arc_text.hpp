#pragma once
// The texts and frames of the run's screens: labels the pointer passes through, in the palette's
// tones, and the framed window in the middle of a screen.
#include "engine/containers.hpp"
#include "engine/control.hpp"
#include "engine/label.hpp"
#include "ui/frame_panel.hpp"

namespace game::run_arc {

inline constexpr eng::Color YELLOW{1, 1, 0, 1};
inline constexpr eng::Color CYAN{0, 1, 1, 1};
inline constexpr eng::Color MAGENTA{1, 0, 1, 1};

// A label under `parent`; with a wrap width it wraps there (inside a row it would get no width).
inline eng::Label* add_label(eng::Control& parent, const char* name, int size, eng::Color colour,
                             float wrap_width = 0) {
    auto* label = parent.add<eng::Label>(name);
    label->set_font_size(size);
    label->set_color(colour);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    if (wrap_width > 0) {
        label->set_autowrap(true);
        label->set_custom_minimum_size({wrap_width, 0});
    }
    return label;
}

inline constexpr const char* WINDOW_PICTURE = "UI/OverlayMessage/dialog_frame.png";
inline constexpr float WINDOW_PATCH = 16;
inline constexpr float WINDOW_MARGIN = 40;

// The dialog-framed window `width` wide under `parent`, and the column of its contents; neither
// stops the pointer.
struct FramedWindow {
    FramePanel* window;
    eng::VBoxContainer* contents;
};
inline FramedWindow add_framed_window(eng::Control& parent, float width, int separation) {
    auto* window = parent.add<FramePanel>("Window", WINDOW_PICTURE, WINDOW_PATCH, WINDOW_MARGIN);
    window->set_custom_minimum_size({width, 0});
    window->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* contents = window->add<eng::VBoxContainer>("Contents");
    contents->set_mouse_filter(eng::MouseFilter::IGNORE);
    contents->add_theme_constant_override("separation", separation);
    return {window, contents};
}

// A centre container filling `screen`, for a window in the middle of the canvas.
inline eng::CenterContainer* add_centre(eng::Control& screen) {
    auto* centre = screen.add<eng::CenterContainer>("Centre");
    centre->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    centre->set_mouse_filter(eng::MouseFilter::IGNORE);
    return centre;
}

}  // namespace game::run_arc
