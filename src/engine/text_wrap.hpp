#pragma once
// Greedy word wrapping that knows nothing of fonts: the caller passes a measure of a UTF-8 string's
// drawn width, so any font back end can plug in. Lines break at spaces (the spaces at a break are
// dropped), between two CJK characters (never before closing or after opening CJK punctuation),
// and at "\n". A word wider than the whole line is cut where it overflows.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/rich_text.hpp"

namespace eng {

// Width in pixels of a UTF-8 string drawn as one piece.
using MeasureText = std::function<int(std::string_view)>;

std::vector<std::string> wrap_text(std::string_view text, int max_width, const MeasureText& measure);

// The same over rich-text runs: text is measured run by run, a picture is as wide as its size.
std::vector<RichText> wrap_rich_text(const RichText& runs, int max_width, const MeasureText& measure);

}  // namespace eng
