/*
 * Turns plain or rich text into lines with pixel offsets inside a box. The break functions take
 * ranges from `break_lines`, copy out what each range covers and measure it; the align functions
 * then fill in only offsets and the overall size. Both align functions share `stack_lines`, which
 * needs widths and heights already set, so breaking comes first. Aligning overwrites its earlier
 * results and can be repeated on the same layout.
 */
#include "engine/text_layout.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/utf8.hpp"

namespace eng {

namespace {

// A width no line reaches: only "\n" breaks.
constexpr int NO_LIMIT = std::numeric_limits<int>::max() / 4;

// `stack_lines` passes a box at least as wide as the line, so the result is not negative. Centring
// rounds down: a 50 pixel line in a 101 pixel box starts at 25.
int h_offset(HAlign a, int box_w, int w) {
    switch (a) {
        case HAlign::LEFT:
            return 0;
        case HAlign::CENTER:
            return (box_w - w) / 2;
        case HAlign::RIGHT:
            return box_w - w;
    }
    return 0;
}

int v_offset(VAlign a, int box_h, int h) {
    switch (a) {
        case VAlign::TOP:
            return 0;
        case VAlign::CENTER:
            return (box_h - h) / 2;
        case VAlign::BOTTOM:
            return box_h - h;
    }
    return 0;
}

// Lines of the given heights stacked with the spacing (never overlapping backwards past each
// other's top), then aligned in the box. Sets each line's offset through `place`.
template <class Lines, class Height, class Place>
Vec2i stack_lines(Lines& lines, const TextBox& box, Height height, Place place) {
    std::vector<int> tops;
    tops.reserve(lines.size());
    int y = 0, content_h = 0, content_w = 0;
    for (auto& line : lines) {
        tops.push_back(y);
        // The maximum matters when a tall line precedes a short one under negative spacing:
        // heights 40 and 16 with spacing -30 give tops 0 and 10, yet the content stays 40 high,
        // not 26.
        content_h = std::max(content_h, y + height(line));
        content_w = std::max(content_w, line.width);
        y += std::max(0, height(line) + box.line_spacing);
    }
    // Widening the box to its content keeps offsets from going negative. With a box of 50 and
    // centred lines of 80 and 40, the offsets are 0 and 20, both measured against 80.
    const int box_w = std::max(box.size.x, content_w);
    const int box_h = std::max(box.size.y, content_h);
    const int y0 = v_offset(box.v_align, box_h, content_h);
    for (std::size_t i = 0; i < lines.size(); ++i)
        place(lines[i], Vec2i{h_offset(box.h_align, box_w, lines[i].width), y0 + tops[i]});
    return {content_w, content_h};
}

}  // namespace

Vec2i box_pixels(Vec2 size) {
    const auto px = [](float v) { return static_cast<int>(std::lround(std::max(v, 0.0f))); };
    return {px(size.x), px(size.y)};
}

TextLayout break_text(std::string_view text, const TextBox& box, TextMetrics& metrics) {
    const int width = box.autowrap && box.size.x > 0 ? box.size.x : NO_LIMIT;
    const WrapSegment whole{text};
    TextLayout out;
    std::size_t previous_end = 0;
    for (const LineRange& range : break_lines({&whole, 1}, width, metrics)) {
        TextLine line;
        line.text = std::string(text.substr(range.begin.byte, range.end.byte - range.begin.byte));
        // An empty line sits at the line break before it.
        line.first_char = line.text.empty() ? previous_end : range.begin.chars;
        // Kept for a following empty line: "ab\n\ncd" gives first characters 0, 2 and 4.
        previous_end = range.end.chars;
        line.length = range.end.chars - range.begin.chars;
        line.width = line.text.empty() ? 0 : metrics.line_width(line.text);
        out.lines.push_back(std::move(line));
    }
    return out;
}

void align_text(TextLayout& layout, const TextBox& box) {
    layout.size = stack_lines(
        layout.lines, box, [&](const TextLine&) { return box.line_height; },
        [](TextLine& line, Vec2i at) { line.offset = at; });
}

TextLayout layout_text(std::string_view text, const TextBox& box, TextMetrics& metrics) {
    TextLayout out = break_text(text, box, metrics);
    align_text(out, box);
    return out;
}

RichLayout break_rich_text(const RichText& runs, const TextBox& box, TextMetrics& metrics) {
    const int width = box.size.x > 0 ? box.size.x : NO_LIMIT;
    const std::vector<WrapSegment> segments = wrap_segments(runs);
    RichLayout out;
    for (const LineRange& range : break_lines(segments, width, metrics)) {
        RichLine line;
        // Counts pictures as one character, as the breaker's positions do: "ab", a picture, then
        // "c" start at 0, 2 and 3.
        std::size_t next_char = range.begin.chars;
        line.height = box.line_height;
        for (RichRun& run : line_runs(runs, range)) {
            RichPiece piece;
            const bool image = run.kind == RichRunKind::IMAGE;
            piece.first_char = next_char;
            piece.length = image ? 1 : utf8_length(run.text);
            piece.width = image ? run.size.x : metrics.line_width(run.text);
            piece.offset.x = line.width;
            if (image) line.height = std::max(line.height, run.size.y);
            line.width += piece.width;
            next_char += piece.length;
            // Moved last, since the text and size are read above. `line_runs` returned copies, so
            // the caller's `runs` stay intact.
            piece.run = std::move(run);
            line.pieces.push_back(std::move(piece));
        }
        // Needs a second pass because a later picture can still raise the line. With a line height
        // of 16 and a picture 40 high, text sits at 12 and the picture at 0.
        for (RichPiece& piece : line.pieces) {
            const int h = piece.run.kind == RichRunKind::IMAGE ? piece.run.size.y : box.line_height;
            piece.offset.y = (line.height - h) / 2;
        }
        out.lines.push_back(std::move(line));
    }
    return out;
}

void align_rich_text(RichLayout& layout, const TextBox& box) {
    layout.size = stack_lines(
        layout.lines, box, [](const RichLine& line) { return line.height; },
        [](RichLine& line, Vec2i at) { line.offset = at; });
}

RichLayout layout_rich_text(const RichText& runs, const TextBox& box, TextMetrics& metrics) {
    RichLayout out = break_rich_text(runs, box, metrics);
    align_rich_text(out, box);
    return out;
}

// For a stretch starting at 5 with length 4, revealing 5 shows none, 7 shows two and 20 shows all
// four. The early return for `shown <= first_char` also keeps the unsigned subtraction from
// wrapping.
std::size_t visible_count(std::size_t first_char, std::size_t length, int visible_characters) {
    if (visible_characters < 0) return length;
    const auto shown = static_cast<std::size_t>(visible_characters);
    if (shown <= first_char) return 0;
    return std::min(length, shown - first_char);
}

// Returns a view into `text`, so the caller's characters must outlive it. A count past the end
// yields the whole text.
std::string_view utf8_prefix(std::string_view text, std::size_t count) {
    std::size_t pos = 0;
    for (std::size_t n = 0; n < count && pos < text.size(); ++n) utf8_next(text, pos);
    return text.substr(0, pos);
}

}  // namespace eng
