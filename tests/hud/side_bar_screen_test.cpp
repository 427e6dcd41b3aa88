// The side bar and its neighbours on the main game screen of a real run: made by their paths,
// answering the window-focus keys, and a level-up waiting for the hero's map actor.
#include <gtest/gtest.h>

#include <string>

#include "core/wallet.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/control.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "hud/bag/consumables_panel.hpp"
#include "hud/flyout_panel.hpp"
#include "hud/level/level_panel.hpp"
#include "hud/side_bar/side_bar.hpp"
#include "hud/side_bar/side_bar_panel.hpp"
#include "hud/window_sub_frame.hpp"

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

// Each panel, once laid out in a real run, stays inside its own place on the canvas, and no place
// covers the map window, the minimap or another panel's place.
TEST(SideBarOnScreen, EveryPanelFitsItsPlaceAndCoversNoOther) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    w.driver->run_for(1.0);
    const eng::Rect2 canvas{{0, 0}, {eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H}};
    const eng::Rect2 map{MainGameScreen::MAP_WINDOW_POSITION, MainGameScreen::MAP_WINDOW_SIZE};
    const eng::Rect2 minimap{MainGameScreen::MINIMAP_POSITION, MainGameScreen::MINIMAP_SIZE};
    auto inside = [](const eng::Rect2& inner, const eng::Rect2& outer) { return inner.intersection(outer) == inner; };
    const auto& panels = MainGameScreen::SIDE_PANELS;
    for (std::size_t i = 0; i < panels.size(); ++i) {
        const eng::Rect2& place = panels[i].rect;
        EXPECT_TRUE(inside(place, canvas)) << panels[i].path;
        EXPECT_FALSE(place.intersects(map)) << panels[i].path;
        EXPECT_FALSE(place.intersects(minimap)) << panels[i].path;
        for (std::size_t j = i + 1; j < panels.size(); ++j)
            EXPECT_FALSE(place.intersects(panels[j].rect)) << panels[i].path << " / " << panels[j].path;
        auto* panel = dynamic_cast<eng::Control*>(w.screen()->side_panel(panels[i].path));
        if (!panel) continue;
        const eng::Rect2 drawn = panel->canvas_rect();
        EXPECT_TRUE(inside(drawn, place)) << panels[i].path << " at " << drawn.position.x << "," << drawn.position.y
                                          << " size " << drawn.size.x << "x" << drawn.size.y;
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

// Each consumable entry tells what its item does in a fly-out: with the key hint when the ITEMS
// window's focus reaches it, without when the pointer rests on it.
TEST(SideBarOnScreen, TheConsumablesOpenTheirFlyOutsOnFocusAndOnHover) {
    using Kind = GlobalEnums::ConsumableItem;
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    auto* panel = dynamic_cast<ConsumablesPanel*>(w.screen()->side_panel("UI/SideBar/item_panel"));
    ASSERT_NE(panel, nullptr);
    struct Case {
        Kind kind;
        const char* flyout;
        const char* title;
    };
    const Case cases[] = {
        {Kind::HEALING_POTION, "HealthPotionFlyOut", "consumable_potion_name"},
        {Kind::BASIC_KEY, "BasicKeyFlyOut", "consumable_key_name"},
        {Kind::EXTRA_TORCH, "TorchFlyOut", "consumable_torch_name"},
        {Kind::PORTAL, "PortalFlyOut", "consumable_portal_name"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.flyout);
        const SideBarPanel* entry = panel->entry(c.kind).panel;
        ASSERT_EQ(entry->flyout()->name(), c.flyout);
        EXPECT_FALSE(entry->flyout()->is_visible());
        const auto* title = dynamic_cast<const eng::Label*>(entry->flyout()->body()->find_child("Title", false));
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(title->text_key(), c.title);
    }

    // Focus: the key entry takes it and opens its fly-out with the footer.
    SideBarPanel* key = panel->entry(Kind::BASIC_KEY).panel;
    w.driver->tap("items_window_focus");
    ASSERT_TRUE(key->has_focus());
    EXPECT_EQ(key->theme_type_variation(), WindowSubFrame::ACTIVE_VARIATION);
    EXPECT_TRUE(key->flyout()->is_visible_in_tree());
    EXPECT_TRUE(key->footer()->is_visible());
    w.driver->tap("dungeon_window_focus");
    EXPECT_FALSE(key->has_focus());
    EXPECT_FALSE(key->flyout()->is_visible());
    EXPECT_EQ(key->theme_type_variation(), WindowSubFrame::VARIATION);

    // Hover, with the window in the background: the fly-out without the footer, shut on leaving.
    SideBarPanel* potion = panel->entry(Kind::HEALING_POTION).panel;
    const auto move_mouse = [&](eng::Vec2 to) {
        eng::InputEvent e;
        e.kind = eng::InputEventKind::MOUSE_MOTION;
        e.position = to;
        w.driver->input().push_event(e);
        w.driver->step();
    };
    const eng::Rect2 at = potion->canvas_rect();
    move_mouse(at.position + at.size / 2);
    EXPECT_TRUE(potion->flyout()->is_visible_in_tree());
    EXPECT_FALSE(potion->footer()->is_visible());
    move_mouse({10, 10});
    EXPECT_FALSE(potion->flyout()->is_visible());
    EXPECT_TRUE(potion->footer()->is_visible());
}
