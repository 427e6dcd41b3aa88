#pragma once
// The hero's abilities that act inside a battle, carried by the hero's items. Each answers only its
// record's trigger (Bloodlet: turn start) and replaces the generic proc with a rule of its own. None of
// them refreshes its level, skips a dead owner or reports dealt damage: the item sets the level and the
// battle's own checks see what they do.
//
// "The opponent" is the run holder's enemy when the owner is its hero, else its hero. Battle buffs are
// named after the ability; conditions are fresh records of the amount in stacks.
#include <array>
#include <memory>
#include <string>
#include <string_view>

#include "core/ability.hpp"
#include "core/global_enums.hpp"

namespace game {

struct CharacterStats;

// Registers the classes below under their names, for the item records that name them. Done at
// start-up when this file is linked in; safe to call again.
void register_hero_battle_ability_classes();

// Ward of the amount on the owner.
class BarrierAbility : public AbilityOf<BarrierAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// At turn start, with any Bleed, Weakened or lowered battle-buff field on the owner: cleanses up to the
// amount of them, one at a time at random, then pays hp_cost straight off the battle health.
class BloodletAbility : public AbilityOf<BloodletAbility> {
public:
    static constexpr std::string_view INFO_SOURCE = "Bloodlet";
    int hp_cost = 2;

    // Bleeds at every turn start, whatever its authored trigger.
    BloodletAbility() { set_hearing(Hearing::TURN_START); }

    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;

protected:
    void copy_authored_from(const Ability& other) override;
};

// A coin flip: Bleed of the amount on the owner or on the opponent.
class BloodpactCondition : public AbilityOf<BloodpactCondition> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// While the hero is battered, the owner's battle max attack is up by the amount. The latch (`enabled`)
// outlives the battle: the first test in a new battle, not battered yet, takes the bonus back.
class Desperation : public AbilityOf<Desperation> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

// Thorns of the amount on the owner.
class EntryHazardAbility : public AbilityOf<EntryHazardAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// With no battle armor left, on a roll: a unique speed buff of the amount.
class FearlessAbility : public AbilityOf<FearlessAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// On a roll: a unique buff of the amount in extra strikes.
class FlourishAbility : public AbilityOf<FlourishAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Thorns of the amount on the owner (meant for when it is hurt).
class ForcedEvolutionAbility : public AbilityOf<ForcedEvolutionAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Heads (below the chance): +1 max attack; tails: -1. Every flip adds one more buff.
class HeadsOrTailsAbility : public AbilityOf<HeadsOrTailsAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// On a roll: damage of the amount at the opponent, paid for at once with torchlight_cost of light.
class ImmolateAbility : public AbilityOf<ImmolateAbility> {
public:
    double torchlight_cost = 2.0;

    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;

protected:
    void copy_authored_from(const Ability& other) override;
};

// On a roll: Bleed of the amount on the opponent.
class NibbleAbility : public AbilityOf<NibbleAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// While the hero's battle health is full, the owner's battle max attack is up by the amount; the
// latch works as Desperation's.
class Perfectionist : public AbilityOf<Perfectionist> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

// On a roll: Weakened of the amount on the opponent.
class PummelAbility : public AbilityOf<PummelAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// When the hero is strictly faster than the enemy: direct damage of the amount to the enemy, once per
// battle. The latch re-arms at the start of each battle, so the item keeps its worth after the first
// fight.
class Quickdraw : public AbilityOf<Quickdraw> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;

private:
    std::weak_ptr<CharacterStats> armed_for_;  // the owner's battle record the latch was set in
};

// Sends what the owner's Ward just prevented back at the opponent as damage.
class RebukeAbility : public AbilityOf<RebukeAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// On a roll: one random stat up or down by the amount, as a stacking buff.
class RumbleAbility : public AbilityOf<RumbleAbility> {
public:
    // The stats drawn from, in draw order.
    static constexpr std::array<GlobalEnums::StatType, 5> STATS{
        GlobalEnums::StatType::MAX_ATTACK, GlobalEnums::StatType::MAX_ARMOR, GlobalEnums::StatType::MIN_ATTACK,
        GlobalEnums::StatType::SPEED, GlobalEnums::StatType::MAX_HP};

    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Drains the opponent's Bleed at once and heals the owner its stacks times the amount.
class SiphonAbility : public AbilityOf<SiphonAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// While the owner has any battle speed: one speed less at once, then the amount more max attack.
class WeighedDownAbility : public AbilityOf<WeighedDownAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

}  // namespace game
