// The running main game screen on a real (hidden, software) window, read back as the player sees
// it: with the green palette loaded, the floor, its frame and the titles show the palette's three
// colours, and the screen is not left blank or covered.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/viewport.hpp"
#include "screen_world.hpp"
#include "support/window_readback.hpp"

namespace {

using dungeon_test::ScreenWorld;

TEST(MainScreenPixels, TheRunningGameShowsTheGreenPalettesThreeColours) {
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    // Declared after the window: the screen's views hold textures of its renderer and go first.
    ScreenWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    ASSERT_TRUE(w.services.theme()->set_active_theme("green"));
    ASSERT_TRUE(w.into_dungeon());
    w.driver->run_for(1.0);  // the side-bar panels fade in

    eng::Canvas canvas;
    w.driver->tree().gui().update_layout();
    window->begin_frame(eng::Color{0, 0, 0, 1});
    eng::Viewport::render_all(w.driver->tree(), window->renderer());
    canvas.draw(w.driver->root(), window->renderer());
    const test_support::Readback shot(window->renderer());
    ASSERT_EQ(shot.width(), eng::Renderer::CANVAS_W);

    std::map<std::string, int> pixels;
    int black = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const SDL_Color c = shot.at(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) ++black;
            ++pixels[fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b)];
        }
    const int total = shot.width() * shot.height();
    for (const char* tone : {"#283A3D", "#6FA987", "#FFD499"})
        EXPECT_GT(pixels[tone], total / 200) << tone << " on " << pixels[tone] << " pixels";
    // Neither blank nor under a cover: the map and the panels take a good part of the screen.
    EXPECT_LT(black, total * 9 / 10);
    EXPECT_GT(pixels.size(), 3u);
    w.driver->tree().gui().set_renderer(nullptr);
}

}  // namespace
