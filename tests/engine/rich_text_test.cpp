/*
 * Checks the path of marked-up text: parsing into runs, counting and cutting by visible
 * characters, and wrapping to a width. Results are turned into compact strings by describe, so a
 * table can state the expected runs on one line. Wrapping is measured with a fake font whose
 * widths are small whole numbers, which makes the expected breaks easy to work out by hand. Plain
 * and rich text wrapping have separate tables; the rich one adds colours and pictures.
 */
#include "engine/rich_text.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "engine/text_wrap.hpp"
#include "engine/utf8.hpp"

using namespace eng;

namespace {

std::string hex(const Color& c) {
    // Rounded, not truncated: a channel stored as 201 / 255 may come back as slightly less than
    // 201 and would then print one too low.
    const auto byte = [](float v) { return static_cast<int>(std::lround(v * 255.0f)); };
    char buf[16];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(c.r), byte(c.g), byte(c.b));
    std::string out = buf;
    // Alpha is written only when it is not fully opaque, so plain colours keep six digits and a
    // half-clear one reads #11223380.
    if (c.a != 1.0f) {
        std::snprintf(buf, sizeof buf, "%02X", byte(c.a));
        out += buf;
    }
    return out;
}

// Runs written compactly: plain text as is, coloured text as <#RRGGBB:text>, pictures as {WxH path}.
std::string describe(const RichText& runs) {
    std::string out;
    for (const auto& run : runs) {
        // Tested before the colour, so a picture inside a coloured stretch is shown without one.
        // Neighbouring coloured runs stay apart in the output, while neighbouring plain runs read
        // as one.
        if (run.kind == RichRunKind::IMAGE) {
            out += "{" + std::to_string(run.size.x) + "x" + std::to_string(run.size.y) + " " + run.text + "}";
        } else if (run.color) {
            out += "<" + hex(*run.color) + ":" + run.text + ">";
        } else {
            out += run.text;
        }
    }
    return out;
}

std::vector<std::string> describe(const std::vector<RichText>& lines) {
    std::vector<std::string> out;
    for (const auto& line : lines) out.push_back(describe(line));
    return out;
}

// A fake font: CJK characters are two units wide, everything else one.
struct FakeMetrics final : TextMetrics {
    int advance(char32_t cp) override { return is_cjk(cp) ? 2 : 1; }
    // The width is the plain sum of the advances, with no kerning, so adding up characters and
    // measuring a whole line agree.
    int line_width(std::string_view text) override {
        int w = 0;
        // The loop has no step of its own: utf8_next moves pos forward, and must do so on
        // malformed bytes too or the loop would not end.
        for (std::size_t pos = 0; pos < text.size();) w += advance(utf8_next(text, pos));
        return w;
    }
};

}  // namespace

TEST(RichText, ParsesTagsIntoRuns) {
    struct Case {
        std::string markup;
        std::string runs;
    };
    // Colours nest, and a closing tag brings back the one outside it: after the inner green "b",
    // "c" is red again. A colour left open runs to the end of the text, and one with nothing
    // inside leaves no run. Names ignore case, and hex colours take six or eight digits.
    const std::vector<Case> cases{
        {"", ""},
        {"plain words", "plain words"},
        {"Found [color=#C9D7E1]50 gold[/color].", "Found <#C9D7E1:50 gold>."},
        {"[color=YELLOW]5[/color]", "<#FFFF00:5>"},
        {"[color=Yellow]5[/color]", "<#FFFF00:5>"},
        {"[color=yellow]5[/color]", "<#FFFF00:5>"},
        {"[color=#c9d7e1]a[/color]", "<#C9D7E1:a>"},
        {"[color=#11223380]half[/color]", "<#11223380:half>"},
        {"[color=red]a[color=#00FF00]b[/color]c[/color]d", "<#FF0000:a><#00FF00:b><#FF0000:c>d"},
        {"a[color=red][/color]b", "ab"},
        {"[color=YELLOW]left open", "<#FFFF00:left open>"},
        {"获得[color=YELLOW]50[/color]金币", "获得<#FFFF00:50>金币"},
        {"[img=28x24]UI/Assets/Icons/Events/i3c-event-gold[/img] 20",
         "{28x24 UI/Assets/Icons/Events/i3c-event-gold} 20"},
        {"[color=YELLOW]-[img=28x24]hp[/img]5[/color]", "<#FFFF00:->{28x24 hp}<#FFFF00:5>"},
        // unknown and broken tags stay text
        {"[b]bold[/b]", "[b]bold[/b]"},
        {"[color=notacolor]x[/color]", "[color=notacolor]x[/color]"},
        {"[color=#12345]x", "[color=#12345]x"},
        {"[color=#1234567]x", "[color=#1234567]x"},
        {"[color=#GGGGGG]x", "[color=#GGGGGG]x"},
        {"[color=]x", "[color=]x"},
        {"[color=YELLOW x", "[color=YELLOW x"},
        {"[/color]stray", "[/color]stray"},
        {"[color=red]a[/color][/color]b", "<#FF0000:a>[/color]b"},
        {"[img=28x]p[/img]", "[img=28x]p[/img]"},
        {"[img=0x24]p[/img]", "[img=0x24]p[/img]"},
        {"[img=-2x24]p[/img]", "[img=-2x24]p[/img]"},
        {"[img=28x24]p", "[img=28x24]p"},
        {"[img=28x24][/img]", "[img=28x24][/img]"},
        {"[img=28x24][color=red]p[/img]", "[img=28x24]<#FF0000:p[/img]>"},
        {"a [ b ] c [", "a [ b ] c ["},
    };
    // A tag that cannot be used is kept letter for letter, and parsing goes on right behind it.
    // That is why the colour inside an unclosed [img=28x24] still takes effect, and why a second
    // [/color] with nothing left to close appears as text.
    for (const auto& c : cases) EXPECT_EQ(describe(parse_rich_text(c.markup)), c.runs) << c.markup;
}

TEST(RichText, VisibleLengthCountsCharactersAndPictures) {
    struct Case {
        std::string markup;
        std::size_t length;
    };
    // Recognised tags count nothing and a picture counts one, whatever the length of its path:
    // picture, space, "2" and "0" make 4. Unknown tags are shown as text and so count in full:
    // "[b]x[/b]" is 3 + 1 + 4 = 8.
    const std::vector<Case> cases{
        {"Hello", 5},
        {"árvíztűrő tükörfúrógép", 22},
        {"新游戏", 3},
        {"😀", 1},
        {"[color=YELLOW]5[/color] gold", 6},
        {"[img=28x24]UI/Assets/Icons/Events/i3c-event-gold[/img] 20", 4},
        {"[b]x[/b]", 8},
        // malformed bytes count one each: a stray continuation, a cut-short sequence, an overlong form
        {"a\x80z", 3},
        {"\xE6\x96", 2},
        {"\xC0\xAF", 2},
        {"\xED\xA0\x80", 3},  // an encoded surrogate
    };
    for (const auto& c : cases) EXPECT_EQ(visible_length(c.markup), c.length) << c.markup;
}

TEST(RichText, CutKeepsTheFirstVisibleCharacters) {
    const RichText runs = parse_rich_text("获得[color=YELLOW]50[/color][img=28x24]gold[/img]金币");
    // The index in this list is the number of visible characters kept. The picture takes one
    // place, between the fourth and the sixth, and a cut inside the coloured part keeps its
    // colour.
    const std::vector<std::string> expected{
        "",
        "获",
        "获得",
        "获得<#FFFF00:5>",
        "获得<#FFFF00:50>",
        "获得<#FFFF00:50>{28x24 gold}",
        "获得<#FFFF00:50>{28x24 gold}金",
        "获得<#FFFF00:50>{28x24 gold}金币",
    };
    for (std::size_t n = 0; n < expected.size(); ++n) EXPECT_EQ(describe(cut_visible(runs, n)), expected[n]) << n;
    // Compared as runs, not as described text, so a cut beyond the end must also leave the run
    // boundaries as they were.
    EXPECT_EQ(cut_visible(runs, 1000), runs);
    EXPECT_EQ(visible_length(cut_visible(runs, 4)), 4u);

    // A cut never splits the bytes of one character, well-formed or not.
    const RichText bad = parse_rich_text("ő\xFF\xE6\x96z");
    EXPECT_EQ(describe(cut_visible(bad, 1)), "ő");
    EXPECT_EQ(describe(cut_visible(bad, 2)), "ő\xFF");
    EXPECT_EQ(describe(cut_visible(bad, 4)), "ő\xFF\xE6\x96");
}

TEST(TextWrap, BreaksPlainTextAtSpacesAndBetweenCjkCharacters) {
    struct Case {
        const char* what;
        std::string text;
        int width;
        std::vector<std::string> lines;
    };
    // Widths are in the fake font's units. In "开始新游戏？" the first five characters fill all 10, but
    // the question mark may not start a line, so the character before it moves down too. In
    // "他说「你好」" the opening bracket would just fit in 6, yet it may not end a line and moves down.
    // A character wider than the line gets a line to itself, as the text could not move on
    // otherwise.
    const std::vector<Case> cases{
        {"words", "the quick brown fox", 10, {"the quick", "brown fox"}},
        {"exact fit", "aaaa bbbb", 9, {"aaaa bbbb"}},
        {"one short", "aaaa bbbb", 8, {"aaaa", "bbbb"}},
        {"spaces at a break go", "aaaa   bbbb", 6, {"aaaa", "bbbb"}},
        {"leading spaces stay", "  ab cd", 5, {"  ab", "cd"}},
        {"accents are one character", "árvíztűrő tükörfúrógép", 12, {"árvíztűrő", "tükörfúrógép"}},
        {"accents, short line", "Új játék kezdése", 9, {"Új játék", "kezdése"}},
        {"long word is cut", "supercalifragilistic", 8, {"supercal", "ifragili", "stic"}},
        {"long word after a short one", "a supercalifragilistic", 8, {"a", "supercal", "ifragili", "stic"}},
        {"cjk", "你的存档进度将被删除", 8, {"你的存档", "进度将被", "删除"}},
        {"cjk odd width", "你的存档", 5, {"你的", "存档"}},
        {"no line starts with closing punctuation", "开始新游戏？", 10, {"开始新游", "戏？"}},
        {"no line ends with opening punctuation", "他说「你好」", 6, {"他说", "「你", "好」"}},
        {"latin beside cjk does not break", "a 好HP", 4, {"a", "好HP"}},
        {"newlines", "a\n\nb", 10, {"a", "", "b"}},
        {"newline then wrap", "one two\nthree four", 9, {"one two", "three", "four"}},
        {"character wider than the line", "你a", 1, {"你", "a"}},
        {"empty", "", 10, {""}},
        // where adding widths up as the text goes by could part from measuring each candidate line
        {"words exactly the line width", "aaaa bbbb cc", 4, {"aaaa", "bbbb", "cc"}},
        {"line exactly the width, space included", "aa bb cc", 5, {"aa bb", "cc"}},
        {"a space is a break, whatever its width", "aaaa\tbb", 5, {"aaaa", "bb"}},
        {"trailing spaces that fit stay", "ab  \ncd", 4, {"ab  ", "cd"}},
        {"trailing spaces that overflow go, leaving no empty line", "aaaa  \nb", 4, {"aaaa", "b"}},
        {"trailing spaces at the end go", "aaaa   ", 4, {"aaaa"}},
        {"a character wider than the line, then a newline", "你\nb", 1, {"你", "b"}},
        {"digits stay with the cjk around them", "获得10点HP", 6, {"获", "得10点", "HP"}},
        {"cjk after a space", "好 你好", 4, {"好", "你好"}},
        {"latin word cut beside cjk", "你abcdef", 4, {"你ab", "cdef"}},
        {"cjk line of exact width, then closing punctuation", "你好。再见", 4, {"你", "好。", "再见"}},
    };
    FakeMetrics measure;
    for (const auto& c : cases) EXPECT_EQ(wrap_text(c.text, c.width, measure), c.lines) << c.what;
}

TEST(TextWrap, RichTextKeepsColoursAndPictureWidths) {
    struct Case {
        std::string markup;
        int width;
        std::vector<std::string> lines;
    };
    // A break inside a coloured stretch ends the run and opens it again in the same colour on the
    // next line. The picture counts 28, so with a space and "20" the line needs 31 and breaks at
    // 30. Two pictures may part without a space between them: 3 + 3 is more than 4. A colour
    // change alone is no break: "abcdef" is one word, cut at 4.
    const std::vector<Case> cases{
        {"Gain [color=YELLOW]50 gold[/color] now", 9, {"Gain <#FFFF00:50>", "<#FFFF00:gold> now"}},
        {"[color=YELLOW]abcdefghij[/color]", 4, {"<#FFFF00:abcd>", "<#FFFF00:efgh>", "<#FFFF00:ij>"}},
        // the picture is as wide as its size, not one character
        {"[img=28x24]gold[/img] 20 gold", 30, {"{28x24 gold}", "20 gold"}},
        {"[img=28x24]gold[/img] 20 gold", 31, {"{28x24 gold} 20", "gold"}},
        {"获得[color=YELLOW]五十[/color]金币", 6, {"获得<#FFFF00:五>", "<#FFFF00:十>金币"}},
        // a break in the spaces between two runs, and a word running on across a colour change
        {"ab[color=YELLOW]  cd[/color]", 2, {"ab", "<#FFFF00:cd>"}},
        {"ab[color=YELLOW]cd[/color]ef", 4, {"ab<#FFFF00:cd>", "ef"}},
        {"[img=3x8]a[/img][img=3x8]b[/img]", 4, {"{3x8 a}", "{3x8 b}"}},
    };
    FakeMetrics measure;
    for (const auto& c : cases) {
        // The markup is parsed before wrapping, so tags take up no width and cannot be split by a
        // break.
        EXPECT_EQ(describe(wrap_rich_text(parse_rich_text(c.markup), c.width, measure)), c.lines) << c.markup;
    }
}
