/*
 * Holds the drawing state that renderers share: the colour sets seen so far, the clip in effect
 * and the stack of render targets. Clip and target changes end in apply_clip and bind_target,
 * which the concrete renderer implements. Pushes and pops must pair up, since a pop restores what
 * the matching push saved.
 */
#include "engine/renderer.hpp"

namespace eng {

namespace {
// The tolerance is half of one 8-bit step, so a channel rounded to 8 bits still matches, while
// 254/255 no longer counts as 1.
bool near(float a, float b) { return a > b - 0.5f / 255 && a < b + 0.5f / 255; }
bool same_rgb(Color a, Color b) { return near(a.r, b.r) && near(a.g, b.g) && near(a.b, b.b); }
}  // namespace

std::optional<Tone> tone_of(Color c) {
    if (same_rgb(c, Color{1, 0, 1, 1})) return Tone::LOW;
    if (same_rgb(c, Color{0, 1, 1, 1})) return Tone::MID;
    if (same_rgb(c, Color{1, 1, 0, 1})) return Tone::HIGH;
    return std::nullopt;
}

std::uint32_t Renderer::colour_set(const Palette& p) {
    for (std::size_t i = 0; i < palettes_.size(); ++i)
        if (palettes_[i] == p) return static_cast<std::uint32_t>(i + 1);
    // Growing the vector may move its contents, so a reference from palette_by_id must not be held
    // across a new set; ids stay valid because entries are only appended.
    palettes_.push_back(p);
    return static_cast<std::uint32_t>(palettes_.size());
}

Color Renderer::palette_colour(Color c) const {
    if (draw_palette_ == 0) return c;
    const std::optional<Tone> t = tone_of(c);
    if (!t) return c;
    Color out = palette_by_id(draw_palette_).tone(*t);
    out.a = c.a;
    return out;
}

Rect2 Renderer::visible_rect() const {
    Vec2 size{CANVAS_W, CANVAS_H};
    if (!targets_.empty() && targets_.back().target != NO_TEXTURE) {
        const Vec2i s = texture_size(targets_.back().target);
        size = {static_cast<float>(s.x), static_cast<float>(s.y)};
    }
    const Rect2 whole{{0, 0}, size};
    return clip_ ? clip_->intersection(whole) : whole;
}

void Renderer::set_clip(std::optional<Rect2> r) {
    if (r == clip_) return;
    clip_ = r;
    apply_clip(clip_);
}

void Renderer::push_clip(const Rect2& r) {
    pushed_clips_.push_back(clip_);
    set_clip(clip_ ? clip_->intersection(r) : r);
}

void Renderer::pop_clip() {
    if (pushed_clips_.empty()) return;
    const std::optional<Rect2> back = pushed_clips_.back();
    pushed_clips_.pop_back();
    set_clip(back);
}

void Renderer::push_target(TextureId id) {
    targets_.push_back({id, clip_});
    bind_target(id);
    // A target starts unclipped whatever the one below had; the renderer below may have kept its
    // clip, so it is told either way.
    clip_.reset();
    apply_clip(clip_);
}

void Renderer::pop_target() {
    if (targets_.empty()) return;
    const std::optional<Rect2> below = targets_.back().clip;
    targets_.pop_back();
    bind_target(targets_.empty() ? NO_TEXTURE : targets_.back().target);
    // Assigned directly because set_clip would skip an equal clip, although the bound target has
    // just changed.
    clip_ = below;
    apply_clip(clip_);
}

}  // namespace eng
