/*
 * Answers size and text metric queries without a screen, and counts or records draw requests
 * instead of carrying them out. Pictures and render targets share one id space, the index into
 * sizes_, while font handles index fonts_. Slot 0 of both lists is filled from the start, so the
 * first id handed out is 1.
 */
#include "engine/null_renderer.hpp"

#include <fstream>
#include <sstream>

#include "engine/console.hpp"

namespace eng {

std::optional<Vec2i> png_size(std::string_view b) {
    static constexpr unsigned char SIG[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // The signature, the first chunk's length and type, and the two dimensions together take 24
    // bytes.
    if (b.size() < 24) return std::nullopt;
    for (int i = 0; i < 8; ++i)
        if (static_cast<unsigned char>(b[static_cast<std::size_t>(i)]) != SIG[i]) return std::nullopt;
    if (b.substr(12, 4) != "IHDR") return std::nullopt;
    // Big-endian: 00 00 07 80 reads as 1920. Without the unsigned char cast, a byte of 0x80 or
    // more could sign-extend and spoil the upper bits.
    auto be32 = [&](std::size_t at) {
        return (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at])) << 24) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 1])) << 16) |
               (static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 2])) << 8) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(b[at + 3]));
    };
    return Vec2i{static_cast<int>(be32(16)), static_cast<int>(be32(20))};
}

NullRenderer::NullRenderer(std::string res_root) : root_(std::move(res_root)) {}

TextureId NullRenderer::texture(std::string_view path) {
    std::string key(path);
    if (auto it = by_path_.find(key); it != by_path_.end()) return it->second;
    std::ifstream in(root_ + "/" + key, std::ios::binary);
    char head[24] = {};
    in.read(head, sizeof head);
    // A missing or short file gives fewer than 24 bytes, which png_size turns down.
    std::optional<Vec2i> size = png_size(std::string_view(head, static_cast<std::size_t>(in.gcount())));
    if (!size) {
        log_error("Render", "cannot load picture " + key + "; showing a stand-in");
        size = Vec2i{16, 16};
    }
    TextureId id = static_cast<TextureId>(sizes_.size());
    sizes_.push_back(*size);
    // Failed paths are cached as well, so each is reported once and keeps its 16x16 size.
    by_path_.emplace(std::move(key), id);
    return id;
}

Vec2i NullRenderer::texture_size(TextureId id) const { return id < sizes_.size() ? sizes_[id] : Vec2i{}; }

// Every call counts, but only recording stores it, without the source rectangle or the flip.
void NullRenderer::draw_texture(TextureId id, const Rect2&, const Rect2& dst, Color modulate, bool) {
    ++draws_;
    if (recording_) drawn_textures_.push_back({id, dst, modulate});
}

FontHandle NullRenderer::font(const FontFace& face, int size) {
    // Matched on the size asked for, not the pixel size worked out from it. The search skips the
    // placeholder in slot 0.
    for (std::size_t i = 1; i < fonts_.size(); ++i)
        if (fonts_[i].face == face && fonts_[i].requested == size) return static_cast<FontHandle>(i);
    fonts_.push_back({face, size, font_pixel_size(face, size)});
    return static_cast<FontHandle>(fonts_.size() - 1);
}

// Unknown handles fall back to the default size so that layout still gets usable metrics;
// font_size reports 0 for them instead.
int NullRenderer::pixel_size(FontHandle font) const {
    return font != NO_FONT && font < fonts_.size() ? fonts_[font].size : DEFAULT_FONT_SIZE;
}

int NullRenderer::font_size(FontHandle font) const {
    return font != NO_FONT && font < fonts_.size() ? fonts_[font].size : 0;
}

const FontFace* NullRenderer::font_face(FontHandle font) const {
    // Points into fonts_, so a later font() call that adds an entry may leave it dangling.
    return font != NO_FONT && font < fonts_.size() ? &fonts_[font].face : nullptr;
}

Vec2i NullRenderer::measure_text(FontHandle font, std::string_view utf8) {
    ++measures_;
    return approximate_text_size(utf8, pixel_size(font));
}

void NullRenderer::draw_text(FontHandle font, std::string_view utf8, Vec2 position, Color colour, Vec2) {
    // Empty text is neither counted nor recorded.
    if (utf8.empty()) return;
    ++draws_;
    if (recording_) drawn_texts_.push_back({font, std::string(utf8), position, colour});
}

TextureId NullRenderer::create_target(int w, int h) {
    // Each call takes a new id, and texture_size then answers for the target as it does for a
    // picture.
    TextureId id = static_cast<TextureId>(sizes_.size());
    sizes_.push_back({w, h});
    return id;
}

}  // namespace eng
