#pragma once
// The font a text control draws with, as its theme lookup decides (Control::theme_font): the
// widget's own choice (its set_font / set_font_size, which are theme overrides), else the "font"
// and "font_size" items of its type in the nearest theme that has them, else the nearest theme's
// default font and size, else the pixel font at the base size.
#include "engine/font.hpp"

namespace eng {

class Control;

class ThemeFont {
public:
    // Reads the control's theme again; true when the face or the size in use changed.
    bool update(const Control& c);

    const FontFace& face() const { return ref_.face(); }
    int size() const { return ref_.size(); }
    FontHandle get(Renderer& r) { return ref_.get(r); }

private:
    FontRef ref_;
};

}  // namespace eng
