// A hero step with 30 enemies chasing him on a 7 x 7 floor of the main game screen: the step itself
// with everything that listens to player_moved (each actor's chase and wander; goal: at most 50 us),
// and the frame in which their delayed chase steps land (path searches, reservations, slides).
// The actors stand in a ring round the hero, inside their chase range, and are put back after each
// step. Figures only; never fails on time.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "app/composition.hpp"
#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/enemies/enemy_actor.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "floor/floor_services.hpp"
#include "floor/master_grid_manager.hpp"
#include "floor_scene.hpp"
#include "seven_floor_start.hpp"

namespace {

constexpr int FLOOR_SEED = 777;
constexpr int CHASERS = 30;
using bench_support::TICK;

struct ChaseScene {
    bench_support::ScratchDir scratch;
    eng::SceneTree tree;
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    std::unique_ptr<game::Game> game;
    game::HeroActor* hero = nullptr;
    std::vector<game::EnemyActor*> chasers;
    std::vector<eng::Vec2> homes;

    ChaseScene() {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = scratch.path;
        o.services = services.factories();
        game = std::make_unique<game::Game>(tree, std::move(o));
        hero = bench_support::enter_seven_by_seven_floor(tree, *game, FLOOR_SEED);
        // No touch may end the run of steps.
        game->c_pan().dev_mode = true;
        gather_chasers();
    }
    ~ChaseScene() {
        tree.remove_scenes();
    }
    // The floor's actors (more made beside them when the floor holds fewer than 30), put on the open
    // tiles nearest the hero outside his own, within three tiles.
    void gather_chasers() {
        std::vector<game::EnemyActor*> all;
        for (eng::Node* n : tree.get_nodes_in_group("enemy_actor"))
            if (auto* a = dynamic_cast<game::EnemyActor*>(n); a && !a->is_boss) all.push_back(a);
        const game::NavGrid* nav = services.floor().master_grid_manager.master_astar_grid();
        const eng::Vec2i at = game::MasterGridManager::world_pos_to_world_tile(hero->global_position());
        for (int r = 1; r <= 3 && homes.size() < CHASERS; ++r)
            for (int dy = -r; dy <= r && homes.size() < CHASERS; ++dy)
                for (int dx = -r; dx <= r && homes.size() < CHASERS; ++dx) {
                    const eng::Vec2i t{at.x + dx, at.y + dy};
                    if (std::max(std::abs(dx), std::abs(dy)) != r || nav->is_point_solid(t)) continue;
                    homes.push_back(game::MasterGridManager::world_tile_to_world_pos(t));
                }
        for (std::size_t i = 0; i < homes.size() && i < all.size(); ++i) chasers.push_back(all[i]);
        put_back();
        for (int i = 0; i < 2; ++i) tree.step(TICK);
    }
    void put_back() {
        for (std::size_t i = 0; i < chasers.size(); ++i) {
            chasers[i]->set_global_position(homes[i]);
            chasers[i]->nav_component().set_global_position(homes[i]);
        }
    }
    void hero_step() {
        services.floor().master_grid_manager.clear_all_reservations();
        game->signal_bus().player_moved.emit();
    }
};

void BM_HeroStepWithChasers(benchmark::State& state) {
    eng::set_console_quiet(true);
    ChaseScene scene;
    int in_range = 0;
    for (auto* a : scene.chasers) in_range += a->hero_in_chase_range();
    for (auto _ : state) {
        scene.hero_step();
        state.PauseTiming();
        for (int i = 0; i < 5; ++i) scene.tree.step(TICK);
        scene.put_back();
        scene.tree.step(TICK);
        state.ResumeTiming();
    }
    state.counters["chasers"] = static_cast<double>(scene.chasers.size());
    state.counters["in_range"] = in_range;
    eng::set_console_quiet(false);
}
BENCHMARK(BM_HeroStepWithChasers)->Unit(benchmark::kMicrosecond);

// The frame the chase steps land in, less an idle frame.
void BM_ChaseStepsLandFrame(benchmark::State& state) {
    eng::set_console_quiet(true);
    ChaseScene scene;
    const double delay = scene.game->c_pan().enemy_actor_move_delay_duration;
    const int wait_frames = static_cast<int>(delay / TICK);
    for (auto _ : state) {
        state.PauseTiming();
        scene.hero_step();
        for (int i = 0; i < wait_frames; ++i) scene.tree.step(TICK);
        state.ResumeTiming();
        scene.tree.step(TICK);
        state.PauseTiming();
        for (int i = 0; i < 4; ++i) scene.tree.step(TICK);
        scene.put_back();
        scene.tree.step(TICK);
        state.ResumeTiming();
    }
    eng::set_console_quiet(false);
}
BENCHMARK(BM_ChaseStepsLandFrame)->Unit(benchmark::kMicrosecond);

void BM_IdleFrameWithChasers(benchmark::State& state) {
    eng::set_console_quiet(true);
    ChaseScene scene;
    for (auto _ : state) scene.tree.step(TICK);
    eng::set_console_quiet(false);
}
BENCHMARK(BM_IdleFrameWithChasers)->Unit(benchmark::kMicrosecond);

}  // namespace
