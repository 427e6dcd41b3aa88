#pragma once
// A stacking state a fighter carries for the rest of one battle, identified by its name: a fighter
// holds at most one condition per name, and a newcomer under a held name adds its stacks to the held
// one. Bleed and Exposed tick away at their trigger; Thorns, Ward and Weakened never tick and act only
// where the damage rules and the strikes look them up by name.
#include <memory>
#include <string>
#include <string_view>

#include "core/global_enums.hpp"

namespace game {

class Character;

namespace condition_names {
inline constexpr std::string_view BLEED = "Bleed";
inline constexpr std::string_view EXPOSED = "Exposed";
inline constexpr std::string_view THORNS = "Thorns";
inline constexpr std::string_view WARD = "Ward";
inline constexpr std::string_view WEAKENED = "Weakened";
}  // namespace condition_names

class Condition {
public:
    Condition() = default;
    Condition(std::string_view name, int stack_count,
              GlobalEnums::CombatTrigger trigger = GlobalEnums::CombatTrigger::TURN_START)
        : condition_name(name), tick_trigger(trigger), stacks(stack_count) {}
    virtual ~Condition() = default;

    std::string condition_name;  // the kind and the identity
    GlobalEnums::CombatTrigger tick_trigger = GlobalEnums::CombatTrigger::TURN_START;
    int stacks = 0;           // strength; for the kinds that tick, also the ticks left
    std::string source_name;  // carried along; no rule reads it

    // The trigger pass of the bearer calls this for a condition whose tick_trigger matches: with stacks
    // left, apply_effect and then one stack less.
    virtual void tick(Character& character);
    virtual void apply_effect(Character& character);
    // The name, a blank and the stacks.
    virtual std::string generate_desc() const;
};

// At each of the bearer's turn starts: BLEED_DAMAGE of the current stacks on the bearer, then one less.
class BleedCondition final : public Condition {
public:
    explicit BleedCondition(int stack_count = 0)
        : Condition(condition_names::BLEED, stack_count, GlobalEnums::CombatTrigger::TURN_START) {}
    void apply_effect(Character& character) override;
};

// Lets blows past the bearer's armor, one stack per blow. Should it tick, it only shows a notice.
class ExposedCondition final : public Condition {
public:
    explicit ExposedCondition(int stack_count = 0) : Condition(condition_names::EXPOSED, stack_count) {}
    void apply_effect(Character& character) override;
};

// Hurts whoever strikes the bearer, by its stacks, after each strike; never ticks away.
class ThornsCondition final : public Condition {
public:
    explicit ThornsCondition(int stack_count = 0) : Condition(condition_names::THORNS, stack_count) {}
    void tick(Character&) override {}
};

// Halves damage reaching the bearer's health and loses the amount prevented; never ticks away.
class WardCondition final : public Condition {
public:
    explicit WardCondition(int stack_count = 0)
        : Condition(condition_names::WARD, stack_count, GlobalEnums::CombatTrigger::BATTLE_START) {}
    void tick(Character&) override {}
};

// Lowers the damage of the bearer's strikes by its stacks; never ticks away.
class WeakenedCondition final : public Condition {
public:
    explicit WeakenedCondition(int stack_count = 0) : Condition(condition_names::WEAKENED, stack_count) {}
    void tick(Character&) override {}
};

// The kind of that name with its makers' trigger, or null for a name that is none of the five.
std::shared_ptr<Condition> make_condition(std::string_view name, int stacks);

}  // namespace game
