#pragma once
// Fonts through SDL_ttf, and the cache of rendered glyph runs the SDL renderer draws text from.
// A run is rendered once, in white, per (font, text) and tinted by colour modulation when drawn,
// so one texture serves every colour and an unchanged label renders nothing after its first
// frame. The cache forgets the least recently drawn runs beyond its bounds.
//
// Each font also keeps the advance of every character it was asked for, read once from the
// glyph's metrics, for wrapping without shaping whole strings again and again.
#include <SDL.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <filesystem>
#include <list>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/font.hpp"

namespace eng {

struct TextCacheStats {
    std::uint64_t hits = 0;
    std::uint64_t misses = 0;  // runs rendered
    std::uint64_t evictions = 0;
    std::size_t entries = 0;
    std::size_t bytes = 0;  // texture memory held, at 4 bytes a pixel
};

// One font's advances by code point: a table for the Latin letters most texts are made of, a map
// for the rest (CJK).
class GlyphAdvances {
public:
    static constexpr char32_t TABLE_END = 0x250;  // the end of Latin Extended-B

    // The advance kept for `cp`, or -1.
    int find(char32_t cp) const {
        if (cp < TABLE_END) return table_[cp];
        auto it = others_.find(cp);
        return it == others_.end() ? -1 : it->second;
    }
    void put(char32_t cp, int advance);

private:
    std::vector<std::int16_t> table_ = std::vector<std::int16_t>(TABLE_END, -1);
    std::unordered_map<char32_t, int> others_;
};

struct GlyphRun {
    SDL_Texture* texture = nullptr;  // none when the text could not be rendered
    int w = 0;
    int h = 0;
};

class SdlText {
public:
    static constexpr std::size_t DEFAULT_MAX_RUNS = 1024;
    static constexpr std::size_t DEFAULT_MAX_BYTES = std::size_t{64} << 20;

    // `available`: SDL_ttf is running; without it every font measures with stand-in metrics.
    SdlText(SDL_Renderer* r, std::string res_root, bool available);
    ~SdlText();
    SdlText(const SdlText&) = delete;
    SdlText& operator=(const SdlText&) = delete;

    // Where relative font files resolve, and where system fonts are looked for. Both apply to
    // fonts asked for from now on.
    void set_res_root(std::string root) { root_ = std::move(root); }
    void set_font_dirs(std::vector<std::filesystem::path> dirs);

    FontHandle font(const FontFace& face, int size);
    Vec2i measure(FontHandle font, std::string_view utf8);
    // The pen advance of one character (no kerning), measured once per font and character.
    int advance(FontHandle font, char32_t cp);
    int line_height(FontHandle font) const;
    // The rendered line, from the cache when it is there. Null for empty text.
    const GlyphRun* run(FontHandle font, std::string_view utf8);
    // The SDL_ttf font a handle draws with (after any fallback); null when none could be opened.
    TTF_Font* ttf(FontHandle font) const;

    void set_capacity(std::size_t max_runs, std::size_t max_bytes);
    const TextCacheStats& stats() const { return stats_; }
    // Drops every cached run (the counters stay).
    void clear();

private:
    struct Font {
        FontFace face;
        int requested = 0;
        int size = DEFAULT_FONT_SIZE;  // pixel size of the face in use
        TTF_Font* ttf = nullptr;
        std::shared_ptr<const std::string> bytes;  // the font file, read whole: glyphs load from memory
        bool mono = false;  // the pixel font: hard-edged glyphs, no smoothing
        int height = DEFAULT_FONT_SIZE;
        GlyphAdvances advances;
    };
    struct Run {
        FontHandle font;
        std::string text;
        GlyphRun glyphs;
        std::size_t bytes;
    };
    // Views into the cached runs' own text (list nodes never move).
    struct Key {
        FontHandle font;
        std::string_view text;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<std::string_view>{}(k.text) ^ (static_cast<std::size_t>(k.font) * 0x9E3779B97F4A7C15ull);
        }
    };

    const Font* entry(FontHandle font) const;
    // Opens `face` into `out`, or says why not.
    bool open(const FontFace& face, int size, Font& out, std::string& why);
    // A font file's bytes, read once and shared by every size opened from it; null when unreadable.
    std::shared_ptr<const std::string> file_bytes(const std::filesystem::path& path);
    void report(const std::string& message);
    void drop_oldest();

    SDL_Renderer* r_;
    std::string root_;
    bool available_;
    std::vector<std::filesystem::path> dirs_;
    std::map<FontId, FontLookup> lookups_;
    std::map<std::filesystem::path, std::shared_ptr<const std::string>> files_;
    std::vector<Font> fonts_ = std::vector<Font>(1);  // handle 0 is no font (made in place: GCC 12 -O3 misreads a copied one)
    std::list<Run> runs_;  // most recently drawn first
    std::unordered_map<Key, std::list<Run>::iterator, KeyHash> index_;
    std::size_t max_runs_ = DEFAULT_MAX_RUNS;
    std::size_t max_bytes_ = DEFAULT_MAX_BYTES;
    TextCacheStats stats_;
    std::set<std::string> reported_;
    std::string measuring_;  // the text being measured, NUL-terminated for SDL_ttf
};

}  // namespace eng
