#include "ui/q_control.hpp"

#include "ui/ui_fonts.hpp"

namespace game {

void QControl::enter_tree() {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    if (material()) set_material(nullptr);
    Control::enter_tree();
}

void QLabel::enter_tree() {
    set_uppercase(true);
    set_vertical_alignment(eng::VAlign::CENTER);
    if (override_font_) {
        // The name is in the table; the pixel font stands in should that ever change.
        set_font(ui_font(PIXEL_FONT_NAME).value_or(eng::FontFace::system(eng::FontId::PIXEL)));
        set_font_size(OVERRIDE_FONT_SIZE);
    }
    Label::enter_tree();
}

}  // namespace game
