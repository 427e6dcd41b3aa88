#include "engine/utf8.hpp"

namespace eng {

char32_t utf8_next(std::string_view text, std::size_t& pos) {
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(pos);
    if (lead < 0x80) {
        ++pos;
        return lead;
    }
    std::size_t extra = 0;
    char32_t cp = 0;
    char32_t min = 0;
    if ((lead & 0xE0) == 0xC0) {
        extra = 1, cp = lead & 0x1F, min = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
        extra = 2, cp = lead & 0x0F, min = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
        extra = 3, cp = lead & 0x07, min = 0x10000;
    } else {
        ++pos;
        return UTF8_REPLACEMENT;
    }
    if (pos + extra >= text.size()) {  // cut short by the end of the text
        ++pos;
        return UTF8_REPLACEMENT;
    }
    for (std::size_t i = 1; i <= extra; ++i) {
        const unsigned char c = byte(pos + i);
        if ((c & 0xC0) != 0x80) {
            ++pos;
            return UTF8_REPLACEMENT;
        }
        cp = (cp << 6) | (c & 0x3F);
    }
    // Overlong forms, surrogates and values past the last plane are not characters.
    if (cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
        ++pos;
        return UTF8_REPLACEMENT;
    }
    pos += extra + 1;
    return cp;
}

std::size_t utf8_length(std::string_view text) {
    std::size_t n = 0;
    for (std::size_t pos = 0; pos < text.size(); ++n) utf8_next(text, pos);
    return n;
}

void utf8_append(std::string& out, char32_t cp) {
    if (cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = UTF8_REPLACEMENT;
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

bool is_cjk(char32_t cp) {
    return (cp >= 0x2E80 && cp <= 0x2FDF)        // radicals
           || (cp >= 0x3000 && cp <= 0x31FF)     // CJK punctuation, kana, bopomofo, hangul jamo
           || (cp >= 0x3200 && cp <= 0x4DBF)     // enclosed letters, compatibility, extension A
           || (cp >= 0x4E00 && cp <= 0x9FFF)     // unified ideographs
           || (cp >= 0xAC00 && cp <= 0xD7AF)     // hangul syllables
           || (cp >= 0xF900 && cp <= 0xFAFF)     // compatibility ideographs
           || (cp >= 0xFE30 && cp <= 0xFE4F)     // compatibility forms
           || (cp >= 0xFF00 && cp <= 0xFFEF)     // full-width and half-width forms
           || (cp >= 0x20000 && cp <= 0x3FFFF);  // supplementary ideographs
}

char32_t upper_code_point(char32_t cp) {
    if (cp >= U'a' && cp <= U'z') return cp - 0x20;
    if (cp >= 0xE0 && cp <= 0xFE && cp != 0xF7) return cp - 0x20;  // à..þ, not the division sign
    if (cp == 0xFF) return 0x178;                                  // ÿ
    if (cp == 0x131) return U'I';                                  // dotless i
    if (cp == 0x17F) return U'S';                                  // long s
    // Latin Extended-A pairs each capital with the next code point; which of the pair is the
    // capital flips twice across the block.
    const bool odd_small = (cp >= 0x100 && cp <= 0x137) || (cp >= 0x14A && cp <= 0x177);
    const bool even_small = (cp >= 0x139 && cp <= 0x148) || (cp >= 0x179 && cp <= 0x17E);
    if ((odd_small && (cp & 1)) || (even_small && !(cp & 1))) return cp - 1;
    return cp;
}

std::string utf8_upper(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t begin = pos;
        const char32_t cp = utf8_next(text, pos);
        const char32_t up = upper_code_point(cp);
        if (up == cp) {
            out.append(text.substr(begin, pos - begin));  // unchanged bytes, malformed ones included
        } else {
            utf8_append(out, up);
        }
    }
    return out;
}

}  // namespace eng
