/*
 * Draws a picture or a region of one, and plays animations by changing that region over time.
 * Sidecar JSON is parsed into frame lists, which load() caches and shares between sprites. play()
 * picks a list, process() spends elapsed time on its frames, and apply_frame() hands the current
 * frame's region to the base sprite, whose draw() then shows it. An empty region stands for the
 * whole picture throughout, which is also how the fallback for an unusable sidecar works.
 */
#include "engine/sprite.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include <algorithm>
#include <fstream>
#include <sstream>

#include "engine/console.hpp"

namespace eng {

// Moves the sampling window by `uv`, keeps what still overlaps the region, and trims `dst` to
// match. With a 16 texel wide region drawn 32 wide, a uv.x of 0.25 keeps texels 4 to 16 and draws
// them 24 wide from the left edge; -0.25 keeps texels 0 to 12 and starts them 8 further right.
bool offset_picture(Vec2 uv, Rect2& src, Rect2& dst, bool flip_h) {
    if (src.is_empty()) return false;
    const Rect2 shifted{src.position + uv * src.size, src.size};
    const Rect2 kept = shifted.intersection(src);
    if (kept.is_empty()) return false;
    const Vec2 per_texel{dst.size.x / src.size.x, dst.size.y / src.size.y};
    const Vec2 skipped = kept.position - shifted.position;  // texels lost at the start
    // Flipped, the kept part is measured from the other end: in the 0.25 case x becomes 16 - 0 -
    // 12 = 4 texels, so the gap opens on the left.
    const float x = flip_h ? src.size.x - skipped.x - kept.size.x : skipped.x;
    dst = Rect2{dst.position + Vec2{x, skipped.y} * per_texel, kept.size * per_texel};
    src = kept;
    return true;
}

void Sprite::draw(Renderer& r, const Transform2& xf, Color m) {
    TextureId t = texture_.get(r);
    if (t == NO_TEXTURE) return;
    Rect2 src = region_;
    if (src.is_empty()) {
        Vec2i ts = r.texture_size(t);
        src = Rect2{{0, 0}, {static_cast<float>(ts.x), static_cast<float>(ts.y)}};
    }
    Vec2 at = offset_ - (centered_ ? src.size / 2 : Vec2{});
    Rect2 dst = xf.apply(Rect2{at, src.size});
    // `src` was filled in above only to size `dst`; without an offset the renderer gets the region
    // as set, even an empty one.
    if (r.draw_uv_offset() == Vec2{}) src = region_;  // the whole picture, as it is
    else if (!offset_picture(r.draw_uv_offset(), src, dst, flip_h_)) return;
    if (!dst.abs().intersects(r.visible_rect())) return;
    r.draw_texture(t, src, dst, m, flip_h_);
}

std::string Sprite::debug_properties() const {
    return Node2D::debug_properties() + " texture=" + (texture_.empty() ? "none" : texture_.path());
}

// ---- SpriteFrames ------------------------------------------------------------------------

namespace {
std::string sidecar_path(const std::string& png) {
    auto dot = png.rfind('.');
    return (dot == std::string::npos ? png : png.substr(0, dot)) + ".json";
}
}  // namespace

std::shared_ptr<SpriteFrames> SpriteFrames::parse(const std::string& png_path, std::string_view text,
                                                  std::string* error) {
    using nlohmann::json;
    // With exceptions turned off, bad JSON comes back as a discarded value, which the check below
    // turns into an error text.
    json j = json::parse(text, nullptr, false);
    auto fail = [&](const std::string& why) -> std::shared_ptr<SpriteFrames> {
        if (error) *error = why;
        return nullptr;
    };
    if (j.is_discarded() || !j.is_object()) return fail("not a JSON object");
    auto out = std::make_shared<SpriteFrames>();
    out->texture_path_ = png_path;
    std::vector<SpriteFrame> frames;
    auto read_frame = [&](const json& f) -> bool {
        if (!f.is_object() || !f.contains("frame") || !f["frame"].is_object()) return false;
        const json& r = f["frame"];
        for (const char* k : {"x", "y", "w", "h"})
            if (!r.contains(k) || !r[k].is_number()) return false;
        SpriteFrame sf;
        sf.region = Rect2{{r["x"].get<float>(), r["y"].get<float>()}, {r["w"].get<float>(), r["h"].get<float>()}};
        // The sidecar counts milliseconds and a frame counts seconds, so 150 becomes 0.15; without
        // a numeric duration the frame keeps its default.
        if (f.contains("duration") && f["duration"].is_number()) sf.duration = f["duration"].get<double>() / 1000.0;
        frames.push_back(sf);
        return true;
    };
    const json* fr = j.contains("frames") ? &j["frames"] : nullptr;
    if (!fr) return fail("no \"frames\"");
    if (fr->is_array()) {
        for (const json& f : *fr)
            if (!read_frame(f)) return fail("a frame lacks x, y, w or h");
    } else if (fr->is_object()) {
        for (const auto& [k, f] : fr->items())
            if (!read_frame(f)) return fail("frame \"" + k + "\" lacks x, y, w or h");
    } else {
        return fail("\"frames\" is neither a list nor an object");
    }
    if (frames.empty()) return fail("no frames");
    bool tagged = false;
    if (j.contains("meta") && j["meta"].is_object() && j["meta"].contains("frameTags") &&
        j["meta"]["frameTags"].is_array()) {
        for (const json& t : j["meta"]["frameTags"]) {
            if (!t.is_object() || !t.contains("name") || !t["name"].is_string() || !t.contains("from") ||
                !t["from"].is_number_integer() || !t.contains("to") || !t["to"].is_number_integer())
                return fail("a frame tag lacks name, from or to");
            int from = t["from"].get<int>(), to = t["to"].get<int>();
            // Both ends of a tag are inclusive, so `to` must be an existing index, and the copy
            // below ends at to + 1: from 2 to 4 gives three frames.
            if (from < 0 || to < from || to >= static_cast<int>(frames.size()))
                return fail("frame tag \"" + t["name"].get<std::string>() + "\" is out of range");
            SpriteAnimation a;
            a.frames.assign(frames.begin() + from, frames.begin() + to + 1);
            std::string dir = t.contains("direction") && t["direction"].is_string() ? t["direction"].get<std::string>()
                                                                                    : "forward";
            if (dir == "reverse") std::reverse(a.frames.begin(), a.frames.end());
            a.ping_pong = dir == "pingpong";
            // A tag may say how often it repeats; a count means it ends instead of looping.
            if (t.contains("repeat")) a.loop = false;
            out->animations_[t["name"].get<std::string>()] = std::move(a);
            tagged = true;
        }
    }
    // "default" holds every frame in order, and is made here only when no tag named an animation.
    if (!tagged) out->animations_["default"] = SpriteAnimation{frames, true, false};
    return out;
}

std::shared_ptr<const SpriteFrames> SpriteFrames::load(const std::string& png_path, const std::string& res_root) {
    // Entries stay for the life of the program. Fallbacks are stored too, so a broken sidecar is
    // read and reported once per key, not once per sprite.
    static std::unordered_map<std::string, std::shared_ptr<const SpriteFrames>> cache;
    std::string key = res_root + "|" + png_path;
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    std::string side = sidecar_path(png_path);
    std::ifstream in(res_root + "/" + side, std::ios::binary);
    std::shared_ptr<SpriteFrames> f;
    std::string error = "missing";
    if (in) {
        std::stringstream ss;
        ss << in.rdbuf();
        f = parse(png_path, ss.str(), &error);
    }
    if (!f) {
        log_error("Render", "sprite sheet data " + side + ": " + error + "; showing the whole picture");
        f = std::make_shared<SpriteFrames>();
        f->texture_path_ = png_path;
        // The single frame has an empty region, which Sprite::draw() takes as the whole picture.
        f->animations_["default"] = SpriteAnimation{{SpriteFrame{}}, true, false};
    }
    cache.emplace(key, f);
    return f;
}

// The pointer leads into this object's map, so it is good only while the SpriteFrames lives;
// AnimatedSprite holds frames_ beside current_ for that reason.
const SpriteAnimation* SpriteFrames::animation(const std::string& name) const {
    auto it = animations_.find(name);
    return it == animations_.end() ? nullptr : &it->second;
}

std::vector<std::string> SpriteFrames::animation_names() const {
    std::vector<std::string> out;
    for (const auto& [k, v] : animations_) out.push_back(k);
    // The map is unordered, so sorting gives callers a stable order.
    std::sort(out.begin(), out.end());
    return out;
}

void SpriteFrames::set_loop(const std::string& name, bool loop) {
    if (auto it = animations_.find(name); it != animations_.end()) it->second.loop = loop;
}

// ---- AnimatedSprite ----------------------------------------------------------------------

void AnimatedSprite::set_frames(std::shared_ptr<const SpriteFrames> f) {
    frames_ = std::move(f);
    // current_ points into the set just released, which may be gone by now; nothing plays until
    // the next play().
    current_ = nullptr;
    playing_ = false;
    if (frames_) set_texture(frames_->texture_path());
}

void AnimatedSprite::play(const std::string& name, double speed) {
    if (!frames_) return;
    const SpriteAnimation* a = frames_->animation(name);
    if (!a || a->frames.empty()) {
        log_warn("Render", "no animation \"" + name + "\" on " + frames_->texture_path());
        return;
    }
    play_speed_ = speed;
    // Asking again for the running animation changes only its speed, so calling play() on every
    // tick does not hold it at frame 0. A finished or stopped one has playing_ false and starts
    // over.
    if (playing_ && current_ == a) return;
    current_ = a;
    animation_ = name;
    frame_ = 0;
    direction_ = 1;
    elapsed_ = 0;
    playing_ = true;
    apply_frame();
}

void AnimatedSprite::stop() { playing_ = false; }

void AnimatedSprite::set_frame(int f) {
    if (!current_) return;
    // play() refuses animations without frames, so the upper bound is never below 0 here. The new
    // frame gets its full duration, and frame_changed is not emitted.
    frame_ = std::clamp(f, 0, static_cast<int>(current_->frames.size()) - 1);
    elapsed_ = 0;
    apply_frame();
}

void AnimatedSprite::apply_frame() {
    if (current_ && frame_ < static_cast<int>(current_->frames.size())) set_region(current_->frames[frame_].region);
}

// Time left over carries into the next call: with frames of 0.1 s, a scaled delta of 0.25 passes
// two frames and leaves 0.05. The guard bounds the work of one call, since frames without a
// duration count as a microsecond each and could otherwise take thousands of turns.
void AnimatedSprite::process(double delta) {
    if (!playing_ || !current_) return;
    elapsed_ += delta * speed_scale_ * play_speed_;
    const int n = static_cast<int>(current_->frames.size());
    // Several frames can pass in one long frame; each is shown in order.
    for (int guard = 0; guard < 1000; ++guard) {
        double d = current_->frames[frame_].duration;
        if (d <= 0) d = 1e-6;
        if (elapsed_ + 1e-9 < d) break;  // frame times are sums of 1/60 steps
        elapsed_ -= d;
        int next = frame_ + direction_;
        if (next >= n || next < 0) {
            if (current_->ping_pong && n > 1) {
                // Turning back steps off the end frame at once, so the ends are not shown twice:
                // three frames run 0, 1, 2, 1, 0, 1.
                direction_ = -direction_;
                next = frame_ + direction_;
            } else if (current_->loop) {
                next = 0;
            } else {
                // The state is settled before the signal so that a listener may call play() from
                // it; returning at once leaves that new animation untouched. The last frame stays
                // on show.
                playing_ = false;
                elapsed_ = 0;
                animation_finished.emit();
                return;
            }
        }
        frame_ = next;
        // The region changes before the signal, so listeners find the new frame in place.
        apply_frame();
        frame_changed.emit();
    }
}

std::string AnimatedSprite::debug_properties() const {
    return Sprite::debug_properties() + fmt::format(" anim={} frame={}{}", animation_.empty() ? "none" : animation_,
                                                    frame_, playing_ ? " playing" : "");
}

}  // namespace eng
