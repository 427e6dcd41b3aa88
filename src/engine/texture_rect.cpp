/*
 * Picture and colour controls: the setters store what to show, and draw works out source and
 * target rectangles in the control's own space, which the transform places on the target. The
 * picture's size comes from one helper, which both the minimum size and drawing rely on, so a
 * change of texture or of the expand flag has to report a new minimum size. The nine-patch control
 * takes its minimum from its margins instead, so there only the margins setter reports one.
 */
#include "engine/texture_rect.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

// ---- TextureRect ----------------------------------------------------------------------------

TextureRect::TextureRect(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::PASS);
}

void TextureRect::set_texture(std::string path, Rect2 region, bool three_tone) {
    texture_ = TextureRef(std::move(path), three_tone);
    region_ = region;
    update_minimum_size();
}

void TextureRect::set_expand(bool e) {
    expand_ = e;
    update_minimum_size();
}

// A region with a positive width and height gives the size by itself, without a renderer or a
// loaded texture. Otherwise the texture has to be measured, and the size is zero while there is no
// renderer or no picture.
Vec2 TextureRect::picture_size(Renderer* r) const {
    if (region_.size.x > 0 && region_.size.y > 0) return region_.size;
    if (!r || texture_.empty()) return {};
    const Vec2i s = r->texture_size(texture_.get(*r));
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

Vec2 TextureRect::minimum_size() const {
    return expand_ ? Vec2{} : picture_size(measuring_renderer());
}

void TextureRect::draw(Renderer& r, const Transform2& xf, Color m) {
    const TextureId t = texture_.get(r);
    if (t == NO_TEXTURE) return;
    const Vec2 ps = picture_size(&r);
    // Beyond having nothing to show, a zero size would keep the tile loops below from ever
    // advancing.
    if (ps.x <= 0 || ps.y <= 0) return;
    // One picture, sampled further on by the material's offset (tiled pictures keep theirs).
    const auto draw_once = [&](const Rect2& place) {
        // An empty region is written out as the full picture here, because the offset is worked
        // out on a real rectangle.
        Rect2 src = region_.is_empty() ? Rect2{{0, 0}, ps} : region_;
        Rect2 dst = xf.apply(place);
        if (r.draw_uv_offset() == Vec2{}) src = region_;  // the whole picture, as it is
        else if (!offset_picture(r.draw_uv_offset(), src, dst, flip_h_)) return;
        r.draw_texture(t, src, dst, m, flip_h_);
    };
    switch (stretch_) {
        case StretchMode::SCALE:
            draw_once(Rect2{{0, 0}, size()});
            break;
        case StretchMode::KEEP:
            draw_once(Rect2{{0, 0}, ps});
            break;
        case StretchMode::KEEP_CENTERED:
            // Rounding down keeps the offset whole in local units, also when the picture is larger
            // than the control: a width of 10 and a picture of 15 give -2.5, so it starts at -3.
            draw_once(Rect2{{std::floor((size().x - ps.x) / 2), std::floor((size().y - ps.y) / 2)}, ps});
            break;
        case StretchMode::TILE:
            // With a width of 100 and a picture of 32, tiles start at 0, 32, 64 and 96, and the
            // last is 4 wide.
            for (float y = 0; y < size().y; y += ps.y) {
                for (float x = 0; x < size().x; x += ps.x) {
                    // The last tile of a row or column shows only the part that fits.
                    const Vec2 piece{std::min(ps.x, size().x - x), std::min(ps.y, size().y - y)};
                    r.draw_texture(t, Rect2{region_.position, piece}, xf.apply(Rect2{{x, y}, piece}), m);
                }
            }
            break;
    }
}

// ---- NinePatchRect --------------------------------------------------------------------------

NinePatchRect::NinePatchRect(std::string name) : Control(std::move(name)) {
    set_mouse_filter(MouseFilter::PASS);
}

void NinePatchRect::set_texture(std::string path, Rect2 region) {
    texture_ = TextureRef(std::move(path));
    region_ = region;
}

void NinePatchRect::set_patch_margins(PatchMargins m) {
    margins_ = m;
    update_minimum_size();
}

Vec2 NinePatchRect::minimum_size() const {
    return {margins_.left + margins_.right, margins_.top + margins_.bottom};
}

void NinePatchRect::draw(Renderer& r, const Transform2& xf, Color m) {
    draw_nine_patch(r, texture_.get(r), region_, margins_, Rect2{{0, 0}, size()}, xf, m, draw_center_);
}

// ---- ColorRect ------------------------------------------------------------------------------

ColorRect::ColorRect(std::string name, Color c) : Control(std::move(name)), color_(c) {
    set_mouse_filter(MouseFilter::PASS);
}

void ColorRect::draw(Renderer& r, const Transform2& xf, Color m) {
    r.fill_rect(xf.apply(Rect2{{0, 0}, size()}), color_ * m);
}

}  // namespace eng
