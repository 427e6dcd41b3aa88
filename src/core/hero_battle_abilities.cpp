/*
 * Lets hero abilities react to combat triggers: a try_proc returns at once on a trigger that is
 * not its own, checks its other conditions, then hands its outcome to the shared effect queue
 * through the small helpers at the top. Bloodlet, Quickdraw, Siphon, Weighed Down and the two
 * latch abilities also change a fighter directly, outside the queue. The fighters, queue, sound,
 * bus and torchlight come from combat_services() as pointers that may be null and are tested
 * before use. The description methods build the matching texts, and one registration function ties
 * class names to classes.
 */
#include "core/hero_battle_abilities.hpp"

#include <algorithm>
#include <cstddef>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Abilities";

using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;
using GlobalEnums::StatType;

Character* run_hero() {
    GameManager* manager = combat_services().game_manager;
    return manager ? manager->hero.get() : nullptr;
}

Character* run_enemy() {
    GameManager* manager = combat_services().game_manager;
    return manager ? manager->enemy.get() : nullptr;
}

// Anyone who is not the run's hero counts as the enemy side, so the hero is returned for them. The
// result is null when there is no manager or the other side has no fighter, so callers must test
// it.
Character* opponent_of(const Character* owner) {
    Character* hero = run_hero();
    return owner == hero ? run_enemy() : hero;
}

// Guards the dereferences of current_battle_stats further down: a null fighter and a fighter
// without a battle record both give false.
bool in_battle(const Character* fighter) {
    return fighter && fighter->current_battle_stats;
}

// False when a uniform draw lands above the chance, so a chance of 1.0 always passes.
bool roll(double chance) {
    // Uses up one draw of the shared combat generator. Callers put it last in their conditions, so
    // a trigger that is not theirs costs no draw and leaves the later rolls as they were.
    return combat_rng().randf() <= chance;
}

void play_gain_attack() {
    if (AudioService* audio = combat_services().audio) audio->play_sfx(SfxSlot::GAIN_ATTACK);
}

void queue(const Ability& ability, QueuedEffect effect) {
    if (EffectQueue* effects = combat_services().effect_queue) {
        effects->queue_effect(std::move(effect));
    } else {
        // Without a queue the effect is dropped with a warning, but whatever the ability has
        // already changed directly on a fighter stays changed.
        eng::log_warn(LOG, fmt::format("\"{}\" fired with no effect queue to take its effect", ability.name));
    }
}

// The amount stays 0 for effects whose content travels in `data` as a condition or a battle buff.
// Bloodlet and Heads or Tails overwrite the source name afterwards.
QueuedEffect effect_on(const Ability& ability, CombatEffect type, Character* target, int amount = 0) {
    QueuedEffect effect;
    effect.type = type;
    effect.target = target;
    effect.amount = amount;
    effect.source_name = ability.name;
    return effect;
}

// Nibble and Pummel, which put their condition on the opponent, pass true for `is_bad`; the other
// callers leave it false.
void queue_condition(const Ability& ability, Character* target, std::shared_ptr<Condition> condition,
                     bool is_bad = false) {
    QueuedEffect effect = effect_on(ability, CombatEffect::APPLY_CONDITION, target);
    effect.is_bad = is_bad;
    effect.data.condition = std::move(condition);
    queue(ability, std::move(effect));
}

// Fills in only the name and the unique flag; the caller then sets the one stat it wants to
// change. Fearless and Flourish ask for a unique buff, while Heads or Tails, Rumble and Weighed
// Down do not.
BattleBuff buff_of(const Ability& ability, bool unique) {
    BattleBuff buff;
    buff.buff_name = ability.name;
    buff.unique = unique;
    return buff;
}

void queue_buff(const Ability& ability, Character* target, BattleBuff buff) {
    QueuedEffect effect = effect_on(ability, CombatEffect::APPLY_BATTLE_BUFF, target);
    effect.data.battle_buff = std::move(buff);
    queue(ability, std::move(effect));
}

// The values every keyed description shares, then the class's own.
std::string keyed(std::string_view key, std::string amount, std::string chance, eng::Placeholders own) {
    // The shared values are appended to the class's own list, so a class must not use the names
    // amount, chance, chance_to or gain for itself, or the list would hold two entries under one
    // name.
    own.emplace_back("amount", std::move(amount));
    own.emplace_back("chance", std::move(chance));
    own.emplace_back("chance_to", eng::tr("chance_to"));
    own.emplace_back("gain", eng::tr("stat_gain"));
    return eng::tr(key, own);
}

std::string plain_amount(const Ability& a) {
    // The same value is passed as both ends of the transition, so the plain text goes through the
    // same formatter as the upgrade text.
    return Ability::format_transition(a.effect_amount, a.effect_amount);
}

std::string plain_chance(const Ability& a) {
    return Ability::highlight(Ability::percent_text(a.proc_chance));
}

std::string whole(int value) {
    return fmt::format("{}", value);
}

// The latch abilities: raise the owner's battle max attack while `state` holds, take it back when it
// stops. The change sits on the battle record, so a recalculation drops it without telling the latch.
void latch_attack(Ability& ability, Character* owner, bool state) {
    if (!in_battle(owner)) return;
    // `enabled` remembers that the bonus is in place, so repeated triggers with an unchanged state
    // do nothing. With an effect_amount of 2 and a max_attack of 5, the first true state gives 7,
    // further true states leave 7, and the first false state brings it back to 5.
    if (state && !ability.enabled) {
        ability.enabled = true;
        owner->current_battle_stats->max_attack += ability.effect_amount;
        queue(ability, effect_on(ability, ability.effect, owner, ability.effect_amount));
        play_gain_attack();
    } else if (!state && ability.enabled) {
        ability.enabled = false;
        owner->current_battle_stats->max_attack -= ability.effect_amount;
        // The release reports the same amount with a minus sign, -2 for a bonus of 2, and unlike
        // the gain it plays no sound.
        queue(ability, effect_on(ability, ability.effect, owner, -ability.effect_amount));
    }
}


}  // namespace

void register_hero_battle_ability_classes() {
    // A function-local static is initialised once, so the lambda runs a single time even though
    // the function is called at start-up and may be called again later. A new ability class needs
    // its own line in the list to be registered.
    static const bool registered = [] {
        register_ability_class_of<BarrierAbility>("BarrierAbility");
        register_ability_class_of<BloodletAbility>("BloodletAbility");
        register_ability_class_of<BloodpactCondition>("BloodpactCondition");
        register_ability_class_of<Desperation>("Desperation");
        register_ability_class_of<EntryHazardAbility>("EntryHazardAbility");
        register_ability_class_of<FearlessAbility>("FearlessAbility");
        register_ability_class_of<FlourishAbility>("FlourishAbility");
        register_ability_class_of<ForcedEvolutionAbility>("ForcedEvolutionAbility");
        register_ability_class_of<HeadsOrTailsAbility>("HeadsOrTailsAbility");
        register_ability_class_of<ImmolateAbility>("ImmolateAbility");
        register_ability_class_of<NibbleAbility>("NibbleAbility");
        register_ability_class_of<Perfectionist>("Perfectionist");
        register_ability_class_of<PummelAbility>("PummelAbility");
        register_ability_class_of<Quickdraw>("Quickdraw");
        register_ability_class_of<RebukeAbility>("RebukeAbility");
        register_ability_class_of<RumbleAbility>("RumbleAbility");
        register_ability_class_of<SiphonAbility>("SiphonAbility");
        register_ability_class_of<WeighedDownAbility>("WeighedDownAbility");
        return true;
    }();
    (void)registered;
}

namespace {
// Also at start-up, for whatever reads item records before the game is built.
const bool REGISTERED_AT_START = (register_hero_battle_ability_classes(), true);
}  // namespace

// ---- Barrier ---------------------------------------------------------------------------------

void BarrierAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // proc_chance is not rolled here, so a matching trigger with a character always queues a new
    // ward built from effect_amount.
    if (current_trigger != trigger || !character) return;
    queue_condition(*this, character, std::make_shared<WardCondition>(effect_amount));
}

void BarrierAbility::generate_desc() {
    description = generate_upgrade_desc(effect_amount, effect_amount, proc_chance, proc_chance);
}

// The two chance parameters are left unnamed because the proc does not depend on a chance; only
// the amounts reach the text.
std::string BarrierAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return keyed("ability_barrier_desc", format_transition(current_amount, next_amount), "",
                 {{"ward", eng::tr("cond_ward_name")}});
}

// ---- Bloodlet --------------------------------------------------------------------------------

void BloodletAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Compares with TURN_START itself and not with the `trigger` field, so giving the ability
    // another trigger value does not move it to another moment.
    if (current_trigger != CombatTrigger::TURN_START || !in_battle(character)) return;
    // One slot per Bleed or Weakened stack, then one per lowered field of each battle buff.
    struct Slot {
        // A slot has just one of its two members set: `condition` for a stack of a condition,
        // `field` for a lowered stat. The loop below tells them apart by whether `condition` is
        // null.
        std::shared_ptr<Condition> condition;
        int* field = nullptr;
    };
    std::vector<Slot> slots;
    for (const auto& condition : character->conditions) {
        if (!condition) continue;
        if (condition->condition_name != condition_names::BLEED &&
            condition->condition_name != condition_names::WEAKENED)
            continue;
        // Stacks act as weight in the draw. Bleed with 3 stacks, Weakened with 1 and a buff with
        // speed -2 make five slots, so the first pick hits Bleed three times in five; a lowered
        // field gets one slot however low it is.
        for (int i = 0; i < condition->stacks; ++i) slots.push_back({condition, nullptr});
    }
    for (BattleBuff& buff : character->battle_buffs) {
        // The pointers lead straight into the elements of battle_buffs, so no buff may be added or
        // removed while `slots` is in use. The `armor` and `strikes` fields are not in the list
        // and are therefore not mended.
        for (int* field : {&buff.min_attack, &buff.max_attack, &buff.speed, &buff.max_armor, &buff.max_hp})
            if (*field < 0) slots.push_back({nullptr, field});
    }
    // With nothing to mend the ability ends here, before the HP cost, the queued effect and the
    // signal.
    if (slots.empty()) return;

    // effect_amount is an upper limit. With 3 and a single slot for speed -2, two steps bring the
    // speed to 0, the slot goes and the loop ends with one step unused. The test for empty slots
    // also keeps the modulo below from dividing by zero.
    for (int used = 0; used < effect_amount && !slots.empty(); ++used) {
        const std::size_t pick = combat_rng().randi() % slots.size();
        // This has to be a copy of the pointer and not a reference into `slots`: it keeps the
        // condition alive after the character drops it and stays a steady value to compare with
        // while slots are being erased.
        if (std::shared_ptr<Condition> condition = slots[pick].condition) {
            if (--condition->stacks <= 0) {
                std::erase(character->conditions, condition);
                // A condition can fill several slots, and all of them must go with it; otherwise a
                // later pick would spend a step on a condition the character no longer has.
                std::erase_if(slots, [&](const Slot& slot) { return slot.condition == condition; });
            }
        } else if (++*slots[pick].field >= 0) {
            // A lowered field has a single slot, so erasing the picked one is enough. The buff
            // itself stays on the character with that field at 0.
            slots.erase(slots.begin() + static_cast<std::ptrdiff_t>(pick));
        }
    }
    // The queued effect carries no amount and no payload, since the mending has already been done
    // directly on the character. Its source name is INFO_SOURCE in place of the ability's name.
    QueuedEffect info = effect_on(*this, CombatEffect::INFO_ONLY, character);
    info.source_name = std::string(INFO_SOURCE);
    queue(*this, std::move(info));
    // The cost is the full hp_cost whether one step or all of them were used, and it is taken from
    // the battle record directly, not through the queue.
    character->current_battle_stats->current_hp -= hp_cost;
    // Emitted last, so listeners find the stacks, the buff fields and the HP already changed.
    if (SignalBus* bus = combat_services().signal_bus) bus->conditions_changed.emit(character);
}

void BloodletAbility::generate_desc() {
    description = generate_upgrade_desc(effect_amount, effect_amount, proc_chance, proc_chance);
}

std::string BloodletAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return keyed("ability_bloodlet_desc", format_transition(current_amount, next_amount), "",
                 {{"trigger", eng::tr("trigger_turn_start")}, {"hp_cost", whole(hp_cost)}, {"hp", eng::tr("stat_hp")}});
}

// The base class knows nothing of hp_cost, so it is copied here after the shared fields. When
// `other` is of another class the cast gives null and hp_cost keeps its value.
void BloodletAbility::copy_authored_from(const Ability& other) {
    Ability::copy_authored_from(other);
    if (auto* same = dynamic_cast<const BloodletAbility*>(&other)) hp_cost = same->hp_cost;
}

// ---- Bloodpact -------------------------------------------------------------------------------

void BloodpactCondition::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character) return;
    // An even coin that does not involve proc_chance: a draw of 0.3 picks the holder, a draw of
    // 0.7 the opponent. If the opponent is picked but there is none, nothing is queued.
    Character* target = combat_rng().randf() < 0.5 ? character : opponent_of(character);
    if (!target) return;
    queue_condition(*this, target, std::make_shared<BleedCondition>(effect_amount));
}

void BloodpactCondition::generate_desc() {
    description = fmt::format("When the battle begins, flip a coin. Apply {} Bleed to you or the enemy.",
                              highlight(whole(effect_amount)));
}

std::string BloodpactCondition::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return fmt::format("When the battle begins, flip a coin. Apply {} → {} Bleed to you or the enemy.", current_amount,
                       highlight(whole(next_amount)));
}

// ---- Desperation and Perfectionist -----------------------------------------------------------

void Desperation::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger) return;
    Character* hero = run_hero();
    if (!hero) return;
    // The state is read from the run's hero, while the bonus goes on `character`, which
    // latch_attack checks for null and for a battle record. The bonus changes only when the
    // trigger arrives, not at the moment `battered` does.
    latch_attack(*this, character, hero->battered);
}

void Desperation::generate_desc() {
    description = fmt::format("Increase base attack by {} when under half HP.", effect_amount);
}

void Perfectionist::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger) return;
    Character* hero = run_hero();
    // Must come before the reference below, which dereferences the hero's battle record.
    if (!in_battle(hero)) return;
    const CharacterStats& battle = *hero->current_battle_stats;
    // Full HP means exact equality on the battle record: 20 of 20 sets the latch, and 19 of 20 at
    // the next trigger releases it.
    latch_attack(*this, character, battle.current_hp == battle.max_hp);
}

void Perfectionist::generate_desc() {
    description = fmt::format("Increase base attack by {} while at full HP.", effect_amount);
}

// ---- Entry Hazard and Forced Evolution -------------------------------------------------------

void EntryHazardAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Nothing is rolled, so thorns are queued for the holder whenever the trigger matches.
    if (current_trigger != trigger || !character) return;
    queue_condition(*this, character, std::make_shared<ThornsCondition>(effect_amount));
}

void EntryHazardAbility::generate_desc() {
    description = generate_upgrade_desc(effect_amount, effect_amount, proc_chance, proc_chance);
}

std::string EntryHazardAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return keyed("ability_entry_hazard_desc", format_transition(current_amount, next_amount), "",
                 {{"trigger", eng::tr("trigger_battle_start")}, {"thorns", eng::tr("cond_thorns_name")}});
}

void ForcedEvolutionAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Works just as Entry Hazard does; the two differ in their texts and in the trigger value they
    // are given.
    if (current_trigger != trigger || !character) return;
    queue_condition(*this, character, std::make_shared<ThornsCondition>(effect_amount));
}

void ForcedEvolutionAbility::generate_desc() {
    description = generate_upgrade_desc(effect_amount, effect_amount, proc_chance, proc_chance);
}

std::string ForcedEvolutionAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return keyed("ability_forced_evolution_desc", format_transition(current_amount, next_amount), "",
                 {{"trigger", eng::tr("trigger_on_hurt")}, {"thorns", eng::tr("cond_thorns_name")}});
}

// ---- Fearless and Flourish -------------------------------------------------------------------

void FearlessAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !in_battle(character)) return;
    // Armor is tested before the roll, so a holder who still has armor uses up no draw. Only an
    // armor of 0 or less lets the chance decide.
    if (character->current_battle_stats->armor > 0 || !roll(proc_chance)) return;
    BattleBuff buff = buff_of(*this, true);
    buff.speed = effect_amount;
    queue_buff(*this, character, std::move(buff));
}

void FearlessAbility::generate_desc() {
    description = keyed("ability_fearless_desc", plain_amount(*this), plain_chance(*this),
                        {{"trigger", eng::tr("trigger_turn_start")},
                         {"armor", eng::tr("stat_armor")},
                         {"speed", eng::tr("stat_speed")}});
}

std::string FearlessAbility::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                                   double next_chance) {
    return keyed("ability_fearless_desc", format_transition(current_amount, next_amount),
                 format_chance_transition(current_chance, next_chance),
                 {{"trigger", eng::tr("trigger_turn_start")},
                  {"armor", eng::tr("stat_armor")},
                  {"speed", eng::tr("stat_speed")}});
}

void FlourishAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Only the presence of a character is needed, not a battle record, because the strikes travel
    // in a queued buff and no stat is read here.
    if (current_trigger != trigger || !character || !roll(proc_chance)) return;
    BattleBuff buff = buff_of(*this, true);
    buff.strikes = effect_amount;
    queue_buff(*this, character, std::move(buff));
}

void FlourishAbility::generate_desc() {
    description = keyed("ability_flourish_desc", plain_amount(*this), plain_chance(*this),
                        {{"trigger", eng::tr("trigger_battle_start")}, {"stat_strike", eng::tr("stat_strike")}});
}

std::string FlourishAbility::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                                   double next_chance) {
    return keyed("ability_flourish_desc", format_transition(current_amount, next_amount),
                 format_chance_transition(current_chance, next_chance),
                 {{"trigger", eng::tr("trigger_battle_start")}, {"stat_strike", eng::tr("stat_strike")}});
}

// ---- Heads or Tails --------------------------------------------------------------------------

void HeadsOrTailsAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character) return;
    // Uses a strict comparison in place of roll(), so the same draw decides between two outcomes
    // and something is queued either way. With a chance of 0.6, a draw of 0.59 is heads and a draw
    // of 0.6 is tails.
    const bool heads = combat_rng().randf() < proc_chance;
    BattleBuff buff = buff_of(*this, false);
    // The step is fixed at one point up or down; effect_amount plays no part.
    buff.max_attack = heads ? 1 : -1;
    // Built by hand and not through queue_buff, because the flag and the source name depend on the
    // side that came up. The buff itself keeps the ability's name for both sides.
    QueuedEffect effect = effect_on(*this, CombatEffect::APPLY_BATTLE_BUFF, character);
    effect.is_bad = !heads;
    effect.source_name = eng::tr(heads ? "info_heads" : "info_tails") + "!";
    effect.data.battle_buff = std::move(buff);
    queue(*this, std::move(effect));
}

void HeadsOrTailsAbility::generate_desc() {
    description = keyed("ability_heads_or_tails_desc", "", "",
                        {{"trigger", eng::tr("trigger_turn_start")},
                         {"add_chance", highlight(percent_text(proc_chance))},
                         {"remove_chance", highlight(percent_text(1.0 - proc_chance))},
                         {"max_attack", eng::tr("stat_maximum_attack")}});
}

// Tails is the complement of heads, so an upgrade moves the two chances in opposite directions:
// heads from 0.6 to 0.7 is shown with tails from 0.4 to 0.3.
std::string HeadsOrTailsAbility::generate_upgrade_desc(int, int, double current_chance, double next_chance) {
    return keyed("ability_heads_or_tails_desc", "", "",
                 {{"trigger", eng::tr("trigger_turn_start")},
                  {"add_chance", format_chance_transition(current_chance, next_chance)},
                  {"remove_chance", format_chance_transition(1.0 - current_chance, 1.0 - next_chance)},
                  {"max_attack", eng::tr("stat_maximum_attack")}});
}

// ---- Immolate --------------------------------------------------------------------------------

void ImmolateAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character || !roll(proc_chance)) return;
    Character* opponent = opponent_of(character);
    // Leaving here keeps the torchlight unspent when there is nobody to hurt.
    if (!opponent) return;
    queue(*this, effect_on(*this, CombatEffect::DEAL_DAMAGE, opponent, effect_amount));
    // The torchlight is consumed at once, while the damage waits in the queue. Without a
    // torchlight manager the damage is still queued and nothing is consumed.
    if (TorchlightManager* light = combat_services().torchlight) light->consume_torchlight(torchlight_cost);
}

void ImmolateAbility::generate_desc() {
    description = keyed("ability_immolate_desc", plain_amount(*this), plain_chance(*this),
                        {{"trigger", eng::tr("trigger_on_strike")},
                         {"damage", eng::tr("stat_damage")},
                         {"torch_cost", decimal_text(torchlight_cost)},
                         {"torch", eng::tr("stat_torch")}});
}

std::string ImmolateAbility::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                                   double next_chance) {
    return keyed("ability_immolate_desc", format_transition(current_amount, next_amount),
                 format_chance_transition(current_chance, next_chance),
                 {{"trigger", eng::tr("trigger_on_strike")},
                  {"damage", eng::tr("stat_damage")},
                  {"torch_cost", decimal_text(torchlight_cost)},
                  {"torch", eng::tr("stat_torch")}});
}

// Carries torchlight_cost over in addition to the shared fields; an ability of another class
// leaves the current cost as it is.
void ImmolateAbility::copy_authored_from(const Ability& other) {
    Ability::copy_authored_from(other);
    if (auto* same = dynamic_cast<const ImmolateAbility*>(&other)) torchlight_cost = same->torchlight_cost;
}

// ---- Nibble and Pummel -----------------------------------------------------------------------

void NibbleAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character || !roll(proc_chance)) return;
    // The roll has already been made by now, so a missing opponent wastes the draw and queues
    // nothing.
    if (Character* opponent = opponent_of(character))
        queue_condition(*this, opponent, std::make_shared<BleedCondition>(effect_amount), true);
}

void NibbleAbility::generate_desc() {
    description = keyed("ability_nibble_desc", plain_amount(*this), plain_chance(*this),
                        {{"trigger", eng::tr("trigger_battle_start")}, {"bleed", eng::tr("cond_bleed_name")}});
}

std::string NibbleAbility::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                                 double next_chance) {
    return keyed("ability_nibble_desc", format_transition(current_amount, next_amount),
                 format_chance_transition(current_chance, next_chance),
                 {{"trigger", eng::tr("trigger_battle_start")}, {"bleed", eng::tr("cond_bleed_name")}});
}

void PummelAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    // Follows the same path as Nibble, with Weakened in place of Bleed; effect_amount goes into
    // the new condition and is not a damage value.
    if (current_trigger != trigger || !character || !roll(proc_chance)) return;
    if (Character* opponent = opponent_of(character))
        queue_condition(*this, opponent, std::make_shared<WeakenedCondition>(effect_amount), true);
}

void PummelAbility::generate_desc() {
    description = keyed("ability_pummel_desc", plain_amount(*this), plain_chance(*this),
                        {{"trigger", eng::tr("trigger_on_strike")}, {"weakened", eng::tr("cond_weakened_name")}});
}

std::string PummelAbility::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                                 double next_chance) {
    return keyed("ability_pummel_desc", format_transition(current_amount, next_amount),
                 format_chance_transition(current_chance, next_chance),
                 {{"trigger", eng::tr("trigger_on_strike")}, {"weakened", eng::tr("cond_weakened_name")}});
}

// ---- Quickdraw -------------------------------------------------------------------------------

void Quickdraw::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !in_battle(character)) return;
    // A latch set in an earlier battle is spent: the draw comes once per battle.
    if (enabled && armed_for_.lock() != character->current_battle_stats) enabled = false;
    // While the latch belongs to the current battle record nothing more happens, so further
    // triggers neither deal damage nor play the sound again.
    if (enabled) return;
    Character* hero = run_hero();
    Character* enemy = run_enemy();
    // The speeds compared are those of the run's hero and enemy, whoever `character` is, so both
    // need a battle record before the next line reads them.
    if (!in_battle(hero) || !in_battle(enemy)) return;
    // A tie is not enough: 5 against 5 returns, 6 against 5 goes on. Returning before the latch is
    // set leaves the ability ready, so a hero who gains speed later in the battle can still set it
    // off.
    if (hero->current_battle_stats->speed <= enemy->current_battle_stats->speed) return;
    enabled = true;
    // Ties the latch to this battle's record. The member is locked like a weak pointer, so it does
    // not keep an old record alive, and once that record is gone the lock gives null, which no
    // longer matches and clears the latch.
    armed_for_ = character->current_battle_stats;
    // The damage is dealt here and now, not through the queue; the effect queued next is placed on
    // the holder and not on the enemy.
    enemy->apply_direct_damage(effect_amount);
    queue(*this, effect_on(*this, effect, character, effect_amount));
    play_gain_attack();
}

void Quickdraw::generate_desc() {
    description = fmt::format("Deal {} damage when faster than your enemy.", effect_amount);
}

// ---- Rebuke ----------------------------------------------------------------------------------

void RebukeAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character) return;
    // The amount is the damage the holder last prevented, not effect_amount, so
    // last_damage_prevented must be up to date before this trigger is fired. If 4 damage was
    // prevented, 4 is queued against the opponent.
    if (Character* opponent = opponent_of(character))
        queue(*this, effect_on(*this, CombatEffect::DEAL_DAMAGE, opponent, character->last_damage_prevented));
}

void RebukeAbility::generate_desc() {
    description =
        keyed("ability_rebuke_desc", "", plain_chance(*this), {{"trigger", eng::tr("trigger_on_damage_prevented")}});
}

std::string RebukeAbility::generate_upgrade_desc(int, int, double current_chance, double next_chance) {
    return keyed("ability_rebuke_desc", "", format_chance_transition(current_chance, next_chance),
                 {{"trigger", eng::tr("trigger_on_damage_prevented")}});
}

// ---- Rumble ----------------------------------------------------------------------------------

void RumbleAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character || !roll(proc_chance)) return;
    // Each entry of STATS is one equal share of the pick. This draw and the one for the sign
    // follow the roll, so changing their order would change what a given run of random numbers
    // produces.
    const StatType stat = STATS[combat_rng().randi() % STATS.size()];
    // An even coin sets the direction for the full amount: with an effect_amount of 2 the change
    // is +2 or -2, with nothing in between.
    const int change = combat_rng().randf() < 0.5 ? effect_amount : -effect_amount;
    BattleBuff buff = buff_of(*this, false);
    switch (stat) {
        case StatType::MAX_ATTACK:
            buff.max_attack = change;
            break;
        case StatType::MIN_ATTACK:
            buff.min_attack = change;
            break;
        case StatType::MAX_ARMOR:
            buff.armor = change;  // the live armor, which is what a rumble shakes
            break;
        case StatType::SPEED:
            buff.speed = change;
            break;
        // Takes any stat without a case of its own, so a new entry in STATS would change max HP
        // until it is given a case above.
        default:
            buff.max_hp = change;
            break;
    }
    queue_buff(*this, character, std::move(buff));
}

void RumbleAbility::generate_desc() {
    description = keyed("ability_rumble_desc", plain_amount(*this), plain_chance(*this),
                        {{"trigger", eng::tr("trigger_turn_start")}});
}

std::string RumbleAbility::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                                 double next_chance) {
    return keyed("ability_rumble_desc", format_transition(current_amount, next_amount),
                 format_chance_transition(current_chance, next_chance), {{"trigger", eng::tr("trigger_turn_start")}});
}

// ---- Siphon ----------------------------------------------------------------------------------

void SiphonAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !character) return;
    Character* opponent = opponent_of(character);
    if (!opponent) return;
    const Condition* bleed = opponent->get_condition(condition_names::BLEED);
    // Without Bleed on the opponent there is nothing to convert, and no heal of 0 is queued.
    if (!bleed) return;
    // The count must be read before the next line removes the condition, since `bleed` may not
    // outlive the removal.
    const int stacks = bleed->stacks;
    opponent->remove_conditions_named(condition_names::BLEED);
    // The Bleed is already gone at this point, while the heal waits in the queue. Each stack is
    // worth effect_amount: 3 stacks at 2 HP heal 6.
    queue(*this, effect_on(*this, CombatEffect::HEAL_HP, character, stacks * effect_amount));
}

void SiphonAbility::generate_desc() {
    description = generate_upgrade_desc(effect_amount, effect_amount, proc_chance, proc_chance);
}

std::string SiphonAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return keyed("ability_siphon_desc", format_transition(current_amount, next_amount), "",
                 {{"trigger", eng::tr("trigger_on_strike")},
                  {"bleed", eng::tr("cond_bleed_name")},
                  {"restore", eng::tr("stat_restore")},
                  {"hp", eng::tr("stat_hp")}});
}

// ---- Weighed Down ----------------------------------------------------------------------------

void WeighedDownAbility::try_proc(CombatTrigger current_trigger, Character* character) {
    if (current_trigger != trigger || !in_battle(character)) return;
    // The trade needs speed to give away: at 1 it still goes ahead, at 0 or below neither the loss
    // nor the gain takes place.
    if (character->current_battle_stats->speed <= 0) return;
    BattleBuff slower = buff_of(*this, false);
    // The suffix gives the speed loss a name of its own, so the two buffs from one ability can be
    // told apart by name.
    slower.buff_name += "_speed";
    slower.speed = -1;
    // The loss is handed to the character directly, ahead of the gain, which goes through the
    // queue. The price is a fixed 1 point of speed, while effect_amount sets only the attack
    // gained, so an upgrade raises the gain and not the price.
    character->try_apply_battle_buff(slower);
    BattleBuff stronger = buff_of(*this, false);
    stronger.max_attack = effect_amount;
    queue_buff(*this, character, std::move(stronger));
}

void WeighedDownAbility::generate_desc() {
    description = generate_upgrade_desc(effect_amount, effect_amount, proc_chance, proc_chance);
}

std::string WeighedDownAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return keyed("ability_weighed_down_desc", format_transition(current_amount, next_amount), "",
                 {{"trigger", eng::tr("trigger_turn_start")},
                  {"speed", eng::tr("stat_speed")},
                  {"max_attack", eng::tr("stat_maximum_attack")}});
}

}  // namespace game
