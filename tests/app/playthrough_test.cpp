// A new player's way through the game, played by input actions only on a fixed seed: the splash,
// the title's New game, the tutorial floor walked to its stairs (its first fight on the way), the
// captured bagman's rescue, the village, a run into its battles until the hero dies, the summary
// and the reveals back in the village; then a second launch whose Continue restores the progress.
// It is the suite's proof that the screens of the game meet.
#include <gtest/gtest.h>

#include <limits>
#include <optional>
#include <set>
#include <string>

#include "core/game_progress.hpp"
#include "dungeon/enemies/enemy_actor.hpp"
#include "dungeon/exits/stairs.hpp"
#include "dungeon/exits/village_exit.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "floor/floor_root.hpp"
#include "hud/run_arc/death_summary_overlay.hpp"
#include "hud/run_arc/reward_reveal.hpp"
#include "support/route_walker.hpp"
#include "support/temp_data_dir.hpp"
#include "village/hub/village_screen.hpp"
#include "village/title_world.hpp"

namespace {

using testing_support::RouteWalker;
using village_test::State;
using village_test::TitleWorld;
using Outcome = RouteWalker::Outcome;

game::HeroActor* hero_of(TitleWorld& w) {
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("hero"))
        if (auto* h = dynamic_cast<game::HeroActor*>(n);
            h && !h->is_queued_for_deletion() && h->home_screen() == w.manager().current_screen())
            return h;
    return nullptr;
}

eng::Vec2i tile_of(const eng::Node2D& n) {
    return game::MasterGridManager::world_pos_to_world_tile(n.global_position());
}

// What a player answers with "interact" as it comes: a dialog's focused option, the new-enemy card,
// the class select's first class, the death summary and the reward reveals.
// The reward reveals met on the way.
std::set<const eng::Node*> reveals_seen;

bool waiting_for_player(TitleWorld& w) {
    if (w.dialog_waiting()) return true;
    for (eng::Node* n : w.driver->tree().nodes_in_order()) {
        if (n->is_queued_for_deletion()) continue;
        if (dynamic_cast<game::RewardReveal*>(n)) {
            reveals_seen.insert(n);
            return true;
        }
        if (dynamic_cast<game::DeathSummaryOverlay*>(n)) return true;
    }
    const State s = w.state();
    return (s == State::NEW_ENEMY_OVERLAY || s == State::CLASS_SELECT) && !w.manager().input_locked;
}

// Runs until `done`, answering what waits for the player, one press at a time.
bool answer_until(TitleWorld& w, const std::function<bool()>& done, double seconds) {
    bool holding = false;
    double calm_until = 0;
    return w.driver->run_until(
        [&] {
            const double now = w.driver->tree().time();
            if (holding) {
                w.driver->release("interact");
                holding = false;
                calm_until = now + 0.25;
            } else if (now >= calm_until && waiting_for_player(w)) {
                w.driver->press("interact");
                holding = true;
            }
            return done();
        },
        seconds);
}

bool exploring(TitleWorld& w) {
    return w.state() == State::EXPLORE && hero_of(w) != nullptr;
}

// The lit floor's objects of type T, standing now.
template <class T>
std::vector<T*> floor_objects(TitleWorld& w) {
    std::vector<T*> out;
    for (eng::Node* n : w.driver->tree().nodes_in_order())
        if (auto* t = dynamic_cast<T*>(n); t && !t->is_queued_for_deletion()) out.push_back(t);
    return out;
}

// Walks toward `target` on the floor, answering the cards and fighting the battles met on the way
// (a battle plays itself); true once the hero stands within `reach`. Stops early when `give_up` holds.
bool walk_fighting(TitleWorld& w, const game::MasterGridManager& grid, const RouteWalker::TileFn& target, int reach,
                   const std::function<bool()>& give_up, double seconds) {
    RouteWalker walker(*w.driver, grid, [&]() -> eng::Node2D* { return hero_of(w); });
    const double end = w.driver->tree().time() + seconds;
    while (w.driver->tree().time() < end) {
        if (give_up()) return false;
        const Outcome outcome = walker.walk_to(
            target, reach, [&] { return !exploring(w) || give_up(); }, end - w.driver->tree().time());
        if (outcome == Outcome::ARRIVED) return true;
        if (outcome != Outcome::STOPPED) return false;
        answer_until(
            w, [&] { return exploring(w) || give_up(); }, 120.0);
    }
    return false;
}

eng::Vec2i tile_of_captive(TitleWorld& w) {
    for (eng::Node* n : w.driver->tree().nodes_in_order())
        if (n->name() == "TutorialCaptive" && !n->is_queued_for_deletion())
            return tile_of(*static_cast<eng::Node2D*>(n));
    return {-1, -1};
}

// The floor's way down: the nearest stairs the hero can walk to, but the ones he arrived on (on the
// floor kept after the tutorial, the bagman's room's own).
std::optional<eng::Vec2i> stairs_down(TitleWorld& w, const game::MasterGridManager& grid) {
    game::HeroActor* hero = hero_of(w);
    if (!hero) return std::nullopt;
    RouteWalker walker(*w.driver, grid, [hero]() -> eng::Node2D* { return hero; });
    std::optional<eng::Vec2i> best;
    std::size_t best_length = std::numeric_limits<std::size_t>::max();
    for (game::Stairs* stairs : floor_objects<game::Stairs>(w)) {
        if (stairs->disabled()) continue;
        const std::size_t length = walker.path_to(tile_of(*stairs)).size();
        if (length > 0 && length < best_length) {
            best = tile_of(*stairs);
            best_length = length;
        }
    }
    return best;
}

// The nearest enemy of the floor the hero can walk to (the boss in its room is not one).
std::optional<eng::Vec2i> nearest_enemy(TitleWorld& w, const game::MasterGridManager& grid) {
    game::HeroActor* hero = hero_of(w);
    if (!hero) return std::nullopt;
    RouteWalker walker(*w.driver, grid, [hero]() -> eng::Node2D* { return hero; });
    std::optional<eng::Vec2i> best;
    std::size_t best_length = std::numeric_limits<std::size_t>::max();
    for (game::EnemyActor* enemy : floor_objects<game::EnemyActor>(w)) {
        if (enemy->is_boss) continue;
        const std::size_t length = walker.path_to(tile_of(*enemy)).size();
        if (length > 0 && length < best_length) {
            best = tile_of(*enemy);
            best_length = length;
        }
    }
    return best;
}

game::VillageScreen* village_of(TitleWorld& w) {
    auto all = floor_objects<game::VillageScreen>(w);
    return all.empty() ? nullptr : all.front();
}

TEST(Playthrough, ANewPlayerPlaysFromTheSplashThroughTheTutorialAndARunAndContinuesAfterARestart) {
    testing_support::TempDataDir dir;
    reveals_seen.clear();
    struct Lasting {
        std::string killer;
        std::int64_t kills = 0;
        std::int64_t floor = 0;
        std::int64_t total_kills = 0;
    } lasting;
    {
        TitleWorld w(dir.path);
        const game::MasterGridManager& floor_grid = w.services.floor().master_grid_manager;
        w.game().start();
        w.driver->run_for(0.5);
        w.driver->tap("interact");  // the splash
        ASSERT_TRUE(w.driver->run_until([&] { return w.title() && w.title()->new_game_button()->has_focus(); }, 2.0));
        w.driver->tap("interact");  // New game: no save yet, so no question
        ASSERT_TRUE(answer_until(
            w, [&] { return w.screen() && exploring(w); }, 60.0))
            << "the tutorial floor in play";
        EXPECT_FALSE(w.progress().tutorial_floor_complete);

        // Up the tutorial passage to its stairs, through its fights: a lost fight starts the
        // tutorial floor again after the death summary, as for any new player.
        const auto no_give_up = [] { return false; };
        ASSERT_TRUE(walk_fighting(
            w, floor_grid, [&] { return stairs_down(w, floor_grid); }, 0, no_give_up, 600.0))
            << "the tutorial stairs reached";
        EXPECT_TRUE(w.driver->saw("battle_started")) << "the tutorial's first fight";
        w.driver->clear_events();
        w.driver->tap("interact");
        ASSERT_TRUE(answer_until(
            w,
            [&] {
                return w.driver->saw_in_order({"warped_to_special_room", "circle_wipe_out_finished"}) && exploring(w);
            },
            20.0))
            << "the wipe opened on the bagman's room";

        // The captured bagman: his rescue ends the tutorial and opens the village.
        ASSERT_NE(tile_of_captive(w), (eng::Vec2i{-1, -1}));
        ASSERT_TRUE(walk_fighting(
            w, floor_grid, [&] { return std::optional<eng::Vec2i>(tile_of_captive(w)); }, 0, no_give_up, 60.0));
        w.driver->tap("interact");
        ASSERT_TRUE(answer_until(
            w, [&] { return village_of(w) && exploring(w); }, 60.0))
            << "the village in play";
        EXPECT_TRUE(w.progress().tutorial_floor_complete);
        w.driver->run_for(1.0);

        // Out by the village's embark exit: the class select, then the run's first floor.
        game::VillageScreen* village = village_of(w);
        ASSERT_NE(village, nullptr);
        ASSERT_NE(village->embark_exit(), nullptr);
        const eng::Vec2i exit_tile = tile_of(*village->embark_exit());
        ASSERT_TRUE(walk_fighting(
            w, village->grid(), [&] { return std::optional<eng::Vec2i>(exit_tile); }, 0, no_give_up, 60.0))
            << "the embark exit reached";
        w.driver->clear_events();
        w.driver->tap("interact");
        ASSERT_TRUE(answer_until(
            w, [&] { return w.manager().current_screen() == game::Screen::DUNGEON && exploring(w); }, 60.0))
            << "the run's first floor in play";

        // The run: the nearest enemy each time, down the stairs once none is left, until the hero
        // falls; then the summary and the reveals, and the village again.
        w.driver->clear_events();
        const auto dead = [&] { return w.driver->saw("hero_died"); };
        int descents = 0;
        while (!dead() && descents < 10) {
            const std::optional<eng::Vec2i> enemy = nearest_enemy(w, floor_grid);
            if (enemy) {
                walk_fighting(
                    w, floor_grid, [&] { return nearest_enemy(w, floor_grid); }, 0, dead, 300.0);
                continue;
            }
            const bool down = walk_fighting(
                w, floor_grid, [&] { return stairs_down(w, floor_grid); }, 0, dead, 300.0);
            ASSERT_TRUE(down || dead()) << "the stairs of floor " << w.progress().v1_current_floor;
            if (dead()) break;
            const auto floor = w.progress().v1_current_floor;
            w.driver->tap("interact");
            ASSERT_TRUE(answer_until(
                w,
                [&] {
                    return w.progress().v1_current_floor == floor + 1 &&
                           w.driver->saw_in_order({"used_stairs", "circle_wipe_out_finished"}) && exploring(w);
                },
                60.0))
                << "down to floor " << floor + 1;
            w.driver->clear_events();
            ++descents;
        }
        ASSERT_TRUE(dead()) << "the run ends in a death";
        const auto kills = w.progress().total_kills_this_run;
        const std::string killer = w.progress().latest_killer;
        EXPECT_FALSE(killer.empty());
        ASSERT_TRUE(answer_until(
            w, [&] { return w.driver->saw("show_overlay_death_summary"); }, 60.0));
        ASSERT_TRUE(answer_until(
            w, [&] { return village_of(w) && exploring(w); }, 120.0))
            << "back in the village";
        EXPECT_TRUE(
            w.driver->saw_in_order({"show_overlay_death_summary", "reward_delivery_finished", "village_screen_loaded"}))
            << "the rewards waiting are delivered on the way";
        EXPECT_FALSE(reveals_seen.empty()) << "the first death's reward was revealed";
        EXPECT_TRUE(w.progress().lastrun_displayed_stats);
        EXPECT_EQ(w.progress().lastrun_total_kills_this_run, kills);
        lasting = {w.progress().lastrun_latest_killer, w.progress().lastrun_total_kills_this_run,
                   w.progress().lastrun_v1_current_floor, w.progress().total_kills};
        // Back to the title by the pause menu, which saves on the way.
        w.driver->tap("esc_menu");
        ASSERT_NE(w.menu(), nullptr);
        ASSERT_TRUE(w.menu()->is_open());
        w.driver->tap("down");
        ASSERT_TRUE(w.menu()->main_menu_button()->has_focus());
        w.driver->tap("interact");
        ASSERT_TRUE(w.driver->run_until([&] { return w.title() != nullptr; }, 10.0));
    }

    // A second launch: Continue is offered first and brings the village back with the progress.
    TitleWorld again(dir.path);
    game::TitleScreen* title = again.to_title();
    ASSERT_NE(title, nullptr);
    again.driver->step(2);
    ASSERT_FALSE(title->continue_button()->is_disabled());
    ASSERT_TRUE(title->continue_button()->has_focus());
    again.driver->tap("interact");
    ASSERT_TRUE(answer_until(
        again, [&] { return village_of(again) && exploring(again); }, 60.0))
        << "Continue opens the village";
    EXPECT_TRUE(again.progress().tutorial_floor_complete);
    EXPECT_EQ(again.progress().lastrun_latest_killer, lasting.killer);
    EXPECT_EQ(again.progress().lastrun_total_kills_this_run, lasting.kills);
    EXPECT_EQ(again.progress().lastrun_v1_current_floor, lasting.floor);
    EXPECT_EQ(again.progress().total_kills, lasting.total_kills);
}

}  // namespace
