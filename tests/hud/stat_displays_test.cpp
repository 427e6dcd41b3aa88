// The health and armor display (pips and numbers), the stats display with its battle chips, and
// the stat fly-out, as the side bar and the battle screen place them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "core/condition.hpp"
#include "engine/label.hpp"
#include "engine/translation.hpp"
#include "hud/stats/battle_buff_chip.hpp"
#include "hud/stats/change_label.hpp"
#include "hud/stats/health_armor_display.hpp"
#include "hud/stats/stat_fly_out.hpp"
#include "hud/stats/stat_icon.hpp"
#include "hud/stats/stats_display.hpp"
#include "side_bar_world.hpp"

using namespace game;
using hud_test::SideBarWorld;
using State = StatIcon::State;

namespace {

// "F" full, "L" lost, "P" placeholder, "M" the overflow marker, one letter a pip.
std::string describe(const std::vector<StatIcon*>& pips) {
    std::string s;
    // The marker is tested first, so the pip that stands for the overflow reads as M whatever
    // state it holds.
    for (const StatIcon* p : pips)
        s += p->is_overflow_marker() ? 'M' : p->state() == State::FULL ? 'F' : p->state() == State::LOST ? 'L' : 'P';
    return s;
}

// n must not be negative: the cast to size_t would turn it into a huge length.
std::string repeat(char c, int n) {
    return std::string(static_cast<std::size_t>(n), c);
}

// The base is constructed before the members, so the driver and the scene catalogue are ready when
// display calls place().
struct DisplayWorld : SideBarWorld {
    HealthArmorDisplay* display = place<HealthArmorDisplay>("UI/SideBar/health_armor");
    // The pips' animations as they start: "index:Gain" or "index:Loss".
    std::vector<std::string> played;

    // Call this after the first update, so the log holds just the changes a test makes later. The
    // log counts pips from 1, so hearts[6] is written as 7.
    void watch_hearts() {
        const auto& hearts = display->heart_pips();
        for (std::size_t i = 0; i < hearts.size(); ++i)
            hearts[i]->animation_played.connect(
                [this, i](std::string_view a) { played.push_back(std::to_string(i + 1) + ":" + std::string(a)); });
    }
};

}  // namespace

TEST(HealthArmorDisplay, PipsShowSevenOfTenAndPlayLossesDownwardAndGainsUpward) {
    DisplayWorld w;
    ASSERT_NE(w.display, nullptr);
    w.display->update(7, 10, 0, 0);
    // The row has 50 heart pips: 7 full, 3 lost up to the maximum of 10, and 40 placeholders. With
    // no armor all 20 shield pips are placeholders.
    EXPECT_EQ(describe(w.display->heart_pips()), repeat('F', 7) + repeat('L', 3) + repeat('P', 40));
    EXPECT_EQ(describe(w.display->shield_pips()), repeat('P', 20));
    EXPECT_EQ(w.display->current_health()->text(), "7");
    EXPECT_EQ(w.display->max_health()->text(), "10");

    w.watch_hearts();
    w.display->update(4, 10, 0, 0);
    EXPECT_EQ(w.played, (std::vector<std::string>{"7:Loss", "6:Loss", "5:Loss"}));
    EXPECT_EQ(describe(w.display->heart_pips()), repeat('F', 4) + repeat('L', 6) + repeat('P', 40));

    w.played.clear();
    w.display->update(9, 10, 0, 0);
    // From 4 to 9 the row fills outward from the first lost pip, 5 to 9, and pip 10 stays lost.
    EXPECT_EQ(w.played, (std::vector<std::string>{"5:Gain", "6:Gain", "7:Gain", "8:Gain", "9:Gain"}));
    EXPECT_EQ(describe(w.display->heart_pips()), repeat('F', 9) + "L" + repeat('P', 40));
}

TEST(HealthArmorDisplay, AFullRowEndsInTheOverflowMarker) {
    DisplayWorld w;
    // Both maximums are larger than their rows, 52 over 50 pips and 25 over 20, so the last pip of
    // each row becomes the marker and one less is left for values.
    w.display->update(52, 52, 20, 25);
    EXPECT_EQ(describe(w.display->heart_pips()), repeat('F', 49) + "M");
    EXPECT_EQ(describe(w.display->shield_pips()), repeat('F', 19) + "M");
    w.display->update(30, 52, 20, 25);
    // The marker depends on the maximum: 30 health would fit, yet 52 still does not, which gives
    // 30 full, 19 lost and the marker.
    EXPECT_EQ(describe(w.display->heart_pips()), repeat('F', 30) + repeat('L', 19) + "M");
}

TEST(HealthArmorDisplay, TheSideBarFollowsTheHeroOnlyWhileExploring) {
    DisplayWorld w;
    w.hero().calc_modified_stats();
    const std::string shown = w.display->current_health()->text();
    EXPECT_EQ(shown, std::to_string(w.hero().stats->current_hp));
    w.bus().battle_started.emit();
    // The hero really changes here, so an unchanged label shows that the display ignores him
    // during the battle and not that nothing happened.
    w.hero().set_current_hp(1);
    w.hero().calc_modified_stats();
    EXPECT_EQ(w.display->current_health()->text(), shown);  // frozen through the battle
    w.bus().battle_finished.emit();
    // No stats are recalculated after the battle, so the end signal alone must bring the label up
    // to date.
    EXPECT_EQ(w.display->current_health()->text(), "1");

    w.bus().health_gain.emit(3);
    w.driver->run_for(0.3);
    EXPECT_EQ(w.display->health_change()->text(), "+3");
    EXPECT_FLOAT_EQ(w.display->health_change()->modulate().a, 1.0f);
    w.driver->run_for(2.3);
    EXPECT_FLOAT_EQ(w.display->health_change()->modulate().a, 0.0f);
}

TEST(StatsDisplay, BattleValuesAndChipsGoWhenTheBattleEnds) {
    SideBarWorld w;
    auto* stats = w.place<StatsDisplay>("UI/SideBar/side_bar");
    ASSERT_NE(stats, nullptr);
    Character& hero = w.hero();
    hero.calc_modified_stats();
    EXPECT_EQ(stats->label_max_attack()->text(), std::to_string(hero.modified_stats->max_attack));

    w.bus().battle_started.emit();
    EXPECT_EQ(stats->container_role(), ContainerRole::battle_hero);
    hero.new_battle_setup();
    BattleBuff plus{.buff_name = "Haste", .speed = 2};
    BattleBuff minus{.buff_name = "Slow", .speed = -1};
    hero.try_apply_battle_buff(plus);
    hero.try_apply_battle_buff(minus);
    hero.add_condition(std::make_shared<Condition>(condition_names::EXPOSED, 3));
    w.bus().conditions_changed.emit(&hero);
    const auto good = stats->chips(stats->good_grid());
    const auto bad = stats->chips(stats->bad_grid());
    ASSERT_EQ(good.size(), 1u);
    ASSERT_EQ(bad.size(), 1u);  // Exposed is counted but has no chip
    EXPECT_EQ(good[0]->icon(), "buff_gain_speed");
    // The sign picks the grid and the icon, and the count is the size of the change: +2 speed
    // shows 2 in the good grid, -1 shows 1 in the bad one.
    EXPECT_EQ(good[0]->stack_count(), 2);
    EXPECT_EQ(bad[0]->icon(), "buff_lost_speed");
    EXPECT_EQ(bad[0]->stack_count(), 1);
    EXPECT_EQ(stats->label_speed()->text(), std::to_string(hero.current_battle_stats->speed));

    w.bus().battle_finished.emit();
    EXPECT_EQ(stats->container_role(), ContainerRole::side_bar);
    EXPECT_TRUE(stats->chips(stats->good_grid()).empty());
    EXPECT_TRUE(stats->chips(stats->bad_grid()).empty());
    EXPECT_EQ(stats->label_speed()->text(), std::to_string(hero.modified_stats->speed));
}

TEST(StatFlyOut, SumsTheHerosBuffsPerStatAndName) {
    SideBarWorld w;
    auto* flyout = w.place<StatFlyOut>("UI/SideBar/side_bar");
    ASSERT_NE(flyout, nullptr);
    w.hero().buffs.clear();  // the run's origin may have given some
    Buff knight;
    knight.buff_stats = {.name = "Knight Class Level Buff", .display_name = "Path of the Knight", .max_armor = 1};
    for (int i = 0; i < 10; ++i) w.hero().try_apply_buff(knight);
    Buff even;
    even.buff_stats = {.name = "Even", .display_name = "Even", .min_attack = 2};
    Buff odd;
    // The name differs from the buff above but the display name is the same, so the two share a
    // row. Their sum, 2 - 2 = 0, still gets a row and is written without a plus.
    odd.buff_stats = {.name = "Odd", .display_name = "Even", .min_attack = -2};
    w.hero().try_apply_buff(even);
    w.hero().try_apply_buff(odd);
    const auto entry = [&](std::size_t list, std::size_t i, const char* label) {
        return static_cast<eng::Label*>(flyout->list(list)->child(i)->find_child(label))->text();
    };
    ASSERT_EQ(flyout->list(1)->child_count(), 1u);  // armor
    EXPECT_EQ(entry(1, 0, "Value"), "+10");
    EXPECT_EQ(entry(1, 0, "Name"), "Path of the Knight");
    ASSERT_EQ(flyout->list(2)->child_count(), 1u);  // min attack: one name, summing to 0
    EXPECT_EQ(entry(2, 0, "Value"), "0");
    ASSERT_EQ(flyout->list(4)->child_count(), 1u);  // speed: none
    EXPECT_EQ(entry(4, 0, "Value"), "");
    // An empty list holds one row with no value. The key is compared, so the check does not depend
    // on the language.
    EXPECT_EQ(static_cast<eng::Label*>(flyout->list(4)->child(0)->find_child("Name"))->text_key(), "text_none");
}
