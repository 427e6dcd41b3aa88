// The shop windows on a real (hidden, software) window, as the player sees them: each stands over
// the map in the palette's colours, its frame and buttons drawn from our art.
#include <gtest/gtest.h>

#include <fmt/format.h>
#include <map>
#include <memory>
#include <string>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/viewport.hpp"
#include "shop_world.hpp"
#include "support/window_readback.hpp"
#include "village/shops/bonfire_shop.hpp"
#include "village/shops/consumable_shop.hpp"
#include "village/shops/upgrade_shop.hpp"

namespace {

using village_test::ShopWorld;

TEST(ShopPixels, EveryShopWindowShowsThePalettesThreeColours) {
    const std::vector<std::string_view> paths{game::ConsumableShop::VILLAGE_PATH, game::ConsumableShop::DUNGEON_PATH,
                                              game::BonfireShop::PATH, game::UpgradeShop::PATH};
    for (std::string_view path : paths) {
        SCOPED_TRACE(std::string(path));
        std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
        if (!window) GTEST_SKIP() << "no display";
        ShopWorld w;
        w.driver->tree().gui().set_renderer(&window->renderer());
        ASSERT_TRUE(w.services.theme()->set_active_theme("green"));
        ASSERT_TRUE(w.start_quiet());
        auto* shop = w.open<game::VendorOverlay>(path);
        ASSERT_NE(shop, nullptr);
        w.driver->run_for(1.2);  // the bagman's shelves and remark

        eng::Canvas canvas;
        w.driver->tree().gui().update_layout();
        window->begin_frame(eng::Color{0, 0, 0, 1});
        eng::Viewport::render_all(w.driver->tree(), window->renderer());
        canvas.draw(w.driver->root(), window->renderer());
        const test_support::Readback shot(window->renderer());
        const eng::Rect2 frame = shop->window()->global_transform().apply(eng::Rect2{{0, 0}, shop->window()->size()});
        std::map<std::string, int> pixels;
        int inside = 0;
        for (int y = static_cast<int>(frame.position.y); y < static_cast<int>(frame.position.y + frame.size.y); ++y)
            for (int x = static_cast<int>(frame.position.x); x < static_cast<int>(frame.position.x + frame.size.x);
                 ++x) {
                const SDL_Color c = shot.at(x, y);
                ++pixels[fmt::format("#{:02X}{:02X}{:02X}", c.r, c.g, c.b)];
                ++inside;
            }
        ASSERT_GT(inside, 0);
        for (const char* tone : {"#283A3D", "#6FA987", "#FFD499"}) EXPECT_GT(pixels[tone], 0) << tone;
        // The window's dark middle covers most of it: the map does not show through.
        EXPECT_GT(pixels["#283A3D"], inside / 3);
        w.driver->tree().gui().set_renderer(nullptr);
    }
}

}  // namespace
