/*
 * Cuts source text into numbered lines and blank-separated tokens, and reads tokens as numbers.
 * The lines and tokens are views into the caller's text, so that text must outlive them. Bad
 * numbers come back as nullopt, which leaves the error message to the caller.
 */
#include "assetmaker/text_lines.hpp"

#include <charconv>

namespace assetmaker {

namespace {

bool is_blank(char c) {
    return c == ' ' || c == '\t' || c == '\r';
}

// '#' opens a comment at the start of a line or after a blank, so sharps such as "C#4" stay notes.
std::size_t comment_start(std::string_view line) {
    for (std::size_t i = 0; i < line.size(); ++i) {
        if (line[i] == '#' && (i == 0 || is_blank(line[i - 1]))) return i;
    }
    return line.size();
}

}  // namespace

// Comment-only and blank lines stay in the result with empty text. Text "a\n\n" gives two lines,
// and empty text gives one empty line numbered 1.
std::vector<SourceLine> split_source_lines(std::string_view text) {
    std::vector<SourceLine> lines;
    int number = 0;
    std::size_t start = 0;
    // A final newline ends the last line rather than opening an empty one.
    while (start < text.size() || (start == 0 && text.empty())) {
        std::size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        std::string_view line = text.substr(start, end - start);
        ++number;
        // Cutting the comment first lets the trim below also take the blanks before the '#'.
        line = line.substr(0, comment_start(line));
        while (!line.empty() && is_blank(line.back())) line.remove_suffix(1);
        lines.push_back(SourceLine{number, line});
        if (end == text.size()) break;
        start = end + 1;
    }
    return lines;
}

std::vector<std::string_view> split_tokens(std::string_view line) {
    std::vector<std::string_view> tokens;
    std::size_t i = 0;
    while (i < line.size()) {
        while (i < line.size() && is_blank(line[i])) ++i;
        std::size_t start = i;
        while (i < line.size() && !is_blank(line[i])) ++i;
        if (i > start) tokens.push_back(line.substr(start, i - start));
    }
    return tokens;
}

std::optional<int> parse_int(std::string_view token) {
    int value = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    // Digits followed by anything else are refused, as in "12x", and so is a value too large for
    // int.
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    return value;
}

std::optional<double> parse_number(std::string_view token) {
    double value = 0;
    auto [ptr, ec] = std::from_chars(token.data(), token.data() + token.size(), value);
    if (ec != std::errc() || ptr != token.data() + token.size()) return std::nullopt;
    return value;
}

}  // namespace assetmaker
