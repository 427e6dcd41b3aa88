// The game time from taking the real stairs (the flavour roll, the wipe closing while the floor
// being left is saved, the next floor built behind it) to the first step on the next floor, per
// floor size. Figures only; never fails on time.
#include <benchmark/benchmark.h>

#include <memory>

#include "app/composition.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/exits/stairs.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_root.hpp"
#include "floor_scene.hpp"

namespace {

using State = game::GameState::State;
constexpr int SEED = 4242;
constexpr double FRAME = 1.0 / 60.0;

struct StairsScene {
    bench_support::ScratchDir scratch;
    eng::SceneTree tree;
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    eng::ScriptedRng* rng = nullptr;
    std::unique_ptr<game::Game> game;
    game::MainGameScreen* screen = nullptr;

    StairsScene() {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = scratch.path;
        o.services = services.factories();
        auto scripted = std::make_unique<eng::ScriptedRng>();
        rng = scripted.get();
        game = std::make_unique<game::Game>(tree, std::move(o), std::move(scripted));
        tree.step(FRAME);
        game->game_progress().tutorial_floor_complete = true;
        game->game_manager().set_hero();
        game->game_manager().new_run();
        game->dungeon_screens().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN,
                                                           game::GameManager::DEFAULT_DUNGEON_MAP);
        screen = static_cast<game::SceneLoader&>(game->dungeon_screens()).screen();
        // The village first, then down its exit onto floor 1.
        run_until([&] { return state() == State::EXPLORE; });
        game->signal_bus().load_dungeon_screen.emit();
        run_until([&] { return state() == State::LOADING; });
        run_until([&] { return state() == State::EXPLORE; });
    }
    ~StairsScene() {
        tree.remove_scenes();
    }
    State state() const { return game->game_manager().state.current_state(); }
    template <class Pred>
    void run_until(Pred pred, double limit = 120.0) {
        for (double t = 0; !pred() && t < limit; t += FRAME) tree.step(FRAME);
    }
    game::Stairs* way_down() {
        for (eng::Node* n : tree.get_nodes_in_group("stairs"))
            if (auto* s = dynamic_cast<game::Stairs*>(n);
                s && !s->disabled() && !s->is_queued_for_deletion() && screen->lit_container()->is_ancestor_of(s))
                return s;
        return nullptr;
    }
    // Floor 12 to floor 13, the roll steered onto the flavour whose size override is `size` (the
    // goblins' 3, the mimics' 5, the shadows' 7); the game seconds from the use to the state of play.
    double take_stairs(int size) {
        game::Stairs* stairs = way_down();
        if (!stairs) return -1;
        game->game_progress().v1_current_floor = 12;
        // Past the save service's half-second window, as a player who walked to the stairs is.
        for (int i = 0; i < 40; ++i) tree.step(FRAME);
        // No default; the authored order; the flavours before the one wanted lose their draws.
        const int losers = size == 3 ? 0 : size == 5 ? 3 : 4;
        rng->queue_randf({0.5});
        for (int i = 0; i < losers; ++i) rng->queue_randf({0.99});
        rng->queue_randf({0.0});
        rng->queue_randi_range({4, 3, 2, 1});
        const double t = tree.time();
        stairs->interact_component()->interacted.emit();
        run_until([&] { return state() == State::LOADING; });
        run_until([&] { return state() == State::EXPLORE; });
        return tree.time() - t;
    }
};

void BM_RealStairsToFirstStep(benchmark::State& state) {
    eng::set_console_quiet(true);
    StairsScene scene;
    double game_seconds = 0;
    const int size = static_cast<int>(state.range(0));
    for (auto _ : state) game_seconds = scene.take_stairs(size);
    state.counters["game_seconds"] = game_seconds;
    game::FloorRoot* floor = nullptr;
    for (const auto& child : scene.screen->lit_container()->children())
        if (!child->is_queued_for_deletion()) floor = dynamic_cast<game::FloorRoot*>(child.get());
    state.counters["size_built"] = floor ? floor->generator().grid_size() : 0;
    eng::set_console_quiet(false);
}
BENCHMARK(BM_RealStairsToFirstStep)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMillisecond)->Iterations(3);

}  // namespace
