/*
 * Resolves the control's themed face and size, and updates the held font reference only when
 * either of them differs.
 */
#include "engine/theme_font.hpp"

#include "engine/control.hpp"

namespace eng {

bool ThemeFont::update(const Control& c) {
    FontFace face = c.theme_font().value_or(FontFace{});
    const int size = c.theme_font_size().value_or(DEFAULT_FONT_SIZE);
    if (face == ref_.face() && size == ref_.size()) return false;
    ref_.set_face(std::move(face));
    ref_.set_size(size);
    return true;
}

}  // namespace eng
