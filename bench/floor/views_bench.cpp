// The three views of a floor, built as play builds them but with the generators' frame waits turned
// off: the visibility-mask, fog and lit roots added in one frame, each generating its layout, making
// its rooms and hallways, the lit one its objects and the completion work, and then the frame after,
// in which every room registers with the navigation grid. Target: a 7 x 7 floor within 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>

#include "engine/console.hpp"
#include "floor_scene.hpp"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

void BM_BuildThreeViews(benchmark::State& state) {
    eng::set_console_quiet(true);
    bench_support::FloorScene scene(static_cast<int>(state.range(0)));
    Game& game = scene.game;
    FloorServices& floor = scene.floor;
    eng::SceneTree& tree = scene.tree;

    int seed = 1;
    std::size_t registered = 0;
    double hidden_us = 0, lit_us = 0, frame_us = 0;
    int builds = 0;
    for (auto _ : state) {
        game.game_manager().current_dungeon_seed = seed++;
        const auto t0 = std::chrono::steady_clock::now();
        FloorRoot* mask = scene.add_view(false, false, true);
        FloorRoot* fog = scene.add_view(false, true, false);
        const auto t1 = std::chrono::steady_clock::now();
        FloorRoot* lit = scene.add_view(true, false, false);
        const auto t2 = std::chrono::steady_clock::now();
        tree.step(FRAME);  // the frees of the adding frame, then the rooms register
        const auto t3 = std::chrono::steady_clock::now();
        hidden_us += std::chrono::duration<double, std::micro>(t1 - t0).count();
        lit_us += std::chrono::duration<double, std::micro>(t2 - t1).count();
        frame_us += std::chrono::duration<double, std::micro>(t3 - t2).count();
        ++builds;
        registered = floor.master_grid_manager.registered_chunks().size();
        benchmark::DoNotOptimize(lit->floor_complete());

        state.PauseTiming();
        for (FloorRoot* r : {mask, fog, lit}) r->queue_free();
        tree.step(FRAME);
        // Each floor starts on a fresh grid, as every descent does.
        floor.master_grid_manager.grid_initialized = false;
        state.ResumeTiming();
    }
    state.counters["rooms_registered"] = static_cast<double>(registered);
    // Where the time goes: the two hidden views, the lit view, and the frame in which rooms register.
    state.counters["hidden_views_us"] = hidden_us / std::max(builds, 1);
    state.counters["lit_view_us"] = lit_us / std::max(builds, 1);
    state.counters["next_frame_us"] = frame_us / std::max(builds, 1);
    eng::set_console_quiet(false);
}
BENCHMARK(BM_BuildThreeViews)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
