// The battle screen on the main game screen, on the virtual clock: the opening and round 1, the
// speed keys and buttons, the pause, the victory and defeat endings, instant battles, the blows on
// the portraits and floaters, boss fights, the Darkness box, and a whole battle against the same
// seed headless.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/ability.hpp"
#include "core/c_pan.hpp"
#include "core/effect_queue.hpp"
#include "core/game_progress.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/node2d.hpp"
#include "engine/texture_rect.hpp"
#include "hud/battle/speed_button.hpp"
#include "hud/battle_world.hpp"
#include "hud/combat_text/combat_text_spawner.hpp"
#include "hud/framed_panel.hpp"
#include "hud/portraits/battle_portrait.hpp"
#include "hud/portraits/turn_indicator.hpp"
#include "hud/stats/health_armor_display.hpp"
#include "hud/stats/stats_display.hpp"

namespace {

using game::BattleManager;
using game::BattleScreen;
using State = game::GameState::State;
using hud_test::BattleWorld;

// Each test starts from a fresh BattleWorld, fixes the run's enemy and the hero's state, then
// opens the screen through the PRE_BATTLE handshake and moves time on with step, run_for or
// run_until. The order matters, because the handshake sends whatever enemy the manager holds at
// that moment. What happened is then read from four places: the driver's event log, the recorded
// sounds, the run's progress and the widgets of the screen. The logs keep growing, so a test that
// counts clears them just before the part it counts. The last test fights the same seeds with and
// without the screen and compares the results.
constexpr double FRAME = 1.0 / 60.0;

// The goblin's 5000 health keeps the battle from ending while the opening is watched.
TEST(BattleScreen, OpensOnTheRunsFightersAndStartsRoundOneAfterTheDelayAndTheOpening) {
    BattleWorld w;
    game::Character& goblin = w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    BattleManager* battle = screen->battle_manager();
    ASSERT_NE(battle, nullptr);
    std::vector<std::string> order;
    // Both listeners write into one vector, so the check below sees which signal came first, not
    // merely that both came.
    eng::ScopedConnection opening = battle->opening_done.connect([&] { order.push_back("opening_done"); });
    eng::ScopedConnection round =
        battle->round_started.connect([&](int n) { order.push_back("round " + std::to_string(n)); });

    EXPECT_EQ(w.state(), State::BATTLE);
    EXPECT_TRUE(screen->setup_complete);
    EXPECT_TRUE(screen->is_visible());
    EXPECT_EQ(screen->hero, w.manager().hero);
    EXPECT_EQ(screen->enemy.get(), &goblin);
    EXPECT_TRUE(w.driver->saw("battle_started"));
    EXPECT_EQ(screen->phase_label()->text_key(), BattleScreen::BATTLE_START_TEXT);
    // The number after the name goes with the floor: a new run shows 1 here, and the boss test on
    // floor 5 expects 5.
    EXPECT_EQ(screen->enemy_name_label()->text(), eng::tr(goblin.stats->name) + " 1");
    EXPECT_EQ(screen->enemy_info_label()->text_key(), goblin.stats->description);
    // front() on an empty container is undefined, so this line needs a goblin with at least one
    // item that has at least one ability.
    EXPECT_EQ(screen->enemy_ability_name()->text_key(), goblin.inventory->items.front()->abilities.front()->name);
    EXPECT_EQ(screen->speed_setting()->text(), "1x");

    // The delay is read from the game's own settings, so tuning it does not break the test.
    const double delay = w.game().c_pan().battle_start_delay_duration;
    // Stops two frames short, about 0.033 s, so that rounding to whole frames cannot carry the
    // clock past the delay before the zero is checked.
    w.driver->run_for(delay - 2 * FRAME);
    EXPECT_EQ(battle->round_count, 0) << "round 1 waits for the start delay";
    ASSERT_TRUE(w.driver->run_until([&] { return battle->round_count == 1; }, 30.0));
    // The whole vector is compared, so a repeated opening or a missing signal fails as well as a
    // wrong order.
    EXPECT_EQ(order, (std::vector<std::string>{"opening_done", "round 1"}));
    EXPECT_EQ(screen->phase_label()->text(), eng::tr("round_text") + " 1");
}

// The enemy's and the hero's opening abilities run in batches with an idle moment between them; the
// first round still waits for the end of the whole opening.
TEST(BattleScreen, RoundOneWaitsForTheWholeOpening) {
    BattleWorld w;
    w.manager().turn_speed = 1.0;  // the slowest effects: the opening outlasts the start delay
    ASSERT_TRUE(w.manager().hero->inventory->try_add_item(
        game::make_item(w.game().resources(), "Inventory/Items/Imported/a_pebble", 1)));
    // The item went straight into the inventory, so the stats are worked out again before the
    // battle begins.
    w.manager().hero->calc_modified_stats();
    game::Character& gorgon = w.set_enemy(game::EnemyKind::GORGON);
    // 5000 health keeps the gorgon standing through whatever the opening does to it.
    BattleWorld::restat(gorgon, [](game::CharacterStats& s) { s.max_hp = s.current_hp = 5000; });
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    BattleManager* battle = screen->battle_manager();
    // Starts at -1, a value the round counter is not expected to have, so an opening_done that
    // never comes fails the check for 0 instead of passing by accident.
    int round_at_opening_end = -1;
    eng::ScopedConnection opening = battle->opening_done.connect([&] { round_at_opening_end = battle->round_count; });
    ASSERT_TRUE(w.driver->run_until([&] { return battle->round_count == 1; }, 60.0));
    EXPECT_EQ(round_at_opening_end, 0);
    EXPECT_TRUE(battle->opening_finished());
}

// Compares progress with values taken before the battle, so only the gains count and not what the
// run started with.
TEST(BattleScreen, AVictorySlidesOutToExploreWithOnePointAndTheGoldForTheRun) {
    BattleWorld w;
    game::Character& goblin = w.set_frail_enemy();
    const auto xp = w.progress().v1_xp;
    const auto gold_collected = w.progress().gold_collected_this_run;
    const auto purse = w.progress().v1_gold;
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    // Clears the events of the opening, so that the count of battle_finished and the order check
    // cover only what follows.
    w.driver->clear_events();
    // battle_finished comes while the screen is still there, which is why the ending text can be
    // read here before the slide-out is awaited.
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("battle_finished"); }, 60.0));
    EXPECT_EQ(w.state(), State::EXPLORE);
    EXPECT_EQ(screen->phase_label()->text_key(), BattleScreen::ENEMY_SLAIN_TEXT);
    ASSERT_TRUE(w.until_screen_gone(5.0));
    EXPECT_EQ(w.driver->count("battle_finished"), 1u);
    EXPECT_TRUE(w.driver->saw_in_order({"enemy_died", "battle_finished", "woosh_out_finished"}));
    EXPECT_FALSE(w.driver->saw("begin_player_death_sequence"));
    EXPECT_EQ(w.progress().v1_xp, xp + 1);
    // The gold comes from the goblin's own record, so changing that record's value needs no change
    // here.
    EXPECT_EQ(w.progress().gold_collected_this_run, gold_collected + goblin.stats->gold_value);
    EXPECT_EQ(w.progress().v1_gold, purse) << "the purse is not changed";
    // Checked a second time once the screen has gone, because the slide-out must not move the
    // state on.
    EXPECT_EQ(w.state(), State::EXPLORE);
}

TEST(BattleScreen, AVictoryBelowHalfHealthShowsBothOneTimeNotices) {
    BattleWorld w;
    w.set_frail_enemy();
    game::Character& hero = *w.manager().hero;
    // Integer division then minus one lands below half for even and odd maxima: 10 gives 4, and 11
    // also gives 4. The maximum must be at least 4 for the hero to start alive.
    hero.set_current_hp(hero.stats->max_hp / 2 - 1);
    std::vector<std::string> notices;
    eng::ScopedConnection listen = w.bus().show_notification.connect([&](const std::string& n) {
        // The second won battle's experience also brings the side bar's level-up notice.
        if (n.starts_with("notif_") && !n.starts_with("notif_level_up")) notices.push_back(n);
    });
    w.open_battle();
    ASSERT_TRUE(w.until_screen_gone(60.0));
    // The exact list fixes the order too: armor and health first, resting second.
    EXPECT_EQ(notices, (std::vector<std::string>{"notif_armor_hp", "notif_resting"}));
    EXPECT_TRUE(w.progress().showed_info_armor_and_health);
    EXPECT_TRUE(w.progress().showed_info_resting);

    // The second battle runs in the same world, so the flags in progress are still set. Clearing
    // the list leaves only what this battle sends.
    notices.clear();
    w.set_frail_enemy();
    w.open_battle();
    ASSERT_TRUE(w.until_screen_gone(60.0));
    EXPECT_TRUE(notices.empty()) << "shown once";
}

TEST(BattleScreen, ADefeatHandsOverToTheDeathSequence) {
    BattleWorld w;
    // One health point on the hero, with the fast and hard-hitting goblin below, makes the defeat
    // come quickly.
    w.manager().hero->set_current_hp(1);
    game::Character& goblin = w.set_enemy();
    // Equal minimum and maximum leave the attack no spread: it is 50 whatever is rolled.
    BattleWorld::restat(goblin, [](game::CharacterStats& s) {
        s.speed = 99;
        s.min_attack = s.max_attack = 50;
    });
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    // Waits for the last signal of the chain, so that all three are in the log when their order is
    // checked.
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("begin_player_death_sequence"); }, 60.0));
    EXPECT_TRUE(w.driver->saw_in_order({"hero_died", "battle_finished", "begin_player_death_sequence"}));
    EXPECT_EQ(w.driver->count("battle_finished"), 1u) << "only the loop's own";
    EXPECT_EQ(w.state(), State::DEAD);
    EXPECT_TRUE(w.until_screen_gone(5.0)) << "the screen slides out";
    // The state must outlast the slide-out: after a victory it is EXPLORE at this point, after a
    // defeat it stays DEAD.
    EXPECT_EQ(w.state(), State::DEAD);
}

// The speed keys step the shared speed one way; at an end they still play the sound.
TEST(BattleScreen, SpeedKeysStepTheBattleSpeed) {
    struct Row {
        // The turn_speed set before the key. A smaller number is a faster battle: 1.0 reads as
        // 0.5x, 0.5 as 1x and 0.1 as 5x.
        double start;
        const char* action;
        double speed;
        const char* label;
        // How fast the portraits' animations play. It does not grow in step with the label: at 5x
        // they play at 2.0, not 5.0.
        double factor;
        // False when the key pushes against an end, as "right" does at 0.1. Then
        // battle_speed_changed must not be sent.
        bool changed;
    };
    // "right", "plus_key" and "equal_key" go faster, "left" and "minus_key" slower. Each row sets
    // its own start, so no row depends on where the one before it ended.
    const Row rows[] = {
        {.start = 0.5, .action = "right", .speed = 0.1, .label = "5x", .factor = 2.0, .changed = true},
        {.start = 0.1, .action = "right", .speed = 0.1, .label = "5x", .factor = 2.0, .changed = false},
        {.start = 0.1, .action = "plus_key", .speed = 0.1, .label = "5x", .factor = 2.0, .changed = false},
        {.start = 1.0, .action = "equal_key", .speed = 0.5, .label = "1x", .factor = 1.0, .changed = true},
        {.start = 0.5, .action = "plus_key", .speed = 0.1, .label = "5x", .factor = 2.0, .changed = true},
        {.start = 0.5, .action = "left", .speed = 1.0, .label = "0.5x", .factor = 0.5, .changed = true},
        {.start = 0.1, .action = "minus_key", .speed = 0.5, .label = "1x", .factor = 1.0, .changed = true},
        {.start = 1.0, .action = "minus_key", .speed = 1.0, .label = "0.5x", .factor = 0.5, .changed = false},
    };
    BattleWorld w;
    w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(row.action) + " at " + std::to_string(row.start));
        // Sets the field without a key press, so the label and portraits are not told. The last
        // row starts at 1.0 while they were last set for 0.5 by the row before.
        w.manager().turn_speed = row.start;
        w.driver->clear_events();
        w.recorded_audio().clear_calls();
        w.driver->tap(row.action);
        // Exact comparison of doubles works because a step lands on one of three fixed values and
        // is not a sum of small changes.
        EXPECT_EQ(w.manager().turn_speed, row.speed);
        EXPECT_EQ(w.sounds("select_button"), 1u);
        EXPECT_EQ(w.driver->count("battle_speed_changed"), row.changed ? 1u : 0u);
        // Where nothing changed, nothing was refreshed, so the widgets may still show an earlier
        // speed and are not compared.
        if (row.changed) {
            for (const game::BattlePortrait* portrait : {screen->hero_portrait(), screen->enemy_portrait()})
                EXPECT_EQ(portrait->sprite()->speed_scale(), row.factor);
            EXPECT_EQ(screen->speed_setting()->text(), row.label);
            // The effect queue's delay has to move with the speed, or the effects would keep the
            // old pace. The result is dereferenced, so each speed reached here needs an entry.
            EXPECT_EQ(w.game().effect_queue().effect_delay,
                      *w.game().effect_queue().delay_for_speed(w.manager().turn_speed));
        }
    }
    EXPECT_EQ(w.state(), State::BATTLE);
}

TEST(BattleScreen, SpeedButtonsStepTheSpeedAndGiveUpTheFocus) {
    BattleWorld w;
    w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    // The buttons are ordered slower, then faster. The speed_option checks below pin that order,
    // since the rest of the test relies on these indexes.
    game::SpeedButton* faster = screen->speed_buttons()[1];
    game::SpeedButton* slower = screen->speed_buttons()[0];
    EXPECT_EQ(faster->speed_option, game::GlobalEnums::SpeedOptions::INCREASE);
    EXPECT_EQ(slower->speed_option, game::GlobalEnums::SpeedOptions::DECREASE);
    w.recorded_audio().clear_calls();
    // Takes the focus first, since the check that activating gives it up would otherwise prove
    // nothing.
    faster->grab_focus();
    faster->activate();
    EXPECT_EQ(w.manager().turn_speed, 0.1);
    EXPECT_EQ(screen->speed_setting()->text(), "5x");
    EXPECT_FALSE(faster->has_focus());
    // Two presses cross the whole range: from 0.1 to 0.5, then to 1.0.
    slower->activate();
    slower->activate();
    EXPECT_EQ(w.manager().turn_speed, 1.0);
    EXPECT_EQ(screen->speed_setting()->text(), "0.5x");
    // One sound for each of the three activations.
    EXPECT_EQ(w.sounds("select_button"), 3u);
}

TEST(BattleScreen, ThePauseShowsInTheSpeedLabelAndASpeedChangeRelabelsAtOnce) {
    BattleWorld w;
    w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    BattleManager* battle = screen->battle_manager();
    // Waits for round 1, so that the pause is tried on a battle already under way and not during
    // the opening.
    ASSERT_TRUE(w.driver->run_until([&] { return battle->round_count == 1; }, 30.0));
    w.driver->tap("interact");
    ASSERT_TRUE(battle->is_paused);
    EXPECT_EQ(screen->speed_setting()->text_key(), BattleScreen::PAUSED_TEXT);
    // The key shows which text was chosen, the displayed text that it was also translated.
    EXPECT_EQ(screen->speed_setting()->displayed_text(), eng::tr("paused_text"));
    // A speed change during the pause replaces the pause text at once, though the battle stays
    // paused until the next "interact".
    w.driver->tap("right");
    EXPECT_EQ(screen->speed_setting()->text(), "5x");
    w.driver->tap("interact");
    EXPECT_FALSE(battle->is_paused);
    // Ending the pause must keep the speed picked during it, not bring back the 1x from before.
    EXPECT_EQ(screen->speed_setting()->text(), "5x");
}

// Fixed: the "interact" press that closes the new-enemy card starts the battle, and the battle's
// own pause key must not take that same press as a pause.
TEST(BattleScreen, ThePressThatClosesTheNewEnemyCardDoesNotPauseTheBattleItStarts) {
    BattleWorld w;
    w.set_sturdy_enemy();
    // The overlay's state is set before the signal that shows the card, and the second that
    // follows lets the card appear without any battle starting.
    w.manager().state.set_current_state(State::NEW_ENEMY_OVERLAY);
    w.bus().show_new_enemy_overlay.emit();
    w.driver->run_for(1.0);
    ASSERT_EQ(w.battle_screen(), nullptr);
    // A single tap: the card closes and the screen opens within it, so the new battle could see
    // the same press.
    w.driver->tap("interact");
    BattleScreen* screen = w.battle_screen();
    ASSERT_NE(screen, nullptr) << "the card's close starts the battle";
    BattleManager* battle = screen->battle_manager();
    EXPECT_FALSE(battle->is_paused);
    // Reaching round 1 shows that the battle really runs, which the flag alone does not.
    EXPECT_TRUE(w.driver->run_until([&] { return battle->round_count == 1; }, 30.0));
}

// Fixed: an instant battle silences only what is shown; its end still runs, so the battle ends.
TEST(BattleScreen, AnInstantBattleRunsHiddenToItsEnd) {
    BattleWorld w;
    game::Character& goblin = w.set_enemy();
    BattleWorld::restat(goblin, [](game::CharacterStats& s) { s.max_hp = s.current_hp = 4; });
    const auto xp = w.progress().v1_xp;
    const auto gold_collected = w.progress().gold_collected_this_run;
    // The key is pressed and one frame stepped before opening, so it already counts as held when
    // the screen decides whether the battle is instant.
    w.driver->press("instant_battle");
    w.driver->step();
    // Cleared before the screen opens, so the one combat_phase_change expected below is the
    // opening's own.
    w.recorded_audio().clear_calls();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    EXPECT_TRUE(screen->instant());
    EXPECT_FALSE(screen->is_visible());
    w.driver->clear_events();
    bool shown = false;  // a floater, an attack or a turn marker at any frame
    // The condition also serves as a probe: it is evaluated again and again as the battle runs,
    // and "shown" keeps any sighting, even one that has gone by the end.
    ASSERT_TRUE(w.driver->run_until(
        [&] {
            // battle_screen() returns null once the screen is queued for deletion, while the layer
            // may still hold it as a child. Without this test the last look would use a null
            // pointer.
            if (BattleScreen* s = w.battle_screen())
                for (const bool hero : {true, false}) {
                    const game::BattlePortrait* p = hero ? s->hero_portrait() : s->enemy_portrait();
                    shown |= s->combat_texts()->shown(hero) || p->attacking() || p->turn_indicator()->is_enabled();
                }
            return w.screen()->battle_layer()->child_count() == 0;
        },
        10.0));
    // Held until the battle is over, so that letting go of the key cannot affect the run.
    w.driver->release("instant_battle");
    EXPECT_FALSE(shown);
    EXPECT_EQ(w.sounds("combat_phase_change"), 1u) << "only the battle start";
    EXPECT_EQ(w.sounds("attack"), 0u);
    EXPECT_EQ(w.driver->count("battle_finished"), 1u);
    EXPECT_EQ(w.state(), State::EXPLORE);
    EXPECT_EQ(w.progress().v1_xp, xp + 1);
    EXPECT_EQ(w.progress().gold_collected_this_run, gold_collected + goblin.stats->gold_value);
}

// The portraits show the fighters and play each blow: the attacker's "Attack" and turn marker, the
// defender's flinch and its floater.
TEST(BattleScreen, EachBlowPlaysOnThePortraitsAndItsFloater) {
    BattleWorld w;
    w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    game::BattlePortrait* hero = screen->hero_portrait();
    game::BattlePortrait* enemy = screen->enemy_portrait();
    EXPECT_EQ(hero->character(), w.manager().hero);
    EXPECT_EQ(enemy->character(), screen->enemy);
    EXPECT_EQ(hero->sprite()->animation(), game::BattlePortrait::IDLE);
    EXPECT_EQ(enemy->sprite()->animation(), game::BattlePortrait::IDLE);

    // Either fighter may strike first, so the roles are taken from whoever is seen attacking and
    // the checks hold both ways.
    ASSERT_TRUE(w.driver->run_until([&] { return hero->attacking() || enemy->attacking(); }, 30.0));
    game::BattlePortrait* attacker = hero->attacking() ? hero : enemy;
    game::BattlePortrait* defender = attacker == hero ? enemy : hero;
    EXPECT_EQ(attacker->sprite()->animation(), game::BattlePortrait::ATTACK);
    EXPECT_TRUE(attacker->turn_indicator()->is_enabled());
    EXPECT_FALSE(defender->turn_indicator()->is_enabled());
    EXPECT_NE(screen->combat_texts()->shown(defender->is_hero()), nullptr);
    // Whether a blow makes the defender flinch or block is not fixed by this test, so both
    // animations count as a reaction.
    const auto reacts = [&] {
        const std::string& shown = defender->sprite()->animation();
        return shown == game::BattlePortrait::HURT || shown == game::BattlePortrait::BLOCK;
    };
    // The reaction comes a little after the strike, so it is awaited, while the attack and the
    // floater are checked at once.
    EXPECT_TRUE(w.driver->run_until(reacts, 1.0));
    EXPECT_TRUE(w.driver->run_until([&] { return !attacker->attacking(); }, 5.0)) << "Attack plays once";
}

// Each fighter's health, armor and stats stand under its portrait and follow the blows.
TEST(BattleScreen, EachFightersNumbersShowUnderItsPortraitAndFollowTheBlows) {
    BattleWorld w;
    w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    // One fighter with the widgets that belong to it, so that both sides go through the same
    // checks. The widget pointers do not own anything and are good only while the screen lives.
    struct Side {
        const char* name;
        game::HealthArmorDisplay* health;
        game::StatsDisplay* stats;
        game::ContainerRole role;
        std::shared_ptr<game::Character> fighter;
    };
    const Side sides[] = {
        {"hero", screen->hero_health_armor(), screen->hero_stats(), game::ContainerRole::battle_hero, screen->hero},
        {"enemy", screen->enemy_health_armor(), screen->enemy_stats(), game::ContainerRole::battle_enemy,
         screen->enemy},
    };
    // Looks up current_battle_stats on each call, so it compares the labels with the numbers of
    // that moment and not with those from the start.
    const auto expect_shown = [](const Side& side) {
        SCOPED_TRACE(side.name);
        const game::CharacterStats& s = *side.fighter->current_battle_stats;
        EXPECT_EQ(side.health->current_health()->text(), std::to_string(s.current_hp));
        EXPECT_EQ(side.health->max_health()->text(), std::to_string(s.max_hp));
        EXPECT_EQ(side.health->current_armor()->text(), std::to_string(s.armor));
        EXPECT_EQ(side.health->max_armor()->text(), std::to_string(s.max_armor));
        EXPECT_EQ(side.stats->label_min_attack()->text(), std::to_string(s.min_attack));
        EXPECT_EQ(side.stats->label_max_attack()->text(), std::to_string(s.max_attack));
        EXPECT_EQ(side.stats->label_speed()->text(), std::to_string(s.speed));
    };
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        ASSERT_NE(side.health, nullptr);
        ASSERT_NE(side.stats, nullptr);
        EXPECT_EQ(side.health->container_role(), side.role);
        EXPECT_EQ(side.stats->container_role(), side.role);
        EXPECT_TRUE(side.health->is_visible_in_tree());
        EXPECT_TRUE(side.health->combat_armor()->is_visible());
        expect_shown(side);
    }
    // A literal from set_sturdy_enemy, as a cross-check: the comparisons above would also agree if
    // label and stats were wrong together.
    EXPECT_EQ(screen->enemy_health_armor()->current_health()->text(), "5000");

    // A blow on each side: the struck fighter's numbers change, and its display with them.
    for (const Side& side : sides) {
        SCOPED_TRACE(side.name);
        // A reference to the live stats, while the two values below are copies. The wait ends when
        // they differ, which relies on the battle changing this record in place.
        const game::CharacterStats& s = *side.fighter->current_battle_stats;
        const int hp = s.current_hp;
        const int armor = s.armor;
        // Armor counts as well as health, because a blow may be taken by the armor and leave the
        // health as it was.
        ASSERT_TRUE(w.driver->run_until([&] { return s.current_hp != hp || s.armor != armor; }, 60.0));
        // One more frame, so that the displays have caught up with the blow before they are read.
        w.driver->step();
        // Both sides are compared after each blow, so a number written under the wrong portrait is
        // caught.
        for (const Side& each : sides) expect_shown(each);
    }
}

// Fixed: an ability's hit on the hero is shown on the hero's side, not the enemy's.
TEST(BattleScreen, AnAbilityHitOnTheHeroShowsOnTheHerosSide) {
    BattleWorld w;
    w.set_sturdy_enemy();
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    game::EffectQueue& queue = w.game().effect_queue();
    // Lets the effects already queued finish first, so that the next damage seen is the one queued
    // here.
    ASSERT_TRUE(w.driver->run_until([&] { return !queue.queue_is_processing; }, 5.0));
    ASSERT_EQ(screen->battle_manager()->round_count, 0) << "before round 1, so no strike of the loop";
    game::AttackResult hit;
    // Copies the result out. A defender that is still null means that nothing has been reported
    // yet, and the wait below uses that.
    eng::ScopedConnection seen = w.bus().ability_dealt_damage.connect([&](const game::AttackResult& r) { hit = r; });
    queue.queue_effect(
        {.type = game::GlobalEnums::CombatEffect::DEAL_DAMAGE, .target = screen->hero.get(), .amount = 2});
    ASSERT_TRUE(w.driver->run_until([&] { return hit.info.defender != nullptr; }, 5.0));
    EXPECT_EQ(hit.info.defender, screen->hero.get());
    // The portrait holds its reaction back by HIT_REACTION_DELAY, and two more frames make sure
    // that it has begun.
    w.driver->run_for(game::BattlePortrait::HIT_REACTION_DELAY + 2 * FRAME);
    const std::string& reaction = screen->hero_portrait()->sprite()->animation();
    EXPECT_TRUE(reaction == game::BattlePortrait::HURT || reaction == game::BattlePortrait::BLOCK) << reaction;
    // The other side must stay idle, which is the half of the check that tells the two portraits
    // apart.
    EXPECT_EQ(screen->enemy_portrait()->sprite()->animation(), game::BattlePortrait::IDLE);
    EXPECT_NE(screen->combat_texts()->shown(true), nullptr);
}

TEST(BattleScreen, TheFifthFloorFightsTheCurrentBossShownAtTheSlowSpeed) {
    BattleWorld w;
    // The floor is set before the boss is generated, so that the boss is made for floor 5.
    w.progress().v1_current_floor = 5;
    w.manager().generate_boss();
    ASSERT_NE(w.manager().current_boss_instance, nullptr);
    // The enemy actor's handshake on a boss floor makes the boss the run's enemy.
    w.manager().enemy = w.manager().current_boss_instance;
    // Holds the instant key exactly as the instant battle test does, so that a visible screen here
    // is due to the boss and not to a missing key.
    w.driver->press("instant_battle");
    w.driver->step();
    BattleScreen* screen = w.open_battle();
    w.driver->release("instant_battle");
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->enemy, w.manager().current_boss_instance);
    EXPECT_EQ(screen->battle_manager()->enemy, w.manager().current_boss_instance);
    EXPECT_FALSE(screen->instant()) << "never instant against a boss";
    EXPECT_TRUE(screen->is_visible());
    // The test never sets a speed, so this value comes from opening the boss battle.
    EXPECT_EQ(w.manager().turn_speed, 1.0);
    EXPECT_EQ(screen->speed_setting()->text(), "0.5x");
    EXPECT_EQ(screen->enemy_name_label()->text(), eng::tr(w.manager().current_boss_instance->stats->name) + " 5");
}

// Fixed: a screen opened without an enemy checks that before anything else and hands the map back.
TEST(BattleScreen, WithoutAnEnemyTheMapIsHandedBackAndTheActorShownAgain) {
    BattleWorld w;
    // A bare Node2D with the actor's name and group is enough for the screen to find it and show
    // it again.
    auto* actor = w.lit_floor()->add<eng::Node2D>("EnemyActor");
    actor->add_to_group("enemy_actor");
    actor->set_visible(false);  // hidden by its touch
    w.manager().enemy = nullptr;
    w.driver->clear_events();
    w.driver->console().clear();
    w.open_battle();
    EXPECT_EQ(w.state(), State::EXPLORE);
    EXPECT_TRUE(actor->is_visible());
    // battle_screen() skips nodes queued for deletion, so it is null at once. The layer itself is
    // empty only after the next step.
    EXPECT_EQ(w.battle_screen(), nullptr);
    w.driver->step();
    EXPECT_EQ(w.screen()->battle_layer()->child_count(), 0u);
    EXPECT_FALSE(w.driver->saw("battle_started"));
    EXPECT_NE(w.driver->console().text().find("without a hero or an enemy"), std::string::npos);
}

// The Darkness box: the enemy's buff text, and its colouring by the light tier.
TEST(BattleScreen, TheDarknessBoxFollowsTheBuffAndTheLight) {
    BattleWorld w;
    w.set_sturdy_enemy();
    // Queued before the battle opens, because the buff is rolled during the opening and would
    // otherwise depend on the generator.
    w.driver->rng().queue_randi_range({1, 0});  // the buff: armor, the floor's own amount
    BattleScreen* screen = w.open_battle();
    ASSERT_NE(screen, nullptr);
    ASSERT_TRUE(screen->enemy->torchlight_buff);
    EXPECT_TRUE(screen->enemy_darkness_container()->is_visible());
    EXPECT_EQ(screen->enemy_darkness_buff_label()->text(), "+1 " + eng::tr("stat_armor"));

    struct Row {
        game::TorchlightTier tier;
        eng::Color colour;
        bool active_icon;
    };
    const Row rows[] = {
        {.tier = game::TorchlightTier::HIGH, .colour = BattleScreen::MAGENTA, .active_icon = false},
        {.tier = game::TorchlightTier::NORMAL, .colour = BattleScreen::MAGENTA, .active_icon = false},
        {.tier = game::TorchlightTier::LOW, .colour = BattleScreen::MAGENTA, .active_icon = true},
        {.tier = game::TorchlightTier::NONE, .colour = BattleScreen::YELLOW, .active_icon = true},
    };
    // Only the signal is sent and the torch itself is left alone, so the rows test how the box
    // answers the tier it is told.
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.tier));
        w.bus().torchlight_tier_changed.emit(row.tier);
        EXPECT_EQ(screen->enemy_darkness_buff_label()->color(), row.colour);
        EXPECT_EQ(screen->torch_icon_active()->is_visible(), row.active_icon);
        // The two icons are never shown together. The active one appears from LOW down, while the
        // text turns yellow only at NONE.
        EXPECT_EQ(screen->torch_icon_inactive()->is_visible(), !row.active_icon);
    }
    // With the buff always on, HIGH gives the yellow text and active icon that NONE gave above.
    // The signal is sent again because changing the record does not announce itself.
    BattleWorld::restat(*screen->enemy, [](game::CharacterStats& s) { s.always_has_torchlight_buff = true; });
    w.bus().torchlight_tier_changed.emit(game::TorchlightTier::HIGH);
    EXPECT_EQ(screen->enemy_darkness_buff_label()->color(), BattleScreen::YELLOW);
    EXPECT_TRUE(screen->torch_icon_active()->is_visible());
}

// What a battle ended with: who stood and the health both sides kept.
struct Outcome {
    bool hero_won = false;
    int hero_hp = 0;
    int enemy_hp = 0;
    bool operator==(const Outcome&) const = default;
};

// One battle of a seed between a hero with two items and a gorgon, on the screen or headless.
void fight(std::uint64_t seed, bool on_screen, Outcome& out) {
    BattleWorld w;
    game::Character& hero = *w.manager().hero;
    for (const char* item : {"brass_knuckles", "a_pebble"})
        ASSERT_TRUE(hero.inventory->try_add_item(
            game::make_item(w.game().resources(), std::string("Inventory/Items/Imported/") + item, 1)));
    hero.set_current_hp(9);
    hero.calc_modified_stats();
    game::Character& enemy = w.set_enemy(game::EnemyKind::GORGON);
    // Seeded last, after the world, items and enemy exist. Any random numbers drawn while building
    // them then cannot shift the battle's own.
    w.driver->rng().seed(seed);
    if (on_screen) {
        ASSERT_NE(w.open_battle(), nullptr);
        ASSERT_TRUE(w.until_screen_gone());
    } else {
        // The headless battle has no handshake to set this state, so it is set by hand to start
        // from the same point as open_battle.
        w.manager().state.set_current_state(State::PRE_BATTLE);
        // NONE would mean that the battle stopped without a winner, and then there is no outcome
        // to compare.
        ASSERT_NE(game::run_headless_battle(w.game()), BattleManager::Result::NONE);
    }
    // The winner is read from the event log, which works the same for both ways of fighting.
    out = {.hero_won = w.driver->saw("enemy_died"),
           .hero_hp = hero.current_battle_stats->current_hp,
           .enemy_hp = enemy.current_battle_stats->current_hp};
}

// The screen decides nothing: a battle on it ends as the same battle headless, seed for seed.
TEST(BattleScreen, AWholeBattleEndsAsTheSameSeedHeadless) {
    // Three seeds give three different courses of random numbers, so agreement does not rest on
    // one lucky battle.
    for (const std::uint64_t seed : {3u, 17u, 2024u}) {
        SCOPED_TRACE(seed);
        Outcome headless, shown;
        fight(seed, false, headless);
        fight(seed, true, shown);
        // Compared field by field, so that a failure names the value that differs.
        EXPECT_EQ(shown.hero_won, headless.hero_won);
        EXPECT_EQ(shown.hero_hp, headless.hero_hp);
        EXPECT_EQ(shown.enemy_hp, headless.enemy_hp);
    }
}

}  // namespace
