/*
 * Loads pictures, turns them into SDL textures on demand and issues the draw calls. A texture id
 * is an index into entries_, where load() puts a picture's pixels and create_target() a drawable
 * texture; no entry is ever removed, so ids stay valid. Loading only fills the surface.
 * ready_texture() builds the SDL texture at first use, and again when palette_version_ has moved
 * on for a picture using the game-wide palette. Blend mode is shared state that the draws read
 * through sdl_blend().
 */
#include "engine/media/sdl_renderer.hpp"

#include <SDL_image.h>

#include <algorithm>
#include <cmath>

#include "engine/console.hpp"

namespace eng {

namespace {
// Rounds, then clamps: 0.5 gives 127.5 and so 128, while 1.2 gives 306 and so 255.
Uint8 to8(float v) { return static_cast<Uint8>(std::clamp(std::lround(v * 255.0f), 0L, 255L)); }

// The grey tones of our pictures: dark ~64, mid ~128, light ~192 (see the asset maker).
Color tone_colour(Uint8 grey, const Palette& p) {
    // The limits lie halfway between the nominal tones: 96 between 64 and 128, 160 between 128 and
    // 192. Greys that are slightly off still land on the right tone.
    if (grey < 96) return p.low;
    if (grey < 160) return p.mid;
    return p.high;
}

// May return null; the entry then keeps a size of 0 by 0 and never gets a texture.
SDL_Surface* magenta_standin() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 16, 16, 32, SDL_PIXELFORMAT_RGBA32);
    if (s) SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, 255, 0, 255, 255));
    return s;
}
}  // namespace

// text_ is built from root_ and ttf_, which works because the class declares both before it;
// members initialise in declaration order.
SdlRenderer::SdlRenderer(SDL_Renderer* r, std::string res_root)
    : r_(r), root_(std::move(res_root)), text_(std::make_unique<SdlText>(r, root_, ttf_.ok())) {
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
}

SdlRenderer::~SdlRenderer() {
    // Frees the cached text textures and closes the fonts first, while SDL_ttf is still up. The
    // SDL renderer is not destroyed here and must still be alive at this point.
    text_.reset();
    for (Entry& e : entries_) {
        if (e.tex) SDL_DestroyTexture(e.tex);
        if (e.source) SDL_FreeSurface(e.source);
    }
}

TextureId SdlRenderer::texture(std::string_view path) { return load(path, true); }
TextureId SdlRenderer::texture_raw(std::string_view path) { return load(path, false); }

TextureId SdlRenderer::load(std::string_view path, bool three_tone) {
    // One texture per picture and palette: an item's own palette gives a texture of its own, the
    // game-wide palette (id 0) one that is rebuilt when that palette changes.
    const std::uint32_t pal = three_tone ? draw_palette_id() : 0;
    // The prefix keeps the two kinds apart: "a.png" is stored as "3:0:a.png" when recoloured with
    // palette 0 and as "r:a.png" when raw.
    std::string key = three_tone ? "3:" + std::to_string(pal) + ":" + std::string(path) : "r:" + std::string(path);
    // The key leaves out root_, so a picture already loaded stays as it is after set_res_root().
    if (auto it = by_key_.find(key); it != by_key_.end()) return it->second;
    Entry e;
    e.path = std::string(path);
    e.three_tone = three_tone;
    e.palette_id = pal;
    std::string file = root_ + "/" + e.path;
    SDL_Surface* loaded = IMG_Load(file.c_str());
    if (loaded) {
        // RGBA32 puts the bytes in memory as R, G, B, A on every platform; build() and
        // texel_alpha() index them that way.
        e.source = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(loaded);
    }
    if (!e.source) {
        if (missing_reported_.insert(e.path).second)  // once per picture, whatever the palette
            log_error("Render", "cannot load picture " + e.path + " (" + SDL_GetError() + "); showing a stand-in");
        e.source = magenta_standin();
        // Drawn raw, or its red of 255 would be taken for the light tone and the magenta would
        // vanish.
        e.three_tone = false;
    }
    if (e.source) {
        e.w = e.source->w;
        e.h = e.source->h;
    }
    TextureId id = static_cast<TextureId>(entries_.size());
    entries_.push_back(std::move(e));
    by_key_.emplace(std::move(key), id);
    return id;
}

void SdlRenderer::build(Entry& e) {
    if (e.target || !e.source) return;
    SDL_Surface* src = e.source;
    // `out` is the source itself unless the picture is recoloured; only a separate surface is
    // freed at the end.
    SDL_Surface* out = src;
    if (e.three_tone) {
        const Palette& pal = palette_by_id(e.palette_id);
        out = SDL_CreateRGBSurfaceWithFormat(0, src->w, src->h, 32, SDL_PIXELFORMAT_RGBA32);
        if (!out) return;
        SDL_LockSurface(src);
        SDL_LockSurface(out);
        for (int y = 0; y < src->h; ++y) {
            // Rows are stepped by pitch, in bytes, since a row may be padded beyond w * 4.
            const Uint8* in = static_cast<const Uint8*>(src->pixels) + y * src->pitch;
            Uint8* o = static_cast<Uint8*>(out->pixels) + y * out->pitch;
            for (int x = 0; x < src->w; ++x, in += 4, o += 4) {
                if (in[3] == 0) {
                    o[0] = o[1] = o[2] = o[3] = 0;
                    continue;
                }
                // Red alone decides the tone, as the channels of a grey are equal.
                Color c = tone_colour(in[0], pal);
                o[0] = to8(c.r);
                o[1] = to8(c.g);
                o[2] = to8(c.b);
                // The tone's alpha scales the picture's own: 200 with a tone alpha of 0.5 gives
                // 100.
                o[3] = static_cast<Uint8>(in[3] * c.a);
            }
        }
        SDL_UnlockSurface(out);
        SDL_UnlockSurface(src);
    }
    if (e.tex) {
        // Same size and format: refresh the pixels in place.
        SDL_UpdateTexture(e.tex, nullptr, out->pixels, out->pitch);
    } else {
        e.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, out->w, out->h);
        if (e.tex) {
            SDL_UpdateTexture(e.tex, nullptr, out->pixels, out->pitch);
            SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeNearest);
            SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
        }
    }
    if (out != src) SDL_FreeSurface(out);
    e.palette_version = palette_version_;
    ++builds_;
}

SDL_Texture* SdlRenderer::ready_texture(TextureId id) {
    if (id == NO_TEXTURE || id >= entries_.size()) return nullptr;
    Entry& e = entries_[id];
    // Targets hold what was drawn into them and are never built. Example: a picture built at
    // version 1 is rebuilt at its next use after set_palette() moves the version to 2. Pictures
    // with a palette id of their own are built once and ignore that version.
    if (!e.target && (!e.tex || (e.three_tone && e.palette_id == 0 && e.palette_version != palette_version_))) build(e);
    return e.tex;
}

// Entries start at palette version 0 and the renderer at 1, so three-tone pictures that were
// loaded but never drawn are built here too. Raw pictures still wait for their first use.
std::size_t SdlRenderer::rebuild_all() {
    std::size_t n = 0;
    for (std::size_t i = 1; i < entries_.size(); ++i) {
        Entry& e = entries_[i];
        if (!e.target && e.three_tone && e.palette_id == 0 && e.palette_version != palette_version_) {
            build(e);
            ++n;
        }
    }
    return n;
}

Vec2i SdlRenderer::texture_size(TextureId id) const {
    // Slot 0 is a blank entry, so id 0 yields 0 by 0. The size is known from loading, before any
    // texture exists.
    if (id >= entries_.size()) return {};
    return {entries_[id].w, entries_[id].h};
}

// Reads the kept surface, not the texture, so nothing is fetched from the GPU and the palette's
// alpha does not count. Targets have no surface and give 0, as do points outside the picture.
float SdlRenderer::texel_alpha(TextureId id, int x, int y) const {
    if (id == NO_TEXTURE || id >= entries_.size()) return 0;
    const Entry& e = entries_[id];
    if (!e.source || x < 0 || y < 0 || x >= e.source->w || y >= e.source->h) return 0;
    const Uint8* p = static_cast<const Uint8*>(e.source->pixels) + y * e.source->pitch + x * 4;
    return p[3] / 255.0f;
}

void SdlRenderer::set_palette(const Palette& p) {
    // An equal palette must not move the version, or every three-tone picture would be rebuilt for
    // nothing.
    if (p == palette_) return;
    palette_ = p;
    ++palette_version_;
}

SDL_BlendMode SdlRenderer::sdl_blend() const {
    switch (blend_) {
        case BlendMode::ADD: return SDL_BLENDMODE_ADD;
        case BlendMode::MULTIPLY: return SDL_BLENDMODE_MUL;
        case BlendMode::MODULATE: return SDL_BLENDMODE_MOD;
        case BlendMode::NONE: return SDL_BLENDMODE_NONE;
        case BlendMode::BLEND: break;
    }
    return SDL_BLENDMODE_BLEND;
}

void SdlRenderer::draw_texture(TextureId id, const Rect2& src, const Rect2& dst, Color m, bool flip_h) {
    SDL_Texture* t = ready_texture(id);
    if (!t) return;
    // SDL keeps tint, alpha and blend mode on the texture, so all three are set per draw;
    // otherwise the last draw's values would carry over.
    SDL_SetTextureColorMod(t, to8(m.r), to8(m.g), to8(m.b));
    SDL_SetTextureAlphaMod(t, to8(m.a));
    SDL_SetTextureBlendMode(t, sdl_blend());
    SDL_Rect s{static_cast<int>(src.position.x), static_cast<int>(src.position.y), static_cast<int>(src.size.x),
               static_cast<int>(src.size.y)};
    SDL_FRect d{dst.position.x, dst.position.y, dst.size.x, dst.size.y};
    // An empty or negative source size means the whole texture.
    const bool whole = src.size.x <= 0 || src.size.y <= 0;
    SDL_RenderCopyExF(r_, t, whole ? nullptr : &s, &d, 0.0, nullptr, flip_h ? SDL_FLIP_HORIZONTAL : SDL_FLIP_NONE);
    ++draws_;
}

void SdlRenderer::fill_rect(const Rect2& r, Color c) {
    // An opaque colour blended gives the colour itself; copying it is much cheaper in software.
    const bool opaque_blend = blend_ == BlendMode::BLEND && to8(c.a) == 255;
    SDL_SetRenderDrawBlendMode(r_, opaque_blend ? SDL_BLENDMODE_NONE : sdl_blend());
    SDL_SetRenderDrawColor(r_, to8(c.r), to8(c.g), to8(c.b), to8(c.a));
    SDL_FRect d{r.position.x, r.position.y, r.size.x, r.size.y};
    SDL_RenderFillRectF(r_, &d);
    ++draws_;
}

void SdlRenderer::draw_geometry(std::span<const Vertex> vs, std::span<const int> idx, TextureId id) {
    std::vector<SDL_Vertex> sv;
    sv.reserve(vs.size());
    for (const Vertex& v : vs)
        sv.push_back(SDL_Vertex{{v.position.x, v.position.y},
                                {to8(v.color.r), to8(v.color.g), to8(v.color.b), to8(v.color.a)},
                                {v.uv.x, v.uv.y}});
    SDL_Texture* t = ready_texture(id);
    // SDL takes the blend mode from the texture, or from the renderer when there is none. Tint
    // needs no setting here: it comes from the vertex colours.
    if (t) SDL_SetTextureBlendMode(t, sdl_blend());
    else SDL_SetRenderDrawBlendMode(r_, sdl_blend());
    // Without indices the vertices are taken in order, three to a triangle.
    SDL_RenderGeometry(r_, t, sv.data(), static_cast<int>(sv.size()), idx.empty() ? nullptr : idx.data(),
                       static_cast<int>(idx.size()));
    ++draws_;
}

void SdlRenderer::draw_text(FontHandle font, std::string_view utf8, Vec2 position, Color c, Vec2 scale) {
    // Checked before run(), so invisible text is neither rendered nor cached.
    if (utf8.empty() || c.a <= 0) return;
    // Use the run at once: a later run() call may evict it and destroy its texture.
    const GlyphRun* run = text_->run(font, utf8);
    if (!run || !run->texture) return;
    SDL_SetTextureColorMod(run->texture, to8(c.r), to8(c.g), to8(c.b));
    SDL_SetTextureAlphaMod(run->texture, to8(c.a));
    SDL_SetTextureBlendMode(run->texture, sdl_blend());
    // Whole pixels, so the pixel font's glyphs land on the pixel grid.
    const SDL_FRect d{std::round(position.x), std::round(position.y), static_cast<float>(run->w) * scale.x,
                      static_cast<float>(run->h) * scale.y};
    SDL_RenderCopyF(r_, run->texture, nullptr, &d);
    ++draws_;
}

TextureId SdlRenderer::create_target(int w, int h) {
    Entry e;
    e.target = true;
    e.three_tone = false;
    e.w = w;
    e.h = h;
    e.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA8888, SDL_TEXTUREACCESS_TARGET, w, h);
    // On failure no entry is added, so no id is used up.
    if (!e.tex) {
        log_error("Render", std::string("cannot create a render target: ") + SDL_GetError());
        return NO_TEXTURE;
    }
    SDL_SetTextureScaleMode(e.tex, SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(e.tex, SDL_BLENDMODE_BLEND);
    TextureId id = static_cast<TextureId>(entries_.size());
    entries_.push_back(std::move(e));
    return id;
}

void SdlRenderer::release_target(TextureId id) {
    if (id == NO_TEXTURE || id >= entries_.size() || !entries_[id].target) return;
    if (entries_[id].tex) SDL_DestroyTexture(entries_[id].tex);
    // The slot stays marked as a target with no texture, so the id is not reused and a second
    // release does nothing.
    entries_[id].tex = nullptr;
}

void SdlRenderer::bind_target(TextureId id) {
    SDL_SetRenderTarget(r_, id == NO_TEXTURE ? nullptr : ready_texture(id));
}

void SdlRenderer::clear(Color c) {
    // Clearing overwrites pixels without blending, so a transparent colour really empties a
    // target.
    SDL_SetRenderDrawColor(r_, to8(c.r), to8(c.g), to8(c.b), to8(c.a));
    SDL_RenderClear(r_);
}

void SdlRenderer::apply_clip(const std::optional<Rect2>& r) {
    if (!r) {
        SDL_RenderSetClipRect(r_, nullptr);
        return;
    }
    // Whole pixels: an edge on a pixel boundary stays there, a fractional one goes to the nearest.
    const auto x0 = static_cast<int>(std::lround(r->position.x)), y0 = static_cast<int>(std::lround(r->position.y));
    // Rounds both edges rather than the width: edges at 10.4 and 15.6 become 10 and 16, so 6
    // pixels wide, and areas sharing an edge still meet without a gap.
    const auto x1 = static_cast<int>(std::lround(r->end().x)), y1 = static_cast<int>(std::lround(r->end().y));
    const SDL_Rect c{x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
    SDL_RenderSetClipRect(r_, &c);
}

bool SdlRenderer::save_screenshot(const std::string& file) {
    int w = 0, h = 0;
    // With a target bound, SDL reports the target's size here, so the surface fits what is read.
    if (SDL_GetRendererOutputSize(r_, &w, &h) != 0 || w <= 0 || h <= 0) {
        log_error("Render", std::string("screenshot: no output size: ") + SDL_GetError());
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return false;
    // Must run before the frame is presented, as the back buffer's content is undefined
    // afterwards. The file is written only if the read succeeded.
    bool ok = SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, s->pixels, s->pitch) == 0 &&
              IMG_SavePNG(s, file.c_str()) == 0;
    if (!ok) log_error("Render", "screenshot " + file + " failed: " + SDL_GetError());
    SDL_FreeSurface(s);
    return ok;
}

}  // namespace eng
