#pragma once
// Walking UTF-8 text one code point at a time. Malformed bytes never stop a walk: each one counts
// as a single character (U+FFFD) so that lengths and cuts stay consistent on bad input.
#include <cstddef>
#include <string>
#include <string_view>

namespace eng {

inline constexpr char32_t UTF8_REPLACEMENT = 0xFFFD;

// Decodes the code point starting at `pos` and moves `pos` past it. `pos` must be < text.size().
char32_t utf8_next(std::string_view text, std::size_t& pos);

// Number of code points.
std::size_t utf8_length(std::string_view text);

void utf8_append(std::string& out, char32_t cp);

// Ideographs, kana, hangul, CJK punctuation and full-width forms: text that is written without
// spaces, so a line may break between any two of these.
bool is_cjk(char32_t cp);

// Upper case for the Latin letters our locales write: ASCII, Latin-1 (á, ñ, ö ...) and Latin
// Extended-A (ő, ű ...). Other characters, and letters without a single upper-case form (ß),
// stay as they are.
char32_t upper_code_point(char32_t cp);
std::string utf8_upper(std::string_view text);

}  // namespace eng
