#pragma once
// The texts of the run's screens: labels the pointer passes through, in the palette's tones.
#include "engine/control.hpp"
#include "engine/label.hpp"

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

}  // namespace game::run_arc
