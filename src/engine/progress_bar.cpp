/*
 * Draws a bar in up to three layers, under, fill and over, with the extent of the fill taken from
 * Range's ratio(). fill_rect turns that ratio into a rectangle in the bar's own space, and draw
 * uses the same rectangle for a cut picture or a flat colour. The under and fill pictures also
 * decide minimum_size, so their setters call update_minimum_size.
 */
#include "engine/progress_bar.hpp"

#include <algorithm>
#include <cmath>

namespace eng {

ProgressBar::ProgressBar(std::string name) : Range(std::move(name)) {
    set_mouse_filter(MouseFilter::PASS);
}

void ProgressBar::set_under_texture(std::string path) {
    under_ = TextureRef(std::move(path));
    update_minimum_size();
}

void ProgressBar::set_progress_texture(std::string path) {
    progress_ = TextureRef(std::move(path));
    update_minimum_size();
}

Vec2 ProgressBar::minimum_size() const {
    Renderer* r = measuring_renderer();
    TextureRef& pic = progress_.empty() ? under_ : progress_;
    // With no renderer to measure with, or no picture set, the bar asks for no space.
    if (!r || pic.empty()) return {};
    const Vec2i s = r->texture_size(pic.get(*r));
    return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

Rect2 ProgressBar::fill_rect() const {
    const Vec2 s = size();
    const bool horizontal = direction_ == FillDirection::LEFT_TO_RIGHT || direction_ == FillDirection::RIGHT_TO_LEFT;
    const float len = horizontal ? s.x : s.y;
    // Adding 0.5 before the floor rounds to the nearest pixel: a ratio of 0.5 over 25 pixels gives
    // 12.5, which is drawn as 13.
    const float filled = std::floor(static_cast<float>(ratio()) * len + 0.5f);
    switch (direction_) {
        case FillDirection::LEFT_TO_RIGHT:
            return {{0, 0}, {filled, s.y}};
        case FillDirection::RIGHT_TO_LEFT:
            return {{s.x - filled, 0}, {filled, s.y}};
        case FillDirection::TOP_TO_BOTTOM:
            return {{0, 0}, {s.x, filled}};
        case FillDirection::BOTTOM_TO_TOP:
            return {{0, s.y - filled}, {s.x, filled}};
    }
    return {};
}

void ProgressBar::draw(Renderer& r, const Transform2& xf, Color m) {
    const Rect2 whole{{0, 0}, size()};
    const Rect2 fill = fill_rect();
    if (TextureId t = under_.get(r))
        r.draw_texture(t, Rect2{}, xf.apply(whole), m);
    else if (background_)
        r.fill_rect(xf.apply(whole), *background_ * m);
    if (fill.size.x > 0 && fill.size.y > 0) {
        if (TextureId t = progress_.get(r)) {
            // The picture is stretched over the bar; show the same part of it as of the bar.
            const Vec2i ts = r.texture_size(t);
            // A picture 100 pixels wide on a bar 200 wide gives kx = 0.5, so a fill from 140 to
            // 200 shows picture columns 70 to 100.
            const float kx = size().x > 0 ? static_cast<float>(ts.x) / size().x : 0;
            const float ky = size().y > 0 ? static_cast<float>(ts.y) / size().y : 0;
            const Rect2 src{{fill.position.x * kx, fill.position.y * ky}, {fill.size.x * kx, fill.size.y * ky}};
            r.draw_texture(t, src, xf.apply(fill), m);
        } else if (fill_) {
            r.fill_rect(xf.apply(fill), *fill_ * m);
        }
    }
    if (TextureId t = over_.get(r)) r.draw_texture(t, Rect2{}, xf.apply(whole), m);
}

}  // namespace eng
