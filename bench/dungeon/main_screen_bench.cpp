// The main game screen's figures: a headless frame with a floor's three views standing (goal: at
// most 0.3 ms on a 7 x 7 floor), a drawn 1080p frame on the software renderer for a 3 x 3 and a
// 7 x 7 floor beside an empty frame, and the game time from taking the stairs to the first step on
// the next floor, per size. Figures only; never fails on time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <memory>

#include "app/composition.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/canvas.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/media/window.hpp"
#include "engine/scene_tree.hpp"
#include "engine/viewport.hpp"
#include "floor_scene.hpp"

namespace {

using State = game::GameState::State;
constexpr int SEED = 4242;
constexpr double FRAME = 1.0 / 60.0;

// A Game with the composition root's services, on the main game screen past the tutorial.
struct ScreenScene {
    bench_support::ScratchDir scratch;
    eng::SceneTree tree;
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    std::unique_ptr<game::Game> game;
    game::MainGameScreen* screen = nullptr;

    ScreenScene() {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = scratch.path;
        o.services = services.factories();
        game = std::make_unique<game::Game>(tree, std::move(o));
        tree.step(FRAME);
        game->game_progress().tutorial_floor_complete = true;
        game->game_progress().tutorial_npc_intro_dialogue_finished = true;  // no tutorial-end dialog
        game->game_manager().set_hero();
        game->game_manager().new_run();
        game->dungeon_screens().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN,
                                                           game::GameManager::DEFAULT_DUNGEON_MAP);
        screen = static_cast<game::SceneLoader&>(game->dungeon_screens()).screen();
        run_until([&] { return state() == State::EXPLORE; });
    }
    ~ScreenScene() {
        tree.remove_scenes();
    }
    State state() const { return game->game_manager().state.current_state(); }
    template <class Pred>
    double run_until(Pred pred, double limit = 120.0) {
        double t = 0;
        while (!pred() && t < limit) {
            tree.step(FRAME);
            t += FRAME;
        }
        return t;
    }
    // The stairs: the wipe closes, the floor number rises, a floor of `size` is built; returns the
    // game time until the wipe has opened on it and the hero may step.
    double descend(int size) {
        game::SignalBus& bus = game->signal_bus();
        bool closed = false;
        eng::ScopedConnection c = bus.circle_wipe_in_finished.connect([&] { closed = true; });
        double t = tree.time();
        bus.circle_wipe_in.emit();
        run_until([&] { return closed; });
        game->game_progress().v1_current_floor += 1;
        screen->load_dungeon_map_with_seed(SEED, size);
        run_until([&] { return state() == State::EXPLORE; });
        return tree.time() - t;
    }
};

void BM_MainScreenHeadlessFrame(benchmark::State& state) {
    eng::set_console_quiet(true);
    ScreenScene scene;
    scene.descend(static_cast<int>(state.range(0)));
    for (auto _ : state) scene.tree.step(FRAME);
    state.counters["nodes"] = static_cast<double>(scene.tree.node_count());
    eng::set_console_quiet(false);
}
BENCHMARK(BM_MainScreenHeadlessFrame)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

void BM_StairsToFirstStep(benchmark::State& state) {
    eng::set_console_quiet(true);
    ScreenScene scene;
    double game_seconds = 0;
    for (auto _ : state) game_seconds = scene.descend(static_cast<int>(state.range(0)));
    state.counters["game_seconds"] = game_seconds;
    eng::set_console_quiet(false);
}
BENCHMARK(BM_StairsToFirstStep)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3);

std::unique_ptr<eng::Window> open_window(benchmark::State& state) {
    auto win = eng::Window::open(eng::WindowOptions::offscreen());
    if (!win) state.SkipWithError("no display (run under xvfb-run)");
    return win;
}

// A frame as the game draws it: the off-screen views, then the canvas, flushed.
void draw_frames(benchmark::State& state, eng::Window& win, eng::SceneTree& tree) {
    eng::Canvas canvas;
    for (auto _ : state) {
        win.begin_frame(eng::Color{0, 0, 0, 1});
        eng::Viewport::render_all(tree, win.renderer());
        canvas.draw(tree.root(), win.renderer());
        SDL_RenderFlush(win.renderer().sdl());
    }
}

void BM_MainScreenDrawnFrameBaseline(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    eng::SceneTree tree;
    draw_frames(state, *win, tree);
}
BENCHMARK(BM_MainScreenDrawnFrameBaseline)->Unit(benchmark::kMicrosecond);

void BM_MainScreenDrawnFrame(benchmark::State& state) {
    auto win = open_window(state);
    if (!win) return;
    eng::set_console_quiet(true);
    {
        ScreenScene scene;
        scene.descend(static_cast<int>(state.range(0)));
        draw_frames(state, *win, scene.tree);
    }
    eng::set_console_quiet(false);
}
BENCHMARK(BM_MainScreenDrawnFrame)->Arg(3)->Arg(7)->Unit(benchmark::kMicrosecond);

}  // namespace
