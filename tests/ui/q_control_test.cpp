// The themed controls headless: a QControl is transparent to the pointer and to the palette of
// the panel around it, and a QLabel keeps the game's lettering through a locale's font profile.
#include "ui/q_control.hpp"

#include <gtest/gtest.h>

#include <memory>

#include "engine/label.hpp"
#include "engine/material.hpp"
#include "engine/theme.hpp"
#include "engine/ui_support.hpp"
#include "ui/ui_fonts.hpp"

using namespace game;
using eng::FontFace;
using eng::FontId;

namespace {

struct ThemedControls : ui_test::UiTest {
    // A locale's font profile, as the font service sets it on the interface theme.
    void profile(FontFace face, int size) {
        eng::Theme& theme = gui().default_theme();
        theme.batch([&] {
            theme.set_default_font(face);
            theme.set_default_font_size(size);
        });
    }
    // Adds a control set up before it enters the scene.
    template <class T>
    T* enter(eng::Node& parent, std::unique_ptr<T> node) {
        return static_cast<T*>(parent.add_child(std::move(node)));
    }
};

TEST_F(ThemedControls, AQControlLetsThePointerAndThePanelsMaterialThrough) {
    auto* panel = tree.root()->add<eng::Control>("Panel");
    panel->set_rect({{0, 0}, {200, 200}});
    auto panel_material = std::make_shared<eng::Material>();
    panel->set_material(panel_material);
    auto inner = std::make_unique<QControl>("Inner");
    inner->set_rect({{20, 20}, {100, 100}});
    inner->set_material(std::make_shared<eng::Material>());
    auto* q = enter(*panel, std::move(inner));
    step();
    EXPECT_EQ(q->mouse_filter(), eng::MouseFilter::IGNORE);
    EXPECT_EQ(gui().control_at({50, 50}), panel);
    // With no material of its own it draws with the panel's, and so do its children.
    EXPECT_EQ(q->material(), nullptr);
}

TEST_F(ThemedControls, AQLabelShowsUpperCaseCentredAndAnOverrideFontOutlastsTheProfile) {
    struct Case {
        bool override_font;
        FontFace face;  // after the profile changed to the outline font at 24
        int size;
    };
    const Case cases[] = {
        {.override_font = false, .face = FontFace::system(FontId::SANS_BOLD), .size = 24},
        {.override_font = true, .face = FontFace::system(FontId::PIXEL), .size = 16},
    };
    for (const Case& c : cases) {
        profile(FontFace::system(FontId::PIXEL), 16);
        auto label = std::make_unique<QLabel>("Title");
        label->set_text("New game");
        label->set_override_font(c.override_font);
        auto* q = enter(*tree.root(), std::move(label));
        step();
        EXPECT_EQ(q->displayed_text(), "NEW GAME");
        EXPECT_EQ(q->vertical_alignment(), eng::VAlign::CENTER);

        profile(FontFace::system(FontId::SANS_BOLD), 24);
        step();
        EXPECT_EQ(q->font(), c.face) << c.override_font;
        EXPECT_EQ(q->font_size(), c.size) << c.override_font;
        tree.root()->remove_child(q);
    }
}

TEST(UiFonts, ThePixelFontNameIsTheGamesPixelFont) {
    EXPECT_EQ(ui_font(PIXEL_FONT_NAME), FontFace::system(FontId::PIXEL));
    EXPECT_EQ(ui_font("UI/Fonts/Missing"), std::nullopt);
}

}  // namespace
