#pragma once
// Fonts as drawing code names them: a typeface (one of the game's system fonts, or a font file)
// at a pixel size. A renderer turns the pair into a handle it measures and draws with.
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/font_lookup.hpp"
#include "engine/math.hpp"

namespace eng {

class Renderer;

using FontHandle = std::uint32_t;  // 0: none
constexpr FontHandle NO_FONT = 0;

// The interface's base text size.
constexpr int DEFAULT_FONT_SIZE = 16;

struct FontFace {
    FontId id = FontId::PIXEL;
    std::string file;    // when set: this font file (relative to res/, or absolute) instead of `id`
    int face_index = 0;  // face inside a collection file

    static FontFace system(FontId id) { return {id, {}, 0}; }
    static FontFace from_file(std::string file, int face_index = 0) {
        return {FontId::PIXEL, std::move(file), face_index};
    }
    bool is_file() const { return !file.empty(); }
    bool operator==(const FontFace&) const = default;
};

// For messages: the file, or the system font's face name.
std::string describe(const FontFace& face);

// The size a face is really drawn at. The pixel font is only crisp on its 16 px grid, so it snaps
// to the nearest whole multiple of 16 (at least 16); other faces take any size from 1 up.
int font_pixel_size(const FontFace& face, int requested);

// Stand-in metrics where no real font is at hand (headless, or no font file could be opened):
// half the size per character, the full size for CJK, one size tall.
Vec2i approximate_text_size(std::string_view utf8, int pixel_size);
int approximate_advance(char32_t cp, int pixel_size);

// A typeface and size that resolves to a handle once per renderer, the way TextureRef does for
// pictures. Changing the face or size resolves again on next use.
class FontRef {
public:
    FontRef() = default;
    FontRef(FontFace face, int size) : face_(std::move(face)), size_(size) {}

    const FontFace& face() const { return face_; }
    int size() const { return size_; }
    void set_face(FontFace face);
    void set_size(int size);

    FontHandle get(Renderer& r);

private:
    FontFace face_{};
    int size_ = DEFAULT_FONT_SIZE;
    std::uint64_t renderer_ = 0;  // serial of the renderer `handle_` belongs to
    FontHandle handle_ = NO_FONT;
};

}  // namespace eng
