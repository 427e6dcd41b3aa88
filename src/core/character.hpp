#pragma once
// A combatant, hero or enemy. Subclasses only pick records and inventories when made; everything a
// fighter does lives here: the stat pipeline that rebuilds the modified and battle layers, the
// run-long and battle buff lists, the conditions it holds, the damage rules with the defender's
// triggers, battle and turn setup, and the resets between runs.
//
// The hero is recognised by its stats record's name "Hero" in the stat pipeline, battle setup, resets
// and conditions; the attack roll and the damage-taken figure test enemy_id 0 instead.
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/attack.hpp"
#include "core/buff.hpp"
#include "core/character_stats.hpp"
#include "core/effect_target.hpp"
#include "core/fwd.hpp"
#include "core/global_enums.hpp"
#include "engine/object.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

namespace game {

struct CombatServices;
class Inventory;
class ConsumableInventory;

class Character : public eng::Object, public EffectTarget {
public:
    static constexpr std::string_view DARKNESS_BUFF = "Darkness";
    static constexpr std::string_view TWO_HALVES_COIN_ITEM = "item_two_halves_coin_name";
    static constexpr std::string_view BISCUIT_SOURCE = "Biscuit";
    static constexpr int BISCUIT_HEAL = 3;

    // A fighter reaches the bus, the effect queue, the random source, the light and the run's figures
    // through the installed combat services; each rule skips what is not installed.
    Character();
    ~Character() override;

    // The four stat layers. Records taken from a resource path are shared with everything else that
    // took the same path.
    std::shared_ptr<CharacterStats> base_stats;            // read only by telemetry (hero's health)
    std::shared_ptr<CharacterStats> stats;                 // the kind's authored record; the hero's carried health
    std::shared_ptr<CharacterStats> modified_stats;        // the stat pipeline's output outside battle
    std::shared_ptr<CharacterStats> current_battle_stats;  // the live battle record

    std::shared_ptr<Inventory> inventory;                       // equipped items: bonuses and abilities
    std::shared_ptr<Inventory> class_inventory;                 // class items: abilities only
    std::shared_ptr<ConsumableInventory> consumable_inventory;  // the hero's consumables

    std::string type;  // "boss" for the boss kinds
    int enemy_id = 0;  // the enemy kind (a GlobalEnums EnemyID value); 0 is the hero

    std::vector<Buff> buffs;                             // run-long; only the hero's count
    std::vector<BattleBuff> battle_buffs;                // this battle's
    std::vector<std::shared_ptr<Condition>> conditions;  // at most one per name
    std::optional<BattleBuff> torchlight_buff;           // an enemy's Darkness buff for this battle

    bool breached = false;          // battle armor was broken to 0 this battle
    bool battered = false;          // battle health fell to half or less this battle
    int last_damage_prevented = 0;  // what the last Ward prevention took off
    int last_armor_lost = 0;        // armor lost to the last blow armor absorbed

    bool is_hero() const { return stats && stats->is_hero_record(); }
    bool is_alive() const;
    // Whether the bag (not the class items) holds an item of that name.
    bool holds_item(std::string_view item_name) const;

    // ---- stat pipeline
    // Rebuilds the modified layer from the authored record, then the battle layer from it, and
    // announces stats_changed as its very last step (listeners may recalculate again from inside).
    void calc_modified_stats();
    // Floor scaling of the modified layer: authored + growth x tier, halves away from zero.
    void set_stats_by_level(int level);
    static int get_scaling_tier(int floor) { return floor; }
    Dict snapshot_battle_stats() const;
    Dict snapshot_modified_stats() const;

    // A unique newcomer is refused while a buff of its name is held; otherwise it is added and the stats
    // follow. Removal drops every buff of the name and does not recalculate.
    bool try_apply_buff(const Buff& new_buff);
    bool try_remove_buff(const Buff& target_buff);
    // A unique buff is not added while one of its name is held; returns whether it was added.
    bool try_apply_battle_buff(const BattleBuff& buff) override;
    void remove_battle_buff(std::string_view buff_name);

    // ---- damage rules
    Attack try_attack();
    AttackResult accept_attack(const Attack& attack) override;
    // Health damage past armor; a held Ward halves it. Returns the amount prevented.
    int apply_direct_damage(int amount) override;
    void battle_heal(int amount) override;
    void battle_restore_armor(int amount) override;
    void dungeon_heal(int amount);

    // ---- battle and turn setup
    void new_battle_setup();
    eng::Task<void> new_turn_setup();
    void end_of_turn_setup() {}
    void claim_inventory();
    void setup_torchlight_buff(GlobalEnums::CombatEffect effect, int amount);
    void process_torchlight_buff();
    bool torchlight_buff_active() const;

    // ---- conditions
    // Merges by name. A new condition without stacks is refused; a merge that leaves none removes it.
    void add_condition(std::shared_ptr<Condition> condition) override;
    // Ticks the conditions of that trigger in list order, drops every condition without stacks,
    // announces conditions_changed and waits one frame.
    eng::Task<void> process_conditions_on_trigger(GlobalEnums::CombatTrigger trigger);
    // The conditions pass without its closing frame wait: for the callers that never wait for it.
    void tick_conditions(GlobalEnums::CombatTrigger trigger);
    // The first held condition of that name, or null.
    Condition* get_condition(std::string_view condition_name) const;
    void remove_conditions_named(std::string_view condition_name);

    // Fires a trigger on this side: bag items, class items, then conditions, each waited for in turn.
    eng::Task<void> process_trigger(GlobalEnums::CombatTrigger trigger);
    // The bag items and then the class items, without the conditions (the queue's ON_HEAL).
    void process_item_triggers(GlobalEnums::CombatTrigger trigger) override;

    // ---- resets
    // The carried health back to the authored maximum (the recalculation then clamps it).
    void full_heal();
    // full_heal; for the hero also the recalculation listeners, the light, the three inventories and the
    // run-long buffs.
    void hard_reset();
    void set_current_hp(int new_hp);

    // Hands an effect to the effect queue (dropped when there is none).
    void queue_effect(QueuedEffect effect);

    // Bag items, class items, then the conditions pass, all at once and without the pass's closing
    // frame: the defender's side of a blow, which nobody waits for, and the step the waiting callers
    // (process_trigger, new_turn_setup, the battle loop) take before they wait that frame themselves.
    void fire_trigger(GlobalEnums::CombatTrigger trigger);

private:
    // calc_modified_stats without the announcement.
    void rebuild_stat_layers(const CombatServices& services);
    void announce_conditions_changed();
    int speed_per_extra_strike() const;

    eng::Connection inventory_updated_link_;
    eng::Connection battle_finished_link_;
};

}  // namespace game
