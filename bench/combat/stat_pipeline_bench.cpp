// The stat pipeline runs on every blow (twice), heal, buff change and inventory change: a hero with a
// full bag of 8 items, 10 run-long buffs and 4 battle buffs, recalculated with and without a listener
// of stats_changed (the listener is what makes it build the two snapshots).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"

namespace {

using namespace game;

// Member order matters: services points at the three members above it, and scope is set up before
// the hero is built and outlives him, since members are destroyed in reverse.
struct Rig {
    SignalBus bus;
    CPan c_pan;
    TorchlightManager torchlight;
    CombatServices services{.signal_bus = &bus, .c_pan = &c_pan, .torchlight = &torchlight};
    CombatServicesScope scope{services};
    Character hero;

    Rig() {
        auto authored = std::make_shared<CharacterStats>();
        authored->name = std::string(HERO_STATS_NAME);
        authored->max_hp = 12;
        authored->current_hp = 9;
        authored->min_attack = 1;
        authored->max_attack = 3;
        authored->armor = 2;
        authored->speed = 4;
        // Both pointers share one object, so a change through either shows in the other; the
        // modified and battle stats below get objects of their own.
        hero.stats = hero.base_stats = authored;
        hero.modified_stats = std::make_shared<CharacterStats>();
        hero.current_battle_stats = std::make_shared<CharacterStats>();
        hero.inventory = std::make_shared<Inventory>();
        hero.class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
        // Items go straight into the list, past try_add_item. Together the eight carry 24 max_hp,
        // 8 armor and 16 speed.
        for (int i = 0; i < 8; ++i) {
            auto item = std::make_shared<Item>();
            item->info.name = "item_bench_" + std::to_string(i);
            item->info.stat_bonuses = {.min_attack = 1, .max_attack = 2, .max_hp = 3, .armor = 1, .speed = 2};
            hero.inventory->items.push_back(item);
        }
        for (int i = 0; i < 10; ++i) {
            Buff buff;
            buff.buff_stats = {.name = "item_buff_bench_" + std::to_string(i), .max_hp = 1, .max_armor = 1, .speed = 1};
            hero.buffs.push_back(buff);
        }
        for (int i = 0; i < 4; ++i)
            hero.battle_buffs.push_back(
                {.buff_name = "bench_" + std::to_string(i), .max_attack = 1, .armor = 1, .speed = 3});
        // One pass before timing, so the first measured call already finds calculated stats.
        hero.calc_modified_stats();
    }
};

void BM_StatPipeline_ListenedTo(benchmark::State& state) {
    Rig rig;
    int seen = 0;
    // Connected after the rig's own calculation, so seen leaves that one out. The handler only
    // counts, which keeps its own cost small beside the snapshots.
    rig.bus.stats_changed.connect([&](Character*, const Dict&, const Dict&) { ++seen; });
    for (auto _ : state) {
        rig.hero.calc_modified_stats();
        // Using a result of the calculation keeps the compiler from dropping the work as unused.
        benchmark::DoNotOptimize(rig.hero.current_battle_stats->strikes);
    }
    benchmark::DoNotOptimize(seen);
}
BENCHMARK(BM_StatPipeline_ListenedTo);

// The same hero with nothing connected to stats_changed by this benchmark; the gap to the listened
// figure is the price of the snapshots and the signal.
void BM_StatPipeline_Unheard(benchmark::State& state) {
    Rig rig;
    for (auto _ : state) {
        rig.hero.calc_modified_stats();
        benchmark::DoNotOptimize(rig.hero.current_battle_stats->strikes);
    }
}
BENCHMARK(BM_StatPipeline_Unheard);

}  // namespace
