// The battle screen's figures: a battle on the main game screen at the fastest speed (0.1 s) with a
// hero carrying 8 items against a goblin that outlasts the run, stepped a frame at a time; the
// headless frame cost is taken over the frames in which effects are being processed (goal: at most
// 1 ms), with every frame's cost beside it; and a drawn 1080p frame of the same battle on the
// software renderer (run under xvfb-run). Figures only; never fails on time.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "app/composition.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/effect_queue.hpp"
#include "core/enemy_roster.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/canvas.hpp"
#include "engine/console.hpp"
#include "engine/media/window.hpp"
#include "engine/scene_tree.hpp"
#include "engine/viewport.hpp"
#include "floor_scene.hpp"
#include "hud/battle/battle_screen.hpp"

namespace {

using State = game::GameState::State;
constexpr double FRAME = 1.0 / 60.0;
const std::vector<std::string> ITEMS = {"caltrops",        "endurance_kit", "gleaming_plate", "iron_fan",
                                        "physicians_pipe", "scrying_orb",   "warg_venom",     "warrior_skull"};

// The main game screen on floor 1 with the hero's 8 items, fighting on the battle screen.
struct BattleScene {
    bench_support::ScratchDir scratch;
    eng::SceneTree tree;
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    std::unique_ptr<game::Game> game;
    game::MainGameScreen* screen = nullptr;
    int battles = 0;

    BattleScene() {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = scratch.path;
        o.services = services.factories();
        game = std::make_unique<game::Game>(tree, std::move(o));
        tree.step(FRAME);
        game::GameManager& run = game->game_manager();
        game->game_progress().tutorial_floor_complete = true;
        game->game_progress().v1_disabled_bag_slots = 0;  // all eight bag slots open
        run.set_hero();
        run.new_run();
        game->dungeon_screens().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN,
                                                           game::GameManager::DEFAULT_DUNGEON_MAP);
        screen = static_cast<game::SceneLoader&>(game->dungeon_screens()).screen();
        // The village first, then the stairs down to a standing floor.
        run_until([&] { return state() == State::EXPLORE; });
        game->signal_bus().load_dungeon_screen.emit();
        run_until([&] { return state() == State::LOADING; }, 10.0);
        run_until([&] { return state() == State::EXPLORE && screen->has_floor(); });
        for (const auto& item : ITEMS)
            run.hero->inventory->try_add_item(
                game::make_item(game->resources(), "Inventory/Items/Imported/" + item, 1));
        run.set_game_speed(game::GlobalEnums::SpeedOptions::INCREASE);  // 0.5 -> 0.1
    }
    ~BattleScene() {
        tree.remove_scenes();
    }
    State state() const { return game->game_manager().state.current_state(); }
    template <class Pred>
    void run_until(Pred pred, double limit = 120.0) {
        for (double t = 0; !pred() && t < limit; t += FRAME) tree.step(FRAME);
    }
    bool fighting() const { return screen->battle_layer()->child_count() > 0; }
    // A fresh goblin, the hero healed; returns once the opening's effects are over.
    void open_battle() {
        game::GameManager& run = game->game_manager();
        // Both sides outlast the run: the frames measured are fighting frames, never a death sequence.
        run.hero->stats->max_hp = 1'000'000;
        run.hero->full_heal();
        run.hero->calc_modified_stats();
        run.enemy = game::make_enemy(game->resources(), game::EnemyKind::GOBLIN);
        run.enemy->stats = std::make_shared<game::CharacterStats>(*run.enemy->stats);
        run.enemy->stats->max_hp = run.enemy->stats->current_hp = 1'000'000;
        run.enemy->calc_modified_stats();
        run.state.set_current_state(State::PRE_BATTLE);
        game->signal_bus().begin_battle_against.emit(run.enemy.get());
        ++battles;
        run_until([&] { return state() == State::BATTLE && !game->effect_queue().queue_is_processing; }, 5.0);
    }
    void keep_fighting(benchmark::State& state) {
        if (fighting()) return;
        state.PauseTiming();
        open_battle();
        state.ResumeTiming();
    }
};

void BM_BattleScreenHeadlessFrame(benchmark::State& state) {
    eng::set_console_quiet(true);
    BattleScene scene;
    scene.open_battle();
    using Clock = std::chrono::steady_clock;
    double busy_seconds = 0;
    std::int64_t busy_frames = 0;
    for (auto _ : state) {
        scene.keep_fighting(state);
        const bool busy = scene.game->effect_queue().queue_is_processing;
        const auto start = Clock::now();
        scene.tree.step(FRAME);
        if (busy) {
            busy_seconds += std::chrono::duration<double>(Clock::now() - start).count();
            ++busy_frames;
        }
    }
    state.counters["effect_frame_us"] = busy_frames ? busy_seconds * 1e6 / static_cast<double>(busy_frames) : 0.0;
    state.counters["effect_frame_share"] =
        static_cast<double>(busy_frames) / static_cast<double>(std::max<std::int64_t>(1, state.iterations()));
    state.counters["nodes"] = static_cast<double>(scene.tree.node_count());
    state.counters["battles"] = static_cast<double>(scene.battles);
    eng::set_console_quiet(false);
}
BENCHMARK(BM_BattleScreenHeadlessFrame)->Unit(benchmark::kMicrosecond)->Iterations(20000);

void BM_BattleScreenDrawnFrame(benchmark::State& state) {
    auto win = eng::Window::open(eng::WindowOptions::offscreen());
    if (!win) {
        state.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    eng::set_console_quiet(true);
    {
        BattleScene scene;
        scene.open_battle();
        eng::Canvas canvas;
        for (auto _ : state) {
            scene.keep_fighting(state);
            scene.tree.step(FRAME);
            win->begin_frame(eng::Color{0, 0, 0, 1});
            eng::Viewport::render_all(scene.tree, win->renderer());
            canvas.draw(scene.tree.root(), win->renderer());
            SDL_RenderFlush(win->renderer().sdl());
        }
    }
    eng::set_console_quiet(false);
}
BENCHMARK(BM_BattleScreenDrawnFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
