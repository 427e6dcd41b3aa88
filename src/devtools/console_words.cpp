/*
 * Turns typed console text into words and numbers through functions that share no state and report
 * no errors, so unreadable input becomes an empty word or a 0. The splitter runs first and the two
 * readers each take one of its words.
 */
#include "devtools/console_words.hpp"

#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace game {

bool is_console_character(char32_t c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == ' ' || c == '_' ||
           c == '-' || c == '.';
}

std::vector<std::string> split_console_words(std::string_view line) {
    std::vector<std::string> words;
    std::size_t start = 0;
    for (;;) {
        const std::size_t blank = line.find(' ', start);
        // Even an empty line gives one empty word, so the result always has a front().
        words.emplace_back(
            line.substr(start, blank == std::string_view::npos ? std::string_view::npos : blank - start));
        if (blank == std::string_view::npos) return words;
        start = blank + 1;
    }
}

int read_whole_number(std::string_view word) {
    constexpr std::int64_t LIMIT = std::numeric_limits<int>::max();
    bool negative = false;
    bool seen_digit = false;
    std::int64_t value = 0;
    for (const char c : word) {
        if (c == '.') break;
        // "-1x2.9" reads as -12, "1-2" as 12 and "--5" as -5.
        if (c == '-' && !seen_digit) negative = true;
        if (c < '0' || c > '9') continue;
        seen_digit = true;
        // Past the limit the value stays put: further digits cannot bring it back.
        value = std::min<std::int64_t>(value * 10 + (c - '0'), LIMIT + 1);
    }
    // LIMIT + 1 is kept until here so that "-2147483648" comes out exactly.
    if (negative) return static_cast<int>(std::max<std::int64_t>(-value, std::numeric_limits<int>::min()));
    return static_cast<int>(std::min(value, LIMIT));
}

double read_decimal(std::string_view word) {
    double value = 0;
    const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
    (void)end;
    // from_chars accepts "inf" and "nan" without an error, hence the second test.
    if (error != std::errc() || !std::isfinite(value)) return 0;
    return value;
}

}  // namespace game
