// Cost of one physics tick of the overlap areas: a floor's worth of areas (hero, enemies with
// their aggro and chase ranges, interactables) scattered over a 7x7-chunk floor, a third of them
// moving each tick.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "engine/area.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

namespace {

constexpr float FLOOR_SIDE = 7 * 680.0f;

void BM_AreaPhysicsTick(benchmark::State& state) {
    SceneTree tree;
    Pcg32 rng(1);
    auto coord = [&] { return static_cast<float>(rng.next_u32() % static_cast<std::uint32_t>(FLOOR_SIDE)); };
    std::vector<Area2D*> areas;
    const int n = static_cast<int>(state.range(0));
    for (int i = 0; i < n; ++i) {
        auto* a = tree.root()->add<Area2D>("A" + std::to_string(i));
        a->set_position({coord(), coord()});
        // Mostly tile-sized, some chase ranges of several tiles.
        const float side = rng.next_u32() % 8 == 0 ? 340.0f : 68.0f;
        a->set_size({side, side});
        a->set_offset({-side / 2, -side / 2});
        a->set_collision_layer(1u << (rng.next_u32() % 3));
        a->set_collision_mask(0b111);
        a->area_entered.connect([](Area2D*) {});
        a->area_exited.connect([](Area2D*) {});
        areas.push_back(a);
    }
    AreaWorld& world = tree.areas();
    world.physics_tick();
    std::size_t k = 0;
    for (auto _ : state) {
        for (int i = 0; i < n / 3; ++i) {
            Area2D* a = areas[k++ % areas.size()];
            a->set_position(a->position() + Vec2{static_cast<float>(rng.next_u32() % 9) - 4.0f,
                                                 static_cast<float>(rng.next_u32() % 9) - 4.0f});
        }
        world.physics_tick();
    }
    state.SetItemsProcessed(state.iterations() * n);
}

void BM_AreaPointQuery(benchmark::State& state) {
    SceneTree tree;
    Pcg32 rng(2);
    auto coord = [&] { return static_cast<float>(rng.next_u32() % static_cast<std::uint32_t>(FLOOR_SIDE)); };
    for (int i = 0; i < state.range(0); ++i) {
        auto* a = tree.root()->add<Area2D>("A" + std::to_string(i));
        a->set_position({coord(), coord()});
        a->set_size({68, 68});
    }
    for (auto _ : state) benchmark::DoNotOptimize(tree.areas().query_point({coord(), coord()}));
}

}  // namespace

BENCHMARK(BM_AreaPhysicsTick)->Arg(100)->Arg(300)->Arg(1000);
BENCHMARK(BM_AreaPointQuery)->Arg(300);
