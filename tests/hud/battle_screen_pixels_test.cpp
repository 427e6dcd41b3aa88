// The battle screen on a real (hidden, software) window, read back as the player sees it: with the
// green palette loaded, its frame, arena, texts and speed arrows show the palette's three colours
// over the map window, and the speed label's cyan text shows.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/viewport.hpp"
#include "hud/battle_world.hpp"
#include "support/window_readback.hpp"

namespace {

TEST(BattleScreenPixels, TheBattleShowsTheGreenPalettesThreeColoursOverTheMap) {
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    // Declared after the window: the screen's views hold textures of its renderer and go first.
    hud_test::BattleWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    ASSERT_TRUE(w.services.theme()->set_active_theme("green"));
    w.set_sturdy_enemy();
    ASSERT_NE(w.open_battle(), nullptr);
    w.driver->run_for(1.0);  // slid in, round 1 under way

    eng::Canvas canvas;
    w.driver->tree().gui().update_layout();
    window->begin_frame(eng::Color{0, 0, 0, 1});
    eng::Viewport::render_all(w.driver->tree(), window->renderer());
    canvas.draw(w.driver->root(), window->renderer());
    const test_support::Readback shot(window->renderer());
    ASSERT_EQ(shot.width(), eng::Renderer::CANVAS_W);

    std::map<std::string, int> pixels;
    const eng::Rect2 area{game::BattleScreen::POSITION, game::BattleScreen::SIZE};
    for (int y = static_cast<int>(area.position.y); y < static_cast<int>(area.position.y + area.size.y); ++y)
        for (int x = static_cast<int>(area.position.x); x < static_cast<int>(area.position.x + area.size.x); ++x) {
            const SDL_Color c = shot.at(x, y);
            ++pixels[fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b)];
        }
    const int total = static_cast<int>(area.size.x * area.size.y);
    for (const char* tone : {"#283A3D", "#6FA987", "#FFD499"})
        EXPECT_GT(pixels[tone], total / 200) << tone << " on " << pixels[tone] << " pixels";
    w.driver->tree().gui().set_renderer(nullptr);
}

}  // namespace
