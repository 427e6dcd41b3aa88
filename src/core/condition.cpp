/*
 * Ticking runs a kind's effect hook while the stacks still hold their old count, then lowers them
 * by one. The hooks for Bleed and Exposed hand a queued effect to the bearer instead of changing
 * it directly.
 */
#include "core/condition.hpp"

#include <fmt/format.h>

#include "core/character.hpp"
#include "core/effect_queue.hpp"

namespace game {

using GlobalEnums::CombatEffect;

void Condition::tick(Character& character) {
    // Bleed at 3 queues 3, 2 and 1 damage over three ticks; from then on a tick does nothing.
    if (stacks <= 0) return;
    apply_effect(character);
    --stacks;
}

void Condition::apply_effect(Character&) {}

std::string Condition::generate_desc() const {
    return fmt::format("{} {}", condition_name, stacks);
}

void BleedCondition::apply_effect(Character& character) {
    QueuedEffect effect;
    effect.type = CombatEffect::BLEED_DAMAGE;
    effect.target = &character;
    effect.amount = stacks;  // before this tick's drop
    effect.source_name = std::string(condition_names::BLEED);
    effect.is_bad = true;
    character.queue_effect(std::move(effect));
}

void ExposedCondition::apply_effect(Character& character) {
    QueuedEffect effect;
    effect.type = CombatEffect::INFO_ONLY;
    effect.target = &character;
    effect.source_name = std::string(condition_names::EXPOSED);
    // Built before the drop, so a tick from 2 to 1 shows "Exposed 2".
    effect.description = generate_desc();
    character.queue_effect(std::move(effect));
}

std::shared_ptr<Condition> make_condition(std::string_view name, int stacks) {
    if (name == condition_names::BLEED) return std::make_shared<BleedCondition>(stacks);
    if (name == condition_names::EXPOSED) return std::make_shared<ExposedCondition>(stacks);
    if (name == condition_names::THORNS) return std::make_shared<ThornsCondition>(stacks);
    if (name == condition_names::WARD) return std::make_shared<WardCondition>(stacks);
    if (name == condition_names::WEAKENED) return std::make_shared<WeakenedCondition>(stacks);
    // Names match exactly, case included, so callers must be ready for null.
    return nullptr;
}

}  // namespace game
