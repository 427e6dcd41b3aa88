#pragma once
// The inline markup our texts use: "[color=NAME]" or "[color=#RRGGBB]" / "[color=#RRGGBBAA]" ...
// "[/color]" (nestable), and "[img=WxH]path[/img]" for an inline picture drawn W x H pixels.
// Anything else in brackets, a malformed tag and a "[/color]" with no colour open are shown as
// written; a colour left open runs to the end of the text.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace eng {

enum class RichRunKind { TEXT, IMAGE };

struct RichRun {
    RichRunKind kind = RichRunKind::TEXT;
    std::string text;            // TEXT: UTF-8 to draw; IMAGE: the picture's path as written
    std::optional<Color> color;  // TEXT: colour in force; none means the label's own colour
    Vec2i size;                  // IMAGE: drawn size in pixels

    bool operator==(const RichRun&) const = default;
};

using RichText = std::vector<RichRun>;

// Case-insensitive lookup in the small table of colour names ("YELLOW", "Yellow", "white" ...).
std::optional<Color> named_color(std::string_view name);
// A colour name or "#" followed by 6 or 8 hex digits (RRGGBB or RRGGBBAA).
std::optional<Color> parse_color(std::string_view spec);

// Splits markup into runs. Neighbouring text of the same colour forms one run.
RichText parse_rich_text(std::string_view markup);

// Characters a typewriter reveals: UTF-8 code points of the text (a CJK character counts one),
// plus one per inline picture.
std::size_t visible_length(const RichText& runs);
std::size_t visible_length(std::string_view markup);

// The first `count` visible characters, colours and pictures kept.
RichText cut_visible(const RichText& runs, std::size_t count);

}  // namespace eng
