/*
 * Turns inline markup into a flat list of text and picture runs, and measures or cuts that list
 * for a typewriter effect. The parser scans once from left to right, keeping a stack of open
 * colours and the start of the text not yet emitted. A recognised tag first flushes that pending
 * text and then changes the state; anything else stays in the pending text. The colour helpers
 * return nullopt for bad input, which is how the parser learns that a tag is malformed.
 */
#include "engine/rich_text.hpp"

#include <array>

#include "engine/utf8.hpp"

namespace eng {

namespace {

struct NamedColor {
    std::string_view name;
    std::uint32_t rgb;
};

constexpr std::array<NamedColor, 12> COLOR_NAMES{{
    {"white", 0xFFFFFF},
    {"black", 0x000000},
    {"gray", 0x808080},
    {"grey", 0x808080},
    {"red", 0xFF0000},
    {"green", 0x00FF00},
    {"blue", 0x0000FF},
    {"yellow", 0xFFFF00},
    {"cyan", 0x00FFFF},
    {"magenta", 0xFF00FF},
    {"orange", 0xFFA500},
    {"purple", 0xA020F0},
}};

char lower(char c) {
    return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c;
}

bool equals_ignore_case(std::string_view a, std::string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (lower(a[i]) != lower(b[i])) return false;
    return true;
}

int hex_value(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    c = lower(c);
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    return -1;
}

// Both digits must already be known to be hex, because hex_value returns -1 for others;
// parse_color checks the whole string first. "80" gives 128 / 255, about 0.502.
float channel(std::string_view hex, std::size_t at) {
    return static_cast<float>(hex_value(hex[at]) * 16 + hex_value(hex[at + 1])) / 255.0f;
}

// A positive decimal number made of digits only.
std::optional<int> parse_dimension(std::string_view s) {
    // Five digits keep v at 99999 or below, so the multiplication below cannot overflow an int.
    if (s.empty() || s.size() > 5) return std::nullopt;
    int v = 0;
    for (char c : s) {
        if (c < '0' || c > '9') return std::nullopt;
        v = v * 10 + (c - '0');
    }
    if (v <= 0) return std::nullopt;
    return v;
}

std::optional<Vec2i> parse_size(std::string_view s) {
    // Splits at the first lower-case x. "24x16" gives 24 by 16, while "1x2x3" fails because "2x3"
    // is not all digits.
    const std::size_t x = s.find('x');
    if (x == std::string_view::npos) return std::nullopt;
    auto w = parse_dimension(s.substr(0, x));
    auto h = parse_dimension(s.substr(x + 1));
    if (!w || !h) return std::nullopt;
    return Vec2i{*w, *h};
}

void append_text(RichText& runs, std::string_view text, const std::optional<Color>& color) {
    if (text.empty()) return;
    // Joining here keeps runs merged across tags: "[color=red]a[/color][color=red]b[/color]" gives
    // a single red run "ab".
    if (!runs.empty() && runs.back().kind == RichRunKind::TEXT && runs.back().color == color) {
        runs.back().text += text;
        return;
    }
    runs.push_back(RichRun{RichRunKind::TEXT, std::string(text), color, {}});
}

}  // namespace

std::optional<Color> named_color(std::string_view name) {
    for (const auto& entry : COLOR_NAMES) {
        if (equals_ignore_case(entry.name, name)) {
            return Color{static_cast<float>((entry.rgb >> 16) & 0xFF) / 255.0f,
                         static_cast<float>((entry.rgb >> 8) & 0xFF) / 255.0f,
                         static_cast<float>(entry.rgb & 0xFF) / 255.0f, 1.0f};
        }
    }
    return std::nullopt;
}

std::optional<Color> parse_color(std::string_view spec) {
    if (spec.empty() || spec[0] != '#') return named_color(spec);
    const std::string_view hex = spec.substr(1);
    if (hex.size() != 6 && hex.size() != 8) return std::nullopt;
    // Checked before any conversion, since channel does not test its digits.
    for (char c : hex)
        if (hex_value(c) < 0) return std::nullopt;
    return Color{channel(hex, 0), channel(hex, 2), channel(hex, 4), hex.size() == 8 ? channel(hex, 6) : 1.0f};
}

RichText parse_rich_text(std::string_view markup) {
    constexpr std::string_view COLOR_OPEN = "[color=";
    constexpr std::string_view COLOR_CLOSE = "[/color]";
    constexpr std::string_view IMG_OPEN = "[img=";
    constexpr std::string_view IMG_CLOSE = "[/img]";

    RichText runs;
    std::vector<Color> colors;
    // The innermost open colour wins; closing it brings back the one around it.
    const auto current = [&]() -> std::optional<Color> {
        if (colors.empty()) return std::nullopt;
        return colors.back();
    };

    std::size_t plain_start = 0;  // start of text not yet emitted
    std::size_t i = 0;
    const auto flush = [&](std::size_t end) {
        append_text(runs, markup.substr(plain_start, end - plain_start), current());
    };

    while (i < markup.size()) {
        const std::string_view rest = markup.substr(i);
        // Stepping byte by byte is fine in UTF-8, because the byte for "[" cannot occur inside a
        // multi-byte character.
        if (markup[i] != '[') {
            ++i;
            continue;
        }
        if (rest.starts_with(COLOR_OPEN)) {
            const std::size_t close = rest.find(']');
            if (close != std::string_view::npos) {
                if (auto color = parse_color(rest.substr(COLOR_OPEN.size(), close - COLOR_OPEN.size()))) {
                    // The pending text must go out before the push, so that it keeps the colour in
                    // force ahead of the tag. The closing tag flushes before its pop for the same
                    // reason.
                    flush(i);
                    colors.push_back(*color);
                    i += close + 1;
                    plain_start = i;
                    continue;
                }
            }
        } else if (rest.starts_with(COLOR_CLOSE)) {
            if (!colors.empty()) {
                flush(i);
                colors.pop_back();
                i += COLOR_CLOSE.size();
                plain_start = i;
                continue;
            }
        } else if (rest.starts_with(IMG_OPEN)) {
            const std::size_t close = rest.find(']');
            if (close != std::string_view::npos) {
                const auto size = parse_size(rest.substr(IMG_OPEN.size(), close - IMG_OPEN.size()));
                // Both positions count from the start of the tag. In "[img=24x16]a.png[/img]"
                // close is 10 and end is 16, so the path is the 5 characters from 11, and the scan
                // moves on by 16 + 6 = 22.
                const std::size_t end = rest.find(IMG_CLOSE, close + 1);
                if (size && end != std::string_view::npos) {
                    const std::string_view path = rest.substr(close + 1, end - close - 1);
                    // A path with a bracket in it means the closing tag belongs to something else.
                    if (!path.empty() && path.find('[') == std::string_view::npos) {
                        flush(i);
                        runs.push_back(RichRun{RichRunKind::IMAGE, std::string(path), std::nullopt, *size});
                        i += end + IMG_CLOSE.size();
                        plain_start = i;
                        continue;
                    }
                }
            }
        }
        // Only the bracket is passed over, so a tag right behind it is still found:
        // "[[color=red]x" gives a plain "[" and then a red "x". plain_start stays put, which keeps
        // the bracket in the pending text.
        ++i;  // not a tag we know: the bracket is text
    }
    // Emits the tail in whatever colour is still open; empty markup yields no runs.
    flush(markup.size());
    return runs;
}

std::size_t visible_length(const RichText& runs) {
    std::size_t n = 0;
    for (const auto& run : runs) n += run.kind == RichRunKind::IMAGE ? 1 : utf8_length(run.text);
    return n;
}

std::size_t visible_length(std::string_view markup) {
    return visible_length(parse_rich_text(markup));
}

// Counts the same way as visible_length. With a count of 3, the runs "ab", picture, "cd" use up 2
// and then 1, and the loop ends before "cd".
RichText cut_visible(const RichText& runs, std::size_t count) {
    RichText out;
    std::size_t left = count;
    for (const auto& run : runs) {
        if (left == 0) break;
        if (run.kind == RichRunKind::IMAGE) {
            out.push_back(run);
            --left;
            continue;
        }
        std::size_t pos = 0;
        while (pos < run.text.size() && left > 0) {
            utf8_next(run.text, pos);
            --left;
        }
        RichRun part = run;
        // pos sits just after a whole code point, so the cut never splits a character.
        part.text.resize(pos);
        out.push_back(std::move(part));
    }
    return out;
}

}  // namespace eng
