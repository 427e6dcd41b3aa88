// The side bar: which window has the attention, the panels' fly-outs, the fade-in of the panels'
// contents, and the gold and skill-point labels.
#include <gtest/gtest.h>

#include <vector>

#include "core/wallet.hpp"
#include "engine/label.hpp"
#include "hud/flyout_panel.hpp"
#include "hud/side_bar/side_bar.hpp"
#include "hud/side_bar/side_bar_panel.hpp"
#include "hud/stats/change_label.hpp"
#include "side_bar_world.hpp"
#include "ui/theme_manager.hpp"

using namespace game;
using hud_test::SideBarWorld;
using Window = GlobalEnums::MainUIwindow;
using Esc = GameState::ESCState;

namespace {

// The bar is placed by a member initialiser, which runs after the SideBarWorld base is built, so
// the bus, services and driver it needs are already there.
struct BarWorld : SideBarWorld {
    SideBar* bar = place<SideBar>("UI/SideBar/side_bar");
    std::string state_of(const eng::CanvasItem& item) { return services.theme()->state_of(item); }
    std::vector<SideBarPanel*> panels() {
        // Holds the three panels of the character window that take keyboard focus. The item bag is
        // not among them, so a test that needs it adds it itself.
        return {bar->level_panel_container(), bar->gold_panel_container(), bar->stats_panel_container()};
    }
};

}  // namespace

TEST(SideBar, FocusingTheCharacterWindowHandsTheKeyboardToTheLevelPanel) {
    BarWorld w;
    ASSERT_NE(w.bar, nullptr);
    EXPECT_EQ(w.state_of(*w.bar->character_window()), ThemeManager::INACTIVE);
    EXPECT_EQ(w.state_of(*w.bar->equipment_window()), ThemeManager::INACTIVE);
    EXPECT_EQ(w.manager().current_esc_state, Esc::NONE);

    // Sent on the bus rather than through a key, so this checks the bar's own answer to the signal
    // without the input mapping.
    w.bus().main_ui_window_focus.emit(Window::CHARACTER);
    EXPECT_EQ(w.manager().current_esc_state, Esc::WINDOW);
    EXPECT_EQ(w.state_of(*w.bar->character_window()), ThemeManager::ACTIVE);
    SideBarPanel* level = w.bar->level_panel_container();
    EXPECT_TRUE(level->has_focus());
    EXPECT_TRUE(level->flyout()->is_visible());
    EXPECT_TRUE(level->footer()->is_visible());  // a keyboard player sees the key hints
    EXPECT_EQ(level->theme_type_variation(), WindowSubFrame::ACTIVE_VARIATION);
    for (SideBarPanel* p : w.panels()) {
        // Keyboard and mouse swap roles with the window's state. While it is active, panels take
        // focus and ignore the pointer; in the background they take no focus and stop the pointer
        // for hovering.
        EXPECT_EQ(p->focus_mode(), eng::FocusMode::ALL) << p->name();
        EXPECT_EQ(p->mouse_filter(), eng::MouseFilter::IGNORE) << p->name();
    }

    w.bus().main_ui_window_focus.emit(Window::DUNGEON);
    EXPECT_EQ(w.state_of(*w.bar->character_window()), ThemeManager::INACTIVE);
    EXPECT_FALSE(level->has_focus());
    EXPECT_FALSE(level->flyout()->is_visible());
    for (SideBarPanel* p : w.panels()) {
        EXPECT_EQ(p->focus_mode(), eng::FocusMode::NONE) << p->name();
        EXPECT_EQ(p->mouse_filter(), eng::MouseFilter::STOP) << p->name();
    }
}

TEST(SideBar, HoveringABackgroundPanelOpensItsFlyOutWithoutTheFooter) {
    BarWorld w;
    SideBarPanel* gold = w.bar->gold_panel_container();
    // The signal is emitted by hand, so no pointer position or layout is involved.
    gold->mouse_entered.emit();
    EXPECT_TRUE(gold->flyout()->is_visible());
    EXPECT_FALSE(gold->footer()->is_visible());
    EXPECT_GT(gold->flyout()->position().x, 0.0f);  // towards the map, not off the screen's edge
    gold->mouse_exited.emit();
    EXPECT_FALSE(gold->flyout()->is_visible());
    // The footer is hidden only for the hover and must be back afterwards, or the next keyboard
    // focus would open the fly-out without its key hints.
    EXPECT_TRUE(gold->footer()->is_visible());
}

TEST(SideBar, EquipmentFocusLightsTheWindowAndLeavesTheCharacterWindow) {
    BarWorld w;
    w.bus().main_ui_window_focus.emit(Window::CHARACTER);
    // Moves from one window to the other without passing through the dungeon, so the ESC state has
    // to stay WINDOW while the character window gives up its focus.
    w.bus().main_ui_window_focus.emit(Window::EQUIPMENT);
    EXPECT_EQ(w.manager().current_esc_state, Esc::WINDOW);
    EXPECT_EQ(w.state_of(*w.bar->equipment_window()), ThemeManager::ACTIVE);
    EXPECT_EQ(w.state_of(*w.bar->character_window()), ThemeManager::INACTIVE);
    EXPECT_FALSE(w.bar->level_panel_container()->has_focus());
}

TEST(SideBar, ThePanelsFadeInByQuarters) {
    BarWorld w;
    const std::vector<eng::Control*> panels{w.bar->level_panel_container(), w.bar->gold_panel_container(),
                                            w.bar->stats_panel_container(), w.bar->item_bag()};
    w.bus().set_character_panel_info_visible.emit(false);
    for (eng::Control* p : panels) EXPECT_FALSE(p->is_visible()) << p->name();

    w.bus().set_character_panel_info_visible.emit(true);
    std::vector<float> seen;
    // Alpha is read before each step, so the first sample is the starting 0. Forty frames are
    // enough for the whole fade, and only changes are stored, so the result does not depend on how
    // many frames each level lasts.
    for (int frame = 0; frame < 40; ++frame) {
        const float a = panels[0]->modulate().a;
        if (seen.empty() || seen.back() != a) seen.push_back(a);
        for (eng::Control* p : panels) EXPECT_FLOAT_EQ(p->modulate().a, a) << p->name();
        w.driver->step();
    }
    // Exact comparison works because quarters have exact float values. A smooth fade would add
    // levels in between and fail.
    EXPECT_EQ(seen, (std::vector<float>{0.0f, 0.25f, 0.5f, 0.75f, 1.0f}));
    for (eng::Control* p : panels) EXPECT_TRUE(p->is_visible()) << p->name();

    // Twice in a row starts again from transparent.
    w.bus().set_character_panel_info_visible.emit(true);
    // Read without a step in between: the restart itself must set the alpha to 0, not the next
    // frame.
    EXPECT_FLOAT_EQ(panels[0]->modulate().a, 0.0f);
}

TEST(SideBar, GoldChangesShowTheLatestAmountForTheirFullTime) {
    BarWorld w;
    ChangeLabel* change = w.bar->gold_change();
    EXPECT_FLOAT_EQ(change->modulate().a, 0.0f);
    w.game().wallet().add_gold(5);
    w.driver->run_for(1.0);
    EXPECT_EQ(change->text(), "+5");
    // Spent 1.0 into the first notice, so the text must change at once and the timing start over.
    EXPECT_TRUE(w.game().wallet().spend_gold(3));
    EXPECT_EQ(change->text(), "-3");
    // The hold ends 2.25 after the second change, so 2.4 lies 0.15 into the fade. Counted from the
    // first change it would already be 3.4, and the label would have vanished.
    w.driver->run_for(2.4);  // 0.25 + 2.0 from the second change, and a little into the fade
    EXPECT_GT(change->modulate().a, 0.0f);
    w.driver->run_for(0.2);
    EXPECT_FLOAT_EQ(change->modulate().a, 0.0f);
    // 5 gained and 3 spent leave 2: the amount label shows the total, while the change label
    // showed only the latest step.
    EXPECT_EQ(w.bar->gold_amount()->text(), "2");
    w.game().wallet().add_sp(2);
    w.driver->step();
    // Compared with the stored total rather than with 2, so points held beforehand would not
    // matter.
    EXPECT_EQ(w.bar->sp_amount()->text(), std::to_string(w.progress().v1_sp));
}
