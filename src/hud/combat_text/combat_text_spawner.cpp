/*
 * Puts floating texts into one of two boxes, the hero's or the enemy's, with at most one live
 * floater in each. Both show methods build their floater and hand it to replace(), which retires
 * the old one first; shown() finds the live one by the same test.
 */
#include "hud/combat_text/combat_text_spawner.hpp"

#include "core/game_manager.hpp"
#include "hud/combat_text/floating_combat_text.hpp"
#include "hud/combat_text/floating_effect_text.hpp"

namespace game {

CombatTextSpawner::CombatTextSpawner(GameManager& run, eng::Control& hero_box, eng::Control& enemy_box)
    : Node("CombatTextSpawner"), run_(run), hero_box_(&hero_box), enemy_box_(&enemy_box) {}

FloatingText* CombatTextSpawner::show_attack(bool on_hero, const AttackResult& result) {
    return replace(on_hero, std::make_unique<FloatingCombatText>(result));
}

FloatingText* CombatTextSpawner::show_effect(const QueuedEffect& effect) {
    // The null test keeps an effect without a target out of the hero's box even when the run has
    // no hero; it goes to the enemy's.
    const bool on_hero = effect.target && effect.target == run_.hero.get();
    return replace(on_hero, std::make_unique<FloatingEffectText>(effect));
}

FloatingText* CombatTextSpawner::replace(bool on_hero, std::unique_ptr<FloatingText> floater) {
    eng::Control* box = (on_hero ? hero_box_ : enemy_box_).get();
    // With the box gone, the new floater is destroyed on return and the caller gets null.
    if (!box) return nullptr;
    for (const auto& child : box->children()) {
        if (!dynamic_cast<FloatingText*>(child.get()) || child->is_queued_for_deletion()) continue;
        // Deletion is deferred, so the old floater is hidden now to keep it from showing beside
        // the new one.
        static_cast<FloatingText*>(child.get())->hide();
        child->queue_free();
    }
    return static_cast<FloatingText*>(box->add_child(std::move(floater)));
}

FloatingText* CombatTextSpawner::shown(bool on_hero) const {
    eng::Control* box = (on_hero ? hero_box_ : enemy_box_).get();
    if (!box) return nullptr;
    for (const auto& child : box->children())
        if (auto* floater = dynamic_cast<FloatingText*>(child.get()); floater && !floater->is_queued_for_deletion())
            return floater;
    return nullptr;
}

}  // namespace game
