#pragma once
// Puts the battle screen's floating texts into its two floater boxes, the hero's and the enemy's.
// Each new floater replaces what its box holds, so a box shows at most one, the latest; the one it
// replaces is hidden at once and freed at the end of the frame, wherever it was in its fading.
//
// The screen places the boxes (`HeroFloaterVBox`, `EnemyFloaterVBox`) in its layout and hands them
// over; it calls show_attack for strikes and ability hits and show_effect on every
// EffectQueue.effect_processed, and leaves both out in an instant battle.
#include "engine/control.hpp"
#include "engine/node.hpp"

namespace game {

class Character;
class GameManager;
class FloatingText;
struct AttackResult;
struct QueuedEffect;

class CombatTextSpawner : public eng::Node {
public:
    CombatTextSpawner(GameManager& run, eng::Control& hero_box, eng::Control& enemy_box);
    const char* type_name() const override { return "CombatTextSpawner"; }

    // An attack floater over the hero (`on_hero`) or the enemy.
    FloatingText* show_attack(bool on_hero, const AttackResult& result);
    // An effect floater over its target: the hero's box when the target is GameManager.hero, else
    // the enemy's.
    FloatingText* show_effect(const QueuedEffect& effect);

    // The floater the box shows now (null when it is empty).
    FloatingText* shown(bool on_hero) const;

private:
    FloatingText* replace(bool on_hero, std::unique_ptr<FloatingText> floater);

    GameManager& run_;
    eng::ControlRef hero_box_;
    eng::ControlRef enemy_box_;
};

}  // namespace game
