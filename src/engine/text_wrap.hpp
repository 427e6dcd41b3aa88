#pragma once
// Greedy word wrapping in one pass over the text, knowing nothing of fonts beyond what
// TextMetrics gives: each character's advance. Lines break at spaces (the spaces at a break are
// dropped), between two CJK characters (never before closing or after opening CJK punctuation),
// and at "\n". A word wider than the whole line is cut where it overflows.
//
// Widths are the sum of the characters' advances (kerning is not applied, and the game's fonts
// draw without it where it matters: the pixel font has none, CJK text is set on a fixed grid).
// Outline fonts are positioned in fractions of a pixel when drawn, so a finished line's drawn
// width can differ from the sum by a pixel or two: layout measures each finished line as drawn
// (TextMetrics::line_width) to place it.
#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "engine/font.hpp"
#include "engine/rich_text.hpp"

namespace eng {

class Renderer;

// What layout needs of a font.
class TextMetrics {
public:
    // The pen advance of one character, in pixels (the font caches these).
    virtual int advance(char32_t cp) = 0;
    // The width of a line of UTF-8 exactly as it is drawn.
    virtual int line_width(std::string_view utf8) = 0;

protected:
    ~TextMetrics() = default;
};

// A renderer's font as layout sees it.
class FontMetrics final : public TextMetrics {
public:
    FontMetrics(Renderer& r, FontHandle font) : r_(r), font_(font) {}
    int advance(char32_t cp) override;
    int line_width(std::string_view utf8) override;

private:
    Renderer& r_;
    FontHandle font_;
};

// What is wrapped: runs of text, and pictures that are one character of a given width.
struct WrapSegment {
    std::string_view text;
    int picture_width = -1;  // 0 or more: a picture (its text is ignored)
    bool is_picture() const { return picture_width >= 0; }
};

// A place between characters: the segment, the byte offset in it (a picture has bytes 0 and 1),
// and the number of characters before it in the whole text.
struct TextPos {
    std::size_t segment = 0;
    std::size_t byte = 0;
    std::size_t chars = 0;
};

// One line: the characters from `begin` up to `end`; the spaces or "\n" where it broke lie
// after `end` and before the next line's `begin`. An empty text gives one empty line.
struct LineRange {
    TextPos begin;
    TextPos end;
};

std::vector<LineRange> break_lines(std::span<const WrapSegment> segments, int max_width, TextMetrics& metrics);

// The lines of plain text, as strings.
std::vector<std::string> wrap_text(std::string_view text, int max_width, TextMetrics& metrics);

// The same over rich-text runs, colours and pictures kept; a picture is as wide as its size.
std::vector<RichText> wrap_rich_text(const RichText& runs, int max_width, TextMetrics& metrics);
std::vector<WrapSegment> wrap_segments(const RichText& runs);
// The runs of `runs` inside one line.
RichText line_runs(const RichText& runs, const LineRange& line);

}  // namespace eng
