#include "engine/renderer.hpp"

namespace eng {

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
    clip_ = below;
    apply_clip(clip_);
}

}  // namespace eng
