#pragma once
// A game for the fighters' and the light's rules: a fresh Game on a virtual clock with a scripted random
// source, on the dungeon screen, with the quest and achievement hooks recorded here.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game_fixture.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"

namespace game::test {

struct CombatWorld : GameFixture {
    SignalBus& bus = game->signal_bus();
    CPan& c_pan = game->c_pan();
    TorchlightManager& torchlight = game->torchlight();
    EffectQueue& queue = game->effect_queue();
    GameProgress& progress = game->game_progress();
    GameManager& manager = game->game_manager();
    RecordingAudio& audio = recording<RecordingAudio>(game->audio());

    bool quest_accepted = true;  // what accept_quest answers
    std::vector<std::string> accepted_quests;
    std::vector<int> bleed_checks;

    CombatWorld() {
        manager.set_current_screen(Screen::DUNGEON);
        rng->clear_calls();
        services = combat_services();
        services.accept_quest = [this](std::string_view id) {
            accepted_quests.emplace_back(id);
            return quest_accepted;
        };
        services.check_bleed_stacks = [this](int stacks) { bleed_checks.push_back(stacks); };
        scope.emplace(services);
    }

    // A fighter on its own records (copies of `authored`), with an empty bag, class inventory and
    // consumables. The hero (named "Hero", enemy_id 0) becomes the run holder's hero.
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
        if (hero) manager.hero = fighter;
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

    // The sound slots played, in order.
    std::vector<std::string> sounds() const {
        std::vector<std::string> played;
        for (const auto& call : audio.calls())
            if (call.name == "play_sfx") played.push_back(call.args);
        return played;
    }

    CombatServices services;
    std::optional<CombatServicesScope> scope;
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
