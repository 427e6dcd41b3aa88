#pragma once
// The SDL renderer behind eng::Renderer. Three-tone pictures are recoloured through the current
// palette when their texture is built; switching palette rebuilds each texture on its next use.
// Text goes through SDL_ttf with a cache of rendered lines (sdl_text.hpp).
#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "engine/media/sdl_text.hpp"
#include "engine/media/ttf_library.hpp"
#include "engine/renderer.hpp"

namespace eng {

class SdlRenderer final : public Renderer {
public:
    SdlRenderer(SDL_Renderer* r, std::string res_root = EMBER_RES_DIR);
    ~SdlRenderer() override;

    TextureId texture(std::string_view path) override;
    TextureId texture_raw(std::string_view path) override;
    Vec2i texture_size(TextureId id) const override;
    float texel_alpha(TextureId id, int x, int y) const override;
    void set_palette(const Palette& p) override;
    const Palette& palette() const override { return palette_; }

    void draw_texture(TextureId id, const Rect2& src, const Rect2& dst, Color modulate, bool flip_h = false) override;
    void fill_rect(const Rect2& r, Color c) override;
    void draw_geometry(std::span<const Vertex> vertices, std::span<const int> indices, TextureId id = NO_TEXTURE) override;
    void set_blend_mode(BlendMode m) override { blend_ = m; }

    TextureId create_target(int w, int h) override;
    void release_target(TextureId id) override;
    void clear(Color c) override;

    using Renderer::font;
    FontHandle font(const FontFace& face, int size) override { return text_->font(face, size); }
    Vec2i measure_text(FontHandle font, std::string_view utf8) override { return text_->measure(font, utf8); }
    int glyph_advance(FontHandle font, char32_t cp) override { return text_->advance(font, cp); }
    int line_height(FontHandle font) override { return text_->line_height(font); }
    void draw_text(FontHandle font, std::string_view utf8, Vec2 position, Color colour, Vec2 scale = {1, 1}) override;

    std::uint64_t draw_calls() const override { return draws_; }

    SDL_Renderer* sdl() const { return r_; }
    // The SDL texture behind a picture or target, built when needed (null for none).
    SDL_Texture* sdl_texture(TextureId id) { return ready_texture(id); }
    // Where texture paths resolve (tests point it at a scratch folder).
    void set_res_root(std::string root) {
        root_ = std::move(root);
        text_->set_res_root(root_);
    }
    // Rebuilds every texture for the current palette now (instead of on next use).
    std::size_t rebuild_all();
    // Saves what the renderer shows (the window, or the current target) as a PNG.
    bool save_screenshot(const std::string& file);
    // Number of textures built from pictures (tests, benchmarks).
    std::size_t texture_builds() const { return builds_; }

    // ---- text
    // Folders the system fonts are looked for in, for fonts asked for from now on (tests).
    void set_font_dirs(std::vector<std::filesystem::path> dirs) { text_->set_font_dirs(std::move(dirs)); }
    // The SDL_ttf font behind a handle, after any fallback (null when none could be opened).
    TTF_Font* ttf_font(FontHandle font) const { return text_->ttf(font); }
    void set_text_cache_capacity(std::size_t max_runs, std::size_t max_bytes = SdlText::DEFAULT_MAX_BYTES) {
        text_->set_capacity(max_runs, max_bytes);
    }
    const TextCacheStats& text_cache_stats() const { return text_->stats(); }

protected:
    void apply_clip(const std::optional<Rect2>& r) override;
    void bind_target(TextureId id) override;

private:
    struct Entry {
        std::string path;
        SDL_Surface* source = nullptr;  // RGBA32, kept for rebuilding and click masks
        SDL_Texture* tex = nullptr;
        bool three_tone = true;
        bool target = false;
        std::uint32_t palette_id = 0;  // 0: the game-wide palette
        std::uint64_t palette_version = 0;
        int w = 0, h = 0;
    };
    TextureId load(std::string_view path, bool three_tone);
    SDL_Texture* ready_texture(TextureId id);
    void build(Entry& e);
    SDL_BlendMode sdl_blend() const;

    SDL_Renderer* r_;
    std::string root_;
    std::vector<Entry> entries_{Entry{}};
    std::unordered_map<std::string, TextureId> by_key_;
    std::unordered_set<std::string> missing_reported_;
    Palette palette_;
    std::uint64_t palette_version_ = 1;
    BlendMode blend_ = BlendMode::BLEND;
    std::uint64_t draws_ = 0;
    std::size_t builds_ = 0;
    TtfLibrary ttf_;                 // outlives the fonts below
    std::unique_ptr<SdlText> text_;  // its textures go before the SDL renderer does
};

}  // namespace eng
