// Palettes on a real (hidden, software) window: a three-tone picture inside a themed panel shows
// the colours of the palette loaded into the "active" state.
#include <gtest/gtest.h>

#include <memory>

#include "core/resource_cache.hpp"
#include "engine/material.hpp"
#include "engine/texture_rect.hpp"
#include "media/pixels_fixture.hpp"
#include "ui/q_control.hpp"
#include "ui/theme_manager.hpp"

using namespace eng;
using pixels_test::DARK;
using pixels_test::LIGHT;
using pixels_test::MID;

namespace {

struct ThemePixels : pixels_test::UiPixels {
    game::ResourceCache cache;
    game::ThemeManager themes{cache};

    std::string hex_at(int x, int y) const {
        const pixels_test::Rgba c = at(x, y);
        return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
    }
};

TEST_F(ThemePixels, TheGreenPaletteColoursTheThreeTonesOfAPictureInAThemedPanel) {
    write_png("tones.png", 3, 1, {DARK, MID, LIGHT});
    auto* panel = tree.root()->add<Control>("Panel");
    panel->set_rect({{100, 100}, {300, 100}});
    panel->set_material(std::make_shared<Material>());
    // A material of the container's own would hide the panel's; entering the scene drops it.
    auto inner = std::make_unique<game::QControl>("Inner");
    inner->set_material(std::make_shared<Material>());
    inner->set_rect({{0, 0}, {300, 100}});
    auto* holder = panel->add_child(std::move(inner));
    auto* picture = holder->add<TextureRect>("Tones");
    picture->set_texture("tones.png");
    picture->set_rect({{0, 0}, {300, 100}});

    themes.apply_state(*panel, "active");
    ASSERT_TRUE(themes.set_active_theme("green"));
    render();
    EXPECT_EQ(hex_at(150, 150), "#283A3D");
    EXPECT_EQ(hex_at(250, 150), "#6FA987");
    EXPECT_EQ(hex_at(350, 150), "#FFD499");

    // Dimmed, every tone steps down one.
    themes.set_dimmed(*panel, true);
    render();
    EXPECT_EQ(hex_at(150, 150), "#283A3D");
    EXPECT_EQ(hex_at(250, 150), "#283A3D");
    EXPECT_EQ(hex_at(350, 150), "#6FA987");
}

}  // namespace
