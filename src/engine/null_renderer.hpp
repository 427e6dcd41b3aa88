#pragma once
// Headless stand-in: knows texture sizes (from the PNG headers) and counts draws, draws nothing.
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/renderer.hpp"

namespace eng {

class NullRenderer final : public Renderer {
public:
    explicit NullRenderer(std::string res_root = EMBER_RES_DIR);

    TextureId texture(std::string_view path) override;
    TextureId texture_raw(std::string_view path) override { return texture(path); }
    Vec2i texture_size(TextureId id) const override;
    float texel_alpha(TextureId, int, int) const override { return 1.0f; }
    void set_palette(const Palette& p) override { palette_ = p; }
    const Palette& palette() const override { return palette_; }
    void draw_texture(TextureId, const Rect2&, const Rect2&, Color, bool = false) override { ++draws_; }
    void fill_rect(const Rect2&, Color) override { ++draws_; }
    void draw_geometry(std::span<const Vertex>, std::span<const int>, TextureId = NO_TEXTURE) override { ++draws_; }
    void set_blend_mode(BlendMode) override {}
    TextureId create_target(int w, int h) override;
    void release_target(TextureId) override {}
    void push_target(TextureId) override {}
    void pop_target() override {}
    void clear(Color) override {}
    void set_clip(std::optional<Rect2>) override {}
    std::uint64_t draw_calls() const override { return draws_; }

private:
    std::string root_;
    std::unordered_map<std::string, TextureId> by_path_;
    std::vector<Vec2i> sizes_{{0, 0}};
    Palette palette_;
    std::uint64_t draws_ = 0;
};

}  // namespace eng
