/*
 * Turns each strike event into one call of blow, which picks the portraits' animations, the sound
 * and the floating text. The public methods only decide who attacks, who is hit and whether the
 * attacker swings; an ability outside its side's turn shows just the hit.
 */
#include "hud/portraits/strike_presenter.hpp"

#include "core/attack.hpp"
#include "core/services/audio_service.hpp"
#include "hud/combat_text/combat_text_spawner.hpp"
#include "hud/portraits/battle_portrait.hpp"

namespace game {

using BattleState = BattleManager::BattleState;

StrikePresenter::StrikePresenter(AudioService& audio, BattlePortrait& hero, BattlePortrait& enemy,
                                 CombatTextSpawner& texts)
    : audio_(audio), hero_(hero), enemy_(enemy), texts_(texts) {}

void StrikePresenter::hero_strike(const AttackResult& result, BattleState state) {
    blow(hero_, enemy_, state == BattleState::HERO_TURN, result);
}

void StrikePresenter::enemy_strike(const AttackResult& result) {
    blow(enemy_, hero_, true, result);
}

void StrikePresenter::ability_hit(const AttackResult& result, BattleState state) {
    // The null check comes first because a hero portrait without a character would otherwise match
    // a result that names no defender.
    const bool on_hero = result.info.defender && result.info.defender == hero_.character().get();
    if (on_hero)
        blow(enemy_, hero_, state == BattleState::ENEMY_TURN, result);
    else
        hero_strike(result, state);
}

void StrikePresenter::blow(BattlePortrait& attacker, BattlePortrait& defender, bool attacks,
                           const AttackResult& result) {
    // Each portrait is passed its own side, so the enemy's portrait receives false and does not
    // ignore the call.
    if (attacks) attacker.attack_animation(attacker.is_hero());
    defender.was_hit_animation(defender.is_hero(), result);
    audio_.play_sfx(SfxSlot::ATTACK);
    texts_.show_attack(defender.is_hero(), result);
}

}  // namespace game
