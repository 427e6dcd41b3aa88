// The developers' batch runner (the battle tester's and the battle simulator's): instant battles per
// second on one core, the hero with 0, 4 or 8 items against the roster's goblin on floor 10. Fresh
// makes a new hero with new items for every battle, as the simulator does; kept heals the last one.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/game.hpp"
#include "devtools/battle_batch.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace {

const std::vector<std::string> ITEMS = {"caltrops",        "endurance_kit", "gleaming_plate", "iron_fan",
                                        "physicians_pipe", "scrying_orb",   "warg_venom",     "warrior_skull"};

void run_batch(benchmark::State& state, bool fresh) {
    eng::set_console_quiet(true);
    const auto data_dir = std::filesystem::temp_directory_path() / "ember-bench-batch-runner";
    eng::SceneTree tree;
    game::GameOptions options;
    options.headless = true;
    options.data_dir = data_dir;
    options.services = game::batch_services();
    game::Game game(tree, options, std::make_unique<eng::DefaultRng>(42));
    game::FightSetup setup{.enemy = game::EnemyKind::GOBLIN, .level = 10};
    for (std::int64_t i = 0; i < state.range(0); ++i)
        setup.items.push_back("Inventory/Items/Imported/" + ITEMS[static_cast<std::size_t>(i)]);
    game::InstantBatchRunner runner(game);
    std::uint64_t seed = 1;
    std::int64_t rounds = 0, wins = 0;
    for (auto _ : state) {
        const game::InstantFight fought = runner.fight(setup, seed++, fresh);
        rounds += fought.rounds;
        wins += fought.result == game::BattleManager::Result::VICTORY;
    }
    if (!runner.loadout().left_out.empty()) state.SkipWithError("an item did not fit in the bag");
    state.counters["battles_per_s"] =
        benchmark::Counter(static_cast<double>(state.iterations()), benchmark::Counter::kIsRate);
    const auto battles = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["rounds_per_battle"] = static_cast<double>(rounds) / battles;
    state.counters["hero_wins"] = static_cast<double>(wins) / battles;
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
}
void BM_BatchRunnerFreshHero(benchmark::State& state) {
    run_batch(state, true);
}
void BM_BatchRunnerKeptHero(benchmark::State& state) {
    run_batch(state, false);
}
BENCHMARK(BM_BatchRunnerFreshHero)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_BatchRunnerKeptHero)->Arg(0)->Arg(4)->Arg(8)->Unit(benchmark::kMicrosecond);

}  // namespace
