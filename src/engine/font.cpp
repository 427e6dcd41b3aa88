/*
 * Picks the size a face is drawn at, estimates text sizes without a font, and caches a renderer's
 * handle in FontRef, which asks again when the face, the size or the renderer's serial changes.
 */
#include "engine/font.hpp"

#include <algorithm>

#include "engine/renderer.hpp"
#include "engine/utf8.hpp"

namespace eng {

std::string describe(const FontFace& face) {
    if (face.is_file()) return "font file " + face.file;
    return std::string(font_spec(face.id).face_name);
}

int font_pixel_size(const FontFace& face, int requested) {
    if (!face.is_file() && face.id == FontId::PIXEL) {
        constexpr int GRID = 16;
        // Adding half a step rounds to the nearest multiple: 23 gives 31 / 16 = 1 step, so 16, and
        // 24 gives 2 steps, so 32.
        const int steps = (std::max(requested, 1) + GRID / 2) / GRID;
        return std::max(steps, 1) * GRID;
    }
    return std::max(requested, 1);
}

int approximate_advance(char32_t cp, int pixel_size) {
    if (cp == U'\n') return 0;
    return is_cjk(cp) ? pixel_size : pixel_size / 2;
}

Vec2i approximate_text_size(std::string_view utf8, int pixel_size) {
    int w = 0;
    for (std::size_t pos = 0; pos < utf8.size();) w += approximate_advance(utf8_next(utf8, pos), pixel_size);
    return {w, pixel_size};
}

int Renderer::glyph_advance(FontHandle font, char32_t cp) {
    std::string one;
    utf8_append(one, cp);
    return measure_text(font, one).x;
}

void FontRef::set_face(FontFace face) {
    if (face == face_) return;
    face_ = std::move(face);
    // Zero counts as unresolved, so a real renderer's serial must not be 0.
    renderer_ = 0;
}

void FontRef::set_size(int size) {
    if (size == size_) return;
    size_ = size;
    renderer_ = 0;
}

FontHandle FontRef::get(Renderer& r) {
    if (renderer_ != r.serial()) {
        handle_ = r.font(face_, size_);
        renderer_ = r.serial();
    }
    return handle_;
}

}  // namespace eng
