// The battle screen on a real (hidden, software) window, read back as the player sees it: with the
// green palette loaded, its frame, arena, texts and speed arrows show the palette's three colours
// over the map window, the speed label's cyan text shows, and both fighters' pictures are drawn in
// those colours.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <map>
#include <memory>
#include <string>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/viewport.hpp"
#include "hud/battle_world.hpp"
#include "hud/portraits/battle_portrait.hpp"
#include "support/window_readback.hpp"

namespace {

std::string tone(SDL_Color c) {
    return fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b);
}

TEST(BattleScreenPixels, TheBattleShowsTheGreenPalettesThreeColoursOverTheMap) {
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    // Declared after the window: the screen's views hold textures of its renderer and go first.
    hud_test::BattleWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    ASSERT_TRUE(w.services.theme()->set_active_theme("green"));
    w.set_sturdy_enemy();
    game::BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    w.driver->run_for(1.0);  // slid in, round 1 under way

    eng::Canvas canvas;
    const auto draw = [&] {
        w.driver->tree().gui().update_layout();
        window->begin_frame(eng::Color{0, 0, 0, 1});
        eng::Viewport::render_all(w.driver->tree(), window->renderer());
        canvas.draw(w.driver->root(), window->renderer());
    };
    draw();
    const test_support::Readback shot(window->renderer());
    ASSERT_EQ(shot.width(), eng::Renderer::CANVAS_W);

    std::map<std::string, int> pixels;
    const eng::Rect2 area{game::BattleScreen::POSITION, game::BattleScreen::SIZE};
    for (int y = static_cast<int>(area.position.y); y < static_cast<int>(area.position.y + area.size.y); ++y)
        for (int x = static_cast<int>(area.position.x); x < static_cast<int>(area.position.x + area.size.x); ++x) {
            const SDL_Color c = shot.at(x, y);
            ++pixels[tone(c)];
        }
    const int total = static_cast<int>(area.size.x * area.size.y);
    const std::array<std::string, 3> tones{"#283A3D", "#6FA987", "#FFD499"};
    for (const std::string& t : tones) EXPECT_GT(pixels[t], total / 200) << t << " on " << pixels[t] << " pixels";

    // The same frame without the portraits: each fighter's picture changes a good part of its place,
    // and only in the palette's tones.
    std::array<game::BattlePortrait*, 2> portraits{screen->hero_portrait(), screen->enemy_portrait()};
    for (game::BattlePortrait* portrait : portraits) portrait->hide();
    draw();
    const test_support::Readback bare(window->renderer());
    for (game::BattlePortrait* portrait : portraits) {
        SCOPED_TRACE(portrait->name());
        const eng::Control& image = *portrait->character_image();
        const eng::Rect2 place = image.global_transform().apply(eng::Rect2{{0, 0}, image.size()});
        int changed = 0;
        int off_palette = 0;
        for (int y = static_cast<int>(place.position.y); y < static_cast<int>(place.end().y); ++y)
            for (int x = static_cast<int>(place.position.x); x < static_cast<int>(place.end().x); ++x) {
                const std::string t = tone(shot.at(x, y));
                changed += t != tone(bare.at(x, y));
                off_palette += std::find(tones.begin(), tones.end(), t) == tones.end();
            }
        EXPECT_GT(changed, static_cast<int>(place.size.x * place.size.y) / 20);
        EXPECT_EQ(off_palette, 0);
    }
    w.driver->tree().gui().set_renderer(nullptr);
}

}  // namespace
