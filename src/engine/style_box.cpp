/*
 * Paints a rectangle as a nine-part stretched texture or a flat colour. StyleBox::draw() picks one
 * and tints it; draw_nine_patch() cuts source and target into matching three by three grids.
 */
#include "engine/style_box.hpp"

#include <algorithm>

namespace eng {

namespace {
// Shrinks two opposite margins in proportion when they do not fit in `length`.
void fit_pair(float& a, float& b, float length) {
    const float sum = a + b;
    if (sum <= length || sum <= 0) return;
    // Margins of 8 and 8 in a length of 12 give k = 0.75, so 6 each; a negative length gives 0.
    const float k = std::max(length, 0.0f) / sum;
    a *= k;
    b *= k;
}
}  // namespace

void draw_nine_patch(Renderer& r, TextureId tex, Rect2 src, const PatchMargins& m, const Rect2& dst,
                     const Transform2& xf, Color modulate, bool draw_center) {
    if (tex == NO_TEXTURE) return;
    if (src.size.x <= 0 || src.size.y <= 0) {
        Vec2i ts = r.texture_size(tex);
        src = Rect2{{0, 0}, {static_cast<float>(ts.x), static_cast<float>(ts.y)}};
    }
    // Only the screen margins shrink; the source cuts keep the full ones, so corners in a tight
    // rectangle are scaled down, not cropped.
    PatchMargins d = m;  // margins on screen
    fit_pair(d.left, d.right, dst.size.x);
    fit_pair(d.top, d.bottom, dst.size.y);
    const float sx[4] = {src.position.x, src.position.x + m.left, src.end().x - m.right, src.end().x};
    const float sy[4] = {src.position.y, src.position.y + m.top, src.end().y - m.bottom, src.end().y};
    const float dx[4] = {dst.position.x, dst.position.x + d.left, dst.end().x - d.right, dst.end().x};
    const float dy[4] = {dst.position.y, dst.position.y + d.top, dst.end().y - d.bottom, dst.end().y};
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (row == 1 && col == 1 && !draw_center) continue;
            Rect2 s{{sx[col], sy[row]}, {sx[col + 1] - sx[col], sy[row + 1] - sy[row]}};
            Rect2 t{{dx[col], dy[row]}, {dx[col + 1] - dx[col], dy[row + 1] - dy[row]}};
            // A zero margin or a rectangle filled by its margins leaves cells without area.
            if (s.size.x <= 0 || s.size.y <= 0 || t.size.x <= 0 || t.size.y <= 0) continue;
            r.draw_texture(tex, s, xf.apply(t), modulate);
        }
    }
}

void StyleBox::draw(Renderer& r, const Transform2& xf, const Rect2& rect, Color m) const {
    const Color tint = m * modulate;
    if (!texture.empty()) {
        // Rebuilding the reference only when the path changes keeps its resolved texture id
        // between draws.
        if (ref_.path() != texture) ref_ = TextureRef(texture);
        draw_nine_patch(r, ref_.get(r), region, margins, rect, xf, tint, draw_center);
    } else if (color) {
        r.fill_rect(xf.apply(rect), *color * tint);
    }
}

}  // namespace eng
