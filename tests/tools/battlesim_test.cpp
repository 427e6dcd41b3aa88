#include <gtest/gtest.h>

#include <string>

#include "battlesim/battle_sim.hpp"

using battlesim::SimOptions;

namespace {

TEST(Battlesim, BadRequestsAreRefusedWithExitCodeTwo) {
    struct Case {
        const char* name;
        SimOptions options;
        const char* fragment;
    };
    const Case cases[] = {
        {"unknown enemy", {{}, 1, "dragonling", 1, 3, 1}, "unknown enemy \"dragonling\""},
        {"unknown item", {{"caltrops", "no_such_item"}, 1, "goblin", 1, 3, 1}, "unknown item \"no_such_item\""},
        {"no fights", {{}, 1, "goblin", 1, 0, 1}, "at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = battlesim::run_battles(c.options);
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_NE(outcome.error.find(c.fragment), std::string::npos) << outcome.error;
    }
}

// Every fight ends one way or another, and the same seed gives the same figures.
TEST(Battlesim, FightsAreCountedAndRepeatable) {
    const SimOptions options{{"caltrops", "iron_fan"}, 2, "skeleton", 4, 25, 9};
    const auto first = battlesim::run_battles(options);
    ASSERT_EQ(first.exit_code, 0) << first.error;
    EXPECT_EQ(first.report.wins + first.report.losses + first.report.stalemates, options.fights);
    const auto again = battlesim::run_battles(options);
    EXPECT_EQ(battlesim::report_json(again.report), battlesim::report_json(first.report));
    EXPECT_EQ(battlesim::report_json(first.report).rfind("{\"wins\":", 0), 0u);
}

}  // namespace

namespace {

// A boss named in the request is the boss fought, and the figures are its own: a victory took the
// whole of its health.
TEST(Battlesim, ANamedBossIsTheOneFought) {
    struct Case {
        const char* enemy;
        const char* fought;
        int authored_max_hp;  // its stats record's, unscaled on floor 1
    };
    const Case cases[] = {
        {.enemy = "mage", .fought = "enemy_mage_name", .authored_max_hp = 16},
        {.enemy = "knight_commander", .fought = "enemy_knight_commander_name", .authored_max_hp = 20},
        {.enemy = "last_queen", .fought = "enemy_last_queen_name", .authored_max_hp = 18},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.enemy);
        // The flame oil's strikes hurt the hero's opponent: the boss fought, never a bystander.
        const SimOptions options{
            .items = {"flame_oil", "iron_fan", "caltrops"}, .item_level = 10, .enemy = c.enemy, .fights = 4, .seed = 5};
        const auto outcome = battlesim::run_battles(options);
        ASSERT_EQ(outcome.exit_code, 0) << outcome.error;
        ASSERT_EQ(outcome.fights.size(), 4u);
        EXPECT_GT(outcome.report.wins, 0);
        for (const auto& fight : outcome.fights) {
            EXPECT_EQ(fight.enemy, c.fought);
            if (fight.won) {
                EXPECT_GE(fight.damage_dealt, c.authored_max_hp);
            }
        }
    }
}

// Every fight starts in the same light, whatever the fights before it spent: a light-costing item
// lowers no later fight's chances.
TEST(Battlesim, EveryFightStartsInTheSameLight) {
    const SimOptions options{.items = {"flame_oil"}, .item_level = 10, .enemy = "skeleton", .fights = 12, .seed = 3};
    const auto outcome = battlesim::run_battles(options);
    ASSERT_EQ(outcome.exit_code, 0) << outcome.error;
    ASSERT_EQ(outcome.fights.size(), 12u);
    const double start = outcome.fights.front().light_at_start;
    EXPECT_GT(start, 15.0);  // a run's light, not the dark
    bool spent = false;
    for (const auto& fight : outcome.fights) {
        EXPECT_EQ(fight.light_at_start, start);
        spent = spent || fight.light_at_end < fight.light_at_start;
    }
    EXPECT_TRUE(spent) << "no fight spent light; the item does not test what it should";
}

}  // namespace
