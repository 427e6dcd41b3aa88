#pragma once
// What canvas items draw through. The SDL renderer implements it for play and screenshots; the
// null renderer stands in headless. Textures are named by resource path and shared.
#include <atomic>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/font.hpp"
#include "engine/math.hpp"

namespace eng {

using TextureId = std::uint32_t;  // 0: none
constexpr TextureId NO_TEXTURE = 0;

enum class BlendMode { BLEND, ADD, MULTIPLY, MODULATE, NONE };

struct Vertex {
    Vec2 position;
    Color color;
    Vec2 uv;  // 0..1 across the texture
};

enum class Tone { LOW, MID, HIGH };

// The three-tone art's colours: dark, mid and light grey map to low, mid and high.
struct Palette {
    Color low{0.1f, 0.1f, 0.1f, 1};
    Color mid{0.5f, 0.5f, 0.5f, 1};
    Color high{0.9f, 0.9f, 0.9f, 1};
    bool operator==(const Palette&) const = default;
    Color tone(Tone t) const { return t == Tone::LOW ? low : t == Tone::MID ? mid : high; }
    // The dimmed look: every tone one step down (low stays low, mid becomes low, high becomes mid).
    Palette dimmed() const { return {low, low, mid}; }
};

// The tone a colour names in the three-tone vocabulary: the colours of the palette "swap",
// magenta, cyan and yellow, stand for low, mid and high. Any other colour names none.
std::optional<Tone> tone_of(Color c);

class Renderer {
public:
    Renderer() : serial_(next_serial()) {}
    virtual ~Renderer() = default;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // Tells renderers apart for the handles items keep (never reused, unlike an address).
    std::uint64_t serial() const { return serial_; }

    // The logical canvas every screen is laid out on.
    static constexpr int CANVAS_W = 1920;
    static constexpr int CANVAS_H = 1080;

    // A texture from a resource path (relative to res/), mapped through the current palette.
    // A missing or broken file is reported once and yields a visible magenta stand-in.
    virtual TextureId texture(std::string_view path) = 0;
    // The same picture with its grey tones left as they are (pictures that are not three-tone).
    virtual TextureId texture_raw(std::string_view path) = 0;
    virtual Vec2i texture_size(TextureId id) const = 0;
    // Opacity of a texel (0..1), for click masks; 0 outside the picture.
    virtual float texel_alpha(TextureId id, int x, int y) const = 0;

    // The game-wide palette: textures drawn without a palette of their own use it, and switching
    // it rebuilds them.
    virtual void set_palette(const Palette& p) = 0;
    virtual const Palette& palette() const = 0;

    // ---- the material in effect (material.hpp), set by the canvas walk for each item it draws.
    // A colour set gets a small number the first time it is seen; 0 names the game-wide palette.
    // Three-tone textures are kept per picture and colour set, so a set seen before costs no build.
    // (Every set seen is kept: colours are meant to take a few values, not to be tweened.)
    std::uint32_t colour_set(const Palette& p);
    const Palette& palette_by_id(std::uint32_t id) const { return id == 0 ? palette() : palettes_[id - 1]; }
    void set_draw_material(std::uint32_t colour_set, Vec2 uv_offset) {
        draw_palette_ = colour_set;
        draw_uv_offset_ = uv_offset;
    }
    // The colour set the next texture() lookups use.
    std::uint32_t draw_palette_id() const { return draw_palette_; }
    // How far, in fractions of a picture's size, pictures are sampled further on ("offset_x", "offset_y").
    Vec2 draw_uv_offset() const { return draw_uv_offset_; }
    // The colour a text authored in `c` is drawn in: under a material's colours, a tone colour
    // (tone_of) becomes that tone of them; otherwise `c` as it is.
    Color palette_colour(Color c) const;

    virtual void draw_texture(TextureId id, const Rect2& src, const Rect2& dst, Color modulate, bool flip_h = false) = 0;
    virtual void fill_rect(const Rect2& r, Color c) = 0;
    virtual void draw_geometry(std::span<const Vertex> vertices, std::span<const int> indices,
                               TextureId id = NO_TEXTURE) = 0;
    virtual void set_blend_mode(BlendMode m) = 0;

    // Render targets (viewports, light masks, wipes). Pushing a target keeps the clip in effect
    // for when it is popped again; the target itself starts unclipped.
    virtual TextureId create_target(int w, int h) = 0;
    virtual void release_target(TextureId id) = 0;
    void push_target(TextureId id);  // NO_TEXTURE: the screen
    void pop_target();
    virtual void clear(Color c) = 0;

    // ---- clipping: what is drawn is cut to the clip in effect (pixels of the current target).
    // None: the whole target. The renderer below is told only when the clip changes.
    void set_clip(std::optional<Rect2> r);
    const std::optional<Rect2>& clip() const { return clip_; }
    // The part of the current target that can show anything: its whole area cut by the clip.
    // Items skip what lies outside it (tile maps draw only the cells inside).
    Rect2 visible_rect() const;
    // Narrows the clip for a moment (intersected with the clip in effect); pop_clip restores it.
    void push_clip(const Rect2& r);
    void pop_clip();

    // ---- text: one line of UTF-8 per call; wrapping and alignment are the labels' work.
    // A face at a pixel size (see font_pixel_size). A face that cannot be loaded is reported once
    // and replaced by another available one, so every handle measures and draws.
    virtual FontHandle font(const FontFace& face, int size) = 0;
    FontHandle font(FontId id, int size) { return font(FontFace::system(id), size); }
    // Width of the line as drawn, and the font's line height.
    virtual Vec2i measure_text(FontHandle font, std::string_view utf8) = 0;
    // The pen advance of one character (no kerning), what wrapping adds up. Renderers keep it per
    // font and character; by default it is the character measured on its own.
    virtual int glyph_advance(FontHandle font, char32_t cp);
    virtual int line_height(FontHandle font) = 0;
    // Draws the line with its top-left at `position`, tinted `colour`.
    virtual void draw_text(FontHandle font, std::string_view utf8, Vec2 position, Color colour,
                           Vec2 scale = {1, 1}) = 0;

    virtual std::uint64_t draw_calls() const = 0;

protected:
    // What the renderers below do: cut drawing to `r` on the bound target, and draw into `id`.
    virtual void apply_clip(const std::optional<Rect2>& r) = 0;
    virtual void bind_target(TextureId id) = 0;

private:
    struct PushedTarget {
        TextureId target;
        std::optional<Rect2> clip;  // the clip of the target below, restored on pop
    };
    std::vector<PushedTarget> targets_;
    std::optional<Rect2> clip_;
    std::vector<std::optional<Rect2>> pushed_clips_;

    std::vector<Palette> palettes_;  // every colour set seen, named by position + 1
    std::uint32_t draw_palette_ = 0;
    Vec2 draw_uv_offset_{};

    static std::uint64_t next_serial() {
        static std::atomic<std::uint64_t> counter{0};
        return ++counter;
    }
    std::uint64_t serial_;
};

// Reads width and height from a PNG header; nullopt when the bytes are not a PNG.
std::optional<Vec2i> png_size(std::string_view bytes);

}  // namespace eng
