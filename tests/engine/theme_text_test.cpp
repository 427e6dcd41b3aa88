// A theme's font, size and line spacing reaching every text widget, headless, through the frame
// loop. The null renderer's metrics: half the pixel size a character (the full size for CJK), one
// pixel size a line; the pixel font snaps 24 to 32 px.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/line_edit.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/theme.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::UiTest;

namespace {

const FontFace PIXEL = FontFace::system(FontId::PIXEL);
const FontFace SANS = FontFace::system(FontId::SANS_BOLD);
const FontFace CJK = FontFace::system(FontId::CJK_BOLD);

struct ThemeTextTest : UiTest {
    ThemeTextTest() { renderer.set_recording(true); }
    Theme& theme() { return gui().default_theme(); }
    // A locale's font profile, the way the font service sets it.
    void profile(const FontFace& font, int size, int spacing) {
        theme().batch([&] {
            theme().set_default_font(font);
            theme().set_default_font_size(size);
            theme().set_constant("Label", LINE_SPACING, spacing);
            theme().set_constant("RichTextLabel", LINE_SEPARATION, spacing);
        });
    }
    // The next frame: layout, then the drawing, recorded.
    void frame() {
        renderer.clear_recording();
        step();
    }
    // What the last frame drew of `text`: the pixel size and where.
    struct Drawn {
        int size = 0;
        Vec2 at;
        FontFace face;
    };
    Drawn drawn(const std::string& text) const {
        for (const auto& t : renderer.drawn_texts())
            if (t.text == text) return {renderer.font_size(t.font), t.position, *renderer.font_face(t.font)};
        ADD_FAILURE() << "\"" << text << "\" was not drawn";
        return {};
    }
};

}  // namespace

TEST_F(ThemeTextTest, AProfileChangeReLaysEveryTextOnTheNextFrameAndOverridesStay) {
    auto* panel = tree.root()->add<MarginContainer>("Panel");
    panel->set_rect({{0, 0}, {400, 600}});
    auto* column = panel->add<VBoxContainer>("Column");
    column->add_theme_constant_override("separation", 0);
    auto* title = column->add<Label>("Title");
    title->set_text("New Game");
    auto* body = column->add<Label>("Body");
    body->set_autowrap(true);
    body->set_text("one two three four five six seven eight");
    auto* ok = column->add<Button>("Ok");
    StyleBox normal;
    normal.color = Color{0, 0, 0, 1};
    normal.margins = {4, 2, 4, 2};
    ok->add_theme_style_override("normal", normal);
    ok->set_text("OK");
    auto* name = column->add<LineEdit>("Name");
    name->set_text("Hero");
    auto* fixed = column->add<Label>("Fixed");
    fixed->set_text("Fixed");
    fixed->set_font(SANS);
    fixed->set_font_size(16);
    fixed->set_line_spacing(0);
    auto* story = tree.root()->add<RichTextLabel>("Story");
    story->set_rect({{0, 700}, {180, 200}});
    story->set_text("alpha beta [color=red]gamma[/color] delta");

    profile(PIXEL, 16, 8);
    frame();
    // 8 px a character, 16 px lines: everything fits on one line.
    EXPECT_EQ(title->size().y, 16);
    EXPECT_EQ(body->layout(renderer).lines.size(), 1u);
    EXPECT_EQ(ok->size().y, 16 + 4);
    EXPECT_EQ(name->size().y, 16);
    EXPECT_EQ(story->layout(renderer).lines.size(), 1u);

    profile(CJK, 24, 4);
    frame();
    // 12 px a character, 24 px lines, 4 px between lines.
    struct Case {
        const char* what;
        Control* who;
        float top, height;  // in the column
    };
    const std::vector<Case> cases{
        {"title", title, 0, 24},
        {"wrapped body: 39 characters, 33 to a line", body, 24, 24 + 4 + 24},
        {"button: text and style margins", ok, 76, 24 + 4},
        {"line edit: one line", name, 104, 24},
        {"overridden label: its own size and spacing", fixed, 128, 16},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.who->position().y, c.top) << c.what;
        EXPECT_EQ(c.who->size().y, c.height) << c.what;
    }
    ASSERT_EQ(body->layout(renderer).lines.size(), 2u);
    EXPECT_EQ(body->layout(renderer).lines[1].text, "eight");
    EXPECT_EQ(ok->size().x, 400) << "the column's width";

    // The frame drew the new layout, in the theme's font except where the widget chose its own.
    EXPECT_EQ(drawn("New Game").size, 24);
    EXPECT_EQ(drawn("New Game").face, CJK);
    EXPECT_EQ(drawn("eight").at.y, 24 + 28);
    EXPECT_EQ(drawn("OK").at, (Vec2{200 - 12, 76 + 2}));
    EXPECT_EQ(drawn("Hero").size, 24);
    EXPECT_EQ(drawn("Fixed").size, 16);
    EXPECT_EQ(drawn("Fixed").face, SANS);
    // "alpha beta gamma delta" at 12 px in 180: "alpha beta" and "gamma delta" (red), 28 px apart.
    ASSERT_EQ(story->layout(renderer).lines.size(), 2u);
    EXPECT_EQ(drawn("gamma").at, (Vec2{0, 700 + 28}));
    EXPECT_EQ(story->font(), CJK);
}

TEST_F(ThemeTextTest, ANearerThemeAndTheWidgetsTypeComeBeforeTheDefaults) {
    auto* panel = tree.root()->add<Control>("Panel");
    auto near = std::make_shared<Theme>();
    near->set_font_size("Button", "font_size", 32);
    panel->set_theme(near);
    auto* label = panel->add<Label>("Label");
    label->set_text("ab");
    auto* button = panel->add<Button>("Button");
    button->set_text("cd");
    button->set_position({0, 100});
    profile(SANS, 24, 0);
    frame();
    EXPECT_EQ(label->font_size(), 24);
    EXPECT_EQ(button->font_size(), 32);
    EXPECT_EQ(button->font(), SANS);

    near->set_default_font_size(16);  // the panel's own theme now sets a default size
    frame();
    EXPECT_EQ(label->font_size(), 16);
    EXPECT_EQ(drawn("ab").size, 16);
}

TEST_F(ThemeTextTest, AHiddenLabelMeasuresOnlyOnceShown) {
    auto* column = tree.root()->add<VBoxContainer>("Column");
    column->set_rect({{0, 0}, {400, 400}});
    auto* hidden = column->add<Label>("Hidden");
    hidden->set_text("later");
    hidden->hide();
    frame();
    const auto before = renderer.text_measures();
    profile(PIXEL, 32, 0);
    frame();
    EXPECT_EQ(renderer.text_measures(), before);

    hidden->show();
    frame();
    EXPECT_EQ(hidden->size(), (Vec2{400, 32}));
    EXPECT_EQ(drawn("later").size, 32);
}

TEST_F(ThemeTextTest, AWrappedLabelInAColumnTakesTheHeightOfItsLinesAtTheWidthItIsGiven) {
    auto* column = tree.root()->add<VBoxContainer>("Column");
    column->add_theme_constant_override("separation", 0);
    column->set_rect({{0, 0}, {100, 400}});
    auto* label = column->add<Label>("Label");
    label->set_autowrap(true);
    label->set_text("one two three");  // 104 px on one line
    auto* below = column->add<Label>("Below");
    below->set_text("below");
    frame();
    EXPECT_EQ(label->size().y, 32);
    EXPECT_EQ(drawn("below").at.y, 32);

    column->set_size({50, 400});  // "one", "two", "three"
    frame();
    EXPECT_EQ(label->size().y, 48);
    EXPECT_EQ(drawn("below").at.y, 48);
}

TEST_F(ThemeTextTest, TextsAddedBeforeTheInterfaceCouldMeasureTakeTheirSizeOnceItCan) {
    gui().set_renderer(nullptr);
    auto* column = tree.root()->add<VBoxContainer>("Column");
    auto* label = column->add<Label>("Label");
    label->set_text("early");
    auto* button = column->add<Button>("Button");
    button->set_text("ok");
    frame();
    EXPECT_EQ(label->size().y, 0);
    gui().set_renderer(&renderer);
    frame();
    EXPECT_EQ(label->size(), (Vec2{40, 16}));
    EXPECT_EQ(button->size(), (Vec2{40, 16}));
}

TEST(Theme, ABatchOfChangesIsAnnouncedOnce) {
    Theme theme;
    int announced = 0;
    theme.changed.connect([&] { ++announced; });
    const auto profile = [&](int size) {
        theme.batch([&] {
            theme.set_default_font(FontFace::system(FontId::CJK_BOLD));
            theme.set_default_font_size(size);
            theme.set_constant("Label", LINE_SPACING, 0);
        });
    };
    profile(24);
    EXPECT_EQ(announced, 1);
    profile(24);
    EXPECT_EQ(announced, 1) << "nothing changed";
    theme.set_default_font_size(16);
    EXPECT_EQ(announced, 2);
}
