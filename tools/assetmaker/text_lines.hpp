#pragma once
// Line and token helpers shared by the source parsers.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace assetmaker {

struct SourceLine {
    int number = 0;         // 1-based
    std::string_view text;  // comment and trailing blanks removed
};

// Splits text into lines (LF or CRLF), dropping comments and trailing blanks. A comment
// runs from a '#' at the start of a line or after a blank to the end of the line.
std::vector<SourceLine> split_source_lines(std::string_view text);

// Splits on spaces and tabs.
std::vector<std::string_view> split_tokens(std::string_view line);

std::optional<int> parse_int(std::string_view token);
std::optional<double> parse_number(std::string_view token);

}  // namespace assetmaker
