#pragma once
// The enemies' signature abilities, each carried by a kind's ring. The ring reaches combat like any
// item: the enemy's inventory passes it the triggers and the ring calls try_proc with the enemy as
// owner. Every rule here acts only on its record's own trigger, rolls no chance and does not test the
// owner's health; the Knight Commander's is the generic proc.
//
// "The hero" and "the current enemy" are the run holder's hero and enemy; the owner is the enemy that
// holds the ring. Battle buffs made here are named after the ability and queued as APPLY_BATTLE_BUFF.
#include <array>
#include <string_view>
#include <vector>

#include "core/ability.hpp"
#include "core/global_enums.hpp"

namespace game {

// Registers the classes below under their names, for the ring records that name them. Done at
// start-up when this file is linked in; safe to call again, and the game and the roster do.
void register_enemy_ability_classes();

// When the current enemy is strictly faster than the hero: a unique buff that sets the owner's battle max
// attack to the speed difference (it may lower it), with the attack-gain sound.
class BlitzclawAbility : public AbilityOf<BlitzclawAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

// While the hero has no battle armor: a unique buff of the level-1 amount to the owner's max attack. The
// latch (`enabled`) lives in the ability, never reset by a battle: the buff is queued once when the
// armor falls to 0 and taken off at once when armor comes back.
class GoblinAbility : public AbilityOf<GoblinAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

// A unique bad buff on the hero that cancels its modified speed, leaving what its other battle buffs give.
class GorgonAbility : public AbilityOf<GorgonAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

// The generic proc on the record's data, at level 1.
class KnightCommanderAbility : public AbilityOf<KnightCommanderAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
};

// Half the armor the hero lost to its last absorbed blow (truncated) as direct damage to the hero; the
// loss is then forgotten, so one blow is crushed once. Nothing when the half is 0.
class CrushAbility : public AbilityOf<CrushAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
};

// Every call first sets level 1; on its trigger, Ward of the amount on the owner (a held Ward gains it).
class MageAbility : public AbilityOf<MageAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

// Copies one of the hero's stats: the owner's battle value becomes the hero's (for max armor the
// difference of the two maxima goes to the owner's armor). The stat is drawn when the instance is made,
// so every mirror knight, holding a copy of its own, mirrors its own stat.
class MirrorKnightAbility : public AbilityOf<MirrorKnightAbility> {
public:
    // The stats one may mirror, in the order shuffled.
    static constexpr std::array<GlobalEnums::StatType, 4> MIRRORABLE{
        GlobalEnums::StatType::MAX_ATTACK, GlobalEnums::StatType::MAX_ARMOR, GlobalEnums::StatType::SPEED,
        GlobalEnums::StatType::MAX_HP};

    // Shuffles MIRRORABLE with the game's random source and keeps the first.
    MirrorKnightAbility();

    std::vector<GlobalEnums::StatType> mirrored_stats;  // exactly one stat

    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    // Names the mirrored stat.
    void generate_desc() override;
};

// Once per strike of the current enemy: eats 1.0 torchlight while any is left (through the light, so the
// dawn tablet halves it) and queues one effect of the record's kind, amount 1, on the owner, with the
// attack-gain sound.
class ShadowAbility : public AbilityOf<ShadowAbility> {
public:
    void try_proc(GlobalEnums::CombatTrigger current_trigger, Character* character) override;
    void generate_desc() override;
};

}  // namespace game
