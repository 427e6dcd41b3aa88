// The batch battle tester opened as its own scene: batches of real battles on the battle screen,
// their tallies, test mode for the length of a batch, and the simulator's runner on one game.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/services/analytics_service.hpp"
#include "devtools/battle_batch.hpp"
#include "devtools/battle_testing_tools.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/random.hpp"
#include "ui/scene_catalogue.hpp"

namespace {

using game::BattleTestingTools;

// A screen world with the tester scene added to its tree; the tests work it through the pointer
// kept here.
struct TesterWorld : dungeon_test::ScreenWorld {
    BattleTestingTools* tester = nullptr;

    TesterWorld() {
        driver->step();
        // The tester's battles are instant, so a batch ends in a few frames of game time.
        driver->press("instant_battle");
        // The raw pointer is taken before the scene is moved into the tree, which owns it from
        // then on. The cast gives null if the scene's root is some other type.
        auto scene = services.scenes().instantiate(BattleTestingTools::SCENE);
        tester = dynamic_cast<BattleTestingTools*>(scene.get());
        driver->root()->add_child(std::move(scene));
        driver->step();
    }
    // Entries are picked by their exact display name. A name that matches no entry leaves the
    // earlier selection as it was, without a failure, so the strings in the tests have to follow
    // the lists.
    void choose(std::string_view set, std::string_view enemy) {
        for (std::size_t i = 0; i < BattleTestingTools::item_sets().size(); ++i)
            if (BattleTestingTools::item_sets()[i].name == set) tester->select_item_set(i);
        for (std::size_t i = 0; i < BattleTestingTools::enemies().size(); ++i)
            if (BattleTestingTools::enemies()[i].name == enemy) tester->select_enemy(i);
    }
    // Starts a batch and runs until its last fight is done.
    bool run_batch(int fights) {
        // The count is set before the start. The end of the batch is read from test mode going
        // off, and the result is false if that has not happened within the limit of 600.
        tester->set_fight_count(fights);
        tester->on_start_button_pressed();
        return driver->run_until([&] { return !manager().is_test_mode; }, 600.0);
    }
};

TEST(BatchBattleTester, TheListsHoldTheirEntriesInOrder) {
    // These sizes are asserted, not just expected, because the lines below index into the lists:
    // entry 9 needs at least ten item sets.
    ASSERT_EQ(BattleTestingTools::item_sets().size(), 12u);
    EXPECT_EQ(BattleTestingTools::item_sets().front().name, "Empty");
    EXPECT_EQ(BattleTestingTools::item_sets()[9].items.size(), 5u);
    ASSERT_EQ(BattleTestingTools::enemies().size(), 24u);
    // An entry names its enemy by a class name in text, so a misspelt one would only show when
    // looked up; the entry's display name is printed on failure.
    for (const auto& entry : BattleTestingTools::enemies())
        EXPECT_NE(game::find_enemy_kind(entry.class_name), nullptr) << entry.name;
}

// A batch of one fight is played but not tallied: battle_finished is heard once, while the tallies
// stay at 0 and the results text keeps its dash. A batch of three is tallied in full.
TEST(BatchBattleTester, ABatchCountsEveryFightAndEndsTestMode) {
    struct Case {
        int fights;
        bool counted;
    };
    for (const Case c : {Case{.fights = 3, .counted = true}, Case{.fights = 1, .counted = false}}) {
        SCOPED_TRACE(c.fights);
        TesterWorld w;
        ASSERT_NE(w.tester, nullptr);
        w.choose("Battle Hymn", "Goblin Tier 1 (Fl 1)");
        EXPECT_EQ(w.tester->results_text(), "\u2014");
        ASSERT_TRUE(w.run_batch(c.fights));
        EXPECT_EQ(w.driver->count("battle_finished"), static_cast<std::size_t>(c.fights));
        EXPECT_EQ(w.tester->tallies().fights(), c.counted ? c.fights : 0);
        if (c.counted) {
            const auto& t = w.tester->tallies();
            EXPECT_EQ(w.tester->results_text(),
                      fmt::format("Hero {} / {} Enemy  |  {} fights", t.hero_wins, t.enemy_wins, c.fights));
        } else {
            EXPECT_EQ(w.tester->results_text(), "\u2014");
        }
        EXPECT_FALSE(w.manager().is_test_mode);
        // Test fights are no players' runs.
        for (const auto& call : dynamic_cast<game::RecordingAnalytics&>(w.game().analytics()).calls()) {
            // The cast to a reference above throws std::bad_cast if the game runs with another
            // analytics service, so these checks cannot pass by looking at the wrong object.
            EXPECT_NE(call.name, "write_enemy_kill");
            EXPECT_NE(call.name, "write_death");
        }
        EXPECT_GE(w.progress().v1_disabled_bag_slots, 0);
    }
}

// Both rounds play the same six fights in a world of their own, so that nothing but the seed ties
// them together.
TEST(BatchBattleTester, TheSameSeedGivesTheSameTallies) {
    game::BatchTallies first;
    for (int round = 0; round < 2; ++round) {
        TesterWorld w;
        w.choose("Ring of Infinite Anger", "Skeleton Tier 2 (Fl 5)");
        // Seeded after the world is set up and the fight chosen, right before the start, so random
        // draws made earlier cannot shift the batch.
        w.game().rng().seed(11);
        ASSERT_TRUE(w.run_batch(6));
        if (round == 0)
            first = w.tester->tallies();
        else {
            EXPECT_EQ(w.tester->tallies().hero_wins, first.hero_wins);
            EXPECT_EQ(w.tester->tallies().enemy_wins, first.enemy_wins);
        }
    }
    // Without this, two batches that tallied nothing would agree at 0 and pass.
    EXPECT_EQ(first.fights(), 6);
}

TEST(BatchBattleTester, StartDuringABatchStartsAfreshAndCountsNothingTwice) {
    TesterWorld w;
    w.choose("Empty", "Goblin Tier 1 (Fl 1)");
    w.tester->set_fight_count(5);
    w.tester->on_start_button_pressed();
    // The first batch must have tallied a fight before it is interrupted, or there would be
    // nothing to carry over. If the old tally survived the restart, the total below would be 3 or
    // more instead of 2.
    ASSERT_TRUE(w.driver->run_until([&] { return w.tester->tallies().fights() >= 1; }, 60.0));
    ASSERT_TRUE(w.run_batch(2));
    EXPECT_EQ(w.tester->tallies().fights(), 2);
    // Zero here shows that the rest of the five fights was dropped as well.
    EXPECT_EQ(w.tester->fights_remaining(), 0);
}

TEST(BatchBattleTester, ABossEntryFightsTheBossItNames) {
    TesterWorld w;
    w.choose("Empty", "Mage(Fl 5)");
    w.tester->set_fight_count(1);
    w.tester->on_start_button_pressed();
    // Stops as soon as the battle state is reached instead of running the batch to its end, so the
    // boss can be inspected while it is being fought.
    ASSERT_TRUE(
        w.driver->run_until([&] { return w.manager().state.current_state() == game::GameState::State::BATTLE; }, 30.0));
    ASSERT_NE(w.manager().current_boss_instance, nullptr);
    EXPECT_EQ(w.manager().current_boss_instance->stats->name, "enemy_mage_name");
    // Compares addresses: the boss instance and the enemy in battle have to be one object, not two
    // of the same kind.
    EXPECT_EQ(w.manager().current_boss_instance, w.manager().enemy);
}

// The simulator's runner: one game, fights seeded one by one, so a fight's seed alone decides it.
TEST(InstantBatchRunner, AFightsSeedDecidesItWhateverCameBefore) {
    dungeon_test::ScreenWorld w;
    game::FightSetup setup{.items = {"Inventory/Items/Imported/iron_fan", "Inventory/Items/Imported/battle_hymn"},
                           .enemy = game::EnemyKind::SKELETON,
                           .level = 4};
    game::InstantFight alone;
    {
        // The scope ends this runner before the next one is made on the same game, so two never
        // exist at once.
        game::InstantBatchRunner runner(w.game());
        alone = runner.fight(setup, 77);
    }
    game::InstantBatchRunner runner(w.game());
    // Four fights with other seeds disturb the game first; their results are dropped. Seed 77 then
    // has to give the same fight as it did alone.
    for (std::uint64_t seed = 1; seed < 5; ++seed) runner.fight(setup, seed);
    const game::InstantFight again = runner.fight(setup, 77);
    // Two fights that never reached a result would also compare equal, so NONE is ruled out first.
    EXPECT_NE(alone.result, game::BattleManager::Result::NONE);
    EXPECT_EQ(again.result, alone.result);
    EXPECT_EQ(again.rounds, alone.rounds);
    EXPECT_EQ(again.damage_dealt, alone.damage_dealt);
    EXPECT_EQ(again.damage_taken, alone.damage_taken);
    EXPECT_EQ(runner.loadout().carried, 2);
}

// A seeded batch's figures, pinned: the bench's loadout and one with the strike-rule items, each
// with a fresh hero per fight and with one hero kept. A change that alters any fight shows here.
TEST(InstantBatchRunner, ASeededBatchKeepsItsFigures) {
    // The rows below fill this by position, so the field order is part of the data: {22, 8, 102,
    // 382, 214} reads as 22 hero wins, 8 enemy wins, 102 rounds, 382 dealt and 214 taken.
    struct Figures {
        int hero_wins = 0, enemy_wins = 0, rounds = 0, dealt = 0, taken = 0;
        bool operator==(const Figures&) const = default;
    };
    struct Case {
        const char* name;
        std::vector<std::string> items;
        game::EnemyKind enemy;
        int level;
        bool fresh;
        Figures expected;
    };
    const std::vector<std::string> bench = {"caltrops",        "endurance_kit", "gleaming_plate", "iron_fan",
                                            "physicians_pipe", "scrying_orb",   "warg_venom",     "warrior_skull"};
    const std::vector<std::string> strikes = {"the_fork",    "the_knife",     "chronomancers_timekeeper", "flame_oil",
                                              "battle_hymn", "blooming_bark", "mirror_gauntlets",         "soulflame"};
    // The two win counts in a row add up to 30, one per seed. Keeping the hero makes no difference
    // to the bench loadout but does to the strike items, which fall from 11 wins to 6.
    const Case cases[] = {
        {"bench loadout, fresh", bench, game::EnemyKind::GOBLIN, 10, true, {22, 8, 102, 382, 214}},
        {"bench loadout, kept", bench, game::EnemyKind::GOBLIN, 10, false, {22, 8, 102, 382, 214}},
        {"strike items, fresh", strikes, game::EnemyKind::SKELETON, 6, true, {11, 19, 143, 313, 300}},
        {"strike items, kept", strikes, game::EnemyKind::SKELETON, 6, false, {6, 24, 105, 166, 318}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dungeon_test::ScreenWorld w;
        game::FightSetup setup{.enemy = c.enemy, .level = c.level};
        for (const std::string& item : c.items) setup.items.push_back("Inventory/Items/Imported/" + item);
        game::InstantBatchRunner runner(w.game());
        Figures got;
        for (std::uint64_t seed = 1; seed <= 30; ++seed) {
            const game::InstantFight fight = runner.fight(setup, seed, c.fresh);
            // The conditional picks which counter to raise. Whatever is not a VICTORY goes to the
            // enemy, so the two counts always add up to the number of fights.
            ++(fight.result == game::BattleManager::Result::VICTORY ? got.hero_wins : got.enemy_wins);
            got.rounds += fight.rounds;
            got.dealt += fight.damage_dealt;
            got.taken += fight.damage_taken;
        }
        // Shows that the whole loadout was carried; an item left out would make the figures
        // describe another setup.
        EXPECT_EQ(runner.loadout().carried, static_cast<int>(c.items.size()));
        // The totals are printed in the order of the Figures fields, so they can be compared with
        // the row directly.
        EXPECT_TRUE(got == c.expected) << got.hero_wins << ", " << got.enemy_wins << ", " << got.rounds << ", "
                                       << got.dealt << ", " << got.taken;
    }
}

}  // namespace
