// Text as the player sees it: real fonts in a hidden software window, read back pixel by pixel.
#include <SDL.h>
#include <SDL_ttf.h>
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <unistd.h>
#include <filesystem>
#include <fstream>
#include <nlohmann/json.hpp>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/label.hpp"
#include "engine/media/window.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/translation.hpp"
#include "engine/utf8.hpp"
#include "support/window_readback.hpp"

using namespace eng;
using test_support::Readback;
namespace fs = std::filesystem;

namespace {

// frame() clears to this colour, so in the readback a non-zero red value outside the colour-run
// test means that text was drawn there.
constexpr Color BLACK{0, 0, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};

// Gives each test its own hidden window and an empty resource folder. Labels are drawn straight
// into the renderer, with no scene tree, and the test then reads the pixels or the cache counters.
struct TextWindow : ::testing::Test {
    std::unique_ptr<Window> win;
    fs::path dir;
    void SetUp() override {
        // The process id keeps test programs that run at the same time out of each other's
        // folders.
        dir = fs::temp_directory_path() / ("ember_text_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win = Window::open(WindowOptions::offscreen());
        // GTEST_SKIP returns from SetUp and keeps the test body from running, so r() can
        // dereference win without a check.
        if (!win) GTEST_SKIP() << "no display";
        win->renderer().set_res_root(dir.string());
    }
    void TearDown() override {
        // TearDown also runs after a skip, when win is null and reset() does nothing. The window
        // goes first because its resource root is the folder deleted next; the error_code overload
        // keeps a failed delete from throwing.
        win.reset();
        std::error_code ec;
        fs::remove_all(dir, ec);
    }
    SdlRenderer& r() { return win->renderer(); }
    // Item needs draw() and global_transform(). The default Color has to leave an item's colours
    // unchanged, since the tests compare exact channel values afterwards.
    template <class Item>
    void frame(Item& item) {
        win->begin_frame(BLACK);
        item.draw(r(), item.global_transform(), Color{});
    }
};

// The lines of every text of a locale's table, markup taken out, as they would be drawn.
std::vector<std::string> table_lines(const std::string& locale) {
    // A file that can't be opened leaves buf empty, which fails to parse below and gives an empty
    // list instead of an error. Callers that need real lines have to check that they got some.
    std::ifstream in(default_translation_folder() / (locale + ".json"), std::ios::binary);
    std::stringstream buf;
    buf << in.rdbuf();
    // The last argument turns exceptions off: bad JSON comes back as a discarded value, tested two
    // lines down.
    const auto doc = nlohmann::json::parse(buf.str(), nullptr, false);
    std::vector<std::string> out;
    if (doc.is_discarded() || !doc.is_object()) return out;
    for (const auto& [key, value] : doc.items()) {
        if (!value.is_string()) continue;
        std::string text;
        // Runs are joined before the text is split, so a line that changes colour halfway is still
        // measured as one line.
        for (const RichRun& run : parse_rich_text(value.get<std::string>())) text += run.text;
        std::stringstream lines(text);
        // Blank lines inside a text are kept as empty strings: "a\n\nb" gives "a", "" and "b".
        for (std::string line; std::getline(lines, line);) out.push_back(line);
    }
    return out;
}

// All of them in one string.
std::string table_texts(const std::string& locale) {
    std::string out;
    for (const std::string& line : table_lines(locale)) out += line + "\n";
    return out;
}

// Lists the code points the font has no glyph for, each once and in ascending order, so an empty
// string means full coverage and a failed comparison prints exactly what is missing.
std::string missing_glyphs(TTF_Font* font, std::string_view text) {
    std::set<char32_t> missing;
    // The loop header has no increment because utf8_next moves pos past the character it decodes.
    for (std::size_t pos = 0; pos < text.size();) {
        const char32_t cp = utf8_next(text, pos);
        // Line breaks separate the joined table lines and are not drawn, so a font without a glyph
        // for them still passes.
        if (cp != U'\n' && !TTF_GlyphIsProvided32(font, cp)) missing.insert(cp);
    }
    std::string out;
    // At least four hex digits, followed by a space: ő is printed as "U+0151 ".
    for (char32_t cp : missing) out += fmt::format("U+{:04X} ", static_cast<std::uint32_t>(cp));
    return out;
}

// Alpha is left out of the comparison; callers ask which colour is on screen.
bool same(SDL_Color a, SDL_Color b) {
    return a.r == b.r && a.g == b.g && a.b == b.b;
}

}  // namespace

// Joins each sample with the locale's own table, so characters are covered even when no current
// translation uses them.
TEST_F(TextWindow, EveryLocaleHasAllItsGlyphsInTheFontsItUses) {
    struct Case {
        std::string locale;
        FontId font;
        int size;
        std::string family;  // the face that must really be drawing (no fallback)
        std::string sample;
    };
    const std::string latin = "The quick brown fox jumps over the lazy dog. 0123456789 ,:;!?'\"()[]{}+-=%/<>*&#@_";
    const std::string es = "¿Dónde está el pingüino? ¡Año nuevo! áéíóúüñ ÁÉÍÓÚÜÑ";
    const std::string hu = "Árvíztűrő tükörfúrógép: áéíóöőúüű ÁÉÍÓÖŐÚÜŰ";
    const std::string cmn = "新游戏，继续。你的存档进度将被删除！“取消”（是）：…、？";
    const std::vector<Case> cases{
        {"en", FontId::PIXEL, 16, "Unifont", latin},
        {"es", FontId::PIXEL, 16, "Unifont", es},
        {"es", FontId::SANS_BOLD, 24, "Noto Sans", es},
        {"hu", FontId::PIXEL, 16, "Unifont", hu},
        {"hu", FontId::SANS_BOLD, 24, "Noto Sans", hu},
        {"debug", FontId::PIXEL, 16, "Unifont", latin},
        {"debug", FontId::SANS_BOLD, 24, "Noto Sans", latin},
        {"cmn", FontId::CJK_BOLD, 24, "Noto Sans CJK SC", cmn + latin},
        {"cmn", FontId::PIXEL, 16, "Unifont", cmn + latin},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.locale + " in " + c.family);
        TTF_Font* font = r().ttf_font(r().font(c.font, c.size));
        ASSERT_NE(font, nullptr);
        // Checked apart from the glyphs because a fallback face might hold all of them and hide
        // that the intended font was not found.
        EXPECT_EQ(std::string(TTF_FontFaceFamilyName(font)), c.family);
        const std::string text = c.sample + table_texts(c.locale);
        // Upper-casing can bring in characters the table itself lacks, such as Ő from ő, so both
        // forms are looked up.
        EXPECT_EQ(missing_glyphs(font, text + utf8_upper(text)), "");
    }
}

// Six blocks of 8 px make 48 px: red covers x 100 to 115, green 116 to 131 and blue 132 to 147.
// The last two blocks have no tag and must take the label's own colour.
TEST_F(TextWindow, ColourRunsShowTheirColours) {
    RichTextLabel label;
    // Unifont's full block fills its whole 8x16 cell.
    label.set_text("[color=#FF0000]██[/color][color=#00FF00]██[/color]██");
    label.set_color({0, 0, 1, 1});
    label.set_position({100, 100});
    frame(label);
    Readback rb(r());
    const SDL_Color red{255, 0, 0, 255}, green{0, 255, 0, 255}, blue{0, 0, 255, 255};
    for (int y = 100; y < 116; ++y) {
        for (int x = 100; x < 148; ++x) {
            const SDL_Color want = x < 116 ? red : x < 132 ? green : blue;
            const SDL_Color got = rb.at(x, y);
            // ASSERT ends the test at the first wrong pixel; EXPECT could print up to 48 x 16 =
            // 768 failures for one mistake.
            ASSERT_TRUE(same(got, want)) << "at " << x << "," << y << ": " << int(got.r) << " " << int(got.g) << " "
                                         << int(got.b);
        }
    }
    // 148 is 100 + 48, the first column after the last block.
    EXPECT_TRUE(same(rb.at(148, 108), {0, 0, 0, 255})) << "nothing drawn past the text";
}

// White text on black makes smoothing visible: any value strictly between 0 and 255 is a blended
// edge.
TEST_F(TextWindow, PixelFontStaysHardEdgedWhileOutlineFontsAreSmoothed) {
    struct Case {
        FontId font;
        int size;
        bool hard_edged;
    };
    const std::vector<Case> cases{
        {FontId::PIXEL, 16, true}, {FontId::PIXEL, 24, true},  // drawn on the 32 px grid
        {FontId::PIXEL, 32, true}, {FontId::SANS_BOLD, 24, false}, {FontId::CJK_BOLD, 24, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(font_spec(c.font).face_name.data() + std::to_string(c.size));
        Label label;
        label.set_text("Árvíztűrő ŐŰ 新游戏 Wag");
        label.set_font(FontFace::system(c.font));
        label.set_font_size(c.size);
        label.set_position({50, 50});
        frame(label);
        // The layout's size bounds the scan below, so the loops cover the label's own box and not
        // the whole window.
        const Vec2i size = label.layout(r()).size;
        if (c.hard_edged) {
            // This matters at size 24, where a text box 24 px high would leave a remainder of 8.
            EXPECT_EQ(size.y % 16, 0) << "the pixel font keeps to its grid";
        }
        Readback rb(r());
        bool lit = false, partial = false;
        for (int y = 50; y < 50 + size.y; ++y) {
            for (int x = 50; x < 50 + size.x; ++x) {
                // One channel is enough, as white on black gives equal red, green and blue.
                const Uint8 v = rb.at(x, y).r;
                lit = lit || v == 255;
                partial = partial || (v != 0 && v != 255);
            }
        }
        // Without a fully lit pixel, an empty picture would count as hard-edged.
        EXPECT_TRUE(lit);
        EXPECT_EQ(partial, !c.hard_edged);
    }
}

// Follows the cache counters over several frames: one miss for each line that had to be rendered,
// one hit for each line reused.
TEST_F(TextWindow, AnUnchangedLabelRendersNothingAfterItsFirstFrame) {
    Label label;
    label.set_text("First line\nsecond line\nthird");
    label.set_position({200, 200});
    frame(label);
    // Held by value, so these numbers stay put while later frames move the renderer's counters.
    const TextCacheStats first = r().text_cache_stats();
    EXPECT_EQ(first.misses, 3u);

    frame(label);
    EXPECT_EQ(r().text_cache_stats().misses, first.misses);
    EXPECT_EQ(r().text_cache_stats().hits, first.hits + 3);

    // One white run serves every colour.
    label.set_color({1, 0, 0, 1});
    frame(label);
    // A new colour must cost no rendering, which means the tint is applied when the cached run is
    // drawn.
    EXPECT_EQ(r().text_cache_stats().misses, first.misses);
    Readback rb(r());
    bool red = false, other = false;
    // The scan covers the first line: 16 px high, and "First line" is 10 characters of 8 px, so 80
    // px wide.
    for (int y = 200; y < 216; ++y) {
        for (int x = 200; x < 280; ++x) {
            const SDL_Color p = rb.at(x, y);
            // Background pixels are skipped; anything else has to be pure red. A leftover white
            // pixel would set other.
            if (same(p, {0, 0, 0, 255})) continue;
            (same(p, {255, 0, 0, 255}) ? red : other) = true;
        }
    }
    EXPECT_TRUE(red);
    EXPECT_FALSE(other);

    // Only the line that changed is rendered again.
    label.set_text("First line\nsecond line\nfourth");
    frame(label);
    EXPECT_EQ(r().text_cache_stats().misses, first.misses + 1);
}

// Draws runs directly, without a label or a cleared frame, because the counters alone decide this
// test.
TEST_F(TextWindow, TheCacheForgetsTheLeastRecentlyDrawnRuns) {
    const FontHandle f = r().font(FontId::PIXEL, 16);
    const auto misses = [&] { return r().text_cache_stats().misses; };
    r().set_text_cache_capacity(2);
    // With room for two runs, alpha and beta miss, the second alpha hits, and gamma misses and
    // pushes out beta, which is by then the older one.
    for (const char* t : {"alpha", "beta", "alpha", "gamma"}) r().draw_text(f, t, {0, 0}, WHITE);
    EXPECT_EQ(misses(), 3u);  // "alpha" was drawn again just before "gamma" came in
    const auto before = misses();
    r().draw_text(f, "alpha", {0, 0}, WHITE);
    EXPECT_EQ(misses(), before) << "the run drawn most recently stays";
    r().draw_text(f, "beta", {0, 0}, WHITE);
    EXPECT_EQ(misses(), before + 1) << "the oldest run went";

    // The memory bound holds too: each 16 px tall run of 2 characters takes 16x16x4 bytes.
    r().set_text_cache_capacity(100, 2 * 16 * 16 * 4);
    // "beta" alone fills the 2048 bytes (32x16x4), so it must be gone once "ab" with its 1024 is
    // in. The bound is checked after each draw, not just at the end.
    for (const char* t : {"ab", "cd", "ef", "gh"}) {
        r().draw_text(f, t, {0, 0}, WHITE);
        EXPECT_LE(r().text_cache_stats().bytes, std::size_t{2 * 16 * 16 * 4});
    }
    // Two runs of 1024 bytes fit the bound exactly, so this also catches a cache that drops more
    // than it has to.
    EXPECT_EQ(r().text_cache_stats().entries, 2u);
}

// Points the font search at prepared folders, one holding just Unifont and one empty, and checks
// the message, the face used, the measured width and the pixels.
TEST_F(TextWindow, AMissingFontIsReportedAndAnotherOneDraws) {
    // Looked up before the font folders are replaced, while the installed font can still be found;
    // its path becomes the link's target.
    const FontLookup unifont = find_font(FontId::PIXEL);
    ASSERT_TRUE(unifont.ok) << unifont.error;
    const fs::path only_pixel = dir / "only_pixel";
    fs::create_directories(only_pixel / "opentype/unifont");
    // A link avoids copying the font, and remove_all in TearDown deletes the link without touching
    // its target.
    fs::create_symlink(unifont.font.path, only_pixel / "opentype/unifont/unifont.otf");
    const fs::path none = dir / "none";
    fs::create_directories(none);

    struct Case {
        const char* what;
        FontFace face;
        int size;
        fs::path fonts;
        std::vector<std::string> messages;
        std::string family;  // empty: no font at all
    };
    const std::vector<Case> cases{
        {"outline font",
         FontFace::system(FontId::SANS_BOLD),
         24,
         only_pixel,
         {"install fonts-noto-core", "drawing with Unifont instead"},
         "Unifont"},
        {"CJK font",
         FontFace::system(FontId::CJK_BOLD),
         24,
         only_pixel,
         {"install fonts-noto-cjk", "drawing with Unifont instead"},
         "Unifont"},
        {"font file",
         FontFace::from_file("Fonts/missing.ttf"),
         24,
         only_pixel,
         {"missing.ttf", "drawing with Unifont instead"},
         "Unifont"},
        {"every font",
         FontFace::system(FontId::PIXEL),
         16,
         none,
         {"install fonts-unifont", "install fonts-noto-core", "install fonts-noto-cjk", "texts are not drawn"},
         ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        // The last row expects the fonts-noto-core and fonts-noto-cjk messages again although
        // earlier rows already caused them, so new folders must let a missing font be reported
        // anew.
        r().set_font_dirs({c.fonts});
        // Has to exist before font() is called, since that call writes the messages.
        ConsoleCapture capture;
        const FontHandle f = r().font(c.face, c.size);
        for (const auto& m : c.messages) EXPECT_TRUE(capture.contains(m)) << m << " in:\n" << capture.text();
        TTF_Font* ttf = r().ttf_font(f);
        // A null font is turned into an empty string to match the row in which nothing can draw.
        EXPECT_EQ(ttf ? std::string(TTF_FontFaceFamilyName(ttf)) : std::string(), c.family);
        EXPECT_GT(r().measure_text(f, "Hi").x, 0) << "layout still has widths to work with";

        Label label;
        label.set_font(c.face);
        label.set_font_size(c.size);
        label.set_text("Hi");
        label.set_position({10, 10});
        frame(label);
        Readback rb(r());
        bool lit = false;
        for (int y = 10; y < 10 + label.layout(r()).size.y; ++y)
            for (int x = 10; x < 10 + label.layout(r()).size.x; ++x) lit = lit || rb.at(x, y).r > 0;
        // With no font at all the label must leave its box black, and must do so without failing.
        EXPECT_EQ(lit, !c.family.empty());

        capture.clear();
        // Asks for the same face at twice the size, for example 48 after 24: the report belongs to
        // the face, not to each size.
        r().font(c.face, c.size * 2);
        EXPECT_EQ(capture.text(), "") << "each missing font is reported once";
    }
}

TEST_F(TextWindow, GlyphAdvancesAddUpToTheWidthOfWholeLines) {
    // The pixel font and CJK text in the CJK font sit on a whole-pixel grid: the sum of the cached
    // advances is the drawn width exactly. Proportional outline fonts are placed in fractions of
    // a pixel when a line is drawn, so the sum of whole-pixel advances drifts from it a little;
    // layout measures finished lines for that reason.
    struct Case {
        const char* what;
        FontId font;
        int size;
        std::vector<std::string> locales;
        bool cjk_only;     // keep only the CJK characters of each line
        int max_short;     // how far the sum may fall short of the drawn width, in pixels
        int over_per_char; // how far it may go over: a pixel per so many characters (0: not at all)
    };
    const std::vector<std::string> all{"en", "es", "hu", "cmn", "debug"};
    const std::vector<std::string> latin{"en", "es", "hu", "debug"};
    const std::vector<Case> cases{
        {"pixel font", FontId::PIXEL, 16, all, false, 0, 0},
        {"pixel font, doubled", FontId::PIXEL, 32, all, false, 0, 0},
        {"cjk font on cjk text", FontId::CJK_BOLD, 24, {"cmn"}, true, 0, 0},
        {"outline font on latin text", FontId::SANS_BOLD, 24, latin, false, 2, 2},
        {"cjk font on mixed text", FontId::CJK_BOLD, 24, {"cmn"}, false, 2, 2},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const FontHandle f = r().font(c.font, c.size);
        int checked = 0;
        for (const std::string& locale : c.locales) {
            for (const std::string& whole : table_lines(locale)) {
                // Capitals have advances of their own, so each line is measured in both forms.
                for (const std::string& line : {whole, utf8_upper(whole)}) {
                    std::string text;
                    int sum = 0, chars = 0;
                    for (std::size_t pos = 0; pos < line.size();) {
                        const char32_t cp = utf8_next(line, pos);
                        if (c.cjk_only && !is_cjk(cp)) continue;
                        // The text is rebuilt from the characters that were kept, so the sum and
                        // the measured width describe the same string.
                        utf8_append(text, cp);
                        sum += r().glyph_advance(f, cp);
                        ++chars;
                    }
                    // Blank lines, and lines with no CJK character when only those are wanted, are
                    // not counted as checked.
                    if (text.empty()) continue;
                    const int drawn = r().measure_text(f, text).x;
                    // Zero means no allowance, and the test for it also avoids a division by zero.
                    // With 31 characters and a value of 2 the allowance is 15 px.
                    const int over = c.over_per_char > 0 ? chars / c.over_per_char : 0;
                    // For a drawn width of 200, a max_short of 2 and an allowance of 15, sums from
                    // 198 to 217 pass. Rows with zeros demand equality.
                    EXPECT_GE(sum, drawn - c.max_short) << text;
                    EXPECT_LE(sum, drawn + c.max_short + over) << text;
                    ++checked;
                }
            }
        }
        // table_lines returns nothing for a missing or broken table, and the loops would then pass
        // without comparing anything.
        EXPECT_GT(checked, 100);
    }
}

// Renders each wrapped line again with SDL_ttf itself and compares the surface's width with the
// one the layout recorded.
TEST_F(TextWindow, WrappedLinesAreAsWideAsTheyAreDrawn) {
    struct Case {
        const char* what;
        FontId font;
        int size;
        std::string text;
        int overhang;  // pixels a drawn line may reach past the box (outline fonts' fractions)
    };
    const std::vector<Case> cases{
        {"pixel font", FontId::PIXEL, 16,
         "A goblin waits behind every third door, and the vendor on the fifth floor sells torches at twice the "
         "village price. Rest when you can; the stairs down never wait for a tired hero.",
         0},
        {"outline font", FontId::SANS_BOLD, 24,
         "La linterna parpadea al llegar al pie de la escalera. Árvíztűrő tükörfúrógép: a fáklyát tartsd magasan, "
         "és számold a lépéseidet.",
         2},
        {"cjk font", FontId::CJK_BOLD, 24,
         "每扇第三道门后都有一只哥布林在等待，第五层的商人以村里两倍的价格出售火把。"
         "能休息时就休息（别逞强）：通往下层的楼梯从不等待疲惫的英雄。",
         0},
    };
    constexpr int WIDTH = 300;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Label label;
        label.set_font(FontFace::system(c.font));
        label.set_font_size(c.size);
        label.set_autowrap(true);
        label.set_horizontal_alignment(HAlign::RIGHT);
        label.set_size({WIDTH, 400});
        label.set_text(c.text);
        const TextLayout& layout = label.layout(r());
        // Makes sure the text really wrapped; a single long line would say nothing about line
        // breaking.
        EXPECT_GT(layout.lines.size(), 2u);
        TTF_Font* ttf = r().ttf_font(r().font(c.font, c.size));
        ASSERT_NE(ttf, nullptr);
        const SDL_Color white{255, 255, 255, 255};
        for (const TextLine& line : layout.lines) {
            // Uses the unsmoothed mode for the pixel font and the smoothed one for outline fonts,
            // matching how the two kinds look on screen.
            SDL_Surface* s = c.font == FontId::PIXEL ? TTF_RenderUTF8_Solid(ttf, line.text.c_str(), white)
                                                     : TTF_RenderUTF8_Blended(ttf, line.text.c_str(), white);
            ASSERT_NE(s, nullptr);
            EXPECT_EQ(s->w, line.width) << line.text;
            // The EXPECT above doesn't return on failure, so the surface is freed even when the
            // widths differ.
            SDL_FreeSurface(s);
            EXPECT_LE(line.width, WIDTH + c.overhang) << line.text;
            // A 280 px line starts at 20. An outline line of 302 px, allowed by its overhang,
            // starts at -2 and still ends at the right edge.
            EXPECT_EQ(line.offset.x, WIDTH - line.width) << "right-aligned by its drawn width";
        }
    }
}
