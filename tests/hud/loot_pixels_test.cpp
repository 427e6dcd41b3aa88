// The chest window on a real (hidden, software) window, read back as the player sees it: the three
// offers' item pictures and the focused offer's card are drawn inside the window's frame.
#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/viewport.hpp"
#include "hud/bag/consumables_panel.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_selection.hpp"
#include "loot_world.hpp"
#include "support/window_readback.hpp"

namespace {

int lit_pixels(const test_support::Readback& shot, const eng::Rect2& area) {
    int lit = 0;
    for (int y = static_cast<int>(area.position.y); y < static_cast<int>(area.end().y); ++y)
        for (int x = static_cast<int>(area.position.x); x < static_cast<int>(area.end().x); ++x) {
            const SDL_Color c = shot.at(x, y);
            if (c.r + c.g + c.b > 120) ++lit;
        }
    return lit;
}

// The control's own rectangle starts at its local origin. The global transform brings in its
// parents' placement, which gives the coordinates the read-back is sampled in.
eng::Rect2 on_screen(const eng::Control& c) {
    return c.global_transform().apply(eng::Rect2{{0, 0}, c.size()});
}

// One frame of the whole tree on the window's canvas, left as the renderer's target.
void draw(hud_test::LootWorld& w, eng::Window& window, eng::Canvas& canvas) {
    // Layout comes first, since the rectangles measured afterwards must match what was drawn. The
    // black clear makes untouched pixels count as unlit.
    w.driver->tree().gui().update_layout();
    window.begin_frame(eng::Color{0, 0, 0, 1});
    eng::Viewport::render_all(w.driver->tree(), window.renderer());
    canvas.draw(w.driver->root(), window.renderer());
    // With this variable set, every call saves its frame to the same path, so run a single test to
    // look at its picture.
    if (const char* shot_file = std::getenv("EMBER_LOOT_SHOT")) window.save_screenshot(shot_file);
}

TEST(ChestWindowPixels, TheOffersPicturesAndCardAreDrawn) {
    // Declared before the world, so it is destroyed after it: the tree holds a pointer to this
    // window's renderer and must not outlive it.
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    hud_test::LootWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    w.unlock({hud_test::IRON_FAN, hud_test::DRAGON_IDOL, hud_test::CALTROPS});
    w.give(hud_test::IRON_FAN, 3);
    game::OpenChestWindow* chest = w.open(game::GlobalEnums::ItemRarity::RARE);
    w.driver->run_for(0.5);

    eng::Canvas canvas;
    draw(w, *window, canvas);
    // Taken only after draw(), which leaves the finished frame as the renderer's target.
    const test_support::Readback shot(window->renderer());
    for (int i = 0; i < game::OpenChestWindow::OFFER_COUNT; ++i) {
        SCOPED_TRACE(i);
        const eng::Rect2 picture = on_screen(*chest->offer_slot(i)->item_image());
        EXPECT_GT(picture.size.x, 0);
        // At least a twentieth of the picture must be lit: for 64 by 64 that is 4096 / 20, so more
        // than 204 pixels. The width check above tells an item image without a size from one that
        // stayed dark.
        EXPECT_GT(lit_pixels(shot, picture), static_cast<int>(picture.size.x * picture.size.y) / 20);
    }
    // A card has more dark background than a picture, so a fiftieth is enough here. The height
    // check rules out a card that was never laid out to its content.
    const eng::Rect2 card = on_screen(*chest->offer_card(0));
    EXPECT_GT(card.size.y, 100);
    EXPECT_GT(lit_pixels(shot, card), static_cast<int>(card.size.x * card.size.y) / 50);
}

// During a loot swap the fly-out shows the focused bag item's card beside the waiting item's.
TEST(ChestWindowPixels, TheSwapShowsBothCardsInTheFlyOut) {
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    hud_test::LootWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    // The item on offer is not one of the two carried, and those two fill the bag, so taking it
    // starts a swap instead of adding or levelling an item.
    w.unlock({hud_test::CALTROPS});
    w.give(hud_test::IRON_FAN, 3);
    w.give(hud_test::DRAGON_IDOL);
    w.fly_out->set_position({480, 120});
    game::OpenChestWindow* chest = w.open(game::GlobalEnums::ItemRarity::COMMON);
    w.take(*chest, 0);
    ASSERT_TRUE(w.manager().item_swap);
    w.driver->step();

    eng::Canvas canvas;
    draw(w, *window, canvas);
    const test_support::Readback shot(window->renderer());
    for (const game::ItemInfoCard* card : {w.fly_out->main_card(), w.fly_out->swap_card()}) {
        // Ends the test on a missing card, before on_screen() dereferences it.
        ASSERT_NE(card, nullptr);
        const eng::Rect2 place = on_screen(*card);
        EXPECT_GT(place.size.y, 100);
        EXPECT_GT(lit_pixels(shot, place), static_cast<int>(place.size.x * place.size.y) / 50);
    }
    // The comparison is strict: if the bag's card ends at x 680, the waiting one must start beyond
    // 680, so overlapping or swapped cards fail.
    EXPECT_GT(on_screen(*w.fly_out->swap_card()).position.x, on_screen(*w.fly_out->main_card()).end().x)
        << "the waiting item stands beside the bag's";
}

// The consumables panel draws its four icons, and the ITEMS window's focus opens the key's fly-out.
TEST(ChestWindowPixels, TheConsumablesPanelDrawsItsEntriesAndTheKeysFlyOut) {
    std::unique_ptr<eng::Window> window = eng::Window::open(eng::WindowOptions::offscreen());
    if (!window) GTEST_SKIP() << "no display";
    hud_test::LootWorld w;
    w.driver->tree().gui().set_renderer(&window->renderer());
    auto* panel = w.add<game::ConsumablesPanel>("UI/SideBar/item_panel");
    panel->set_position({1200, 300});
    w.manager().hero->consumable_inventory->set_item_count(game::GlobalEnums::ConsumableItem::BASIC_KEY, 3);
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::ITEMS);
    w.driver->step();

    eng::Canvas canvas;
    draw(w, *window, canvas);
    const test_support::Readback shot(window->renderer());
    for (const auto& entry : panel->entries()) {
        SCOPED_TRACE(entry.panel->name());
        const eng::Rect2 icon = on_screen(*entry.icon);
        EXPECT_GT(icon.size.x, 0);
        // Icons fill more of their area than cards do, hence the stricter tenth: a 32 by 32 icon
        // needs more than 102 lit pixels.
        EXPECT_GT(lit_pixels(shot, icon), static_cast<int>(icon.size.x * icon.size.y) / 10);
    }
    // The fly-out belongs to the key's own entry, and it is judged by its drawn pixels, not by a
    // visibility flag.
    const game::FlyoutPanel& flyout = *panel->entry(game::GlobalEnums::ConsumableItem::BASIC_KEY).panel->flyout();
    const eng::Rect2 place = on_screen(flyout);
    EXPECT_GT(lit_pixels(shot, place), static_cast<int>(place.size.x * place.size.y) / 50);
}

}  // namespace
