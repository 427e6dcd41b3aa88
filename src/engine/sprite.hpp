#pragma once
// Pictures on the map: Sprite (one picture or one cell of a sheet) and AnimatedSprite (named
// animations read from a sheet's JSON sidecar). A sprite wholly outside what can show is skipped.
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/node2d.hpp"
#include "engine/renderer.hpp"
#include "engine/signal.hpp"

namespace eng {

// Resolves a resource path to a texture once per renderer.
class TextureRef {
public:
    TextureRef() = default;
    explicit TextureRef(std::string path, bool three_tone = true) : path_(std::move(path)), three_tone_(three_tone) {}
    const std::string& path() const { return path_; }
    bool empty() const { return path_.empty(); }
    TextureId get(Renderer& r) {
        if (path_.empty()) return NO_TEXTURE;
        // Raw pictures ignore palettes; three-tone ones are kept per palette in effect.
        const std::uint32_t pal = three_tone_ ? r.draw_palette_id() : 0;
        if (owner_ != &r || palette_ != pal) {
            id_ = three_tone_ ? r.texture(path_) : r.texture_raw(path_);
            owner_ = &r;
            palette_ = pal;
        }
        return id_;
    }

private:
    std::string path_;
    bool three_tone_ = true;
    Renderer* owner_ = nullptr;
    std::uint32_t palette_ = 0;
    TextureId id_ = NO_TEXTURE;
};

// The part of a picture's region `src` still on it when it is sampled `uv` of its size further on
// (a material's "offset_x" and "offset_y"), and where that part lands in `dst`; both are changed in
// place. False when nothing of the picture is left. `src` must have a size.
bool offset_picture(Vec2 uv, Rect2& src, Rect2& dst, bool flip_h = false);

class Sprite : public Node2D {
public:
    using Node2D::Node2D;
    const char* type_name() const override { return "Sprite"; }

    void set_texture(std::string path, bool three_tone = true) { texture_ = TextureRef(std::move(path), three_tone); }
    const std::string& texture_path() const { return texture_.path(); }
    // Only this part of the picture (the whole picture when the size is zero).
    void set_region(Rect2 r) { region_ = r; }
    Rect2 region() const { return region_; }
    void set_centered(bool c) { centered_ = c; }
    void set_offset(Vec2 o) { offset_ = o; }
    void set_flip_h(bool f) { flip_h_ = f; }
    bool flip_h() const { return flip_h_; }

    void draw(Renderer& r, const Transform2& xf, Color m) override;
    std::string debug_properties() const override;

protected:
    TextureRef texture_;
    Rect2 region_{};
    bool centered_ = true;
    Vec2 offset_{};
    bool flip_h_ = false;
};

struct SpriteFrame {
    Rect2 region;
    double duration = 0.1;  // seconds
};

struct SpriteAnimation {
    std::vector<SpriteFrame> frames;
    bool loop = true;
    bool ping_pong = false;
};

// A sheet and its animations, from "<name>.png" and the sidecar "<name>.json". Shared per path.
class SpriteFrames {
public:
    // Loads once per path; a missing or broken sidecar is reported and gives one whole-picture
    // animation "default" (so the picture still shows).
    static std::shared_ptr<const SpriteFrames> load(const std::string& png_path, const std::string& res_root = EMBER_RES_DIR);
    // From sidecar text (tests, tools).
    static std::shared_ptr<SpriteFrames> parse(const std::string& png_path, std::string_view json, std::string* error);

    const std::string& texture_path() const { return texture_path_; }
    const SpriteAnimation* animation(const std::string& name) const;
    std::vector<std::string> animation_names() const;
    void set_loop(const std::string& name, bool loop);
    void add_animation(const std::string& name, SpriteAnimation a) { animations_[name] = std::move(a); }

private:
    std::string texture_path_;
    std::unordered_map<std::string, SpriteAnimation> animations_;
};

class AnimatedSprite : public Sprite {
public:
    using Sprite::Sprite;
    const char* type_name() const override { return "AnimatedSprite"; }

    void set_frames(std::shared_ptr<const SpriteFrames> f);
    const SpriteFrames* frames() const { return frames_.get(); }
    // Starts `name` from its first frame (or resumes it when it is already playing).
    void play(const std::string& name, double speed = 1.0);
    void stop();
    bool is_playing() const { return playing_; }
    const std::string& animation() const { return animation_; }
    int frame() const { return frame_; }
    void set_frame(int f);
    void set_speed_scale(double s) { speed_scale_ = s; }
    double speed_scale() const { return speed_scale_; }

    Signal<> animation_finished;
    Signal<> frame_changed;

    std::string debug_properties() const override;

protected:
    void process(double delta) override;

private:
    void apply_frame();
    std::shared_ptr<const SpriteFrames> frames_;
    const SpriteAnimation* current_ = nullptr;
    std::string animation_;
    int frame_ = 0;
    int direction_ = 1;
    double elapsed_ = 0;
    double speed_scale_ = 1.0;
    double play_speed_ = 1.0;
    bool playing_ = false;
};

}  // namespace eng
