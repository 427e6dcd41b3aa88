// The village on a real (hidden, software) window, read back as the player sees it: its picture in
// the map window is drawn in the palette's colours, neither blank nor covered.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <map>
#include <memory>
#include <string>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/viewport.hpp"
#include "support/window_readback.hpp"
#include "village_world.hpp"

namespace {

using village_test::VillageWorld;

TEST(VillagePixels, TheVillageFillsTheMapWindowInThePalettesColours) {
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    // Declared after the window: the screen's views hold textures of its renderer and go first.
    VillageWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    ASSERT_TRUE(w.services.theme()->set_active_theme("green"));
    ASSERT_TRUE(w.arrive(6));
    w.driver->run_for(1.0);

    eng::Canvas canvas;
    w.driver->tree().gui().update_layout();
    window->begin_frame(eng::Color{0, 0, 0, 1});
    eng::Viewport::render_all(w.driver->tree(), window->renderer());
    canvas.draw(w.driver->root(), window->renderer());
    const test_support::Readback shot(window->renderer());
    ASSERT_EQ(shot.width(), eng::Renderer::CANVAS_W);

    // Inside the map window's frame, where the village is shown.
    const eng::Vec2 from = game::MainGameScreen::MAP_WINDOW_POSITION + eng::Vec2{40, 40};
    const eng::Vec2 to = from + game::MainGameScreen::MAP_WINDOW_SIZE - eng::Vec2{80, 80};
    std::map<std::string, int> pixels;
    int black = 0, total = 0;
    for (int y = static_cast<int>(from.y); y < static_cast<int>(to.y); ++y)
        for (int x = static_cast<int>(from.x); x < static_cast<int>(to.x); ++x) {
            const SDL_Color c = shot.at(x, y);
            if (c.r == 0 && c.g == 0 && c.b == 0) ++black;
            ++pixels[fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b)];
            ++total;
        }
    for (const char* tone : {"#283A3D", "#6FA987", "#FFD499"})
        EXPECT_GT(pixels[tone], total / 200) << tone << " on " << pixels[tone] << " pixels";
    EXPECT_LT(black, total * 9 / 10);
    w.driver->tree().gui().set_renderer(nullptr);
}

}  // namespace
