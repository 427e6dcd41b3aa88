#pragma once
// Placing text in a box, apart from any node: breaking into lines (with the caller's font
// metrics; each finished line is measured as drawn), then offsets from the alignment. The two steps are separate so that a box that only
// changes height or alignment re-aligns without measuring again. Each line knows where it starts
// in the whole text, so a typewriter reveal shows the lines of the finished text and never moves
// a word to the next line halfway through.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"
#include "engine/rich_text.hpp"
#include "engine/text_wrap.hpp"

namespace eng {

enum class HAlign { LEFT, CENTER, RIGHT };
enum class VAlign { TOP, CENTER, BOTTOM };

struct TextBox {
    Vec2i size;             // content larger than the box overflows right and down from its top-left
    bool autowrap = false;  // break at the box width (a width of 0 never breaks)
    HAlign h_align = HAlign::LEFT;
    VAlign v_align = VAlign::TOP;
    int line_height = DEFAULT_LINE_HEIGHT;
    int line_spacing = 0;  // extra pixels between lines; negative pulls them together

    static constexpr int DEFAULT_LINE_HEIGHT = 16;
};

struct TextLine {
    std::string text;
    Vec2i offset;  // top-left of the line inside the box
    int width = 0;
    std::size_t first_char = 0;  // the line's first character, counted in code points of the whole text
    std::size_t length = 0;      // characters on the line
};

struct TextLayout {
    std::vector<TextLine> lines;
    Vec2i size;  // bounding size of the lines
};

// A node's box size in whole pixels (negative sizes count as 0).
Vec2i box_pixels(Vec2 size);

// Lines at every "\n", and with autowrap where the box width is reached.
TextLayout break_text(std::string_view text, const TextBox& box, TextMetrics& metrics);
void align_text(TextLayout& layout, const TextBox& box);
TextLayout layout_text(std::string_view text, const TextBox& box, TextMetrics& metrics);

// One run of a rich line: text in one colour, or a picture.
struct RichPiece {
    RichRun run;
    Vec2i offset;  // top-left inside the line
    int width = 0;
    std::size_t first_char = 0;
    std::size_t length = 0;  // a picture is one character
};

struct RichLine {
    std::vector<RichPiece> pieces;
    Vec2i offset;  // top-left of the line inside the box
    int width = 0;
    int height = 0;  // the font's line height, or the tallest picture on the line
};

struct RichLayout {
    std::vector<RichLine> lines;
    Vec2i size;
};

// Breaks at the box width when it has one (rich text always wraps). Text sits centred on a line
// made taller by a picture, and so does each picture.
RichLayout break_rich_text(const RichText& runs, const TextBox& box, TextMetrics& metrics);
void align_rich_text(RichLayout& layout, const TextBox& box);
RichLayout layout_rich_text(const RichText& runs, const TextBox& box, TextMetrics& metrics);

// How many of a stretch's `length` characters starting at `first_char` show when a typewriter
// has revealed `visible_characters` of the whole text (negative: all).
std::size_t visible_count(std::size_t first_char, std::size_t length, int visible_characters);

// The first `count` code points of `text`.
std::string_view utf8_prefix(std::string_view text, std::size_t count);

}  // namespace eng
