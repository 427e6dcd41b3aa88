#pragma once
// What the effect queue does to a combatant. Character implements it; the queue reaches it through
// the effect's target, so the queue needs nothing else of the character.
#include <memory>

#include "core/attack.hpp"
#include "core/buff.hpp"
#include "core/global_enums.hpp"

namespace game {

class Condition;

class EffectTarget {
public:
    virtual ~EffectTarget() = default;

    // Battle health raised by `amount`, at most to the battle maximum.
    virtual void battle_heal(int amount) = 0;
    // Resolves one blow on this combatant (armor, Ward, the defender's triggers).
    virtual AttackResult accept_attack(const Attack& attack) = 0;
    // Health damage past armor; returns what a Ward prevented.
    virtual int apply_direct_damage(int amount) = 0;
    // Adds the battle buff unless it is unique and one of its name is held; returns whether it was added.
    virtual bool try_apply_battle_buff(const BattleBuff& buff) = 0;
    // Battle armor raised by `amount`, at most to the battle maximum armor.
    virtual void battle_restore_armor(int amount) = 0;
    // Joins a held condition of the same name or is appended.
    virtual void add_condition(std::shared_ptr<Condition> condition) = 0;
    // The trigger passed to the bag items and then to the class items; conditions are not ticked.
    virtual void process_item_triggers(GlobalEnums::CombatTrigger trigger) = 0;
};

}  // namespace game
