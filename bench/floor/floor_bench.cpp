// Floor benchmarks: one floor's generation (layout only, no scene objects) and one hero step with
// 30 enemies chasing over the navigation grid of a generated floor.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <ctime>
#include <cstdlib>
#include <map>
#include <memory>
#include <vector>

#include "engine/console.hpp"
#include "engine/random.hpp"
#include "floor/dungeon_generator.hpp"
#include "floor/master_grid_manager.hpp"
#include "floor/nav_component.hpp"

using namespace game;

namespace {

void quiet() {
    static const bool once = [] {
        eng::set_console_quiet(true);
        return true;
    }();
    (void)once;
}

GenerationResult generate(DungeonGenerator& gen, int size, std::int64_t seed) {
    auto run = gen.generate_dungeon_progressive(size, seed);
    return *run.result();
}

// One floor per iteration, seeds 1, 2, 3, ... (the catalogue is loaded once, as a view loads it
// once before its run).
void BM_GenerateFloor(benchmark::State& state) {
    quiet();
    const int size = static_cast<int>(state.range(0));
    DungeonGenerator gen;
    gen.set_frame_waits(false);
    gen.load_chunks();
    std::int64_t seed = 1;
    for (auto _ : state) benchmark::DoNotOptimize(generate(gen, size, seed++).attempts);
}
BENCHMARK(BM_GenerateFloor)->Arg(3)->Arg(5)->Arg(7)->Unit(benchmark::kMicrosecond);

// The thread's own CPU time, so a seed is not blamed for the time the machine spent elsewhere.
double cpu_us() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_nsec) / 1e3;
}

// 10,000 seeds timed one by one: median, 99th percentile and worst seed, and how often the
// retries and the fallback were needed.
void BM_GenerateFloorSweep(benchmark::State& state) {
    quiet();
    const int size = static_cast<int>(state.range(0));
    constexpr int SEEDS = 10'000;
    for (auto _ : state) {
        DungeonGenerator gen;
        gen.set_frame_waits(false);
        gen.load_chunks();
        std::vector<std::pair<double, std::int64_t>> times;
        times.reserve(SEEDS);
        int fallbacks = 0, retried = 0, failed = 0, most_attempts = 0;
        for (std::int64_t seed = 1; seed <= SEEDS; ++seed) {
            const double t0 = cpu_us();
            const GenerationResult r = generate(gen, size, seed);
            times.emplace_back(cpu_us() - t0, seed);
            most_attempts = std::max(most_attempts, r.attempts);
            fallbacks += r.fallback_used;
            retried += r.attempts > 1;
            failed += !r.passed();
        }
        std::sort(times.begin(), times.end());
        state.counters["median_us"] = times[SEEDS / 2].first;
        state.counters["p99_us"] = times[SEEDS * 99 / 100].first;
        state.counters["worst_us"] = times.back().first;
        state.counters["worst_seed"] = static_cast<double>(times.back().second);
        state.counters["most_attempts"] = most_attempts;
        state.counters["retried_pct"] = 100.0 * retried / SEEDS;
        state.counters["fallback_pct"] = 100.0 * fallbacks / SEEDS;
        state.counters["failed"] = failed;
    }
}
BENCHMARK(BM_GenerateFloorSweep)->Arg(3)->Arg(5)->Arg(7)->Iterations(1)->Unit(benchmark::kMillisecond);

// ---- navigation -----------------------------------------------------------------------------------

// A 9 x 9 room walled on its border but for the middle tile of each side it opens on.
std::shared_ptr<const NavLayer> room_layer(int x, int y, ChunkExits exits) {
    auto l = std::make_shared<NavLayer>(chunk_origin(x, y));
    for (int cx = 1; cx <= 7; ++cx)
        for (int cy = 1; cy <= 7; ++cy) l->paint({cx, cy});
    if (exits.up) l->paint({4, 0});
    if (exits.down) l->paint({4, 8});
    if (exits.left) l->paint({0, 4});
    if (exits.right) l->paint({8, 4});
    return l;
}

// Registers each placed room and hallway with the navigation grid, as the rooms' navigation
// children do when they enter the scene.
class NavBuilder : public FloorBuilder {
public:
    explicit NavBuilder(MasterGridManager& grid) : grid_(grid) {}
    bool add_chunk(int x, int y, const std::string& path, const std::string&) override {
        const std::string id = grid_.register_chunk({"", room_layer(x, y, parse_chunk_exits(path))});
        ids_[{x, y}] = id;
        return true;
    }
    void remove_chunk(int x, int y) override {
        grid_.unregister_chunk(ids_[{x, y}]);
        ids_.erase({x, y});
    }
    bool add_hallway(int x, int y, bool horizontal) override {
        auto l = std::make_shared<NavLayer>(hallway_origin({x, y, horizontal}));
        l->paint({0, 0});
        grid_.register_chunk({"", l});
        return true;
    }

private:
    MasterGridManager& grid_;
    std::map<std::pair<int, int>, std::string> ids_;
};

void BM_HeroStepWith30Chasers(benchmark::State& state) {
    quiet();
    MasterGridManager grid;
    NavBuilder builder(grid);
    DungeonGenerator gen;
    gen.set_builder(&builder);
    gen.set_frame_waits(false);
    (void)generate(gen, 7, 1);

    // The hero in a room near the middle; 30 enemies on walkable tiles within 12 steps of it.
    const eng::Vec2i hero{10 * 3 + 4, 10 * 3 + 4};
    const NavGrid& g = *grid.master_astar_grid();
    std::vector<eng::Vec2i> spots;
    for (int x = hero.x - 12; x <= hero.x + 12; ++x)
        for (int y = hero.y - 12; y <= hero.y + 12; ++y)
            if (!g.is_point_solid({x, y}) && std::abs(x - hero.x) + std::abs(y - hero.y) <= 12 &&
                !(x == hero.x && y == hero.y))
                spots.push_back({x, y});
    eng::DefaultRng rng(5);
    rng.shuffle(spots);
    spots.resize(std::min<std::size_t>(30, spots.size()));

    std::vector<int> tags(spots.size());
    std::vector<NavComponent> enemies;
    NavOccupants occupants;
    for (std::size_t i = 0; i < spots.size(); ++i) {
        enemies.emplace_back(grid, &tags[i]);
        enemies.back().set_global_position(MasterGridManager::world_tile_to_world_pos(spots[i]));
        occupants.enemies.push_back({&tags[i], enemies.back().global_position()});
    }

    std::int64_t steps = 0;
    for (auto _ : state) {
        grid.clear_all_reservations();  // the hero's step
        for (NavComponent& e : enemies) {
            const eng::Vec2 to = e.move(hero, occupants);
            const eng::Vec2i tile = MasterGridManager::world_pos_to_world_tile(to);
            if (!(tile == e.own_tile())) {
                grid.reserve_position(tile, e.owner());
                ++steps;
            }
        }
    }
    state.counters["enemies"] = static_cast<double>(enemies.size());
    state.counters["steps_per_round"] = static_cast<double>(steps) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_HeroStepWith30Chasers)->Unit(benchmark::kMicrosecond);

}  // namespace
