// The side bar and its neighbours on the main game screen of a real run: made by their paths,
// answering the window-focus keys, and a level-up waiting for the hero's map actor.
#include <gtest/gtest.h>

#include <string>

#include "core/wallet.hpp"
#include "dungeon/screen_world.hpp"
#include "hud/flyout_panel.hpp"
#include "hud/level/level_panel.hpp"
#include "hud/side_bar/side_bar.hpp"
#include "hud/side_bar/side_bar_panel.hpp"

using namespace game;
using dungeon_test::ScreenWorld;

TEST(SideBarOnScreen, StandsBesideTheMapAndFollowsTheFocusKeys) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    for (const MainGameScreen::SidePanel& panel : MainGameScreen::SIDE_PANELS) {
        if (panel.path == "UI/SideBar/item_panel") continue;  // the bag's helper adds it
        EXPECT_NE(w.screen()->side_panel(panel.path), nullptr) << panel.path;
    }
    auto* bar = dynamic_cast<SideBar*>(w.screen()->side_panel(SideBar::SCENE));
    ASSERT_NE(bar, nullptr);

    w.driver->tap("character_window_focus");
    SideBarPanel* level = bar->level_panel_container();
    EXPECT_TRUE(level->has_focus());
    EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::WINDOW);
    EXPECT_TRUE(level->flyout()->is_visible());
    // The side bar stands at the canvas's right edge, so its fly-outs open over the map.
    EXPECT_LT(level->flyout()->canvas_rect().position.x, level->canvas_rect().position.x);

    w.driver->tap("dungeon_window_focus");
    EXPECT_FALSE(level->has_focus());
    EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::NONE);
}

TEST(SideBarOnScreen, EachPanelFitsItsPlaceAndNoneCoversAnother) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    const auto& panels = MainGameScreen::SIDE_PANELS;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        SCOPED_TRACE(std::string(panels[i].path));
        const eng::Rect2 r = panels[i].rect;
        EXPECT_GE(r.position.x, 0.0f);
        EXPECT_LE(r.position.x + r.size.x, 1920.0f);
        EXPECT_LE(r.position.y + r.size.y, 1080.0f);
        if (auto* c = dynamic_cast<eng::Control*>(w.screen()->side_panel(panels[i].path))) {
            const eng::Vec2 need = c->combined_minimum_size();
            EXPECT_LE(need.x, r.size.x);
            EXPECT_LE(need.y, r.size.y);
        }
        for (std::size_t j = i + 1; j < panels.size(); ++j) {
            const eng::Rect2 o = panels[j].rect;
            const bool apart = r.position.x + r.size.x <= o.position.x || o.position.x + o.size.x <= r.position.x ||
                               r.position.y + r.size.y <= o.position.y || o.position.y + o.size.y <= r.position.y;
            EXPECT_TRUE(apart) << panels[j].path;
        }
    }
}

TEST(SideBarOnScreen, ALevelUpsNoticeComesWhenTheHerosAnimationEnds) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    w.driver->clear_events();
    w.game().wallet().add_xp(2);
    EXPECT_TRUE(w.driver->saw("level_up"));
    EXPECT_FALSE(w.driver->saw("sp_gain"));
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("sp_gain"); }, 10.0));
    EXPECT_TRUE(w.driver->saw_in_order({"level_up", "level_up_animation_finished", "show_notification", "sp_gain"}));
}
