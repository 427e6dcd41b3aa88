// One drawn frame of a floor's lit view under its camera, at 1080p on the software renderer, for a
// 3 x 3 and a 7 x 7 floor (the real floor root, generated from a seed, the hero in the middle of the
// floor), and an empty frame for the baseline. Only what the camera sees is drawn, so the 7 x 7
// frame should cost about what the 3 x 3 one does (within 1.2 times). Figures only; never fails on
// time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <memory>

#include "engine/canvas.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/media/window.hpp"
#include "floor_scene.hpp"

using namespace game;

namespace {

constexpr int SEED = 4242;

// The frames drawn: the window's frame begun, the tree drawn, the renderer flushed.
void draw_frames(benchmark::State& state, eng::Window& win, eng::SceneTree& tree) {
    eng::Canvas canvas;
    const std::uint64_t calls_before = win.renderer().draw_calls();
    std::size_t items = 0;
    double walk_us = 0;
    for (auto _ : state) {
        win.begin_frame(eng::Color{0, 0, 0, 1});
        const auto t0 = std::chrono::steady_clock::now();
        items = canvas.draw(tree.root(), win.renderer()).items;
        walk_us += std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        SDL_RenderFlush(win.renderer().sdl());  // the software renderer fills the pixels here
    }
    const double frames = static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["draw_calls_per_frame"] = static_cast<double>(win.renderer().draw_calls() - calls_before) / frames;
    state.counters["items"] = static_cast<double>(items);
    // The canvas walk and the draw calls it makes, without the pixels the flush then fills.
    state.counters["walk_us"] = walk_us / frames;
}

std::unique_ptr<eng::Window> open_window(benchmark::State& state) {
    auto win = eng::Window::open(eng::WindowOptions::offscreen());
    if (!win) state.SkipWithError("no display (run under xvfb-run)");
    return win;
}

void BM_FloorFrameBaseline(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    eng::SceneTree tree;
    draw_frames(state, *win, tree);
}
BENCHMARK(BM_FloorFrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_FloorFrameLitView(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    eng::set_console_quiet(true);
    bench_support::FloorScene scene(static_cast<int>(state.range(0)));
    eng::SceneTree& tree = scene.tree;
    scene.game.game_manager().current_dungeon_seed = SEED;
    FloorRoot* lit = scene.add_view(true, false, false);
    tree.step(eng::PHYSICS_DT);
    // The hero in the middle of the floor, so both sizes show a screenful of it; then the view's
    // camera catches up with him.
    const float middle = static_cast<float>(state.range(0)) * CELL_PITCH / 2;
    lit->hero()->set_global_position({middle, middle});
    for (int i = 0; i < 3; ++i) tree.step(eng::PHYSICS_DT);
    draw_frames(state, *win, tree);
    eng::set_console_quiet(false);
}
BENCHMARK(BM_FloorFrameLitView)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
