#pragma once
// A small world for the fighters' and the light's rules: a tree on a virtual clock, a bus, an effect
// queue, a scripted random source, the light and a stand-in for the run's figures, all installed as the
// combat services for the fixture's lifetime.
#include <memory>
#include <string>
#include <vector>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/combat_run_hooks.hpp"
#include "core/combat_services.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game::test {

struct CombatWorld {
    static constexpr double FRAME = 1.0 / 60.0;

    eng::SceneTree tree;
    SignalBus bus;
    CPan c_pan;
    eng::ScriptedRng rng{7};
    RunHooksStandIn run;
    TorchlightManager torchlight;
    EffectQueue queue{&bus, &c_pan, [] { return 0.5; }};
    CombatServices services{.signal_bus = &bus,
                            .effect_queue = &queue,
                            .rng = &rng,
                            .c_pan = &c_pan,
                            .torchlight = &torchlight,
                            .run = &run};
    CombatServicesScope scope{services};

    void step_frames(int frames) {
        for (int i = 0; i < frames; ++i) tree.step(FRAME);
    }
    void step_seconds(double seconds) { step_frames(static_cast<int>(seconds / FRAME + 0.5)); }

    // A fighter on its own records (copies of `authored`), with an empty bag, class inventory and
    // consumables. The hero (named "Hero", enemy_id 0) becomes the run's hero.
    std::shared_ptr<Character> make_fighter(CharacterStats authored, bool hero = false) {
        auto fighter = std::make_shared<Character>();
        if (hero) authored.name = std::string(HERO_STATS_NAME);
        fighter->stats = std::make_shared<CharacterStats>(authored);
        fighter->base_stats = fighter->stats;
        fighter->modified_stats = std::make_shared<CharacterStats>();
        fighter->current_battle_stats = std::make_shared<CharacterStats>();
        fighter->inventory = std::make_shared<Inventory>();
        fighter->class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
        fighter->consumable_inventory = std::make_shared<ConsumableInventory>();
        fighter->enemy_id = hero ? 0 : static_cast<int>(GlobalEnums::EnemyID::GOBLIN);
        if (hero) run.hero_character = fighter.get();
        return fighter;
    }

    // Puts the fighter in a battle with the given live health and armor, without battle setup.
    static void set_battle(Character& fighter, int hp, int armor) {
        fighter.calc_modified_stats();
        fighter.current_battle_stats->current_hp = hp;
        fighter.current_battle_stats->armor = armor;
    }

    // The queued effects not executed yet, oldest first.
    std::vector<QueuedEffect> queued() const { return {queue.effect_queue.begin(), queue.effect_queue.end()}; }
};

// An item with a name and a stat row, placed straight into a holder (no equip bracket).
inline std::shared_ptr<Item> add_item(Inventory& holder, std::string name, ItemLevelStats bonuses = {}) {
    auto item = std::make_shared<Item>();
    item->info.name = std::move(name);
    item->info.stat_bonuses = bonuses;
    holder.items.push_back(item);
    return item;
}

}  // namespace game::test
