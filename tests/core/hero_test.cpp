/*
 * Checks that a HeroFighter works on records shared through the ResourceCache, that health
 * therefore outlives a fighter, and that missing records are logged and replaced by blank ones.
 */
#include "core/hero_fighter.hpp"

#include <gtest/gtest.h>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "temp_res.hpp"

using namespace game;

namespace {

TEST(HeroFighter, TakesTheSharedHeroRecords) {
    ResourceCache cache;
    HeroFighter hero(cache);
    // These comparisons are about identity: the fighter must hold the very object the cache hands
    // out, not an equal copy.
    EXPECT_EQ(hero.stats, cache.get<CharacterStats>(HERO_STATS_PATH));
    EXPECT_EQ(hero.base_stats, hero.stats);
    EXPECT_EQ(hero.modified_stats, cache.get<CharacterStats>(HERO_MODIFIED_STATS_PATH));
    EXPECT_EQ(hero.current_battle_stats, cache.get<CharacterStats>(HERO_BATTLE_STATS_PATH));
    // The three records must stay separate, or a change made in battle would reach the base stats.
    EXPECT_NE(hero.modified_stats, hero.stats);
    EXPECT_NE(hero.current_battle_stats, hero.modified_stats);
    EXPECT_TRUE(hero.stats->is_hero_record());
    EXPECT_EQ(hero.enemy_id, 0);
    EXPECT_EQ(hero.type, "");
}

TEST(HeroFighter, NewHeroCarriesTheHealthTheLastOneLost) {
    ResourceCache cache;
    auto first = std::make_unique<HeroFighter>(cache);
    const int full = first->stats->max_hp;
    first->stats->current_hp = full - 3;
    // The first fighter is gone before the second is built, so the lost health can only have
    // survived in the cache's record.
    first.reset();

    HeroFighter second(cache);
    EXPECT_EQ(second.stats->current_hp, full - 3);
}

TEST(HeroFighter, MissingRecordsAreErrorsWithBlankStandIns) {
    test::TempRes res;  // a res/ folder without the hero's records
    ResourceCache cache(res.root());
    // Starts before the fighter is built, because the errors are logged during construction.
    eng::ConsoleCapture capture;
    HeroFighter hero(cache);
    ASSERT_NE(hero.stats, nullptr);
    ASSERT_NE(hero.modified_stats, nullptr);
    ASSERT_NE(hero.current_battle_stats, nullptr);
    EXPECT_EQ(hero.base_stats, hero.stats);
    EXPECT_TRUE(hero.stats->is_hero_record());
    for (auto path : {HERO_STATS_PATH, HERO_MODIFIED_STATS_PATH, HERO_BATTLE_STATS_PATH}) {
        EXPECT_TRUE(capture.contains(path)) << capture.text();
    }
    EXPECT_GT(capture.count(eng::LogLevel::ERROR), 0u);
}

}  // namespace
