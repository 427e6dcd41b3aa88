/*
 * Opens fonts, measures text and renders it into cached textures. font() tries the wanted face,
 * then the system fonts, and returns an index into fonts_ that the other calls take. Handles
 * without an open font still work: they measure with approximate metrics and render nothing.
 * Rendered runs sit in runs_, latest used first, with index_ pointing into that list; the two must
 * change together.
 */
#include "engine/media/sdl_text.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "engine/console.hpp"
#include "engine/files.hpp"

namespace eng {

namespace {

constexpr std::string_view SUBSYSTEM = "Text";
constexpr std::array<FontId, 3> SYSTEM_FONTS{FontId::PIXEL, FontId::SANS_BOLD, FontId::CJK_BOLD};

// The face asked for first, then the game's system fonts in turn.
std::vector<FontFace> candidates(const FontFace& wanted) {
    // A system SANS_BOLD gives SANS_BOLD, PIXEL, CJK_BOLD: the wanted face is not tried twice.
    std::vector<FontFace> out{wanted};
    for (FontId id : SYSTEM_FONTS) {
        const FontFace f = FontFace::system(id);
        if (!(f == wanted)) out.push_back(f);
    }
    return out;
}

}  // namespace

SdlText::SdlText(SDL_Renderer* r, std::string res_root, bool available)
    : r_(r), root_(std::move(res_root)), available_(available), dirs_(default_font_dirs()) {}

// Fonts are closed while their `bytes` are still held in fonts_, because SDL_ttf reads from that
// memory until the close.
SdlText::~SdlText() {
    clear();
    for (Font& f : fonts_)
        if (f.ttf) TTF_CloseFont(f.ttf);
}

void SdlText::set_font_dirs(std::vector<std::filesystem::path> dirs) {
    dirs_ = std::move(dirs);
    // Remembered results, failures included, belong to the old folders. Fonts already open are
    // unaffected.
    lookups_.clear();
}

void SdlText::report(const std::string& message) {
    // Each distinct message is logged once, so a fault met every frame does not flood the console.
    if (reported_.insert(message).second) log_error(SUBSYSTEM, message);
}

std::shared_ptr<const std::string> SdlText::file_bytes(const std::filesystem::path& path) {
    if (auto it = files_.find(path); it != files_.end()) return it->second;
    std::optional<std::string> read = read_file(path.string());
    // A failed read is not remembered; the next request tries the file again.
    if (!read) return nullptr;
    auto bytes = std::make_shared<const std::string>(std::move(*read));
    files_.emplace(path, bytes);
    return bytes;
}

// `out` is written only after the font has opened, so a failed candidate leaves the caller's
// defaults untouched for the next one.
bool SdlText::open(const FontFace& face, int size, Font& out, std::string& why) {
    std::filesystem::path path;
    int index = face.face_index;
    if (face.is_file()) {
        path = face.file;
        if (path.is_relative()) path = std::filesystem::path(root_) / path;
        // The error_code overload reports trouble as "not a file" instead of throwing.
        std::error_code ec;
        if (!std::filesystem::is_regular_file(path, ec)) {
            why = "font file " + path.string() + " not found";
            return false;
        }
    } else {
        auto it = lookups_.find(face.id);
        if (it == lookups_.end()) it = lookups_.emplace(face.id, find_font(face.id, dirs_)).first;
        if (!it->second.ok) {
            why = it->second.error;
            return false;
        }
        path = it->second.font.path;
        index = it->second.font.face_index;
    }
    const int px = font_pixel_size(face, size);
    // Read whole once: glyphs then load from memory, not through a seek and a read each.
    std::shared_ptr<const std::string> bytes = file_bytes(path);
    TTF_Font* ttf = nullptr;
    // The size must fit SDL's int. The 1 hands the stream to SDL_ttf to close, but the memory
    // stays ours, which is why `out` keeps a share of `bytes`.
    if (bytes && bytes->size() <= static_cast<std::size_t>(std::numeric_limits<int>::max()))
        ttf = TTF_OpenFontIndexRW(SDL_RWFromConstMem(bytes->data(), static_cast<int>(bytes->size())), 1, px, index);
    if (!ttf) {
        why = "cannot open font " + path.string() + ": " + (bytes ? TTF_GetError() : "cannot read the file");
        if (!face.is_file()) why += ": reinstall " + std::string(font_spec(face.id).package);
        return false;
    }
    out.ttf = ttf;
    out.bytes = std::move(bytes);
    out.size = px;
    out.mono = !face.is_file() && face.id == FontId::PIXEL;
    if (out.mono) TTF_SetFontHinting(ttf, TTF_HINTING_MONO);
    out.height = TTF_FontHeight(ttf);
    return true;
}

FontHandle SdlText::font(const FontFace& face, int size) {
    // Matches what was asked for, not what was opened, so a face that fell back, or failed
    // entirely, gets its old handle without another try.
    for (std::size_t i = 1; i < fonts_.size(); ++i)
        if (fonts_[i].face == face && fonts_[i].requested == size) return static_cast<FontHandle>(i);
    Font f;
    f.face = face;
    f.requested = size;
    f.size = font_pixel_size(face, size);
    f.height = f.size;
    if (available_) {
        std::vector<std::string> failures;
        const FontFace* used = nullptr;
        const std::vector<FontFace> tries = candidates(face);
        for (const FontFace& c : tries) {
            std::string why;
            if (open(c, size, f, why)) {
                used = &c;
                break;
            }
            failures.push_back(std::move(why));
        }
        if (!failures.empty()) {
            // The first failure also tells the outcome: if the wanted face fails and PIXEL opens,
            // one message names both.
            report(failures.front() + (used ? "; drawing with " + describe(*used) + " instead"
                                            : "; no font could be opened, texts are not drawn"));
            for (std::size_t i = 1; i < failures.size(); ++i) report(failures[i]);
        }
    }
    // Growth may move the fonts, so a pointer from entry() must not be kept across this call.
    fonts_.push_back(std::move(f));
    return static_cast<FontHandle>(fonts_.size() - 1);
}

const SdlText::Font* SdlText::entry(FontHandle font) const {
    return font != NO_FONT && font < fonts_.size() ? &fonts_[font] : nullptr;
}

TTF_Font* SdlText::ttf(FontHandle font) const {
    const Font* f = entry(font);
    return f ? f->ttf : nullptr;
}

int SdlText::line_height(FontHandle font) const {
    const Font* f = entry(font);
    return f ? f->height : DEFAULT_FONT_SIZE;
}

Vec2i SdlText::measure(FontHandle font, std::string_view utf8) {
    const Font* f = entry(font);
    if (!f || !f->ttf) return approximate_text_size(utf8, f ? f->size : DEFAULT_FONT_SIZE);
    if (utf8.empty()) return {0, f->height};
    int w = 0, h = 0;
    measuring_.assign(utf8);
    if (TTF_SizeUTF8(f->ttf, measuring_.c_str(), &w, &h) != 0) {
        return approximate_text_size(utf8, f->size);
    }
    // Returns the font's height rather than the measured one, so every line of a font is equally
    // tall.
    return {w, f->height};
}

void GlyphAdvances::put(char32_t cp, int advance) {
    if (cp < TABLE_END) {
        // -1 marks an unknown entry, so a negative advance is stored as 0; the upper bound is what
        // int16 holds, so 40000 becomes 32767.
        table_[cp] = static_cast<std::int16_t>(std::clamp(advance, 0, 0x7FFF));
    } else {
        others_[cp] = advance;
    }
}

int SdlText::advance(FontHandle font, char32_t cp) {
    if (font == NO_FONT || font >= fonts_.size()) return approximate_advance(cp, DEFAULT_FONT_SIZE);
    Font& f = fonts_[font];
    if (!f.ttf) return approximate_advance(cp, f.size);
    if (const int known = f.advances.find(cp); known >= 0) return known;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, adv = 0;
    // A line feed has no glyph to ask for. It and characters without metrics get an approximate
    // advance, which is cached like a real one.
    if (cp == U'\n' || TTF_GlyphMetrics32(f.ttf, cp, &minx, &maxx, &miny, &maxy, &adv) != 0)
        adv = approximate_advance(cp, f.size);
    f.advances.put(cp, adv);
    return adv;
}

const GlyphRun* SdlText::run(FontHandle font, std::string_view utf8) {
    if (utf8.empty()) return nullptr;
    if (auto it = index_.find(Key{font, utf8}); it != index_.end()) {
        ++stats_.hits;
        // Moves the node to the front without copying; iterators in index_ stay valid.
        runs_.splice(runs_.begin(), runs_, it->second);
        return &it->second->glyphs;
    }
    ++stats_.misses;
    Run run{font, std::string(utf8), {}, 0};
    if (const Font* f = entry(font); f && f->ttf) {
        const SDL_Color white{255, 255, 255, 255};
        SDL_Surface* s = f->mono ? TTF_RenderUTF8_Solid(f->ttf, run.text.c_str(), white)
                                 : TTF_RenderUTF8_Blended(f->ttf, run.text.c_str(), white);
        if (s) {
            run.glyphs.texture = SDL_CreateTextureFromSurface(r_, s);
            run.glyphs.w = s->w;
            run.glyphs.h = s->h;
            SDL_FreeSurface(s);
        }
        if (run.glyphs.texture) {
            SDL_SetTextureBlendMode(run.glyphs.texture, SDL_BLENDMODE_BLEND);
            SDL_SetTextureScaleMode(run.glyphs.texture, SDL_ScaleModeNearest);
            // A run without a texture counts as 0 bytes but still takes up one entry.
            run.bytes = static_cast<std::size_t>(run.glyphs.w) * static_cast<std::size_t>(run.glyphs.h) * 4;
        } else {
            // Kept in the cache all the same, so a text that cannot be drawn is not retried per frame.
            report("cannot draw text with " + describe(f->face) + ": " + SDL_GetError());
        }
    }
    runs_.push_front(std::move(run));
    // The key must view the text inside the list node. Neither the caller's text nor the local
    // `run` would do: the first may go away, and moving a short string changes its address.
    index_.emplace(Key{font, runs_.front().text}, runs_.begin());
    stats_.bytes += runs_.front().bytes;
    stats_.entries = runs_.size();
    while (runs_.size() > 1 && (runs_.size() > max_runs_ || stats_.bytes > max_bytes_)) drop_oldest();
    // Trimming stops at one run, so this one survives even if it alone exceeds max_bytes_.
    return &runs_.front().glyphs;
}

void SdlText::drop_oldest() {
    Run& old = runs_.back();
    // Comes before pop_back(), since the key views the text of the run being removed.
    index_.erase(Key{old.font, old.text});
    if (old.glyphs.texture) SDL_DestroyTexture(old.glyphs.texture);
    stats_.bytes -= old.bytes;
    runs_.pop_back();
    ++stats_.evictions;
    stats_.entries = runs_.size();
}

void SdlText::set_capacity(std::size_t max_runs, std::size_t max_bytes) {
    // At least one run is allowed, so 0 becomes 1. Unlike run(), the trimming here may empty the
    // cache when the byte limit demands it.
    max_runs_ = std::max<std::size_t>(max_runs, 1);
    max_bytes_ = max_bytes;
    while (runs_.size() > max_runs_ || (!runs_.empty() && stats_.bytes > max_bytes_)) drop_oldest();
}

void SdlText::clear() {
    // GlyphRun does not free its texture, so this has to happen before the list is emptied.
    for (Run& run : runs_)
        if (run.glyphs.texture) SDL_DestroyTexture(run.glyphs.texture);
    runs_.clear();
    index_.clear();
    stats_.bytes = 0;
    stats_.entries = 0;
}

}  // namespace eng
