/*
 * Keeps a fighter's numbers in layers and runs its blows, conditions and battle setup on top of
 * them. calc_modified_stats derives modified_stats from the authored stats and then
 * current_battle_stats from modified_stats, so most changes to health, armor or buffs end with a
 * call to it. A blow starts in the attacker's try_attack and lands in the defender's
 * accept_attack, which spends armor and passes the rest to apply_direct_damage, with triggers
 * fired along the way. Triggers reach bag items, class items and conditions in that order and may
 * change the same stats from inside a method. new_battle_setup has to run before a battle's first
 * blow: it replaces the battle record, fills in live health and armor and clears what the last
 * battle left.
 */
#include "core/character.hpp"

#include <algorithm>
#include <climits>
#include <cstdint>

#include <fmt/format.h>

#include "core/combat_readings.hpp"
#include "core/combat_services.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_buff_generator.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "engine/small_list.hpp"

namespace game {

namespace {

using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;
using GlobalEnums::StatType;

constexpr std::string_view LOG = "Character";

// A clamp whose bounds may cross (a maximum lowered below the minimum by a buff): the maximum is
// raised to the minimum first, so the result is always within both.
constexpr std::int64_t bound(std::int64_t value, std::int64_t lo, std::int64_t hi) {
    // With crossed bounds the minimum wins: bound(5, 10, 3) raises hi to 10 and returns 10.
    if (hi < lo) hi = lo;
    return value < lo ? lo : (value > hi ? hi : value);
}

// Stats travel as int; sums are taken in 64 bits and brought back without wrapping.
constexpr int to_int(std::int64_t value) {
    return static_cast<int>(bound(value, INT_MIN, INT_MAX));
}

// Whole-number division truncating toward zero; nothing per step gives no steps.
constexpr std::int64_t steps_of(std::int64_t value, std::int64_t per_step) {
    // Truncation works the same on both sides of zero: with 3 per step, a value of 7 gives 2 steps
    // and -7 gives -2, so negative speed takes strikes away. The test also keeps a step size of 0
    // from dividing by zero.
    return per_step > 0 ? value / per_step : 0;
}

// Creates the layer on first use so that callers can write through a plain reference. The
// reference belongs to the record, not to the pointer: once the layer is given a new record, as
// new_battle_setup does, it no longer refers to the live one.
inline CharacterStats& ensure(std::shared_ptr<CharacterStats>& layer) {
    if (!layer) layer = std::make_shared<CharacterStats>();
    return *layer;
}

}  // namespace

Character::Character() = default;
Character::~Character() = default;

// Asks the battle record, not the carried health, so a fighter that has no battle record yet
// counts as not alive.
bool Character::is_alive() const {
    return current_battle_stats && current_battle_stats->current_hp > 0;
}

bool Character::holds_item(std::string_view item_name) const {
    return inventory && inventory->get_owned_item(item_name) != nullptr;
}

int Character::speed_per_extra_strike() const {
    return readings::speed_per_extra_strike();
}

// ---- stat pipeline -------------------------------------------------------------------------------

Dict Character::snapshot_battle_stats() const {
    // A blank record stands in for a missing layer, so the snapshot has the same keys before the
    // first recalculation as after it.
    const CharacterStats blank;
    const CharacterStats& battle = current_battle_stats ? *current_battle_stats : blank;
    const CharacterStats& modified = modified_stats ? *modified_stats : blank;
    Dict snapshot = Dict::object();
    snapshot[to_string(StatType::MIN_ATTACK)] = battle.min_attack;
    snapshot[to_string(StatType::MAX_ATTACK)] = battle.max_attack;
    snapshot[to_string(StatType::SPEED)] = battle.speed;
    snapshot[to_string(StatType::ARMOR)] = battle.armor;
    snapshot[to_string(StatType::MAX_ARMOR)] = modified.max_armor;  // the modified one, as the panels expect
    snapshot[to_string(StatType::CURRENT_HP)] = battle.current_hp;
    snapshot[to_string(StatType::MAX_HP)] = battle.max_hp;
    return snapshot;
}

// Unlike the battle snapshot this one also carries STRIKES, and its current health comes from the
// authored record because the rebuild writes no current health into the modified layer.
Dict Character::snapshot_modified_stats() const {
    const CharacterStats blank;
    const CharacterStats& modified = modified_stats ? *modified_stats : blank;
    Dict snapshot = Dict::object();
    snapshot[to_string(StatType::MIN_ATTACK)] = modified.min_attack;
    snapshot[to_string(StatType::MAX_ATTACK)] = modified.max_attack;
    snapshot[to_string(StatType::SPEED)] = modified.speed;
    snapshot[to_string(StatType::ARMOR)] = modified.armor;
    snapshot[to_string(StatType::MAX_ARMOR)] = modified.max_armor;
    snapshot[to_string(StatType::CURRENT_HP)] = stats ? stats->current_hp : 0;  // the carried health
    snapshot[to_string(StatType::MAX_HP)] = modified.max_hp;
    snapshot[to_string(StatType::STRIKES)] = modified.strikes;
    return snapshot;
}

// Writes over the modified layer, so a scaling set by a direct call lasts only until the next
// rebuild copies the authored values in again.
void Character::set_stats_by_level(int level) {
    if (!stats) return;
    ensure(modified_stats).write_tier_scaling(*stats, get_scaling_tier(level));
}

// Without an authored record nothing is rebuilt or announced, so callers may use it on a fighter
// that is not set up yet.
void Character::calc_modified_stats() {
    if (!stats) return;
    const CombatServices& services = combat_services();
    SignalBus* bus = services.signal_bus;
    // The snapshots are built only for someone who listens: nothing else reads them, and the stats are
    // recalculated at every blow of a battle.
    if (!bus || !bus->stats_changed.has_connections()) {
        rebuild_stat_layers(services);
        return;
    }
    // Both snapshots have to be taken before the rebuild, which overwrites the two records in
    // place; afterwards the old values are gone.
    const Dict old_battle = snapshot_battle_stats();
    const Dict old_modified = snapshot_modified_stats();
    rebuild_stat_layers(services);
    // The very last step: listeners may change buffs and so recalculate again from inside.
    bus->stats_changed.emit(this, old_battle, old_modified);
}

// Needs stats to be set, which calc_modified_stats checks. Besides the two derived layers it also
// writes the carried health in stats, and it reads the live battle armor back in, so running it
// twice is not always the same as running it once.
void Character::rebuild_stat_layers(const CombatServices& services) {
    CharacterStats& modified = ensure(modified_stats);
    CharacterStats& battle = ensure(current_battle_stats);

    // Authored values, floor scaling for enemies, then everything added on top, in 64 bits.
    modified.max_hp = stats->max_hp;
    modified.min_attack = stats->min_attack;
    modified.max_attack = stats->max_attack;
    modified.armor = stats->armor;
    modified.max_armor = stats->max_armor;
    modified.speed = stats->speed;
    modified.strikes = stats->strikes;
    const bool hero = is_hero();
    const int floor = readings::current_floor();
    // Floor 1 uses the authored values as they are, and the hero is never scaled. This has to come
    // before the 64-bit copies below, or item bonuses would be added to unscaled numbers.
    if (floor > 1 && !hero) set_stats_by_level(floor);

    std::int64_t max_hp = modified.max_hp;
    std::int64_t min_attack = modified.min_attack;
    std::int64_t max_attack = modified.max_attack;
    std::int64_t armor = modified.armor;
    std::int64_t speed = modified.speed;
    bool two_halves_coin = false;
    if (inventory) {
        for (const auto& item : inventory->items) {
            if (!item) continue;
            const ItemLevelStats& bonus = item->info.stat_bonuses;
            max_hp += bonus.max_hp;
            armor += bonus.armor;
            min_attack += bonus.min_attack;
            max_attack += bonus.max_attack;
            speed += bonus.speed;
            // A flag rather than a count: a second coin in the bag does not average health and
            // armor again.
            if (!two_halves_coin && item->info.name == TWO_HALVES_COIN_ITEM) two_halves_coin = true;
        }
    }

    // Max armor follows armor; the authored max armor is only shown by the class panel.
    std::int64_t max_armor = bound(armor, 0, STAT_LIMIT);
    armor = bound(armor, 0, STAT_LIMIT);

    // For any other fighter the run-long buffs are skipped, even if the list holds some. The
    // doubling by bright torchlight comes after the buffs, so it doubles their max armor too: 4
    // from items and 1 from a buff become 10.
    if (hero) {
        for (const Buff& buff : buffs) {
            max_hp += buff.buff_stats.max_hp;
            min_attack += buff.buff_stats.min_attack;
            max_attack += buff.buff_stats.max_attack;
            max_armor += buff.buff_stats.max_armor;
            speed += buff.buff_stats.speed;
        }
        if (services.torchlight && services.torchlight->current_tier() == TorchlightTier::HIGH) max_armor *= 2;
    }
    // Averages the totals after items, buffs and torchlight, and drops a half: 20 health and 7
    // armor give 13 of each. The limits are applied further down, so both sums go in as they
    // stand.
    if (two_halves_coin) max_hp = max_armor = (max_hp + max_armor) / 2;

    const std::int64_t per_strike = speed_per_extra_strike();
    const std::int64_t base_strikes = modified.strikes;
    // With 1 base strike and 3 speed per extra strike, a speed of 7 gives 3 strikes. A speed of -7
    // gives -1, which the lower limit below brings back to 1.
    std::int64_t strikes = base_strikes + steps_of(speed, per_strike);

    max_hp = bound(max_hp, 1, STAT_LIMIT);
    // The carried health itself is changed, not a copy. If the maximum drops from 20 to 15, a
    // carried 20 becomes 15 and stays 15 when the maximum returns. The lower limit of 1 means a
    // recalculation never leaves the carried health at 0.
    stats->current_hp = to_int(bound(stats->current_hp, 1, max_hp));
    // Max attack is settled first because it is the upper limit for min attack: a min of 5 with a
    // max of 3 ends as 3 and 3.
    max_attack = bound(max_attack, 0, STAT_LIMIT);
    min_attack = bound(min_attack, 0, max_attack);
    max_armor = bound(max_armor, 0, STAT_LIMIT);
    armor = max_armor;  // modified armor always equals max armor
    strikes = bound(strikes, 1, STAT_LIMIT);

    modified.max_hp = to_int(max_hp);
    modified.min_attack = to_int(min_attack);
    modified.max_attack = to_int(max_attack);
    modified.armor = to_int(armor);
    modified.max_armor = to_int(max_armor);
    modified.speed = to_int(speed);  // never clamped: negative speed is allowed
    modified.strikes = to_int(strikes);

    // The battle layer: rebuilt from the modified one, except the live health and armor.
    std::int64_t b_max_hp = max_hp;
    std::int64_t b_min_attack = min_attack;
    std::int64_t b_max_attack = max_attack;
    std::int64_t b_armor = battle.armor;
    std::int64_t b_max_armor = max_armor;
    std::int64_t b_speed = speed;
    std::int64_t buff_strikes = 0;
    for (const BattleBuff& buff : battle_buffs) {
        b_max_hp += buff.max_hp;
        b_max_attack += buff.max_attack;
        // A negative min attack in a buff counts as 0, and a positive one adds at most the max
        // attack reached so far. With max attack at 6, a buff of 10 adds 6. Max attack from buffs
        // later in the list is not counted yet, so the order of the list can matter.
        b_min_attack += bound(buff.min_attack, 0, b_max_attack);
        // A live value: a held armor buff restores (or takes) that much again at every recalculation.
        b_armor += buff.armor;
        b_max_armor += buff.max_armor;
        b_speed += buff.speed;
        buff_strikes += buff.strikes;
    }
    // Starts from base_strikes because b_speed already contains the modified speed; starting from
    // strikes would count that speed twice. With 1 base strike, speed 4, a speed buff of 2 and 3
    // speed per strike this gives 1 + 6 / 3 = 3, not 4. It uses the speed before the limit below,
    // so speed under zero still costs strikes.
    std::int64_t b_strikes = base_strikes + steps_of(b_speed, per_strike) + buff_strikes;

    // The limits differ from the modified layer: battle max attack is at least 1 and battle speed
    // at least 0. Each maximum is limited before the value it caps, so min attack and live armor
    // are held to the final figures.
    b_max_hp = bound(b_max_hp, 1, STAT_LIMIT);
    b_max_attack = bound(b_max_attack, 1, STAT_LIMIT);
    b_min_attack = bound(b_min_attack, 0, b_max_attack);
    b_max_armor = bound(b_max_armor, 0, STAT_LIMIT);
    b_armor = bound(b_armor, 0, b_max_armor);
    b_speed = bound(b_speed, 0, STAT_LIMIT);
    b_strikes = bound(b_strikes, 1, STAT_LIMIT);

    battle.max_hp = to_int(b_max_hp);
    battle.min_attack = to_int(b_min_attack);
    battle.max_attack = to_int(b_max_attack);
    battle.armor = to_int(b_armor);
    battle.max_armor = to_int(b_max_armor);
    battle.speed = to_int(b_speed);
    battle.strikes = to_int(b_strikes);
    // Battle health is left as it is: it may stay above a lowered maximum, and below 0.
}

bool Character::try_apply_buff(const Buff& new_buff) {
    if (!try_add_buff(buffs, new_buff)) return false;
    calc_modified_stats();
    return true;
}

bool Character::try_remove_buff(const Buff& target_buff) {
    remove_buffs_named(buffs, target_buff.buff_stats.name);
    return true;
}

bool Character::try_apply_battle_buff(const BattleBuff& buff) {
    if (!try_add_battle_buff(battle_buffs, buff)) {
        if (eng::console_takes(eng::LogLevel::INFO))
            eng::log_info(LOG, "Found unique battle buff, returning: " + buff.buff_name);
        return false;
    }
    if (eng::console_takes(eng::LogLevel::INFO))
        eng::log_info(LOG, "Adding new battle buff, returning: " + buff.buff_name);
    // Announced before the recalculation, so a listener finds the buff in the list while the stats
    // are still those from before it.
    announce_conditions_changed();
    calc_modified_stats();
    return true;
}

// Announces and recalculates even when no buff of that name was held. Taking away a buff that
// raised max health leaves the live health alone, so it can end up above the new maximum.
void Character::remove_battle_buff(std::string_view buff_name) {
    remove_battle_buffs_named(battle_buffs, buff_name);
    announce_conditions_changed();
    calc_modified_stats();
}

// ---- damage rules --------------------------------------------------------------------------------

Attack Character::try_attack() {
    const CombatServices& services = combat_services();
    Attack attack;
    const CharacterStats blank;
    const CharacterStats& battle = current_battle_stats ? *current_battle_stats : blank;
    // Without a random source the roll is the lower of the two limits, so the result is fixed.
    attack.info.damage = services.rng ? services.rng->randi_range(battle.min_attack, battle.max_attack)
                                      : std::min(battle.min_attack, battle.max_attack);
    if (enemy_id == 0) {
        // The run's figure and the signal take the raw roll, before the defender's armor or Ward
        // has taken anything off.
        if (services.game_progress) services.game_progress->damage_dealt_this_run += attack.info.damage;
        if (services.signal_bus) services.signal_bus->hero_dealt_damage.emit(attack.info.damage);
    }
    return attack;
}

// Takes a blow in a fixed order: armor first, then Ward and health through apply_direct_damage,
// then the triggers that depend on the outcome. A blow of 10 against 4 armor and a held Ward
// reports 10 incoming, 4 blocked, 3 prevented and 3 net.
AttackResult Character::accept_attack(const Attack& attack) {
    const CombatServices& services = combat_services();
    int amount = attack.info.damage;
    // A blow without damage ends here: no recalculation, no trigger, and no Exposed or Ward stack
    // is spent.
    if (amount <= 0) {
        if (services.signal_bus) services.signal_bus->attacked_with_zero_damage.emit();
        return AttackResult{};
    }
    AttackResult result;
    result.info.incoming_damage = attack.info.damage;

    // Brings the battle record up to date before its armor is read, so that buffs added or dropped
    // since the last recalculation count for this blow.
    calc_modified_stats();
    // Held for the whole blow, so a listener that swaps the record cannot leave it dangling.
    const std::shared_ptr<CharacterStats> record =
        current_battle_stats ? current_battle_stats : (current_battle_stats = std::make_shared<CharacterStats>());
    CharacterStats& battle = *record;

    // A blow that ignores armor skips the whole block, so it also leaves the Exposed stacks as
    // they are.
    if (battle.armor > 0 && !attack.info.ignore_armor) {
        Condition* exposed = get_condition(condition_names::EXPOSED);
        if (exposed && exposed->stacks > 0) {
            // The blow goes past the armor: nothing is blocked.
            if (--exposed->stacks <= 0) remove_conditions_named(condition_names::EXPOSED);
        } else {
            // The old armor is kept because both subtractions need it. Armor 5 against a blow of 8
            // leaves 0 armor and 3 damage to pass on, with 5 blocked; against a blow of 3 it
            // leaves 2 armor and no damage.
            const int armor_before = battle.armor;
            battle.armor = to_int(bound(static_cast<std::int64_t>(armor_before) - amount, 0, STAT_LIMIT));
            amount = to_int(bound(static_cast<std::int64_t>(amount) - armor_before, 0, STAT_LIMIT));
            const int armor_lost = armor_before - battle.armor;
            result.info.blocked_damage = armor_lost;
            if (armor_lost > 0) {
                if (services.signal_bus) services.signal_bus->armor_lost.emit(this, armor_lost);
                // Set before ON_BREACHED and ON_BLOCK fire, so whatever they run finds this blow's
                // figure. Listeners of armor_lost run earlier and get the amount as an argument.
                last_armor_lost = armor_lost;
            }
            if (battle.armor <= 0 && !breached) {
                // Raised before the trigger fires, so a blow taken from inside it cannot fire it
                // again. new_battle_setup clears the flag, so armor that is restored and broken
                // again in the same battle does not count twice.
                breached = true;
                fire_trigger(CombatTrigger::ON_BREACHED);
            }
            if (services.signal_bus) services.signal_bus->attack_blocked_by_armor.emit();
            if (services.audio) services.audio->play_sfx(SfxSlot::BLOCK);
            fire_trigger(CombatTrigger::ON_BLOCK);
        }
    }

    const int prevented = apply_direct_damage(amount);
    result.info.net_damage = amount - prevented;
    result.info.prevented_damage = prevented;

    if (enemy_id == 0 && services.game_progress) services.game_progress->damage_taken_this_run += amount;

    if (amount > 0 && (battle.armor <= 0 || attack.info.ignore_armor)) {
        if (services.audio) services.audio->play_sfx(SfxSlot::HURT);
        fire_trigger(CombatTrigger::ON_HURT);
    }
    // Half is rounded down: with a maximum of 15 the limit is 7, and a fighter at 8 is not
    // battered yet. The flag is raised before the trigger for the same reason as breached.
    if (battle.current_hp <= battle.max_hp / 2 && !battered) {
        battered = true;
        fire_trigger(CombatTrigger::ON_BATTERED);
    }
    return result;
}

int Character::apply_direct_damage(int amount) {
    // Damage never heals.
    amount = std::max(amount, 0);
    int prevented = 0;
    Condition* ward = get_condition(condition_names::WARD);
    if (ward && ward->stacks > 0 && amount > 0) {
        // Half of the blow whatever the stacks: a Ward of 1 still halves a blow of 10.
        prevented = amount / 2;
        // A blow of 7 has 3 prevented and 4 go through, and the Ward loses 3 stacks. A Ward of 1
        // against 10 still prevents 5, drops to -4 and is removed.
        amount -= prevented;
        ward->stacks -= prevented;
        // The removal can free the condition, so ward must not be used after this line.
        if (ward->stacks <= 0) remove_conditions_named(condition_names::WARD);
        last_damage_prevented = prevented;
        // Built only when someone reads it: a warded fighter takes many blows.
        if (eng::console_takes(eng::LogLevel::INFO))
            eng::log_info(LOG, fmt::format("Setting last_damage_prevented to: {}", prevented));
        fire_trigger(CombatTrigger::ON_DAMAGE_PREVENTED);
    }
    // Fetched only after the trigger above, which may have healed the fighter or replaced the
    // record; a reference taken earlier could miss that.
    CharacterStats& battle = ensure(current_battle_stats);
    // Not held at 0, so an overkill stays visible as negative health; is_alive tests for more than
    // 0.
    battle.current_hp = to_int(static_cast<std::int64_t>(battle.current_hp) - amount);
    calc_modified_stats();
    if (amount > 0) fire_trigger(CombatTrigger::ON_ANY_HP_LOSS);
    return prevented;
}

// The sum is limited, not just the gain: health 18 of 20 healed by 5 ends at 20. A negative amount
// takes health away but stops at 0, and no damage trigger fires for it.
void Character::battle_heal(int amount) {
    CharacterStats& battle = ensure(current_battle_stats);
    battle.current_hp = to_int(bound(static_cast<std::int64_t>(battle.current_hp) + amount, 0, battle.max_hp));
    calc_modified_stats();
}

void Character::battle_restore_armor(int amount) {
    CharacterStats& battle = ensure(current_battle_stats);
    // Limited by the max armor of the last rebuild. The recalculation that follows then adds the
    // armor of held battle buffs once more, again up to the maximum.
    battle.armor = to_int(bound(static_cast<std::int64_t>(battle.armor) + amount, 0, battle.max_armor));
    calc_modified_stats();
}

void Character::dungeon_heal(int amount) {
    if (!stats) return;
    // Before the first recalculation there is no modified maximum, so the authored one is used.
    const int ceiling = modified_stats ? modified_stats->max_hp : stats->max_hp;
    stats->current_hp = to_int(bound(static_cast<std::int64_t>(stats->current_hp) + amount, 0, ceiling));
    calc_modified_stats();
}

// ---- triggers ------------------------------------------------------------------------------------

void Character::fire_trigger(CombatTrigger trigger) {
    if (inventory) inventory->process_items_on_trigger(trigger);
    if (class_inventory) class_inventory->process_items_on_trigger(trigger);
    tick_conditions(trigger);
}

void Character::process_item_triggers(CombatTrigger trigger) {
    if (inventory) inventory->process_items_on_trigger(trigger);
    if (class_inventory) class_inventory->process_items_on_trigger(trigger);
}

eng::Task<void> Character::process_trigger(CombatTrigger trigger) {
    // The conditions pass's closing frame, waited here rather than in a task of its own.
    fire_trigger(trigger);
    co_await eng::next_frame();
}

void Character::announce_conditions_changed() {
    if (SignalBus* bus = combat_services().signal_bus) bus->conditions_changed.emit(this);
}

void Character::queue_effect(QueuedEffect effect) {
    if (EffectQueue* queue = combat_services().effect_queue) queue->queue_effect(std::move(effect));
}

// ---- conditions ----------------------------------------------------------------------------------

Condition* Character::get_condition(std::string_view condition_name) const {
    // The pointer is borrowed from the list. Removing the condition, or a pass of tick_conditions
    // that drops it, can free it, so look it up again after firing a trigger.
    for (const auto& condition : conditions)
        if (condition && condition->condition_name == condition_name) return condition.get();
    return nullptr;
}

void Character::remove_conditions_named(std::string_view condition_name) {
    // Empty entries are dropped along with the matches.
    std::erase_if(conditions, [&](const std::shared_ptr<Condition>& condition) {
        return !condition || condition->condition_name == condition_name;
    });
}

void Character::add_condition(std::shared_ptr<Condition> condition) {
    if (!condition) return;
    const CombatServices& services = combat_services();
    int stacks_now = 0;
    if (Condition* held = get_condition(condition->condition_name)) {
        // The held one keeps its own trigger; the newcomer is dropped.
        held->stacks = to_int(static_cast<std::int64_t>(held->stacks) + condition->stacks);
        // Copied out because held may be freed by the removal on the next line, while the count is
        // still needed at the end. Held 3 plus 2 gives 5; held 3 plus -3 gives 0 and removes the
        // condition.
        stacks_now = held->stacks;
        // The name is taken from the newcomer, which the parameter keeps alive. A view of the held
        // condition's own name could end with that condition in the middle of the removal.
        if (stacks_now <= 0) remove_conditions_named(condition->condition_name);
    } else {
        if (condition->stacks <= 0) {
            // A condition without stacks would act (a Ward would halve a blow) until the next pass dropped it.
            eng::log_warn(LOG, fmt::format("refused a {} condition without stacks", condition->condition_name));
            return;
        }
        stacks_now = condition->stacks;
        conditions.push_back(condition);
    }
    announce_conditions_changed();
    // Reports the total after the merge, not the stacks just added, and does so for the hero only.
    if (condition->condition_name == condition_names::BLEED && is_hero() && services.check_bleed_stacks)
        services.check_bleed_stacks(stacks_now);
}

eng::Task<void> Character::process_conditions_on_trigger(CombatTrigger trigger) {
    tick_conditions(trigger);
    co_await eng::next_frame();
}

void Character::tick_conditions(CombatTrigger trigger) {
    // A tick only queues effects, but the list is walked as it stood when the pass began.
    if (!conditions.empty()) {
        // Most passes tick nothing: the snapshot is taken only when one of them ticks.
        const bool any_ticks = std::any_of(conditions.begin(), conditions.end(), [trigger](const auto& condition) {
            return condition && condition->tick_trigger == trigger;
        });
        if (any_ticks) {
            // Holding shared pointers keeps each condition alive through the pass, even if a tick
            // takes it off the list. A condition added during the pass is not in the copy and
            // waits for the next one.
            eng::SmallList<std::shared_ptr<Condition>, 8> held;
            for (const auto& condition : conditions) held.push_back(condition);
            for (std::size_t i = 0; i < held.size(); ++i)
                if (held[i] && held[i]->tick_trigger == trigger) held[i]->tick(*this);
        }
        std::erase_if(conditions,
                      [](const std::shared_ptr<Condition>& condition) { return !condition || condition->stacks <= 0; });
    }
    // Sent at the end of every pass, also when nothing ticked or the list is empty.
    announce_conditions_changed();
}

// ---- battle and turn setup -----------------------------------------------------------------------

void Character::claim_inventory() {
    if (inventory) inventory->set_ownership(this);
    if (class_inventory) class_inventory->set_ownership(this);
}

// Order matters here. The lists are emptied before the recalculation so that nothing from the last
// battle enters the new record, and live health and armor are written after it because the rebuild
// does not fill them from the modified layer. Listeners of stats_changed therefore see the new
// record once before its health is set.
void Character::new_battle_setup() {
    claim_inventory();
    if (!is_hero()) TorchlightBuffGenerator::generate_and_assign(*this);
    // A new record instead of a cleared one: anyone still holding the old pointer keeps the last
    // battle's figures.
    current_battle_stats = std::make_shared<CharacterStats>();
    battle_buffs.clear();
    conditions.clear();
    calc_modified_stats();
    // Without an authored record the recalculation did nothing and modified_stats may be null, so
    // the code below could not read it.
    if (!stats) return;

    breached = false;
    battered = false;
    CharacterStats& battle = *current_battle_stats;
    const CharacterStats& modified = *modified_stats;
    battle.max_hp = modified.max_hp;
    // The hero brings in the carried health, which the recalculation has just held between 1 and
    // the maximum; any other fighter starts at full health.
    battle.current_hp = is_hero() ? stats->current_hp : modified.max_hp;
    battle.armor = modified.armor;
    battle.max_armor = modified.max_armor;

    // The removal is the last test on purpose of order: it takes a biscuit as it answers, so it
    // may run only once the hero is known to be below the maximum. At 15 of 20 one biscuit goes
    // and a heal of 3 is queued; at 20 of 20 none is spent.
    if (is_hero() && stats->current_hp < modified.max_hp && consumable_inventory &&
        consumable_inventory->try_remove_item(GlobalEnums::ConsumableItem::BISCUIT)) {
        QueuedEffect biscuit;
        biscuit.type = CombatEffect::HEAL_HP;
        biscuit.target = this;
        biscuit.amount = BISCUIT_HEAL;
        biscuit.source_name = std::string(BISCUIT_SOURCE);
        queue_effect(std::move(biscuit));
    }
}

eng::Task<void> Character::new_turn_setup() {
    // process_trigger(TURN_START) without a task of its own: this runs every turn.
    fire_trigger(CombatTrigger::TURN_START);
    co_await eng::next_frame();
    // The signal is awaited only while a batch is running. With no queue, or an idle one, the
    // setup ends after the single frame.
    if (EffectQueue* queue = combat_services().effect_queue; queue && queue->queue_is_processing)
        co_await queue->all_effects_processed;  // the batch under way, as drain() would wait
}

// Only stores the buff, replacing an earlier one; process_torchlight_buff decides when it takes
// effect. An effect outside the four cases leaves a buff that changes no stat.
void Character::setup_torchlight_buff(CombatEffect effect, int amount) {
    BattleBuff buff;
    buff.buff_name = std::string(DARKNESS_BUFF);
    buff.unique = true;
    switch (effect) {
        case CombatEffect::GAIN_MAX_ATTACK:
            buff.max_attack = amount;
            break;
        case CombatEffect::GAIN_MIN_ATTACK:
            buff.min_attack = amount;
            break;
        case CombatEffect::GAIN_ARMOR:
            // Raises the ceiling and leaves live armor alone. An amount put in buff.armor would be
            // added to live armor at every recalculation.
            buff.max_armor = amount;
            break;
        case CombatEffect::GAIN_SPEED:
            buff.speed = amount;
            break;
        default:
            break;
    }
    torchlight_buff = buff;
}

bool Character::torchlight_buff_active() const {
    return torchlight_buff && holds_battle_buff(battle_buffs, torchlight_buff->buff_name);
}

// Compares the light with the buff list and acts only on a difference. Applying goes through the
// queue, so the buff is not held until the queue gets to it and a second call before then queues
// it again; its unique flag makes try_apply_battle_buff refuse the duplicate. Removal happens at
// once.
void Character::process_torchlight_buff() {
    if (!torchlight_buff) return;
    const TorchlightManager* light = combat_services().torchlight;
    // Without a torchlight service only the record's own flag can make it dark.
    const bool dark =
        (light && light->current_tier() == TorchlightTier::NONE) || (stats && stats->always_has_torchlight_buff);
    const bool active = torchlight_buff_active();
    if (dark && !active) {
        QueuedEffect effect;
        effect.type = CombatEffect::APPLY_BATTLE_BUFF;
        effect.target = this;
        effect.source_name = torchlight_buff->buff_name;
        effect.description = torchlight_buff->buff_name;
        // A copy goes out and torchlight_buff stays, so the buff can be applied again after the
        // light has come and gone.
        effect.data.battle_buff = *torchlight_buff;
        queue_effect(std::move(effect));
    } else if (!dark && active) {
        remove_battle_buff(torchlight_buff->buff_name);
    }
}

// ---- resets --------------------------------------------------------------------------------------

void Character::full_heal() {
    if (!stats) return;
    // Uses the authored maximum, so bonuses are not filled: with 20 authored and 5 from items the
    // fighter ends at 20 of 25.
    stats->current_hp = stats->max_hp;
    calc_modified_stats();
}

void Character::hard_reset() {
    full_heal();
    if (!is_hero()) return;
    const CombatServices& services = combat_services();
    if (SignalBus* bus = services.signal_bus) {
        // The links outlive a reset, so they are made only when missing. Connecting again at each
        // reset would run the recalculation several times per signal.
        if (!inventory_updated_link_.is_connected())
            inventory_updated_link_ = bus->inventory_updated.connect([this] { calc_modified_stats(); }, this);
        if (!battle_finished_link_.is_connected())
            battle_finished_link_ = bus->battle_finished.connect([this] { calc_modified_stats(); }, this);
    }
    if (TorchlightManager* light = services.torchlight) {
        if (readings::tutorial_floor_complete())
            light->reset();
        else
            light->set_current_torchlight(3.0);
    }
    if (inventory) inventory->clear_items();
    if (class_inventory) class_inventory->clear_items();
    if (consumable_inventory) consumable_inventory->clear_items();
    // The next recalculation drops them from the stats.
    buffs.clear();
}

void Character::set_current_hp(int new_hp) {
    if (!stats) return;
    // Stored as given and then limited by the recalculation: 0 becomes 1, and a value above the
    // modified maximum becomes that maximum.
    stats->current_hp = new_hp;
    calc_modified_stats();
}

}  // namespace game
