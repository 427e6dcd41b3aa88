// Themes and what the picture controls, buttons and bars draw, recorded headless.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/canvas.hpp"
#include "engine/progress_bar.hpp"
#include "engine/texture_rect.hpp"
#include "engine/theme.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::RecordingRenderer;
using ui_test::UiTest;

namespace {

// Each constant has a value of its own, so a wrong lookup shows in the failure message which entry
// was taken instead. FALLBACK is the blue one and is never stored in a theme. A new entry needs a
// new value too, or two lookups could be mixed up without a test failing.
const Color G1{0.1f, 0, 0, 1}, G2{0.2f, 0, 0, 1}, O1{0.3f, 0, 0, 1}, O2{0.4f, 0, 0, 1}, O3{0.5f, 0, 0, 1},
    O4{0.6f, 0, 0, 1}, I1{0.7f, 0, 0, 1}, OVR{0.8f, 0, 0, 1}, FALLBACK{0, 0, 1, 1};

// Hooks a recorder into the gui for the length of one test. rec belongs to this class and is
// destroyed before the UiTest base, so the destructor takes the pointer back first; otherwise the
// gui could be left holding a renderer that is gone.
struct DrawTest : UiTest {
    RecordingRenderer rec;
    DrawTest() { gui().set_renderer(&rec); }
    ~DrawTest() override { gui().set_renderer(nullptr); }
    // Settles the layout before drawing, so sizes set just before the call are the ones recorded,
    // and clears the old draws so the result holds one frame. The list is returned by value: a
    // result a test has kept stays valid after the next draw().
    std::vector<RecordingRenderer::Draw> draw() {
        gui().update_layout();
        rec.draws.clear();
        canvas.draw(tree.root(), rec);
        return rec.draws;
    }
};

// Writes a rectangle as "(x,y WxH)" so that a failing nine patch piece can be read from the
// message.
std::string str(const Rect2& r) {
    return "(" + std::to_string(r.position.x) + "," + std::to_string(r.position.y) + " " + std::to_string(r.size.x) +
           "x" + std::to_string(r.size.y) + ")";
}

}  // namespace

using ThemeTest = UiTest;

// The chain seen from both buttons is inner, then outer, then the default theme. For title and
// "b", inner has nothing, outer has no Title entry but a Button one, so O1 is the answer and G2 in
// the default theme is never reached. A search that tried the variation through all themes first
// would give G2.
TEST_F(ThemeTest, LookupGoesFromTheNearestThemeOutAndTriesTheVariationFirstInEach) {
    gui().default_theme().set_color("Button", "a", G1);
    gui().default_theme().set_color("Title", "b", G2);
    auto outer = std::make_shared<Theme>();
    outer->set_color("Button", "b", O1);
    outer->set_color("Title", "c", O2);
    outer->set_color("Title", "d", O3);
    outer->set_color("Button", "d", O4);
    auto inner = std::make_shared<Theme>();
    inner->set_color("Button", "c", I1);

    // Window and Panel only carry the themes. Both buttons sit under Panel and so share one chain,
    // which leaves the type variation as the only difference between them.
    auto* window = tree.root()->add<Control>("Window");
    window->set_theme(outer);
    auto* panel = window->add<Control>("Panel");
    panel->set_theme(inner);
    auto* title = panel->add<Button>("Title");
    title->set_theme_type_variation("Title");
    auto* plain = panel->add<Button>("Plain");

    struct Case {
        Control* who;
        const char* name;
        Color want;
    };
    const Case cases[] = {
        {title, "a", G1},         // only the default theme has it
        {title, "b", O1},         // a nearer theme's base type comes before the default theme's variation
        {title, "c", I1},         // the nearest theme first
        {title, "d", O3},         // in one theme, the variation first
        {plain, "d", O4},         // no variation: the type
        {plain, "b", O1},         //
        {title, "zz", FALLBACK},  // nowhere
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.who->theme_color(c.name, FALLBACK), c.want) << c.who->name() << " " << c.name;

    // Without the override the same lookup gave O3 from outer, so this shows that the control's
    // own value comes before the themes.
    title->add_theme_color_override("d", OVR);
    EXPECT_EQ(title->theme_color("d"), OVR);
    EXPECT_EQ(plain->theme_color("d"), O4) << "an override is the control's own";

    // Moved under another parent, a control takes that parent's themes.
    plain->reparent(tree.root());
    // Only the default theme is left above the button now. It does hold a "b", but under Title,
    // and this button has no variation, so the entry does not count.
    EXPECT_EQ(plain->theme_color("b", FALLBACK), FALLBACK);
}

// Heading finds its own entries in big through its variation, while Body has none and ends at a
// default font. At first big has no default either, so Body goes on to the default theme and gets
// pixel at 16.
TEST_F(ThemeTest, FontsFallBackToTheNearestDefaultFont) {
    const FontFace pixel = FontFace::system(FontId::PIXEL), sans = FontFace::system(FontId::SANS_BOLD),
                   cjk = FontFace::system(FontId::CJK_BOLD);
    gui().default_theme().set_default_font(pixel);
    gui().default_theme().set_default_font_size(16);
    auto big = std::make_shared<Theme>();
    big->set_font("Heading", "font", sans);
    big->set_font_size("Heading", "font_size", 24);
    auto* box = tree.root()->add<Control>("Box");
    box->set_theme(big);
    auto* heading = box->add<Control>("Heading");
    heading->set_theme_type_variation("Heading");
    auto* body = box->add<Control>("Body");

    EXPECT_EQ(heading->theme_font(), sans);
    EXPECT_EQ(heading->theme_font_size(), 24);
    EXPECT_EQ(body->theme_font(), pixel);
    EXPECT_EQ(body->theme_font_size(), 16);
    // The theme is already in use here; the change shows at the next lookup without setting the
    // theme again. Font and size are looked up separately: the nearer default font now wins, but
    // big has no default size, so the 16 of the default theme stays.
    big->set_default_font(cjk);
    EXPECT_EQ(body->theme_font(), cjk);
    EXPECT_EQ(body->theme_font_size(), 16);
}

// The picture is 12x12 with margins left 2, top 3, right 4 and bottom 5. That leaves a middle of
// 12-2-4 = 6 by 12-3-5 = 4 in the source, and of 100-2-4 = 94 by 50-3-5 = 42 in the control.
TEST_F(DrawTest, NinePatchKeepsCornersAndStretchesTheRest) {
    rec.set_size("panel.png", {12, 12});
    auto* panel = tree.root()->add<NinePatchRect>("Panel");
    panel->set_texture("panel.png");
    panel->set_patch_margins({2, 3, 4, 5});
    panel->set_rect({{10, 20}, {100, 50}});
    auto d = draw();
    // The loop below indexes nine draws, so a wrong count must stop the test here.
    ASSERT_EQ(d.size(), 9u);
    // Row by row: corners at their size, edges stretched one way, the centre both ways.
    const Rect2 src[9] = {{{0, 0}, {2, 3}}, {{2, 0}, {6, 3}}, {{8, 0}, {4, 3}}, {{0, 3}, {2, 4}}, {{2, 3}, {6, 4}},
                          {{8, 3}, {4, 4}}, {{0, 7}, {2, 5}}, {{2, 7}, {6, 5}}, {{8, 7}, {4, 5}}};
    const Rect2 dst[9] = {{{10, 20}, {2, 3}},  {{12, 20}, {94, 3}},  {{106, 20}, {4, 3}},
                          {{10, 23}, {2, 42}}, {{12, 23}, {94, 42}}, {{106, 23}, {4, 42}},
                          {{10, 65}, {2, 5}},  {{12, 65}, {94, 5}},  {{106, 65}, {4, 5}}};
    for (int i = 0; i < 9; ++i) {
        EXPECT_EQ(d[i].src, src[i]) << i << " " << str(d[i].src);
        EXPECT_EQ(d[i].dst, dst[i]) << i << " " << str(d[i].dst);
    }
    // The two margins on each axis added up, 2+4 and 3+5: below that the corners would no longer
    // fit at their size.
    EXPECT_EQ(panel->minimum_size(), (Vec2{6, 8}));

    panel->set_draw_center(false);
    d = draw();
    EXPECT_TRUE(std::none_of(d.begin(), d.end(), [&](const auto& x) { return x.dst == dst[4]; }));

    // A style's margins wider than its control shrink in proportion instead of overlapping, and
    // the pieces follow the parent's scale.
    panel->hide();
    StyleBox style;
    style.texture = "panel.png";
    // Left and right ask for 16 in a control 10 wide, so each is cut to 5, which the parent's
    // scale makes 10 on screen. The source pieces keep their full 8, the right one starting at
    // 12-8 = 4. Top and bottom margins are 0 and no width is left for a middle, so two of the nine
    // pieces remain.
    style.margins = {8, 0, 8, 0};
    auto* scaled = tree.root()->add<Control>("Scaled");
    scaled->set_position({200, 0});
    scaled->set_scale({2, 2});
    auto* narrow = scaled->add<Button>("Narrow");
    narrow->add_theme_style_override("normal", style);
    narrow->set_size({10, 12});
    d = draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].src, (Rect2{{0, 0}, {8, 12}}));
    EXPECT_EQ(d[0].dst, (Rect2{{200, 0}, {10, 24}}));
    EXPECT_EQ(d[1].src, (Rect2{{4, 0}, {8, 12}}));
    EXPECT_EQ(d[1].dst, (Rect2{{210, 0}, {10, 24}}));
}

// The layout pass first grows the control to the picture's 30x20. It is then made larger than the
// picture on both axes, since at equal size the modes could not be told apart.
TEST_F(DrawTest, TextureRectStretchModes) {
    rec.set_size("pic.png", {30, 20});
    auto* pic = tree.root()->add<TextureRect>("Pic");
    pic->set_texture("pic.png");
    gui().update_layout();
    EXPECT_EQ(pic->size(), (Vec2{30, 20})) << "its minimum is the picture's size";
    pic->set_rect({{0, 0}, {70, 50}});

    struct Case {
        StretchMode mode;
        std::vector<Rect2> dst;
    };
    // Centred, the picture starts at (70-30)/2 = 20 and (50-20)/2 = 15. Tiled, 70 is covered by
    // 30+30+10 and 50 by 20+20+10, row by row from the top left.
    const Case cases[] = {
        {StretchMode::SCALE, {{{0, 0}, {70, 50}}}},
        {StretchMode::KEEP, {{{0, 0}, {30, 20}}}},
        {StretchMode::KEEP_CENTERED, {{{20, 15}, {30, 20}}}},
        {StretchMode::TILE,
         {{{0, 0}, {30, 20}},
          {{30, 0}, {30, 20}},
          {{60, 0}, {10, 20}},
          {{0, 20}, {30, 20}},
          {{30, 20}, {30, 20}},
          {{60, 20}, {10, 20}},
          {{0, 40}, {30, 10}},
          {{30, 40}, {30, 10}},
          {{60, 40}, {10, 10}}}},
    };
    for (const Case& c : cases) {
        pic->set_stretch_mode(c.mode);
        auto d = draw();
        ASSERT_EQ(d.size(), c.dst.size()) << int(c.mode);
        for (std::size_t i = 0; i < d.size(); ++i) EXPECT_EQ(d[i].dst, c.dst[i]) << int(c.mode) << " " << i;
        if (c.mode == StretchMode::TILE) {
            // The source is cut to the same 10x10 as the target, so the last tile shows part of
            // the picture at its own scale instead of the whole picture squeezed.
            EXPECT_EQ(d.back().src, (Rect2{{0, 0}, {10, 10}})) << "the cut tile";
        }
    }

    // Without a picture nothing is drawn.
    pic->set_texture("");
    EXPECT_TRUE(draw().empty());
}

TEST_F(DrawTest, ButtonsDrawTheirStateStyleOrPicture) {
    auto theme = std::make_shared<Theme>();
    StyleBox normal;
    normal.color = Color{0, 0, 1, 1};
    StyleBox hover;
    hover.texture = "hover.png";
    theme->set_style("Button", "normal", normal);
    theme->set_style("Button", "hover", hover);
    auto* root = tree.root()->add<Control>("Root");
    root->set_theme(theme);
    auto* b = root->add<Button>("B");
    b->set_rect({{0, 0}, {40, 20}});
    auto d = draw();
    ASSERT_EQ(d.size(), 1u);
    EXPECT_EQ(d[0].what, "fill");
    EXPECT_EQ(d[0].color, (Color{0, 0, 1, 1}));
    b->grab_focus();  // no "focus" style: nothing is drawn
    // The normal style does not show through: a focused button draws the style of its current
    // state or nothing.
    EXPECT_TRUE(draw().empty());

    auto* tb = tree.root()->add<TextureButton>("TB");
    // The rectangle picks a 16x16 region out of the sheet, starting at x 16, and that region gives
    // the button its size.
    tb->set_texture(ButtonState::NORMAL, "sheet.png", {{16, 0}, {16, 16}});
    tb->set_texture(ButtonState::DISABLED, "off.png");
    gui().update_layout();
    EXPECT_EQ(tb->size(), (Vec2{16, 16})) << "sized by the normal picture's region";
    tb->set_position({100, 0});
    struct Case {
        bool disabled;
        bool focused;
        const char* picture;
    };
    // The rows run in order on one button. The second has no focus picture to use and falls back
    // to the normal one, unlike the plain Button above. The test does not release the focus before
    // the third row, where the disabled picture is expected.
    const Case cases[] = {{false, false, "sheet.png"}, {false, true, "sheet.png"}, {true, false, "off.png"}};
    for (const Case& c : cases) {
        tb->set_disabled(c.disabled);
        if (c.focused) tb->grab_focus();
        d = draw();
        ASSERT_FALSE(d.empty());
        // The earlier button is in the same tree and may or may not draw, depending on its focus,
        // so the count is left open. TB was added last and its draw is therefore the last one.
        EXPECT_EQ(d.back().what, c.picture);
        EXPECT_EQ(d.back().dst, (Rect2{{100, 0}, {16, 16}}));
    }
}

TEST_F(DrawTest, CanvasLayerTintMultipliesItsItemsOnly) {
    auto* world = tree.root()->add<ColorRect>("World", Color{1, 1, 1, 1});
    world->set_size({10, 10});
    auto* layer = tree.root()->add<CanvasLayer>("Dark", 1);
    layer->add<CanvasTint>("Darkness", Color{0.5f, 0.25f, 1, 1});
    auto* shade = layer->add<ColorRect>("Shade", Color{1, 1, 1, 0.5f});
    shade->set_size({10, 10});
    shade->set_modulate({0.5f, 1, 1, 1});
    auto d = draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].color, (Color{1, 1, 1, 1}));
    EXPECT_EQ(d[1].color, (Color{0.25f, 0.25f, 1, 0.5f}));
}

TEST(ProgressBar, ValueStaysInRangeOnItsSteps) {
    struct Case {
        double min, max, step, set, want;
    };
    // Steps count from the minimum, not from zero: with 10..20 by 4, 15 is 1.25 steps and goes to
    // 14, while 16 is 1.5 steps and goes up to 18. The maximum can be reached although it lies on
    // no step, so 20 stays 20. Step 0 turns rounding off, and the range 5..5 leaves only 5.
    const Case cases[] = {
        {0, 100, 1, 42.4, 42}, {0, 100, 1, 42.5, 43}, {0, 100, 1, 250, 100},   {0, 100, 1, -5, 0}, {10, 20, 4, 15, 14},
        {10, 20, 4, 16, 18},   {10, 20, 4, 20, 20},   {0, 1, 0, 0.337, 0.337}, {5, 5, 1, 9, 5},
    };
    // The value is set last, so that it is judged by this row's range and step and not by the
    // defaults of a new bar.
    for (const Case& c : cases) {
        ProgressBar bar;
        bar.set_range(c.min, c.max);
        bar.set_step(c.step);
        bar.set_value(c.set);
        EXPECT_DOUBLE_EQ(bar.value(), c.want) << c.min << ".." << c.max << " step " << c.step << " set " << c.set;
    }
    ProgressBar bar;
    std::vector<double> seen;
    bar.value_changed.connect([&](double v) { seen.push_back(v); });
    bar.set_value(30);
    bar.set_value(30.2);   // same step: no change
    bar.set_range(0, 20);  // the value follows the new range
    // Three calls, two signals: 30.2 rounds back to 30 and stays silent, while shrinking the range
    // to 0..20 pulls 30 down to 20 and reports it like a set value.
    EXPECT_EQ(seen, (std::vector<double>{30, 20}));
    EXPECT_DOUBLE_EQ(bar.ratio(), 1.0);
}

TEST(ProgressBar, FillFollowsTheDirection) {
    struct Case {
        FillDirection dir;
        Rect2 want;
    };
    // A quarter of the width is 25, and from the right it starts at 100-25 = 75. A quarter of the
    // height is 2.5, which is rounded to 3, so from the bottom the fill starts at 10-3 = 7.
    const Case cases[] = {
        {FillDirection::LEFT_TO_RIGHT, {{0, 0}, {25, 10}}},
        {FillDirection::RIGHT_TO_LEFT, {{75, 0}, {25, 10}}},
        {FillDirection::TOP_TO_BOTTOM, {{0, 0}, {100, 3}}},
        {FillDirection::BOTTOM_TO_TOP, {{0, 7}, {100, 3}}},
    };
    for (const Case& c : cases) {
        ProgressBar bar;
        bar.set_size({100, 10});
        bar.set_value(25);
        bar.set_fill_direction(c.dir);
        EXPECT_EQ(bar.fill_rect(), c.want) << int(c.dir);
    }
}

// The background is drawn first and the fill over it, so d[0] and d[1] have fixed roles here.
TEST_F(DrawTest, ProgressBarDrawsColoursOrCutsItsFillPicture) {
    auto* bar = tree.root()->add<ProgressBar>("Bar");
    bar->set_rect({{10, 10}, {100, 10}});
    bar->set_value(40);
    bar->set_background_color(Color{0, 0, 0, 1});
    bar->set_fill_color(Color{1, 0, 0, 1});
    auto d = draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].dst, (Rect2{{10, 10}, {100, 10}}));
    EXPECT_EQ(d[1].dst, (Rect2{{10, 10}, {40, 10}}));
    EXPECT_EQ(d[1].color, (Color{1, 0, 0, 1}));

    rec.set_size("fill.png", {50, 5});  // drawn at twice its size
    bar->set_progress_texture("fill.png");
    bar->set_fill_direction(FillDirection::RIGHT_TO_LEFT);
    d = draw();
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[1].what, "fill.png");
    // The fill covers 40 of 100 and hugs the right end: 10+100-40 = 70. At double scale that is 20
    // pixels of the picture, taken from its right end at 50-20 = 30, so the picture is uncovered
    // as the value grows and not squeezed.
    EXPECT_EQ(d[1].dst, (Rect2{{70, 10}, {40, 10}}));
    EXPECT_EQ(d[1].src, (Rect2{{30, 0}, {20, 5}}));
    bar->set_value(0);
    EXPECT_EQ(draw().size(), 1u) << "an empty bar draws only its background";
}
