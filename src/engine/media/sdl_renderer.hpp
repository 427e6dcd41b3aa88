#pragma once
// The SDL renderer behind eng::Renderer. Three-tone pictures are recoloured through the current
// palette when their texture is built; switching palette rebuilds each texture on its next use.
#include <SDL.h>

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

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
    void push_target(TextureId id) override;
    void pop_target() override;
    void clear(Color c) override;
    void set_clip(std::optional<Rect2> r) override;
    std::uint64_t draw_calls() const override { return draws_; }

    SDL_Renderer* sdl() const { return r_; }
    // Where texture paths resolve (tests point it at a scratch folder).
    void set_res_root(std::string root) { root_ = std::move(root); }
    // Rebuilds every texture for the current palette now (instead of on next use).
    std::size_t rebuild_all();
    // Saves what the renderer shows (the window, or the current target) as a PNG.
    bool save_screenshot(const std::string& file);
    // Number of textures built from pictures (tests, benchmarks).
    std::size_t texture_builds() const { return builds_; }

private:
    struct Entry {
        std::string path;
        SDL_Surface* source = nullptr;  // RGBA32, kept for rebuilding and click masks
        SDL_Texture* tex = nullptr;
        bool three_tone = true;
        bool target = false;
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
    std::vector<TextureId> target_stack_;
    Palette palette_;
    std::uint64_t palette_version_ = 1;
    BlendMode blend_ = BlendMode::BLEND;
    std::uint64_t draws_ = 0;
    std::size_t builds_ = 0;
};

}  // namespace eng
