/*
 * Drives a GameManager inside a real Game and checks battle speed, the level curve, run start and
 * reset, the boss roll, developer keys and the input lock. Most tests build a GameFixture, act
 * through the manager or the input, and then read the results from the wallet, the signal bus, the
 * recording services or the captured console. Order is often the point: listeners and pending
 * hooks append to a log that is compared as a whole. Work done per frame, such as key polling and
 * the delayed reset, moves on only when the fixture steps its tree.
 */
#include "core/game_manager.hpp"

#include <gtest/gtest.h>

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/files.hpp"

#include <string>
#include <vector>

#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/hero_fighter.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/font_service.hpp"
#include "core/services/uuid.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "game_fixture.hpp"

using namespace game;
using game::test::GameFixture;
using game::test::recording;
using GlobalEnums::EnemyID;
using GlobalEnums::SpeedOptions;

namespace {

// turn_speed is a wait, so slowing down raises the number: from 0.5, DOWN gives 1.0 and UP gives
// 0.1.
constexpr SpeedOptions DOWN = SpeedOptions::DECREASE;
constexpr SpeedOptions UP = SpeedOptions::INCREASE;

}  // namespace

TEST(BattleSpeed, StepsOnlyBetweenTheThreeSpeeds) {
    struct Case {
        double before;
        SpeedOptions option;
        double after;
        double alert_after;  // proc_alert_duration
        bool announced;
    };
    // The last two rows are steps past either end. Their 1.5 differs from the 0.3 and 0.03 that go
    // with a step to 1.0 and to 0.1: writing turn_speed directly leaves the alert duration alone,
    // and a refused step does not bring it into line.
    const std::vector<Case> cases = {
        {0.5, DOWN, 1.0, 0.3, true}, {0.1, DOWN, 0.5, 0.1, true},  {1.0, UP, 0.5, 0.1, true},
        {0.5, UP, 0.1, 0.03, true},  {1.0, DOWN, 1.0, 1.5, false}, {0.1, UP, 0.1, 1.5, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.before << (c.option == UP ? " up" : " down"));
        // A new fixture per case, so the alert duration set by one case cannot carry over into the
        // next.
        GameFixture f;
        GameManager& gm = f.manager();
        gm.turn_speed = c.before;
        int announced = 0;
        // The check runs inside the signal, so it fails if the speed is announced before it is
        // stored.
        f.game->signal_bus().battle_speed_changed.connect([&] {
            ++announced;
            EXPECT_EQ(gm.turn_speed, c.after) << "listeners read the new speed";
        });
        gm.set_game_speed(c.option);
        // Compared exactly, which holds while the speeds are assigned as these constants and not
        // reached by arithmetic.
        EXPECT_EQ(gm.turn_speed, c.after);
        EXPECT_EQ(gm.proc_alert_duration, c.alert_after);
        EXPECT_EQ(announced, c.announced ? 1 : 0);
    }
}

TEST(BattleSpeed, BossDoubleStepEndsSlowFromAnySpeed) {
    // A boss battle slows down twice; from medium the second step has nowhere to go.
    struct Case {
        double before;
        int announced;
    };
    // From 0.1 the two steps pass 0.5 and end at 1.0, announcing both. From 0.5 the first step
    // arrives and the second is silent. From 1.0 both are silent.
    for (const Case c : {Case{0.1, 2}, Case{0.5, 1}, Case{1.0, 0}}) {
        SCOPED_TRACE(c.before);
        GameFixture f;
        f.manager().turn_speed = c.before;
        int announced = 0;
        f.game->signal_bus().battle_speed_changed.connect([&] { ++announced; });
        f.manager().set_game_speed(DOWN);
        f.manager().set_game_speed(DOWN);
        EXPECT_EQ(f.manager().turn_speed, 1.0);
        EXPECT_EQ(announced, c.announced);
        EXPECT_EQ(GameManager::speed_label(f.manager().turn_speed), "0.5x");
    }
}

TEST(BattleSpeed, LabelsNameThePaceNotTheWait) {
    EXPECT_EQ(GameManager::speed_label(1.0), "0.5x");
    EXPECT_EQ(GameManager::speed_label(0.5), "1x");
    EXPECT_EQ(GameManager::speed_label(0.1), "5x");
    // The three labels above equal 0.5 divided by the wait, but 0.25 does not give 2x: the label
    // is looked up for the known speeds, not calculated.
    EXPECT_EQ(GameManager::speed_label(0.25), "");
}

TEST(LevelCurve, ExperienceRangesGiveTheirLevel) {
    // Each level's first and last experience, from the table and then 15 per level past it.
    struct Range {
        int first, last, level;
    };
    // The ranges widen by 2, 5, 7, 9, 11, 13 and 15 experience, and from level 7 on the width
    // stays 15. Level 115 therefore starts at 47 + 108 x 15 = 1667.
    const std::vector<Range> ranges = {
        {0, 1, 1},      {2, 6, 2},      {7, 13, 3},     {14, 22, 4},    {23, 33, 5},       {34, 46, 6},
        {47, 61, 7},    {62, 76, 8},    {77, 91, 9},    {92, 106, 10},  {107, 121, 11},    {122, 136, 12},
        {137, 151, 13}, {152, 166, 14}, {167, 181, 15}, {182, 196, 16}, {1667, 1681, 115},
    };
    GameFixture f;
    for (const auto& r : ranges) {
        // Both ends of each range are tried, since a wrong comparison at a threshold shows up only
        // there.
        for (int xp : {r.first, r.last}) {
            f.game->wallet().set_xp(xp);
            EXPECT_EQ(f.manager().get_level(), r.level) << "experience " << xp;
        }
    }
}

TEST(LevelCurve, ProgressIsTheShareOfTheCurrentStep) {
    struct Case {
        int xp;
        double progress;
    };
    // Progress is the experience since the level began, divided by that level's width. At 6, level
    // 2 began at 2 and is 5 wide, giving 4 / 5 = 0.8. At 190, level 16 began at 182, giving 8 /
    // 15. The last point before a level stays below 1, and the next one starts again at 0.
    const std::vector<Case> cases = {
        {0, 0.0},         {1, 0.5},   {2, 0.0},         {6, 0.8},   {13, 6.0 / 7.0}, {14, 0.0},
        {166, 14.0 / 15}, {167, 0.0}, {181, 14.0 / 15}, {182, 0.0}, {190, 8.0 / 15},
    };
    GameFixture f;
    for (const auto& c : cases) {
        f.game->game_progress().v1_xp = c.xp;  // the level reads the progress record itself
        EXPECT_DOUBLE_EQ(f.manager().get_level_progress(), c.progress) << "experience " << c.xp;
    }
}

TEST(LevelCurve, EditedTablesStayWellDefined) {
    // The table is a public field; an empty one or one ending on a free step must not divide by zero.
    const std::vector<int> empty;
    // Without any step there is nothing to climb, so any experience stays at level 1 with no
    // progress.
    EXPECT_EQ(GameManager::level_for_xp(40, empty), 1);
    EXPECT_EQ(GameManager::level_progress_for_xp(40, empty), 0.0);
    // The last entry repeats for levels past the table, and here it costs nothing. With 9
    // experience, the 3 is paid for level 2 and the free step gives level 3. Climbing has to stop
    // there, as repeating a free step would never use up the remaining 6.
    const std::vector<int> free_end{3, 0};
    EXPECT_EQ(GameManager::level_for_xp(2, free_end), 1);
    EXPECT_EQ(GameManager::level_for_xp(9, free_end), 3);
    EXPECT_EQ(GameManager::level_progress_for_xp(9, free_end), 0.0);
    // The purse holds experience up to the 64-bit limit (a save may bring any 64-bit amount); the level
    // stops at the largest int rather than overflowing.
    const std::vector<int> one_per_level{1};
    EXPECT_EQ(GameManager::level_for_xp(std::numeric_limits<std::int64_t>::max(), one_per_level),
              std::numeric_limits<int>::max());
    // Negative experience is held at level 1 and does not give a level of zero or below.
    EXPECT_EQ(GameManager::level_for_xp(std::numeric_limits<std::int64_t>::min(), one_per_level), 1);
}

TEST(RunHolderState, StateAndScreenAssignmentsAreAnnouncedOnTheGameBus) {
    GameFixture f;
    GameManager& gm = f.manager();
    std::vector<std::string> log;
    // The previous state is read while the signal is being delivered, so it must already be
    // updated when the change is announced.
    f.game->signal_bus().gamestate_changed.connect([&](GameState::State s) {
        log.push_back("state " + std::string(to_string(s)) + " after " +
                      std::string(to_string(gm.state.previous_state())));
    });
    f.game->signal_bus().current_screen_changed.connect(
        [&](Screen s) { log.push_back("screen " + std::string(to_string(s))); });

    // Assigning the same value again is announced again, for states and screens alike, and the
    // repeated state also becomes its own previous one. Listeners cannot take a signal as proof
    // that something changed.
    gm.state.set_current_state(GameState::State::BATTLE);
    gm.state.set_current_state(GameState::State::BATTLE);
    gm.set_current_screen(Screen::DUNGEON);
    gm.set_current_screen(Screen::DUNGEON);
    gm.set_current_screen(Screen::TITLE);

    const std::vector<std::string> expected = {"state BATTLE after EXPLORE", "state BATTLE after BATTLE",
                                               "screen DUNGEON", "screen DUNGEON", "screen TITLE"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(gm.current_screen(), Screen::TITLE);
}

TEST(RunHolderRun, SetHeroMakesAFreshHeroThenAnnouncesIt) {
    GameFixture f;
    GameManager& gm = f.manager();
    std::vector<std::string> log;
    // The hook looks at the hero's stats when it is called, so the hero record has to be in place
    // before inventories are given out.
    gm.pending.give_new_inventories = [&](Character& hero) {
        log.push_back(hero.stats && hero.stats->is_hero_record() ? "inventories for the hero" : "inventories?");
    };
    gm.pending.hard_reset = [&](Character&) { log.push_back("hard reset"); };
    // Listeners may use gm.hero at once, so the new hero must be stored before hero_set is sent.
    f.game->signal_bus().hero_set.connect([&] { log.push_back(gm.hero ? "hero_set with a hero" : "hero_set empty"); });

    gm.set_hero();
    // Holding the first hero keeps it alive, so the second cannot be given the same address and
    // the comparison below is reliable.
    const auto first = gm.hero;
    ASSERT_NE(dynamic_cast<HeroFighter*>(first.get()), nullptr);
    gm.set_hero();
    EXPECT_NE(gm.hero, first) << "each call makes a new hero object";

    const std::vector<std::string> once = {"inventories for the hero", "hard reset", "hero_set with a hero"};
    std::vector<std::string> twice = once;
    twice.insert(twice.end(), once.begin(), once.end());
    EXPECT_EQ(log, twice);
}

TEST(RunHolderRun, NewRunResetsInItsOrderAndSendsTheRunStart) {
    // 0.5 falls in the middle band of the boss roll, from 0.33 up to 0.66, which is why a
    // KNIGHT_COMMANDER is expected below.
    GameFixture f({}, [](eng::ScriptedRng& rng) { rng.queue_randf({0.5}); });
    GameManager& gm = f.manager();
    gm.set_hero();
    Wallet& wallet = f.game->wallet();
    // The purse is filled before the log is connected, so these additions leave no entries and the
    // zeroes checked later can only come from the new run.
    wallet.add_gold(40);
    wallet.add_xp(9);
    wallet.add_sp(2);

    std::vector<std::string> log;
    auto connections = f.game->signal_bus().observe_all([&](std::string_view name) { log.emplace_back(name); });
    gm.pending.hard_reset = [&](Character& hero) {
        // Compares addresses, so the reset must receive the manager's own hero and not a copy.
        log.push_back(&hero == gm.hero.get() ? "hard reset of the hero" : "hard reset of someone else");
    };
    // Logs the gold at the moment the origin is rolled, which proves the purse was already emptied
    // by then.
    gm.pending.roll_origin = [&] { log.push_back("origin gold " + std::to_string(wallet.gold())); };
    auto& scribe = recording<RecordingAnalytics>(f.game->analytics());
    // Drops the calls made while the game started and the hero was set, so the counts below belong
    // to new_run alone.
    scribe.clear_calls();

    gm.new_run();

    // The purse is zeroed silently between the reset and the origin, which may grant gold of its own.
    // The new boss equips its ring as it is made; the announced inventory change recalculates the hero,
    // whose listener was connected before this log's.
    const std::vector<std::string> expected = {"new_run_initiated", "hard reset of the hero", "origin gold 0",
                                               "stats_changed",     "inventory_updated",      "new_boss_generated"};
    EXPECT_EQ(log, expected);
    EXPECT_EQ(wallet.gold(), 0);
    EXPECT_EQ(wallet.xp(), 0);
    EXPECT_EQ(wallet.sp(), 0);

    EXPECT_TRUE(is_uuid_v4(gm.run_id)) << gm.run_id;
    EXPECT_NE(gm.run_id, gm.session_id);
    ASSERT_EQ(scribe.calls().size(), 2u);
    // The run id is handed over before the run start is written, and both calls must carry the
    // same id.
    EXPECT_EQ(scribe.calls()[0].name, "get_uuid");
    EXPECT_EQ(scribe.calls()[0].args, gm.run_id);
    EXPECT_EQ(scribe.calls()[1].name, "write_run_start");
    EXPECT_EQ(scribe.calls()[1].args, gm.run_id + ", " + gm.session_id + ", PLAYTEST_ANDROID-0.6.4");

    ASSERT_NE(gm.current_boss_instance, nullptr);
    EXPECT_EQ(gm.current_boss_instance->enemy_id, static_cast<int>(EnemyID::KNIGHT_COMMANDER));

    const std::string first_run = gm.run_id;
    gm.new_run();
    EXPECT_NE(gm.run_id, first_run) << "one id per run";
}

TEST(RunHolderRun, NewRunWithoutAHeroSkipsOnlyTheHeroReset) {
    GameFixture f;
    eng::ConsoleCapture console;
    bool reset = false;
    f.manager().pending.hard_reset = [&](Character&) { reset = true; };
    f.game->wallet().add_gold(5);
    // No set_hero call came before this. The purse is still emptied and a boss is still made; only
    // the hook that needs a hero is passed over, with a message on the console.
    f.manager().new_run();
    EXPECT_FALSE(reset);
    EXPECT_EQ(f.game->wallet().gold(), 0);
    EXPECT_NE(f.manager().current_boss_instance, nullptr);
    EXPECT_TRUE(console.contains("no hero")) << console.text();
}

TEST(RunHolderRun, GameOverResetWaitsForTheSaveOfTheEndedRun) {
    GameFixture f;
    GameManager& gm = f.manager();
    gm.set_hero();
    gm.new_run();
    auto& progress = f.game->game_progress();
    // Set after new_run, because a reset to floor 1 must have something to undo.
    progress.v1_current_floor = 7;
    Wallet& wallet = f.game->wallet();
    wallet.add_gold(12);
    wallet.add_xp(30);
    wallet.add_sp(3);
    // Copied before the reset, which replaces run_id.
    const std::string ended_run = gm.run_id;
    bool new_run_started = false;
    // Connected after the first new_run, so the flag can be raised only by the run that the reset
    // starts.
    f.game->signal_bus().new_run_initiated.connect([&] { new_run_started = true; });
    eng::ConsoleCapture console;

    // Returns while the reset is still pending. The save is written before the first wait, so the
    // file can be read without stepping a frame. The handle is kept to ask later whether the reset
    // has finished.
    auto reset = gm.game_over_reset();

    // The file holds the figures of the run that just ended; nothing is reset while the save runs.
    auto text = eng::read_file(eng::data_path(GameProgress::SAVE_FILE_NAME));
    ASSERT_TRUE(text);
    auto saved = nlohmann::json::parse(*text);
    EXPECT_EQ(saved["v1_current_floor"], 7);
    EXPECT_EQ(saved["v1_xp"], 30);
    EXPECT_EQ(saved["v1_gold"], 12);
    // 15 frames, which must not be enough to finish the reset.
    f.step_seconds(0.25);
    EXPECT_FALSE(reset.is_done());
    EXPECT_EQ(progress.v1_current_floor, 7);
    EXPECT_EQ(wallet.xp(), 30);
    EXPECT_FALSE(new_run_started);

    // 21 more frames make 36, or 0.6 seconds in all, so the wait has to end between the two
    // checks.
    f.step_seconds(0.35);
    ASSERT_TRUE(reset.is_done());
    EXPECT_EQ(progress.v1_current_floor, 1);
    EXPECT_EQ(wallet.gold(), 0);
    EXPECT_EQ(wallet.xp(), 0);
    EXPECT_EQ(wallet.sp(), 0);
    EXPECT_TRUE(new_run_started);
    EXPECT_NE(gm.run_id, ended_run);
    EXPECT_TRUE(console.contains("experience 0, level 1")) << console.text();
}

TEST(Bosses, TheRollPicksTheBossByThirds) {
    struct Case {
        double r;
        EnemyID kind;
        const char* name;
    };
    // The bands include their lower end and not their upper one: 0.33 is already KNIGHT_COMMANDER
    // and 0.66 already LAST_QUEEN. The values just below each border guard against a shifted
    // comparison.
    const std::vector<Case> cases = {
        {0.0, EnemyID::MAGE, "enemy_mage_name"},
        {0.3299, EnemyID::MAGE, "enemy_mage_name"},
        {0.33, EnemyID::KNIGHT_COMMANDER, "enemy_knight_commander_name"},
        {0.6599, EnemyID::KNIGHT_COMMANDER, "enemy_knight_commander_name"},
        {0.66, EnemyID::LAST_QUEEN, "enemy_last_queen_name"},
        {0.9999, EnemyID::LAST_QUEEN, "enemy_last_queen_name"},
    };
    GameFixture f;
    GameManager& gm = f.manager();
    int announced = 0;
    f.game->signal_bus().new_boss_generated.connect([&] { ++announced; });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.r);
        f.rng->queue_randf({c.r});
        // Keeps the old boss alive, so the new one cannot reuse its address and look unchanged.
        const auto before = gm.current_boss_instance;
        const int announced_before = announced;
        gm.generate_boss();
        ASSERT_NE(gm.current_boss_instance, nullptr);
        EXPECT_NE(gm.current_boss_instance, before) << "a new boss replaces the old one";
        EXPECT_EQ(gm.current_boss_instance->enemy_id, static_cast<int>(c.kind));
        EXPECT_EQ(gm.current_boss_instance->type, "boss");
        EXPECT_EQ(gm.get_current_boss_name(), c.name);
        EXPECT_EQ(announced, announced_before + 1);
    }
}

TEST(Bosses, NoBossYetHasAStandInName) {
    GameFixture f;
    eng::ConsoleCapture console;
    // The name can be asked for before any run has begun; the caller gets this text and the
    // console a message, with no null boss being read.
    EXPECT_EQ(f.manager().get_current_boss_name(), "NO BOSS INSTANCE");
    EXPECT_TRUE(console.contains("Tried to get a boss name, but there was no instance of it yet in game manager."));
}

TEST(DebugKeys, LanguageSwapWalksTheLocales) {
    // The cycle is en, cmn, es, hu, debug and back to en. A locale outside it, such as fr, goes to
    // en, so the key always finds its way back in.
    const std::vector<std::pair<std::string, std::string>> steps = {
        {"en", "cmn"}, {"cmn", "es"}, {"es", "hu"}, {"hu", "debug"}, {"debug", "en"}, {"fr", "en"}, {"", "en"},
    };
    for (const auto& [from, to] : steps) EXPECT_EQ(GameManager::next_locale(from), to) << from;
}

TEST(DebugKeys, LanguageSwapActsOncePerPressThroughTheFontService) {
    GameFixture f;
    auto& fonts = recording<RecordingFonts>(f.game->fonts());
    auto& input = f.tree.input();
    eng::ConsoleCapture console;
    ASSERT_EQ(fonts.get_locale(), "cmn");

    // The key is polled during a frame, so a press has no effect until the tree is stepped.
    input.action_press("language_swap");
    f.step_frames(1);
    EXPECT_EQ(fonts.get_locale(), "es");
    EXPECT_TRUE(console.contains("language set to es")) << console.text();

    f.step_frames(3);  // held: no repeat
    EXPECT_EQ(fonts.get_locale(), "es");

    input.action_release("language_swap");
    // The release needs a frame of its own; otherwise the next press would not count as a new one.
    f.step_frames(1);
    input.action_press("language_swap");
    f.step_frames(1);
    EXPECT_EQ(fonts.get_locale(), "hu");

    // Developer keys are polled: a locked input (an overlay sliding) does not stop them.
    input.action_release("language_swap");
    f.step_frames(1);
    f.manager().input_locked = true;
    input.action_press("language_swap");
    f.step_frames(1);
    EXPECT_EQ(fonts.get_locale(), "debug");
}

TEST(DebugKeys, LowTorchlightDropsToSixteenThenToOne) {
    GameFixture f;
    double light = 40.0;
    // The manager reads and writes the light through these two hooks, so the local variable stands
    // for the whole torch.
    f.manager().pending.torchlight = [&] { return light; };
    f.manager().pending.set_torchlight = [&](double value) { light = value; };
    auto& input = f.tree.input();
    std::vector<double> seen;
    for (int press = 0; press < 3; ++press) {
        input.action_press("debug_low_torchlight");
        f.step_frames(1);
        input.action_release("debug_low_torchlight");
        f.step_frames(1);
        seen.push_back(light);
    }
    // 40 drops to 16, 16 to 1, and 1 stays at 1, so further presses do no harm.
    EXPECT_EQ(seen, (std::vector<double>{16.0, 1.0, 1.0}));
    // The limit itself belongs to the lower step: anything above 16 goes to 16, but exactly 16
    // goes to 1.
    EXPECT_EQ(GameManager::low_torchlight(16.5), 16.0);
    EXPECT_EQ(GameManager::low_torchlight(16.0), 1.0);
}

TEST(InputLock, LockedInputNeverReachesTheUnhandledListeners) {
    GameFixture f;
    auto& input = f.tree.input();
    std::vector<std::string> reached;
    // Declared after the fixture, so the listener's owner is destroyed before the input it is
    // registered with.
    eng::Object owner;
    input.add_unhandled_listener(
        [&](eng::InputEvent& ev) {
            // Records the lock as it stands on delivery, so a press that slipped through would
            // appear as "locked" in the final comparison.
            if (ev.is_action_pressed("interact")) reached.push_back(f.manager().input_locked ? "locked" : "open");
            return false;
        },
        &owner);

    f.manager().input_locked = true;
    input.action_press("interact");
    f.step_frames(1);
    EXPECT_TRUE(input.is_action_just_pressed("interact")) << "polling still sees the press";
    // Released and stepped while still locked, so the press after unlocking is a fresh one and the
    // single "open" can come only from it.
    input.action_release("interact");
    f.step_frames(1);

    f.manager().input_locked = false;
    input.action_press("interact");
    f.step_frames(1);
    EXPECT_EQ(reached, (std::vector<std::string>{"open"}));
}
