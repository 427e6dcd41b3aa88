// The three views of a floor, built as play builds them but with the generators' frame waits turned
// off: the visibility-mask, fog and lit roots added in one frame, each generating its layout, making
// its rooms and hallways, the lit one its objects and the completion work, and then the frame after,
// in which every room registers with the navigation grid. Target: a 7 x 7 floor within 2 ms.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_root.hpp"
#include "floor/floor_services.hpp"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A scratch save folder for the Game, removed when the benchmark ends.
struct ScratchDir {
    std::filesystem::path path;
    ScratchDir() {
        char name[] = "/tmp/ember_views_bench_XXXXXX";
        path = mkdtemp(name) ? std::filesystem::path(name) : std::filesystem::temp_directory_path();
    }
    ~ScratchDir() {
        std::error_code ec;
        if (path.string().find("ember_views_bench_") != std::string::npos) std::filesystem::remove_all(path, ec);
    }
};

FloorRoot* add_view(Game& game, FloorServices& floor, eng::SceneTree& tree, bool lit, bool fog, bool mask) {
    auto root = std::make_unique<FloorRoot>(game, floor);
    root->lit_version = lit;
    root->fog_version = fog;
    root->visibility_mask_version = mask;
    root->frame_waits = false;
    return static_cast<FloorRoot*>(tree.root()->add_child(std::move(root)));
}

void BM_BuildThreeViews(benchmark::State& state) {
    eng::set_console_quiet(true);
    const int size = static_cast<int>(state.range(0));
    ScratchDir scratch;
    FloorServices floor(ResourceCache::default_res_root());
    eng::SceneTree tree;
    GameOptions options;
    options.headless = true;
    options.data_dir = scratch.path;
    Game game(tree, options);
    game.game_progress().tutorial_floor_complete = true;
    game.game_progress().v1_current_floor = 2;
    game.game_manager().current_map_size = size;

    int seed = 1;
    std::size_t registered = 0;
    double hidden_us = 0, lit_us = 0, frame_us = 0;
    int builds = 0;
    for (auto _ : state) {
        game.game_manager().current_dungeon_seed = seed++;
        const auto t0 = std::chrono::steady_clock::now();
        FloorRoot* mask = add_view(game, floor, tree, false, false, true);
        FloorRoot* fog = add_view(game, floor, tree, false, true, false);
        const auto t1 = std::chrono::steady_clock::now();
        FloorRoot* lit = add_view(game, floor, tree, true, false, false);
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
