/*
 * Pins the arithmetic that grows a stat by tier, first on the bare function and then on a whole
 * record. A grown value is base plus growth times tier, rounded to the nearest whole number with
 * halves going away from zero, and held within STAT_LIMIT. The second test shows
 * write_tier_scaling reading one record and writing into another.
 */
#include "core/character_stats.hpp"

#include <gtest/gtest.h>

using namespace game;

namespace {

TEST(CharacterStats, GrownValueRoundsHalvesAwayFromZero) {
    struct Case {
        int base;
        double growth;
        int tier;
        int expected;
    };
    // The last two rows reach 5 + 1e9 x 5 = 5000000005 and its negative, too large for a 32-bit
    // int, and must come out at the limit instead of wrapping.
    const Case cases[] = {
        {10, 1.5, 3, 15},   // 14.5
        {10, 1.5, 1, 12},   // 11.5
        {10, 0.0, 7, 10},   // no growth
        {10, 0.4, 1, 10},   // 10.4
        {10, -1.5, 3, 6},   // 5.5
        {-2, -0.5, 1, -3},  // -2.5 rounds away from zero
        {0, 4.1, 15, 62},   // 61.5, though 4.1 x 15 comes out a hair below it in binary
        {0, 0.15, 3, 0},    // 0.45
        {5, 1e9, 5, STAT_LIMIT}, {-5, -1e9, 5, -STAT_LIMIT},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.base << " + " << c.growth << " x " << c.tier);
        EXPECT_EQ(CharacterStats::grown_value(c.base, c.growth, c.tier), c.expected);
    }
}

TEST(CharacterStats, TierScalingWritesTheFiveGrowingStatsAndFullHealth) {
    CharacterStats authored;
    authored.name = "enemy_goblin_name";
    authored.max_hp = 10;
    authored.min_attack = 1;
    authored.max_attack = 3;
    authored.armor = 2;
    authored.max_armor = 40;
    authored.speed = 4;
    authored.strikes = 2;
    authored.max_hp_per_tier = 1.5;
    authored.min_attack_per_tier = 0.5;
    authored.max_attack_per_tier = 1.0;
    authored.armor_per_tier = 0.25;
    authored.speed_per_tier = -0.5;

    CharacterStats modified;
    // These values differ from the authored 40 and 2, so a scaling that copied them across would
    // be noticed below.
    modified.max_armor = 7;
    modified.strikes = 3;
    modified.current_hp = 1;
    modified.write_tier_scaling(authored, 3);

    EXPECT_EQ(modified.max_hp, 15);  // 14.5
    EXPECT_EQ(modified.current_hp, 15);
    EXPECT_EQ(modified.min_attack, 3);  // 2.5
    EXPECT_EQ(modified.max_attack, 6);
    EXPECT_EQ(modified.armor, 3);  // 2.75
    EXPECT_EQ(modified.speed, 3);  // 2.5
    // Untouched: max armor follows armor later in the stat rules; strikes come from speed there.
    EXPECT_EQ(modified.max_armor, 7);
    EXPECT_EQ(modified.strikes, 3);
    EXPECT_EQ(modified.name, "");
    // The authored record is only read.
    EXPECT_EQ(authored.max_hp, 10);
    EXPECT_EQ(authored.current_hp, 0);
}

}  // namespace
