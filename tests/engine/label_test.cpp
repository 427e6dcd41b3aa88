// Labels laid out and drawn headless. The null renderer's metrics are those of the pixel font at
// 16 px: 8 px a character, 16 px for CJK, lines 16 px tall.
#include "engine/label.hpp"

#include <gtest/gtest.h>

#include <unistd.h>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/node2d.hpp"
#include "engine/null_renderer.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/utf8.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// Strips the layout down to its line strings, so a case can compare the breaks without spelling
// out offsets.
std::vector<std::string> line_texts(const TextLayout& layout) {
    std::vector<std::string> out;
    for (const auto& line : layout.lines) out.push_back(line.text);
    return out;
}

// Texts come back in the order the renderer recorded them, so a comparison checks draw order as
// well as content. Recording has to be switched on in the renderer before the draw.
std::vector<std::string> drawn(const NullRenderer& r) {
    std::vector<std::string> out;
    for (const auto& t : r.drawn_texts()) out.push_back(t.text);
    return out;
}

// Points the global translation service at a scratch folder for one test and puts it back after.
class GlobalTranslations : public ::testing::Test {
protected:
    void SetUp() override {
        // The process id keeps test processes running side by side apart, and the counter
        // separates the tests within one process, so no TearDown deletes a folder another test is
        // using.
        static std::atomic<int> serial{0};
        dir =
            fs::temp_directory_path() / ("ember_label_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        fs::create_directories(dir);
        // new_game reads differently in each of the three files, so an assertion on it tells which
        // locale a label is showing.
        write("en", R"({"new_game": "New Game", "reward_stat": "+1 [color=yellow]{stat}[/color]",
                        "intro": "one two three four"})");
        write("hu", R"({"new_game": "Új játék", "reward_stat": "Jutalom: +1 [color=yellow]{stat}[/color]",
                        "intro": "egy kettő három négy öt hat"})");
        write("cmn", R"({"new_game": "新游戏", "intro": "一二三四五六七八"})");
        // The files are written before the service is pointed at them. The locale is set
        // explicitly because the service is one global object whose state outlives a test.
        TranslationService::global().set_folder(dir);
        TranslationService::global().set_locale("en");
        set_console_quiet(true);
    }
    void TearDown() override {
        TranslationService::global().set_locale("en");
        TranslationService::global().set_folder(default_translation_folder());
        set_console_quiet(false);
        std::error_code ec;
        // The overload taking an error code reports a failed removal there instead of throwing, so
        // a leftover folder does not fail the test.
        fs::remove_all(dir, ec);
    }
    void write(const std::string& locale, const std::string& text) {
        // The temporary stream is destroyed at the end of the statement, which flushes and closes
        // the file before anything reads it. Binary mode keeps the bytes exactly as given.
        std::ofstream(dir / (locale + ".json"), std::ios::binary) << text;
    }
    fs::path dir;
};

}  // namespace

// The mapping cannot be one fixed offset. ű (U+0171) and ł (U+0142) both have their capital one
// code point below, but one capital is even and the other odd. ÿ leaves Latin-1 for U+0178, while
// ı and ſ shrink from two bytes to one, so the result can be shorter than the input. ÷ sits among
// the lower-case Latin-1 letters and must not turn into ×.
TEST(TextCase, UpperCasesLatinLettersOfEveryLocale) {
    struct Case {
        std::string in, out;
    };
    // In the malformed case the exclamation mark also ends the hex escape: b is a hex digit, so
    // written directly after \xFF it would be read as part of the escape.
    const std::vector<Case> cases{
        {"árvíztűrő tükörfúrógép", "ÁRVÍZTŰRŐ TÜKÖRFÚRÓGÉP"},
        {"¿dónde está el niño? ¡pingüino!", "¿DÓNDE ESTÁ EL NIÑO? ¡PINGÜINO!"},
        {"łódź žluťoučký ĺ", "ŁÓDŹ ŽLUŤOUČKÝ Ĺ"},  // both halves of Latin Extended-A
        {"ÁRVÍZ ŐŰ", "ÁRVÍZ ŐŰ"},                  // capitals stay capitals
        {"ÿ ı ſ", "Ÿ I S"},
        {"straße ÷ 新游戏 <new_game> 12", "STRAßE ÷ 新游戏 <NEW_GAME> 12"},  // no single capital, not letters
        {"a\xFF!b", "A\xFF!B"},                                              // malformed bytes pass through
    };
    for (const auto& c : cases) EXPECT_EQ(utf8_upper(c.in), c.out) << c.in;
}

// The pixel face goes to the nearest multiple of 16 with halves rounded up, and never below 16: 20
// gives 16, 24 (one and a half steps) gives 32, 40 gives 48. The other faces keep the requested
// size, except that 0 is raised to 1.
TEST(Font, PixelFaceSizesSnapToItsGrid) {
    struct Case {
        FontFace face;
        int requested, expected;
    };
    const std::vector<Case> cases{
        {FontFace::system(FontId::PIXEL), 16, 16},  {FontFace::system(FontId::PIXEL), 24, 32},
        {FontFace::system(FontId::PIXEL), 20, 16},  {FontFace::system(FontId::PIXEL), 0, 16},
        {FontFace::system(FontId::PIXEL), 40, 48},  {FontFace::system(FontId::SANS_BOLD), 24, 24},
        {FontFace::system(FontId::CJK_BOLD), 0, 1}, {FontFace::from_file("Fonts/any.ttf"), 13, 13},
    };
    for (const auto& c : cases)
        EXPECT_EQ(font_pixel_size(c.face, c.requested), c.expected) << describe(c.face) << " at " << c.requested;
}

// Wrapping is greedy: "the quick" takes 72 of 80 px and adding " brown" would need 120, so the
// line ends there. The dropped space is character 9, which makes "brown" start at 10.
TEST(Label, BreaksLinesAtNewlinesAndWithAutowrapAtTheWidth) {
    struct Case {
        std::string text;
        float width;
        bool autowrap;
        std::vector<std::string> lines;
        // Index of each line's first character in the whole text, counted in characters and not
        // bytes: the second Chinese line starts at 2 although six bytes precede it. Dropped spaces
        // and newlines keep their numbers, which is what lets the typewriter count run across
        // lines.
        std::vector<std::size_t> first_chars;
    };
    const std::vector<Case> cases{
        {"the quick brown fox", 80, true, {"the quick", "brown fox"}, {0, 10}},
        {"the quick brown fox", 80, false, {"the quick brown fox"}, {0}},
        {"the quick brown fox", 0, true, {"the quick brown fox"}, {0}},  // no width: nothing to wrap in
        {"one\n\ntwo", 0, false, {"one", "", "two"}, {0, 3, 5}},         // an empty line sits at its line break
        {"ab   cd\nef", 16, true, {"ab", "cd", "ef"}, {0, 5, 8}},        // spaces dropped at a break still count
        {"abcdefghij", 40, true, {"abcde", "fghij"}, {0, 5}},            // a word wider than the line is cut
        {"新游戏开始", 32, true, {"新游", "戏开", "始"}, {0, 2, 4}},
        {"", 80, true, {""}, {0}},
    };
    NullRenderer r;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Label label;
        label.set_text(c.text);
        // Only the width takes part in wrapping; the height is the same for every case.
        label.set_size({c.width, 100});
        label.set_autowrap(c.autowrap);
        const TextLayout& layout = label.layout(r);
        EXPECT_EQ(line_texts(layout), c.lines);
        std::vector<std::size_t> firsts;
        for (const auto& line : layout.lines) firsts.push_back(line.first_char);
        EXPECT_EQ(firsts, c.first_chars);
    }
}

TEST(Label, AlignsLinesInItsBox) {
    // Lines "ab" (16 px) and "cdef" (32 px), 16 px tall with 4 px between: 36 px of text.
    struct Case {
        HAlign h;
        VAlign v;
        Vec2 box;
        std::vector<Vec2i> offsets;
    };
    // In the 8x8 box, lines still align against the widest one: "ab" ends up at 32 - 16 = 16 and
    // "cdef" at 0, so no offset goes negative.
    const std::vector<Case> cases{
        {HAlign::LEFT, VAlign::TOP, {100, 60}, {{0, 0}, {0, 20}}},
        {HAlign::CENTER, VAlign::CENTER, {100, 60}, {{42, 12}, {34, 32}}},
        {HAlign::RIGHT, VAlign::BOTTOM, {100, 60}, {{84, 24}, {68, 44}}},
        {HAlign::CENTER, VAlign::CENTER, {101, 61}, {{42, 12}, {34, 32}}},  // odd leftovers round down
        // a box smaller than its text holds the text at its top-left
        {HAlign::RIGHT, VAlign::BOTTOM, {8, 8}, {{16, 0}, {0, 20}}},
    };
    NullRenderer r;
    for (const auto& c : cases) {
        Label label;
        label.set_text("ab\ncdef");
        label.set_line_spacing(4);
        label.set_size(c.box);
        label.set_horizontal_alignment(c.h);
        label.set_vertical_alignment(c.v);
        std::vector<Vec2i> offsets;
        for (const auto& line : label.layout(r).lines) offsets.push_back(line.offset);
        EXPECT_EQ(offsets, c.offsets) << "box " << c.box.x << "x" << c.box.y;
        // The layout's size is that of the text block, the same in every box.
        EXPECT_EQ(label.layout(r).size, (Vec2i{32, 36}));
    }
}

// The parent's (100, 50) and the label's (10, 20) add up to an origin of (110, 70). At 32 px the
// metrics double, so "cdef" is 64 px wide and fills the box, which puts it at the origin's x.
TEST(Label, DrawsAtItsPlaceInTheCanvasWithItsColour) {
    NullRenderer r;
    r.set_recording(true);
    Node2D parent;
    parent.set_position({100, 50});
    auto* label = parent.add<Label>("Title");
    label->set_text("ab\ncdef");
    label->set_position({10, 20});
    label->set_size({64, 0});
    label->set_horizontal_alignment(HAlign::CENTER);
    label->set_color({1, 0, 0, 1});
    label->set_font_size(24);  // the pixel font snaps to 32 px
    // The colour passed in multiplies the label's own: opaque red drawn with half alpha is
    // recorded as red at 0.5.
    label->draw(r, label->global_transform(), Color{1, 1, 1, 0.5f});
    ASSERT_EQ(r.drawn_texts().size(), 2u);
    const auto& first = r.drawn_texts()[0];
    const auto& second = r.drawn_texts()[1];
    EXPECT_EQ(r.font_size(first.font), 32);
    EXPECT_EQ(first.position, (Vec2{110 + 16, 70}));  // "ab" is 32 px wide in the 64 px box
    EXPECT_EQ(second.position, (Vec2{110, 70 + 32}));
    EXPECT_EQ(first.colour, (Color{1, 0, 0, 0.5f}));
    // Tree dumps keep one node a line.
    EXPECT_NE(parent.dump_tree().find("Title (Label) pos=(10,20) visible=true text=\"ab\\ncdef\"\n"), std::string::npos)
        << parent.dump_tree();
}

// The count runs over the source characters, including those that are never drawn. With 3 visible
// the third is the dropped space, and with 6 the sixth is the newline, so neither adds anything to
// what is drawn.
TEST(Label, TypewriterRevealsTheFinishedLayout) {
    // Lines "ab" (characters 0-1), "cd" (3-4, after the dropped space) and "ef" (6-7, after "\n").
    struct Case {
        // 0 shows nothing; -1, like a number past the end, shows everything.
        int visible;
        std::vector<std::string> drawn;
    };
    const std::vector<Case> cases{
        {0, {}},
        {2, {"ab"}},
        {3, {"ab"}},  // the space at the break shows as nothing
        {4, {"ab", "c"}},
        {6, {"ab", "cd"}},
        {7, {"ab", "cd", "e"}},
        {100, {"ab", "cd", "ef"}},
        {-1, {"ab", "cd", "ef"}},
    };
    NullRenderer r;
    r.set_recording(true);
    Label label;
    label.set_text("ab cd\nef");
    label.set_autowrap(true);
    label.set_size({16, 0});
    label.set_horizontal_alignment(HAlign::CENTER);
    // Six letters, the space dropped at the break and the newline.
    EXPECT_EQ(label.total_characters(), 8u);
    for (const auto& c : cases) {
        r.clear_recording();
        label.set_visible_characters(c.visible);
        label.draw(r, {}, Color{});
        EXPECT_EQ(drawn(r), c.drawn) << "visible " << c.visible;
        // The lone "c" is 8 px wide and would land at x = 4 if it were centred by itself in the 16
        // px box. Its full line "cd" fills the box, so it has to stay at 0.
        if (c.visible == 4) {
            // A half-shown line is where the whole line will be, not re-centred.
            EXPECT_EQ(r.drawn_texts()[1].position, (Vec2{0, 16}));
        }
    }
}

// Upper-casing is applied to the displayed text and leaves the source untouched, so switching it
// off brings the original back. The count is 6 characters, though the string takes 9 bytes.
TEST(Label, UpperCaseAppliesToWhatIsShownAndCounted) {
    NullRenderer r;
    r.set_recording(true);
    Label label;
    label.set_text("ő és ű");
    label.set_uppercase(true);
    EXPECT_EQ(label.text(), "ő és ű");
    EXPECT_EQ(label.displayed_text(), "Ő ÉS Ű");
    EXPECT_EQ(label.total_characters(), 6u);
    label.draw(r, {}, Color{});
    EXPECT_EQ(drawn(r), (std::vector<std::string>{"Ő ÉS Ű"}));
    label.set_uppercase(false);
    EXPECT_EQ(label.displayed_text(), "ő és ű");
}

TEST_F(GlobalTranslations, LabelsFollowTheLocale) {
    NullRenderer r;
    r.set_recording(true);
    Label title;
    title.set_text_key("new_game");
    title.set_uppercase(true);
    Label literal;
    // The literal deliberately spells an existing key, so a lookup by mistake would show up as
    // "New Game".
    literal.set_text("new_game");
    RichTextLabel reward;
    reward.set_text_key("reward_stat", {{"stat", "HP"}});
    Label missing;
    // An unknown key is shown as the key itself.
    missing.set_text_key("no_such_key");
    EXPECT_EQ(title.text(), "New Game");
    EXPECT_EQ(title.displayed_text(), "NEW GAME");
    EXPECT_EQ(reward.text(), "+1 [color=yellow]HP[/color]");
    EXPECT_EQ(missing.text(), "no_such_key");

    // Drawing once in English first gives the label a finished layout, so the draw after the
    // switch proves that the locale change replaces it.
    title.draw(r, {}, Color{});
    ASSERT_TRUE(TranslationService::global().set_locale("hu"));
    EXPECT_EQ(title.text(), "Új játék");
    EXPECT_EQ(title.text_key(), "new_game");
    EXPECT_EQ(title.displayed_text(), "ÚJ JÁTÉK");
    EXPECT_EQ(literal.text(), "new_game");  // a literal is never looked up
    r.clear_recording();
    title.draw(r, {}, Color{});
    EXPECT_EQ(drawn(r), (std::vector<std::string>{"ÚJ JÁTÉK"}));

    // Switching a label to a literal stops it following the locale.
    title.set_text("Custom");
    // The cmn file does hold new_game, so a title still tied to its key would change here.
    TranslationService::global().set_locale("cmn");
    EXPECT_EQ(title.text(), "Custom");
    EXPECT_EQ(title.text_key(), "");

    // A label freed before the next switch is no longer told about it.
    {
        // The inner scope destroys the label before the locale changes. If it were still
        // registered with the service, the switch would reach a dead object.
        Label gone;
        gone.set_text_key("new_game");
    }
    TranslationService::global().set_locale("en");
    EXPECT_EQ(title.text(), "Custom");
}

// The renderer's count of text measurements stands in for layout work. Colour, position and the
// typewriter count leave the measured text alone, while alignment and spacing only move lines
// already measured.
TEST_F(GlobalTranslations, LabelLayoutIsRedoneOnlyWhenItsInputsChange) {
    struct Step {
        const char* what;
        std::function<void(Label&)> change;
        bool measures;
    };
    // The steps run in order on one label and build on each other. The height step keeps the
    // starting width of 80 so that only the height differs, and the locale step must come before
    // the text step, because a literal no longer follows the locale.
    const std::vector<Step> steps{
        {"nothing", [](Label&) {}, false},
        {"colour",
         [](Label& l) {
             l.set_color({1, 0, 0, 1});
         },
         false},
        {"position",
         [](Label& l) {
             l.set_position({5, 5});
         },
         false},
        {"typewriter", [](Label& l) { l.set_visible_characters(3); }, false},
        {"same text", [](Label& l) { l.set_text_key("intro"); }, false},
        {"height",
         [](Label& l) {
             l.set_size({80, 200});
         },
         false},
        {"alignment", [](Label& l) { l.set_horizontal_alignment(HAlign::RIGHT); }, false},
        {"spacing", [](Label& l) { l.set_line_spacing(8); }, false},
        {"width",
         [](Label& l) {
             l.set_size({96, 200});
         },
         true},
        {"font size", [](Label& l) { l.set_font_size(32); }, true},
        {"font", [](Label& l) { l.set_font(FontFace::system(FontId::SANS_BOLD)); }, true},
        {"upper case", [](Label& l) { l.set_uppercase(true); }, true},
        {"locale", [](Label&) { TranslationService::global().set_locale("hu"); }, true},
        {"text", [](Label& l) { l.set_text("other"); }, true},
    };
    NullRenderer r;
    Label label;
    label.set_text_key("intro");
    label.set_autowrap(true);
    label.set_size({80, 100});
    // The first draw does the initial measuring; without it the "nothing" step would be charged
    // for it.
    label.draw(r, {}, Color{});
    for (const auto& s : steps) {
        s.change(label);
        // The count is read after the change, so what is checked is measuring done by the draw
        // itself: a setter marks the layout stale at most, and the work waits until it is needed.
        const auto before = r.text_measures();
        label.draw(r, {}, Color{});
        EXPECT_EQ(r.text_measures() != before, s.measures) << s.what;
    }
    // Offsets follow a change that needs no measuring.
    label.set_vertical_alignment(VAlign::BOTTOM);
    // The steps left a font size of 32 and a height of 200, so a bottom-aligned last line, 32 px
    // tall, must end exactly at 200.
    EXPECT_EQ(label.layout(r).lines.back().offset.y + 32, 200);
}

// Positions count visible characters, a newline and a picture as one each, and tags as none:
// "Gold: 12 " covers 0-8, the coin is 9, " ok" 10-12, the newline 13 and "x" 14, hence 15 in
// total.
TEST(RichTextLabel, WrapsColourRunsAndPicturesWithinItsWidth) {
    set_console_quiet(true);  // the pictures do not exist: reported, drawn as stand-ins
    NullRenderer r;
    r.set_recording(true);
    RichTextLabel label;
    label.set_text("Gold: [color=#FFFF00]12[/color] [img=32x32]icons/coin.png[/img] ok\n[color=red]x[/color]");
    label.set_size({96, 0});
    label.set_color({0, 0, 1, 1});
    label.set_position({10, 0});
    const RichLayout& layout = label.layout(r);
    // "Gold: 12" fits in 96 px; with the space and the 32 px coin it needs 104, so the coin opens the
    // second line.
    ASSERT_EQ(layout.lines.size(), 3u);
    ASSERT_EQ(layout.lines[0].pieces.size(), 2u);
    EXPECT_EQ(layout.lines[0].pieces[1].run.text, "12");
    EXPECT_EQ(layout.lines[0].pieces[1].offset, (Vec2i{48, 0}));
    const RichLine& coin_line = layout.lines[1];
    // Line tops add up the heights above them: the first line is 16 px tall, the coin's line takes
    // its picture's 32, so the third starts at 48.
    EXPECT_EQ(coin_line.offset.y, 16);
    EXPECT_EQ(coin_line.height, 32);
    ASSERT_EQ(coin_line.pieces.size(), 2u);
    EXPECT_EQ(coin_line.pieces[0].run.kind, RichRunKind::IMAGE);
    EXPECT_EQ(coin_line.pieces[0].first_char, 9u);
    EXPECT_EQ(coin_line.pieces[1].offset, (Vec2i{32, 8}));  // text centred on the taller line
    EXPECT_EQ(layout.lines[2].offset.y, 48);
    EXPECT_EQ(label.total_characters(), 15u);

    label.draw(r, label.global_transform(), Color{});
    ASSERT_EQ(r.drawn_textures().size(), 1u);
    EXPECT_EQ(r.drawn_textures()[0].dst, (Rect2{{10, 16}, {32, 32}}));
    std::vector<Color> colours;
    for (const auto& t : r.drawn_texts()) colours.push_back(t.colour);
    // Each colour run is drawn as its own text. The space before the coin falls at the break and
    // vanishes, while the one in " ok" stays because it is inside a line. Runs without a tag take
    // the label's blue.
    EXPECT_EQ(drawn(r), (std::vector<std::string>{"Gold: ", "12", " ok", "x"}));
    EXPECT_EQ(colours, (std::vector<Color>{{0, 0, 1, 1}, {1, 1, 0, 1}, {0, 0, 1, 1}, {1, 0, 0, 1}}));
    set_console_quiet(false);
}

// "ab" is 0-1, the picture 2 and "cd" 3-4. The picture therefore appears whole at a count of 3,
// and the red run starts only at 4.
TEST(RichTextLabel, TypewriterCountsAPictureAsOneCharacter) {
    set_console_quiet(true);
    struct Case {
        int visible;
        std::size_t pictures;
        std::vector<std::string> texts;
    };
    const std::vector<Case> cases{
        {2, 0, {"ab"}},
        {3, 1, {"ab"}},
        {4, 1, {"ab", "c"}},
        {5, 1, {"ab", "cd"}},
    };
    NullRenderer r;
    r.set_recording(true);
    RichTextLabel label;
    label.set_text("ab[img=16x16]icons/key.png[/img][color=red]cd[/color]");
    EXPECT_EQ(label.total_characters(), 5u);
    for (const auto& c : cases) {
        r.clear_recording();
        label.set_visible_characters(c.visible);
        label.draw(r, {}, Color{});
        EXPECT_EQ(r.drawn_textures().size(), c.pictures) << "visible " << c.visible;
        EXPECT_EQ(drawn(r), c.texts) << "visible " << c.visible;
    }
    set_console_quiet(false);
}

// Wrapping always depends on the width here, as no autowrap is switched on. Colour, height and
// spacing, even negative, reuse the measured runs.
TEST_F(GlobalTranslations, RichLayoutIsRedoneOnlyWhenTextWidthFontOrLocaleChange) {
    struct Step {
        const char* what;
        std::function<void(RichTextLabel&)> change;
        bool measures;
    };
    // The changes accumulate on one label, so the locale step has to precede the text step, which
    // replaces the key with a literal.
    const std::vector<Step> steps{
        {"nothing", [](RichTextLabel&) {}, false},
        {"colour",
         [](RichTextLabel& l) {
             l.set_color({1, 0, 0, 1});
         },
         false},
        {"typewriter", [](RichTextLabel& l) { l.set_visible_characters(2); }, false},
        {"height",
         [](RichTextLabel& l) {
             l.set_size({120, 300});
         },
         false},
        {"spacing", [](RichTextLabel& l) { l.set_line_spacing(-4); }, false},
        {"width",
         [](RichTextLabel& l) {
             l.set_size({64, 300});
         },
         true},
        {"font size", [](RichTextLabel& l) { l.set_font_size(32); }, true},
        {"font", [](RichTextLabel& l) { l.set_font(FontFace::system(FontId::CJK_BOLD)); }, true},
        {"locale", [](RichTextLabel&) { TranslationService::global().set_locale("hu"); }, true},
        {"text", [](RichTextLabel& l) { l.set_text("[color=red]new[/color]"); }, true},
    };
    NullRenderer r;
    RichTextLabel label;
    label.set_text_key("reward_stat", {{"stat", "HP"}});
    label.set_size({120, 100});
    label.draw(r, {}, Color{});
    for (const auto& s : steps) {
        s.change(label);
        const auto before = r.text_measures();
        label.draw(r, {}, Color{});
        EXPECT_EQ(r.text_measures() != before, s.measures) << s.what;
    }
}
