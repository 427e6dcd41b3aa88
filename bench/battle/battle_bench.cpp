// Instant battles per second on one core: the hero with 0, 4 or 8 items against the roster's goblin
// on floor 10 (its stats grown to that floor), each battle run to its end headless. BM_InstantBattle keeps one hero and its items, healed between
// battles, so it measures the battle alone; BM_InstantBattleFreshHero also makes a new hero with new
// items every time, as the battle simulator does.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/battle_manager.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/enemy_roster.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace {

constexpr double FRAME = 1.0 / 60.0;

// The benchmark argument takes this many names from the front, so 4 equips caltrops to iron_fan.
// Indexing is unchecked, so no argument may exceed the eight names here.
const std::vector<std::string> ITEMS = {"caltrops",        "endurance_kit", "gleaming_plate", "iron_fan",
                                        "physicians_pipe", "scrying_orb",   "warg_venom",     "warrior_skull"};

void run_battles(benchmark::State& state, bool fresh_hero) {
    const auto item_count = static_cast<std::size_t>(state.range(0));
    eng::set_console_quiet(true);
    const auto data_dir = std::filesystem::temp_directory_path() / "ember-bench-battle";
    eng::SceneTree tree;
    game::GameOptions options;
    options.headless = true;
    options.data_dir = data_dir;
    // The fixed seed starts each call on the same random sequence, so runs with different item
    // counts stay comparable.
    game::Game game(tree, options, std::make_unique<eng::DefaultRng>(42));
    game::GameManager& run = game.game_manager();
    run.is_test_mode = true;
    game.game_progress().v1_current_floor = 10;
    game.game_progress().v1_disabled_bag_slots = 0;  // all eight bag slots open
    // The action is pressed once and not released here, so it stays held through all the battles
    // below.
    tree.input().action_press("instant_battle");
    tree.step(FRAME);

    // A misfit item marks the run as failed but does not leave the loop, so the remaining items
    // are still tried.
    auto equip = [&] {
        run.set_hero();
        for (std::size_t i = 0; i < item_count; ++i)
            if (!run.hero->inventory->try_add_item(
                    game::make_item(game.resources(), "Inventory/Items/Imported/" + ITEMS[i], 1)))
                state.SkipWithError("an item did not fit in the bag");
    };
    // The kept hero must exist before the first full_heal; with fresh_hero this one is replaced in
    // the first iteration.
    equip();
    std::int64_t frames = 0, rounds = 0, wins = 0;
    for (auto _ : state) {
        if (fresh_hero)
            equip();
        else
            run.hero->full_heal();
        // Both sides are recalculated before the presenter opens, after the heal or the new items
        // and after the enemy is made.
        run.hero->calc_modified_stats();
        run.enemy = game::make_enemy(game.resources(), game::EnemyKind::GOBLIN);
        run.enemy->calc_modified_stats();
        game::HeadlessBattlePresenter presenter(game);
        presenter.open();
        // The battle advances only through tree steps, so frames counts simulated frames of 1/60
        // s, not real time.
        while (!presenter.finished()) {
            tree.step(FRAME);
            ++frames;
        }
        rounds += presenter.rounds();
        wins += presenter.result() == game::BattleManager::Result::VICTORY;
        presenter.close();
        // This closing step is timed with the battle but left out of frames.
        tree.step(FRAME);
    }
    // kIsRate divides by the measured seconds: 2000 battles in 0.5 s show as 4000.
    state.counters["battles_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    // At least 1, so the averages below never divide by zero when a skipped run made no
    // iterations.
    const auto battles = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["frames_per_battle"] = static_cast<double>(frames) / battles;
    state.counters["rounds_per_battle"] = static_cast<double>(rounds) / battles;
    // A share from 0 to 1: 750 victories in 1000 battles give 0.75.
    state.counters["hero_wins"] = static_cast<double>(wins) / battles;
    std::error_code ignored;
    // The error_code overload reports a failed removal instead of throwing, and the result is
    // dropped as it does not touch the figures.
    std::filesystem::remove_all(data_dir, ignored);
}
void BM_InstantBattle(benchmark::State& state) {
    run_battles(state, false);
}
void BM_InstantBattleFreshHero(benchmark::State& state) {
    run_battles(state, true);
}
BENCHMARK(BM_InstantBattleFreshHero)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_InstantBattle)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
