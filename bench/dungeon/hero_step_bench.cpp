// The hero's map actor on a 7 x 7 floor of the main game screen: a headless frame while the hero
// walks at his normal pace (goal: at most 0.3 ms), a frame with nothing held beside it, and a frame
// in which he steps (developer mode: a step every tick) with everything that listens to player_moved
// today; a step's own cost is that frame less the idle one (goal: at most 50 us). No enemy actors
// exist yet, so none listen. Figures only; never fails on time.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/composition.hpp"
#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/hero/hero_probe.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/scene_tree.hpp"
#include "floor_scene.hpp"
#include "seven_floor_start.hpp"

namespace {

constexpr int HERO_SEED = 777;
using bench_support::TICK;

// The hero standing on a 7 x 7 floor in play.
struct HeroScene {
    bench_support::ScratchDir scratch;
    eng::SceneTree tree;
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    std::unique_ptr<game::Game> game;
    game::HeroActor* hero = nullptr;
    std::size_t direction = 3;  // right, then left and back

    HeroScene() {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = scratch.path;
        o.services = services.factories();
        game = std::make_unique<game::Game>(tree, std::move(o));
        hero = bench_support::enter_seven_by_seven_floor(tree, *game, HERO_SEED);
        game->torchlight().set_current_torchlight(game->torchlight().max_torchlight());
    }
    ~HeroScene() {
        tree.remove_scenes();
    }
    // Holds the walking direction, turning round at a wall (left <-> right, then up <-> down). The
    // probe is read only when the hero may step, as the hero reads it himself.
    void hold_walk() {
        eng::Input& input = tree.input();
        if (hero->can_move() && hero->probe(direction)->is_colliding()) {
            input.action_release(game::HeroActor::DIRECTIONS[direction].action);
            direction = direction == 3 ? 2 : direction == 2 ? 1 : direction == 1 ? 0 : 3;
        }
        input.action_press(game::HeroActor::DIRECTIONS[direction].action);
    }
};

void BM_HeroIdleFrame(benchmark::State& state) {
    eng::set_console_quiet(true);
    HeroScene scene;
    for (auto _ : state) scene.tree.step(TICK);
    eng::set_console_quiet(false);
}
BENCHMARK(BM_HeroIdleFrame)->Unit(benchmark::kMicrosecond);

// Frames with the walk key held, and how many steps they made: at the real pace, or in developer
// mode (a step every tick).
void measure_walking_frames(benchmark::State& state, bool dev_mode) {
    eng::set_console_quiet(true);
    HeroScene scene;
    scene.game->c_pan().dev_mode = dev_mode;
    const int steps_before = scene.game->game_progress().steps_taken_this_run;
    for (auto _ : state) {
        scene.hold_walk();
        scene.tree.step(TICK);
    }
    state.counters["steps_per_frame"] =
        static_cast<double>(scene.game->game_progress().steps_taken_this_run - steps_before) /
        static_cast<double>(state.iterations());
    eng::set_console_quiet(false);
}

void BM_HeroWalkingFrame(benchmark::State& state) {
    measure_walking_frames(state, false);
}
BENCHMARK(BM_HeroWalkingFrame)->Unit(benchmark::kMicrosecond);

void BM_HeroStepFrame(benchmark::State& state) {
    measure_walking_frames(state, true);
}
BENCHMARK(BM_HeroStepFrame)->Unit(benchmark::kMicrosecond);

}  // namespace

namespace {

// The parts of a step: what the listeners of player_moved take, and one probe.
void BM_PlayerMovedListeners(benchmark::State& state) {
    eng::set_console_quiet(true);
    HeroScene scene;
    for (auto _ : state) scene.game->signal_bus().player_moved.emit();
    eng::set_console_quiet(false);
}
BENCHMARK(BM_PlayerMovedListeners)->Unit(benchmark::kMicrosecond);

void BM_HeroProbe(benchmark::State& state) {
    eng::set_console_quiet(true);
    HeroScene scene;
    for (auto _ : state) benchmark::DoNotOptimize(scene.hero->probe(3)->is_colliding());
    state.counters["doors_and_blockers"] = static_cast<double>(scene.tree.get_nodes_in_group("door").size() +
                                                               scene.tree.get_nodes_in_group("blocker").size());
    state.counters["nodes"] = static_cast<double>(scene.tree.node_count());
    eng::set_console_quiet(false);
}
BENCHMARK(BM_HeroProbe)->Unit(benchmark::kMicrosecond);

}  // namespace
