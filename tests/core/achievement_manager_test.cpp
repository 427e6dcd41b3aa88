/*
 * Feeds game events and direct check calls to the achievement manager of a ProgressionFixture,
 * then reads back what it counted, completed and paid. Events go out on the fixture's bus; the
 * results show in the statistics, the fixture's lists of completed ids and toasts, and the calls
 * its unlock double received. A completed achievement normally waits in unclaimed_achievements
 * until a claim pays its reward, so the claim tests depend on that order: complete, take off the
 * list, claim. A new fixture for each test or table row keeps counts from leaking between them.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/reward_keys.hpp"
#include "core/reward_text.hpp"
#include "engine/console.hpp"
#include "engine/translation.hpp"
#include "progression_fixture.hpp"

using namespace game;
using game::test::ProgressionFixture;
using GlobalEnums::EnemyID;
using Ids = std::vector<std::string>;

namespace {

// Compared as a whole vector, so the order matters as much as the ids: a new or moved achievement
// needs the same change here.
const Ids ALL_TEN{"first_death",  "seasoned_corpse", "first_boss",       "pest_control",
                  "good_citizen", "dungeon_deals",   "nothing_personal", "totally_under_control",
                  "not_so_fast",  "village_hero"};

// An unknown id reads as LOCKED, just like a record that is still locked. A check for COMPLETED or
// CLAIMED therefore also proves that the record exists.
AchievementStatus status_of(const ProgressionFixture& f, std::string_view id) {
    const AchievementRecord* record = f.achievements.find_achievement(id);
    return record ? record->status : AchievementStatus::LOCKED;
}

}  // namespace

// Each row plays its events on a fresh fixture and then compares the entire list of completed
// achievements, so a null in the last column asserts that nothing was completed, not that the
// matter is left open.
TEST(AchievementStats, GameEventsRaiseTheirLifetimeStatistic) {
    struct Case {
        const char* stat;
        std::function<void(ProgressionFixture&)> play;
        std::int64_t expected;
        const char* completes;  // the achievement the statistic completes, or null
    };
    const std::vector<Case> cases{
        {"total_deaths", [](auto& f) { f.bus.hero_died.emit(); }, 1, "first_death"},
        {"total_damage_dealt",
         [](auto& f) {
             // Two hits of different size, 7 + 5 = 12, tell a running sum from a last value (5) or
             // a largest one (7).
             f.bus.hero_dealt_damage.emit(7);
             f.bus.hero_dealt_damage.emit(5);
         },
         12, nullptr},
        {"total_enemies_killed", [](auto& f) { f.bus.enemy_killed.emit(EnemyID::GORGON); }, 1, nullptr},
        // A boss win is no kill.
        {"total_enemies_killed", [](auto& f) { f.bus.boss_defeated.emit(); }, 0, "first_boss"},
        {"bosses_defeated", [](auto& f) { f.bus.boss_defeated.emit(); }, 1, "first_boss"},
        // Every purse gain counts, quest rewards included.
        {"gold_earned",
         [](auto& f) {
             // The purse gets 40 directly, so the other 50 of the expected 90 must come from the
             // claimed quest's reward.
             f.wallet.add_gold(40);
             f.quests.claim_quest("skeleton_bane");
         },
         90, nullptr},
        {"quests_completed", [](auto& f) { f.bus.rescued_tutorial_villager.emit(); }, 1, nullptr},
        {"vendor_purchases", [](auto& f) { f.bus.bought_from_dungeon_vendor.emit(); }, 1, "dungeon_deals"},
        {"runs_completed",
         [](auto& f) {
             // Neither a death nor a descent counts as a completed run, which is why 0 is
             // expected; the death still completes its own achievement.
             f.bus.hero_died.emit();
             f.bus.used_stairs.emit();
         },
         0, "first_death"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stat);
        ProgressionFixture f;
        f.start_run(false);
        c.play(f);
        EXPECT_EQ(f.achievements.get_stat(c.stat), c.expected);
        EXPECT_EQ(f.completed_achievements, c.completes ? Ids{c.completes} : Ids{});
    }
}

TEST(AchievementStats, TheFloorReachedIsReadAFrameAfterTheDescentAndNeverGoesDown) {
    ProgressionFixture f;
    f.bus.used_stairs.emit();
    f.progress.v1_current_floor = 4;  // the stairs raise the floor after announcing the descent
    // The field already says 4, but the statistic stays at 0 until the next step. A handler that
    // read the floor during the event would record the floor the hero is leaving.
    EXPECT_EQ(f.achievements.get_stat("floors_reached"), 0);
    f.driver->step();
    EXPECT_EQ(f.achievements.get_stat("floors_reached"), 4);

    // The second descent is read as floor 1, and the larger 4 has to survive it.
    f.progress.v1_current_floor = 1;  // a new run
    f.bus.used_stairs.emit();
    f.driver->step();
    EXPECT_EQ(f.achievements.get_stat("floors_reached"), 4);
}

TEST(AchievementStats, AnUnknownStatisticIsReportedAndChangesNothing) {
    ProgressionFixture f;
    // Drops whatever was printed while the fixture was set up, so the message found below comes
    // from the call under test.
    f.driver->console().clear();
    f.achievements.increment_stat("total_naps", 3);
    EXPECT_TRUE(f.driver->console().contains("AchievementManager: unknown stat 'total_naps'"));
    // Walks the whole table, so the rejected 3 can neither land on another statistic nor show up
    // as a new entry.
    for (const auto& [name, count] : f.achievements.lifetime_stats()) EXPECT_EQ(count, 0) << name;
}

// One death is enough for the first achievement and the second follows by the sixth. The deaths in
// between must not complete either of them again, which the exact lists below would show as a
// repeated id.
TEST(AchievementCompletion, DeathsCompleteEachOfTheirAchievementsOnceWithAToast) {
    ProgressionFixture f;
    for (int death = 1; death <= 6; ++death) f.bus.hero_died.emit();
    EXPECT_EQ(f.completed_achievements, (Ids{"first_death", "seasoned_corpse"}));
    EXPECT_EQ(f.achievements.unclaimed_achievements, (Ids{"first_death", "seasoned_corpse"}));
    // The expected text is built with the same translation keys, the description translated first
    // and then placed in the message, so the check does not depend on the wording of a locale.
    EXPECT_EQ(f.toasts,
              (Ids{eng::tr("achievement_complete", {{"description", eng::tr("first_death_description")}}),
                   eng::tr("achievement_complete", {{"description", eng::tr("seasoned_corpse_description")}})}));
    EXPECT_EQ(status_of(f, "first_death"), AchievementStatus::COMPLETED);
    EXPECT_TRUE(f.unlocks.calls.empty()) << "the reward waits for the reveal";
}

TEST(AchievementCompletion, BattleChecksCompleteOnlyOnTheirCondition) {
    struct Case {
        const char* name;
        std::function<void(AchievementManager&, Character&)> check;
        const char* completes;
    };
    // The first six rows come in pairs around a border: 0 damaging strikes passes and 1 fails,
    // speed 12 against 11 passes and 11 against 11 fails, 1 health passes and 2 fails.
    const std::vector<Case> cases{
        {"no damaging strike", [](auto& a, auto&) { a.check_nothing_personal(0); }, "nothing_personal"},
        {"one damaging strike", [](auto& a, auto&) { a.check_nothing_personal(1); }, nullptr},
        {"hero faster", [](auto& a, auto&) { a.check_speed_vs_blitzclaw(12, 11); }, "not_so_fast"},
        {"hero as fast", [](auto& a, auto&) { a.check_speed_vs_blitzclaw(11, 11); }, nullptr},
        {"one health left",
         [](auto& a, auto& hero) {
             hero.current_battle_stats->current_hp = 1;
             a.check_battle_win(hero);
         },
         "totally_under_control"},
        {"two health left",
         [](auto& a, auto& hero) {
             hero.current_battle_stats->current_hp = 2;
             a.check_battle_win(hero);
         },
         nullptr},
        // Hooks for achievements the table does not hold.
        {"ten bleed stacks", [](auto& a, auto&) { a.check_bleed_stacks(10); }, nullptr},
        {"two wards a turn", [](auto& a, auto&) { a.check_ward_count(2); }, nullptr},
        {"ten villagers", [](auto& a, auto&) { a.check_village_hero(10); }, "village_hero"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressionFixture f;
        Character hero;
        // The two health rows write through this pointer, so it needs an object before any check
        // runs.
        hero.current_battle_stats = std::make_shared<CharacterStats>();
        c.check(f.achievements, hero);
        c.check(f.achievements, hero);  // a passed check completes once
        EXPECT_EQ(f.completed_achievements, c.completes ? Ids{c.completes} : Ids{});
        // The claim list must hold the id once as well; a second entry would put the same
        // achievement up for a claim twice.
        EXPECT_EQ(f.achievements.unclaimed_achievements, c.completes ? Ids{c.completes} : Ids{});
    }
}

TEST(AchievementCompletion, ARescueEarnsTheVillageAchievementOnceTheVillageHasTen) {
    ProgressionFixture f;
    f.start_run(true);
    ASSERT_TRUE(f.quests.accept_quest("village_hero"));
    // Sets the population before the event, because the achievement is judged by that number and
    // not by how many rescues were announced.
    const auto rescue = [&](std::int64_t population) {
        f.progress.v1_population = population;  // the population counts the rescue only afterwards
        f.bus.villager_rescued.emit();
    };
    rescue(9);
    EXPECT_TRUE(f.completed_achievements.empty());
    rescue(10);
    EXPECT_EQ(f.completed_achievements, Ids{"village_hero"});
    // Past the border the condition still holds, yet no second completion may follow. This third
    // rescue is also the one that fills the accepted quest of the same id, and that must not add
    // an entry either.
    rescue(11);
    EXPECT_EQ(f.completed_achievements, Ids{"village_hero"});
}

TEST(AchievementCompletion, AQuestAndAnAchievementSharingAnIdKeepTheirOwnProgress) {
    ProgressionFixture f;
    f.start_run(true);
    ASSERT_TRUE(f.quests.accept_quest("village_hero"));
    // With the population already at ten, a single rescue satisfies the achievement while the
    // quest has counted only 1 of 3. This pulls the two apart although they share an id.
    f.progress.v1_population = 10;

    // The first rescue earns the achievement; the quest is one of three along.
    f.bus.villager_rescued.emit();
    EXPECT_EQ(f.completed_achievements, Ids{"village_hero"});
    EXPECT_EQ(f.quest_progress("village_hero"), 1);
    EXPECT_EQ(f.status("village_hero"), QuestStatus::ACTIVE);
    EXPECT_DOUBLE_EQ(f.achievements.get_progress("village_hero"), 1.0);

    // The reveal claims the achievement; the quest goes on counting on its own.
    f.achievements.unclaimed_achievements.clear();
    // Claiming by the shared id must reach the achievement alone; a quest changed by it would no
    // longer stand at 1.
    f.achievements.claim_achievement("village_hero");
    EXPECT_EQ(f.quest_progress("village_hero"), 1);
    f.bus.villager_rescued.emit();
    f.bus.villager_rescued.emit();
    EXPECT_EQ(f.completed_quests, Ids{"village_hero"});
    EXPECT_EQ(f.completed_achievements, Ids{"village_hero"}) << "the quest's completion is no achievement";
    // Three rescues finish the quest once, so the statistic rises by one and not by one per
    // rescue.
    EXPECT_EQ(f.achievements.get_stat("quests_completed"), 1);
    EXPECT_EQ(status_of(f, "village_hero"), AchievementStatus::CLAIMED);

    // Both show the same title, from the one shared key.
    const AchievementRecord* achievement = f.achievements.find_achievement("village_hero");
    EXPECT_EQ(f.quests.find_quest("village_hero")->title, achievement->title);
    EXPECT_EQ(f.quests.get_quest_strings("village_hero").title, eng::tr(achievement->title));
}

TEST(AchievementCompletion, AUsedUpPoolPaysGoldAtOnceUntilANewGame) {
    ProgressionFixture f;
    f.unlocks.use_up("common_items");
    // The payment is measured as a difference, so the gold the purse starts with does not matter.
    const auto gold_before = f.wallet.gold();
    f.bus.hero_died.emit();
    EXPECT_EQ(f.completed_achievements, Ids{"first_death"});
    // With nothing left to unlock there is nothing to reveal: completion goes straight to CLAIMED,
    // pays the gold, and skips both the claim list and the toast.
    EXPECT_EQ(status_of(f, "first_death"), AchievementStatus::CLAIMED);
    EXPECT_EQ(f.wallet.gold() - gold_before, reward_key::FALLBACK_GOLD);
    EXPECT_TRUE(f.achievements.unclaimed_achievements.empty());
    EXPECT_TRUE(f.toasts.empty());
    // The compendium shows what it paid.
    const Dict& rewards = f.achievements.find_achievement("first_death")->rewards;
    // The record's rewards have been replaced by the gold that was paid. The literal 150 is that
    // fallback amount as text, so it has to change together with the constant.
    EXPECT_EQ(describe_rewards(rewards), Ids{eng::tr("reward_gold", {{"amount", "150"}})});
    // The fallback gold goes through the same count as other purse gains.
    EXPECT_EQ(f.achievements.get_stat("gold_earned"), reward_key::FALLBACK_GOLD);

    // A new game refills the pool, so the achievement pays its item again.
    f.achievements.new_game();
    // Compares the whole dictionary, so the gold entry written by the fallback must be gone and
    // not merely joined by the pool entry.
    EXPECT_EQ(f.achievements.find_achievement("first_death")->rewards,
              (Dict{{reward_key::UNLOCK_ITEM_POOL, "common_items"}}));
}

TEST(AchievementClaims, AClaimUnlocksFromThePoolAtOnceAndPaysOnce) {
    ProgressionFixture f;
    f.bus.hero_died.emit();
    f.bus.bought_from_dungeon_vendor.emit();
    ASSERT_EQ(f.achievements.unclaimed_achievements, (Ids{"first_death", "dungeon_deals"}));
    std::vector<std::pair<std::string, Dict>> claimed;
    f.bus.achievement_claimed.connect(
        [&](const std::string& id, const Dict& rewards) { claimed.emplace_back(id, rewards); }, &f.token);

    // As the reveal does: take the first id off the list, then claim it.
    const std::string first = f.achievements.unclaimed_achievements.front();
    f.achievements.unclaimed_achievements.erase(f.achievements.unclaimed_achievements.begin());
    f.achievements.claim_achievement(first);
    EXPECT_EQ(f.unlocks.calls, Ids{"pool:common_items"});
    // The call log shows that the pool was asked, and this list that one item actually came out of
    // it.
    EXPECT_EQ(f.unlocks.unlocked.size(), 1u);
    ASSERT_EQ(claimed.size(), 1u);
    EXPECT_EQ(claimed[0].second, (Dict{{reward_key::UNLOCK_ITEM_POOL, "common_items"}}));

    f.achievements.claim_achievement(first);
    // Both a repeated claim and an unknown id must be ignored without a payment or an event, so
    // the two counts below stay at 1.
    f.achievements.claim_achievement("no_such_achievement");
    EXPECT_EQ(f.unlocks.calls.size(), 1u) << "a claimed achievement pays once";
    EXPECT_EQ(claimed.size(), 1u);

    // Claims what is still on the list, here the one remaining id, and empties the list; the
    // unlock count goes from 1 to 2.
    f.achievements.claim_pending_achievements();
    EXPECT_TRUE(f.achievements.unclaimed_achievements.empty());
    EXPECT_EQ(status_of(f, "dungeon_deals"), AchievementStatus::CLAIMED);
    EXPECT_EQ(f.unlocks.unlocked.size(), 2u);
}

TEST(AchievementQueries, AllTenAreVisibleInTableOrderAndShowHowFarTheyAre) {
    ProgressionFixture f;
    EXPECT_EQ(f.achievements.get_visible_achievements(), ALL_TEN);
    // Finishes one achievement and gets another halfway, to show that progress neither hides an
    // entry nor moves it in the list.
    f.achievements.check_nothing_personal(0);
    for (int i = 0; i < 25; ++i) f.bus.enemy_killed.emit(EnemyID::GOBLIN);
    EXPECT_EQ(f.achievements.get_visible_achievements(), ALL_TEN);

    // 25 kills read as 0.5, which puts the goal at 50.
    EXPECT_DOUBLE_EQ(f.achievements.get_progress("pest_control"), 0.5);
    EXPECT_EQ(f.achievements.get_measured_value("pest_control"), 25);
    // A finished check achievement reads as done, one still open as not started.
    EXPECT_DOUBLE_EQ(f.achievements.get_progress("nothing_personal"), 1.0);
    EXPECT_EQ(f.achievements.get_measured_value("nothing_personal"), 1);
    EXPECT_DOUBLE_EQ(f.achievements.get_progress("not_so_fast"), 0.0);
    EXPECT_DOUBLE_EQ(f.achievements.get_progress("no_such_achievement"), 0.0);
}

TEST(AchievementTexts, EveryAchievementHasItsTextsInEveryLocale) {
    ProgressionFixture f;
    for (const auto& locale : eng::TranslationService::available_locales()) {
        SCOPED_TRACE(locale);
        eng::TranslationService texts;
        // A locale that failed to load would make the lookups below meaningless, so the test stops
        // here.
        ASSERT_TRUE(texts.set_locale(locale));
        for (const auto& record : f.achievements.achievements()) {
            EXPECT_TRUE(texts.has(record.title)) << record.title;
            EXPECT_TRUE(texts.has(record.description)) << record.description;
            // Each reward key needs a text named after it with the prefix "reward_", so a new kind
            // of reward needs an entry in each locale.
            for (auto it = record.rewards.begin(); it != record.rewards.end(); ++it)
                EXPECT_TRUE(texts.has("reward_" + it.key())) << it.key();
        }
        EXPECT_TRUE(texts.has("achievement_complete"));
        // Asked for by name because the fallback is written into a record only when a pool has run
        // out, so the loop over these fresh records cannot be relied on to meet it.
        EXPECT_TRUE(texts.has("reward_gold")) << "the fallback reward";
    }
}
