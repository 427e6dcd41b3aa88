// The level panel in the side bar: the experience bar's run, and the rewards of a level-up, given
// once the hero's map actor has played its animation (or at once where there is none).
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/buff.hpp"
#include "core/wallet.hpp"
#include "engine/label.hpp"
#include "engine/progress_bar.hpp"
#include "hud/level/level_panel.hpp"
#include "side_bar_world.hpp"

using namespace game;
using hud_test::SideBarWorld;

namespace {

struct LevelWorld : SideBarWorld {
    LevelPanel* panel = place<LevelPanel>("UI/SideBar/side_bar");
    std::vector<std::string> notices;

    LevelWorld() {
        bus().show_notification.connect([this](const std::string& n) { notices.push_back(n); });
    }
    double bar() const { return panel->xp_bar()->value(); }
    int class_buffs() {
        int n = 0;
        for (const Buff& b : hero().buffs) n += b.buff_stats.name == LevelPanel::CLASS_BUFF_NAME;
        return n;
    }
};

}  // namespace

TEST(LevelPanel, ExperienceOneTwoThreeRunsTheBarAndRewardsLevelTwo) {
    LevelWorld w;
    ASSERT_NE(w.panel, nullptr);
    const int armor_before = w.hero().modified_stats->max_armor;
    w.game().wallet().add_xp(1);
    w.driver->run_for(0.3);
    EXPECT_DOUBLE_EQ(w.bar(), 12.0);  // half of the first step
    EXPECT_FALSE(w.driver->saw("level_up"));

    w.hero().set_current_hp(3);
    w.driver->clear_events();
    w.game().wallet().add_xp(1);
    // The gain's own moment: the level, the buff and the bag slot.
    EXPECT_EQ(w.panel->current_level(), 2);
    EXPECT_EQ(w.panel->level_value_label()->text(), "2");
    EXPECT_EQ(w.panel->level_label()->text_key(), "text_lvl");
    EXPECT_EQ(w.driver->count("level_up"), 1u);
    EXPECT_EQ(w.driver->count("unlock_equipment_slot"), 1u);
    EXPECT_EQ(w.class_buffs(), 1);
    EXPECT_EQ(w.hero().modified_stats->max_armor, armor_before + 1);
    // With no map actor to wait for, the rest follows at once.
    EXPECT_EQ(w.notices, std::vector<std::string>{"notif_level_up_3"});
    EXPECT_EQ(w.progress().v1_sp, 1);
    EXPECT_TRUE(
        w.driver->saw_in_order({"level_up", "unlock_equipment_slot", "show_notification", "sp_gain", "health_gain"}));
    EXPECT_EQ(w.hero().stats->current_hp, w.hero().modified_stats->max_hp);

    // The bar: full, held, emptied, then to the new step's share (nothing of 5).
    w.driver->run_for(0.26);
    EXPECT_DOUBLE_EQ(w.bar(), 22.0);
    w.driver->run_for(0.5);
    EXPECT_DOUBLE_EQ(w.bar(), 22.0);
    w.driver->run_for(0.5);
    EXPECT_DOUBLE_EQ(w.bar(), 2.0);
    EXPECT_TRUE(w.driver->saw("shake_screen"));

    w.progress().v1_sp = 2;
    w.notices.clear();
    w.driver->clear_events();
    w.game().wallet().add_xp(1);
    w.driver->run_for(0.3);
    EXPECT_EQ(w.panel->current_level(), 2);
    EXPECT_DOUBLE_EQ(w.bar(), 6.0);  // 1 of 5
    EXPECT_TRUE(w.notices.empty());
    EXPECT_FALSE(w.driver->saw("level_up"));
}

TEST(LevelPanel, AGainOverSeveralLevelsGivesTheLastLevelsRewardsOnly) {
    LevelWorld w;
    w.game().wallet().add_xp(7);
    EXPECT_EQ(w.panel->current_level(), 3);
    EXPECT_EQ(w.driver->count("level_up"), 1u);
    EXPECT_FALSE(w.driver->saw("unlock_equipment_slot"));  // level 2's slot is passed over
    EXPECT_EQ(w.class_buffs(), 1);
    EXPECT_EQ(w.progress().v1_sp, 1);
    EXPECT_EQ(w.notices, std::vector<std::string>{"notif_level_up_1"});
    EXPECT_EQ(w.driver->count("health_gain"), 1u);  // at full HP still, with 0
}

TEST(LevelPanel, TheLaterRewardsWaitForTheMapActorsAnimation) {
    LevelWorld w;
    // Stands for the hero's map actor, which answers level_up when its animation ends.
    w.driver->root()->add<eng::Node>("HeroActor")->add_to_group("hero");
    w.progress().v1_sp = 2;
    w.game().wallet().add_xp(7);
    w.driver->run_for(1.0);
    EXPECT_TRUE(w.notices.empty());
    EXPECT_EQ(w.progress().v1_sp, 2);
    w.bus().level_up_animation_finished.emit();
    EXPECT_EQ(w.notices, std::vector<std::string>{"notif_level_up_2"});
    EXPECT_EQ(w.progress().v1_sp, 3);
}

TEST(LevelPanel, LevelTenGrowsMaximumHealthBeforeTheHeal) {
    LevelWorld w;
    const int max_before = w.hero().modified_stats->max_hp;
    w.game().wallet().add_xp(92);
    EXPECT_EQ(w.panel->current_level(), 10);
    EXPECT_EQ(w.hero().modified_stats->max_hp, max_before + 5);
    EXPECT_EQ(w.hero().stats->current_hp, max_before + 5);
    EXPECT_EQ(w.driver->count("unlock_equipment_slot"), 1u);
}
