/*
 * Plays whole battles on a headless presenter and compares the recorded events, the result and the
 * run's progress with what fixed fighters must produce. A test first calls fighters(), then
 * open(), which connects the log and starts the battle, and then run(), which steps frames until
 * the presenter has finished or a frame cap is reached. Most fighters have equal minimum and
 * maximum attack, which makes each blow predictable. Further tests cover the round cap, boss
 * speed, pausing, random fighters and items that change the number or size of strikes.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/battle_manager.hpp"
#include "core/combat_world.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/marker_abilities.hpp"
#include "core/services/analytics_service.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"

using namespace game;
using game::test::CombatWorld;
using Result = BattleManager::Result;

namespace {

// Fighters start at full health. The fixed name and the 7 gold are relied on further down: the
// name is expected as the killer after a defeat, the gold as the gain after a victory.
CharacterStats fighter_stats(int hp, int min_attack, int max_attack, int speed, int armor = 0) {
    CharacterStats s;
    s.name = "enemy_goblin_name";
    s.max_hp = hp;
    s.current_hp = hp;
    s.min_attack = min_attack;
    s.max_attack = max_attack;
    s.speed = speed;
    s.armor = armor;
    s.gold_value = 7;
    return s;
}

// Adds to the combat world the two fighters, a log of event names and a console capture. The
// shared pointers here keep both fighters readable after the battle is over.
struct BattleWorld : CombatWorld {
    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> enemy;
    std::vector<std::string> log;
    eng::Object token;
    eng::ConsoleCapture console;

    // Modified stats are computed for both before the enemy is handed to the manager, so the
    // battle opens on finished numbers. Call this before open().
    void fighters(const CharacterStats& h, const CharacterStats& e) {
        hero = make_fighter(h, true);
        enemy = make_fighter(e);
        hero->calc_modified_stats();
        enemy->calc_modified_stats();
        manager.enemy = enemy;
    }

    // Opens the battle with the manager's and the bus's events of interest logged by name.
    BattleManager* open(HeadlessBattlePresenter& presenter) {
        BattleManager* battle = nullptr;
        // Bus listeners are connected before the presenter opens, so nothing sent while opening is
        // missed. The battle's own events can be connected only afterwards, since open() is what
        // returns the battle.
        bus.enemy_died.connect([this] { log.push_back("enemy_died"); }, &token);
        bus.hero_died.connect([this] { log.push_back("hero_died"); }, &token);
        bus.enemy_killed.connect([this](GlobalEnums::EnemyID) { log.push_back("enemy_killed"); }, &token);
        bus.battle_finished.connect([this] { log.push_back("bus_battle_finished"); }, &token);
        bus.save_game_started.connect([this] { log.push_back("save"); }, &token);
        bus.begin_player_death_sequence.connect([this] { log.push_back("death_sequence"); }, &token);
        // The presenter hears the manager's events first, so its reactions come before these entries.
        battle = presenter.open();
        battle->round_started.connect([this](int n) { log.push_back("round " + std::to_string(n)); }, &token);
        battle->hero_turn_start.connect([this] { log.push_back("hero_turn"); }, &token);
        battle->enemy_turn_start.connect([this] { log.push_back("enemy_turn"); }, &token);
        // The net damage goes into the entry, for example "enemy_hurt 3", so comparing the log
        // checks amounts as well as order.
        battle->enemy_hurt.connect(
            [this](const AttackResult& r) { log.push_back("enemy_hurt " + std::to_string(r.info.net_damage)); },
            &token);
        battle->hero_hurt.connect(
            [this](const AttackResult& r) { log.push_back("hero_hurt " + std::to_string(r.info.net_damage)); }, &token);
        // Logged under a different name from the bus event of the same meaning, because the order
        // of the two is part of what is tested.
        battle->battle_finished.connect([this] { log.push_back("battle_finished"); }, &token);
        return battle;
    }

    // Returns without complaint when the cap is reached, so a caller that needs a finished battle
    // must check finished() itself. The item tests use this on purpose: 400 frames are enough for
    // the turn they look at.
    void run(HeadlessBattlePresenter& presenter, int max_frames = 100000) {
        for (int i = 0; i < max_frames && !presenter.finished(); ++i) step_frames(1);
        // Two more frames let work that was put off to the next frame take place before the caller
        // looks at the outcome.
        step_frames(2);
    }
};

// Fixed rolls (minimum = maximum attack) make every strike known.
TEST(BattleManager, WholeBattlesFollowTheDocumentedOrder) {
    struct Case {
        const char* name;
        CharacterStats hero;
        CharacterStats enemy;
        Result result;
        std::vector<std::string> events;
    };
    // In the first case the enemy's 5 health takes 3, leaving 2, and falls to the second blow, so
    // round 2 has no enemy turn. In the second, equal speeds let the enemy strike once before a
    // single 3 ends it. In the third the hero's 2 health is gone before he has had a turn. In all
    // three the save comes ahead of the death events.
    const std::vector<Case> cases = {
        {"faster hero wins in two rounds",
         fighter_stats(10, 3, 3, 5),
         fighter_stats(5, 2, 2, 1),
         Result::VICTORY,
         {"round 1", "hero_turn", "enemy_hurt 3", "enemy_turn", "hero_hurt 2", "round 2", "hero_turn", "enemy_hurt 3",
          "save", "enemy_died", "enemy_killed", "bus_battle_finished", "battle_finished"}},
        {"equal speeds: the enemy moves first",
         fighter_stats(10, 3, 3, 2),
         fighter_stats(3, 2, 2, 2),
         Result::VICTORY,
         {"round 1", "enemy_turn", "hero_hurt 2", "hero_turn", "enemy_hurt 3", "save", "enemy_died", "enemy_killed",
          "bus_battle_finished", "battle_finished"}},
        {"the hero dies mid-turn",
         fighter_stats(2, 1, 1, 1),
         fighter_stats(9, 2, 2, 5),
         Result::DEATH,
         {"round 1", "enemy_turn", "hero_hurt 2", "save", "hero_died", "bus_battle_finished", "death_sequence",
          "battle_finished"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld w;
        w.fighters(c.hero, c.enemy);
        const auto gold_before = w.progress.gold_collected_this_run;
        const auto xp_before = w.progress.v1_xp;
        HeadlessBattlePresenter presenter(*w.game);
        w.open(presenter);
        w.run(presenter);
        ASSERT_TRUE(presenter.finished());
        EXPECT_EQ(presenter.result(), c.result);
        // The whole log is compared, so an extra or repeated event fails just as a missing one
        // does.
        EXPECT_EQ(w.log, c.events);
        if (c.result == Result::VICTORY) {
            EXPECT_EQ(w.progress.total_kills_this_run, 1);
            // The 7 is the enemy's gold value from fighter_stats.
            EXPECT_EQ(w.progress.gold_collected_this_run, gold_before + 7);
            EXPECT_EQ(w.progress.v1_xp, xp_before + 1);
            // A victory carries the battle's health over to the lasting stats: in both winning
            // cases the hero took one blow of 2 and goes on with 8 of 10.
            EXPECT_EQ(w.hero->stats->current_hp, w.hero->current_battle_stats->current_hp);
            EXPECT_EQ(w.manager.state.current_state(), GameState::State::EXPLORE);
        } else {
            EXPECT_EQ(w.progress.total_kills_this_run, 0);
            // A defeat gives no kill, gold or experience, but it does record who killed the hero,
            // both for this run and for the last-run record.
            EXPECT_EQ(w.progress.gold_collected_this_run, gold_before);
            EXPECT_EQ(w.progress.v1_xp, xp_before);
            EXPECT_EQ(w.progress.latest_killer, "enemy_goblin_name");
            EXPECT_EQ(w.progress.lastrun_latest_killer, "enemy_goblin_name");
            EXPECT_EQ(w.manager.state.current_state(), GameState::State::DEAD);
        }
    }
}

// The save at the end is written with the victory's or the death's figures already in the record.
TEST(BattleManager, EndSavesHoldTheOutcome) {
    for (bool hero_wins : {true, false}) {
        SCOPED_TRACE(hero_wins ? "victory" : "death");
        BattleWorld w;
        if (hero_wins)
            w.fighters(fighter_stats(10, 5, 5, 5), fighter_stats(3, 1, 1, 1));
        else
            w.fighters(fighter_stats(1, 1, 1, 1), fighter_stats(9, 5, 5, 5));
        // No real count is -1, so if the save signal never came the checks below would fail
        // instead of passing on a default.
        std::int64_t kills_at_save = -1, gold_at_save = -1;
        std::string killer_at_save;
        w.bus.save_game_started.connect(
            [&] {
                // The figures are copied while the signal is being sent. Reading them after the
                // battle would not show whether they were already in place when the save began.
                kills_at_save = w.progress.total_kills_this_run;
                gold_at_save = w.progress.gold_collected_this_run;
                killer_at_save = w.progress.lastrun_latest_killer;
            },
            &w.token);
        HeadlessBattlePresenter presenter(*w.game);
        w.open(presenter);
        w.run(presenter);
        if (hero_wins) {
            EXPECT_EQ(kills_at_save, 1);
            EXPECT_EQ(gold_at_save, 7);
        } else {
            EXPECT_EQ(killer_at_save, "enemy_goblin_name");
        }
    }
}

// The defeat branch comes from the manager's own road, even if a listener heals the hero meanwhile.
TEST(BattleManager, DeathRoadIsNotChangedByListeners) {
    BattleWorld w;
    w.fighters(fighter_stats(1, 1, 1, 1), fighter_stats(9, 5, 5, 5));
    HeadlessBattlePresenter presenter(*w.game);
    w.open(presenter);
    // Runs between the hero's death and the end of the battle. A result worked out afresh from
    // health would find 50 here and no longer a dead hero.
    w.bus.hero_died.connect([&] { w.hero->current_battle_stats->current_hp = 50; }, &w.token);
    w.run(presenter);
    EXPECT_EQ(presenter.result(), Result::DEATH);
    EXPECT_EQ(w.progress.total_kills_this_run, 0);
}

TEST(BattleManager, ABattleNeitherSideCanWinEndsAtTheRoundCap) {
    BattleWorld w;
    // Far more health than two hundred rounds of blows can take.
    w.fighters(fighter_stats(5000, 1, 1, 3), fighter_stats(5000, 1, 1, 1));
    HeadlessBattlePresenter presenter(*w.game);
    w.open(presenter);
    // At ordinary speed the battle has to play out each round, so the frame cap is raised tenfold;
    // the round cap and not the frame cap should end it.
    w.run(presenter, 1'000'000);
    ASSERT_TRUE(presenter.finished());
    EXPECT_EQ(presenter.result(), Result::STALEMATE);
    EXPECT_EQ(presenter.rounds(), BattleManager::MAX_ROUNDS);
    // A stalemate is rewarded like a defeat: no kill and no experience.
    EXPECT_EQ(w.progress.total_kills_this_run, 0);
    EXPECT_EQ(w.progress.v1_xp, 0);
    EXPECT_NE(w.console.text().find("without a victor"), std::string::npos);
}

TEST(BattleManager, BossFightsAreSlowAndGiveThePlayersSpeedBack) {
    BattleWorld w;
    w.fighters(fighter_stats(30, 4, 4, 5), fighter_stats(3, 1, 1, 1));
    w.enemy->type = "boss";
    // The boss is set up in two places, its type and the manager's current boss instance, before
    // the battle opens.
    w.manager.current_boss_instance = w.enemy;
    // Differs from the 1.0 that a boss fight uses, so both the change at the opening and the
    // return at the end can be seen.
    w.manager.turn_speed = 0.1;
    w.tree.input().action_press("instant_battle");  // has no effect against a boss
    w.step_frames(1);
    HeadlessBattlePresenter presenter(*w.game);
    BattleManager* battle = w.open(presenter);
    // The same key press does switch an ordinary battle to instant, as the random battles below
    // assert.
    EXPECT_FALSE(battle->instant);
    EXPECT_EQ(w.manager.turn_speed, 1.0);
    w.run(presenter, 10000);
    EXPECT_EQ(presenter.result(), Result::VICTORY);
    // The player's own speed must be back once the fight is over, or the next battles would run at
    // the boss's pace.
    EXPECT_EQ(w.manager.turn_speed, 0.1);
}

TEST(BattleManager, PauseHoldsTheBattleAtItsGates) {
    BattleWorld w;
    w.fighters(fighter_stats(10, 3, 3, 5), fighter_stats(5, 2, 2, 1));
    HeadlessBattlePresenter presenter(*w.game);
    BattleManager* battle = w.open(presenter);
    battle->toggle_pause();
    w.step_frames(600);
    // The opening still runs to its end under the pause, but 600 frames later no round has begun:
    // the battle is held at the gate before round 1.
    EXPECT_EQ(battle->round_count, 0);
    EXPECT_TRUE(battle->opening_finished());
    // Opening and closing the menu releases the pause set by toggle_pause. Were it still held,
    // run() would use up its frames and the result below would not be a victory.
    w.bus.esc_menu_open_requested.emit();
    w.bus.esc_menu_close_requested.emit();  // closing the pause menu unpauses whatever paused it
    w.run(presenter);
    EXPECT_EQ(presenter.result(), Result::VICTORY);
}

// Many random battles on the seeded generator: each ends, health stays within its maximum, no stack
// goes below zero, and gold and experience grow only on a victory.
TEST(BattleManager, RandomBattlesKeepTheirInvariants) {
    // One generator with a fixed seed supplies the stats for all sixty battles, so a failure can
    // be repeated; the traced number says which battle it was.
    eng::DefaultRng stats_rng(1234);
    for (int i = 0; i < 60; ++i) {
        SCOPED_TRACE(i);
        BattleWorld w;
        auto roll = [&](int a, int b) { return stats_rng.randi_range(a, b); };
        // The minimums are drawn first because each maximum is built on top: a minimum of 2 and a
        // roll of 3 give 2 to 5, so the maximum is never below the minimum.
        const int hmin = roll(0, 4), emin = roll(0, 4);
        w.fighters(fighter_stats(roll(1, 40), hmin, hmin + roll(0, 5), roll(0, 12), roll(0, 6)),
                   fighter_stats(roll(1, 40), emin, emin + roll(0, 5), roll(0, 12), roll(0, 6)));
        w.tree.input().action_press("instant_battle");
        // The key press needs a frame to be seen before the battle opens and chooses its speed.
        w.step_frames(1);
        const auto gold = w.progress.gold_collected_this_run;
        const auto xp = w.progress.v1_xp;
        HeadlessBattlePresenter presenter(*w.game);
        BattleManager* battle = w.open(presenter);
        EXPECT_TRUE(battle->instant);
        // Steps by hand in place of run(), so that health and stacks are checked after each frame
        // and a breach that later mends itself is still caught.
        for (int f = 0; f < 200000 && !presenter.finished(); ++f) {
            w.step_frames(1);
            for (const Character* c : {w.hero.get(), w.enemy.get()}) {
                ASSERT_LE(c->current_battle_stats->current_hp, c->current_battle_stats->max_hp);
                for (const auto& cond : c->conditions) ASSERT_GE(cond->stacks, 0);
            }
        }
        ASSERT_TRUE(presenter.finished());
        const bool won = presenter.result() == Result::VICTORY;
        // Works in both directions: a victory must raise the gold, and a defeat or a stalemate
        // must not.
        EXPECT_EQ(w.progress.gold_collected_this_run > gold, won);
        EXPECT_EQ(w.progress.v1_xp > xp, won);
    }
}

}  // namespace

namespace {

// The Fork turns the roll into the number of strikes, each dealing 1; the Weakened stacks come off
// the roll first.
TEST(BattleManager, TheForkStrikesAsOftenAsTheRoll) {
    struct Case {
        const char* name;
        int weakened;
        std::vector<std::string> first_turn;
    };
    const std::vector<Case> cases = {
        {"roll 3", 0, {"round 1", "hero_turn", "enemy_hurt 1", "enemy_hurt 1", "enemy_hurt 1", "enemy_turn"}},
        {"roll 3 less 2 stacks", 2, {"round 1", "hero_turn", "enemy_hurt 1", "enemy_turn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld w;
        // With 40 health the enemy survives the three strikes of the first turn, so the turn
        // passes to it and its entry in the log closes the count of strikes.
        w.fighters(fighter_stats(50, 3, 3, 9), fighter_stats(40, 1, 1, 1));
        auto fork = std::make_shared<Item>();
        // The fork has nothing but its name, so the battle must recognise it by that.
        fork->info.name = std::string(BattleManager::FORK_ITEM);
        ASSERT_TRUE(w.hero->inventory->try_add_item(fork));
        HeadlessBattlePresenter presenter(*w.game);
        BattleManager* battle = w.open(presenter);
        // Battle setup clears conditions, so the stacks arrive with the first round.
        battle->round_started.connect(
            [&](int round) {
                // Given in round 1 alone, so the stacks do not pile up. The round event comes
                // before the hero's turn, in time for the first roll: 3 less 2 leaves one strike.
                if (round == 1 && c.weakened > 0)
                    w.hero->add_condition(
                        std::make_shared<Condition>("Weakened", c.weakened, GlobalEnums::CombatTrigger::ON_KILL));
            },
            &w.token);
        w.run(presenter, 400);
        // The range below runs to begin() plus the expected length, which would go past the end of
        // a shorter log.
        ASSERT_GE(w.log.size(), c.first_turn.size());
        EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + c.first_turn.size()), c.first_turn);
    }
}

}  // namespace

namespace {

// The Knife doubles a strike at the hero's maximum attack on a roll at most its chance; the
// Timekeeper adds one strike, once per turn, to a strike at the hero's minimum attack. Both read the
// chance of their item's first ability.
TEST(BattleManager, KnifeAndTimekeeperRollTheirItemsChance) {
    struct Case {
        const char* name;
        std::string_view item;
        double roll;
        std::vector<std::string> first_turn;
    };
    // Rows come in pairs around the chance of 0.25, where a roll equal to it still succeeds. A
    // successful knife makes one strike of 3 × 2 = 6; a successful timekeeper makes two strikes of
    // 3.
    const std::vector<Case> cases = {
        {"knife at its chance", BattleManager::KNIFE_ITEM, 0.25, {"round 1", "hero_turn", "enemy_hurt 6", "enemy_turn"}},
        {"knife above it", BattleManager::KNIFE_ITEM, 0.26, {"round 1", "hero_turn", "enemy_hurt 3", "enemy_turn"}},
        {"timekeeper at its chance",
         BattleManager::TIMEKEEPER_ITEM,
         0.25,
         {"round 1", "hero_turn", "enemy_hurt 3", "enemy_hurt 3", "enemy_turn"}},
        {"timekeeper above it", BattleManager::TIMEKEEPER_ITEM, 0.9, {"round 1", "hero_turn", "enemy_hurt 3", "enemy_turn"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BattleWorld w;
        // Minimum and maximum attack are one number, so every strike is at both.
        w.fighters(fighter_stats(50, 3, 3, 9), fighter_stats(40, 1, 1, 1));
        auto item = std::make_shared<Item>();
        item->info.name = std::string(c.item);
        std::shared_ptr<Ability> marker;
        if (c.item == BattleManager::KNIFE_ITEM)
            marker = std::make_shared<CriticalHitAbility>();
        else
            marker = std::make_shared<MulliganAbility>();
        // The same chance at each level, so the outcome does not hinge on which level is set.
        marker->proc_chances.assign(Ability::LEVEL_COUNT, 0.25);
        marker->set_level(1);
        // The marker must be the item's first ability, as that is where the chance is read.
        item->abilities.push_back(marker);
        ASSERT_TRUE(w.hero->inventory->try_add_item(item));
        // The first number decides the strike under test. The 0.99s behind it lie above the
        // chance, so a later chance roll that draws one misses and adds nothing to the log.
        w.rng->queue_randf({c.roll, 0.99, 0.99, 0.99});
        HeadlessBattlePresenter presenter(*w.game);
        w.open(presenter);
        w.run(presenter, 400);
        ASSERT_GE(w.log.size(), c.first_turn.size());
        // Only the opening of the log is compared, through to the enemy's turn, so an additional
        // strike would show up in place of that last entry.
        EXPECT_EQ(std::vector<std::string>(w.log.begin(), w.log.begin() + c.first_turn.size()), c.first_turn);
    }
}

}  // namespace
