#pragma once
// Headless stand-in: knows texture sizes (from the PNG headers) and counts draws, draws nothing.
// Text gets fixed metrics (approximate_text_size), so layout runs the same on every machine.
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
    void draw_texture(TextureId id, const Rect2& src, const Rect2& dst, Color modulate, bool flip_h = false) override;
    void fill_rect(const Rect2&, Color) override { ++draws_; }
    void draw_geometry(std::span<const Vertex>, std::span<const int>, TextureId = NO_TEXTURE) override { ++draws_; }
    void set_blend_mode(BlendMode) override {}
    TextureId create_target(int w, int h) override;
    void release_target(TextureId) override {}
    void clear(Color) override {}

    using Renderer::font;
    FontHandle font(const FontFace& face, int size) override;
    Vec2i measure_text(FontHandle font, std::string_view utf8) override;
    int glyph_advance(FontHandle font, char32_t cp) override { return approximate_advance(cp, pixel_size(font)); }
    int line_height(FontHandle font) override { return pixel_size(font); }
    void draw_text(FontHandle font, std::string_view utf8, Vec2 position, Color colour, Vec2 scale = {1, 1}) override;

    std::uint64_t draw_calls() const override { return draws_; }

    // ---- for tests
    // The size a handle draws at (0 for an unknown handle).
    int font_size(FontHandle font) const;
    const FontFace* font_face(FontHandle font) const;
    std::uint64_t text_measures() const { return measures_; }
    // How often the clip was handed down (the canvas changes it only when it changes).
    std::uint64_t clip_changes() const { return clip_changes_; }
    // What was drawn, kept only while recording is on (headless runs draw for hours).
    struct DrawnText {
        FontHandle font;
        std::string text;
        Vec2 position;
        Color colour;
    };
    struct DrawnTexture {
        TextureId texture;
        Rect2 dst;
        Color modulate;
    };
    void set_recording(bool on) { recording_ = on; }
    void clear_recording() {
        drawn_texts_.clear();
        drawn_textures_.clear();
    }
    const std::vector<DrawnText>& drawn_texts() const { return drawn_texts_; }
    const std::vector<DrawnTexture>& drawn_textures() const { return drawn_textures_; }

protected:
    void apply_clip(const std::optional<Rect2>&) override { ++clip_changes_; }
    void bind_target(TextureId) override {}

private:
    struct Font {
        FontFace face;
        int requested;
        int size;
    };
    int pixel_size(FontHandle font) const;

    std::string root_;
    std::unordered_map<std::string, TextureId> by_path_;
    std::vector<Vec2i> sizes_{{0, 0}};
    Palette palette_;
    std::uint64_t draws_ = 0;
    std::vector<Font> fonts_{Font{}};
    std::uint64_t measures_ = 0;
    std::uint64_t clip_changes_ = 0;
    bool recording_ = false;
    std::vector<DrawnText> drawn_texts_;
    std::vector<DrawnTexture> drawn_textures_;
};

}  // namespace eng
