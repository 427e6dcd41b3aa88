#pragma once
// How the battle screen shows a blow: the attacker's portrait attacks (its end answers the battle
// loop), the defender's flinches or blocks 0.1 s later, the attack sound plays and an attack floater
// rises over the defender. The screen calls it from the loop's strike events and from
// SignalBus.ability_dealt_damage, outside instant battles.
#include "core/battle_manager.hpp"

namespace game {

class AudioService;
class BattlePortrait;
class CombatTextSpawner;
struct AttackResult;

class StrikePresenter {
public:
    StrikePresenter(AudioService& audio, BattlePortrait& hero, BattlePortrait& enemy, CombatTextSpawner& texts);

    // The loop's enemy_hurt: the hero struck. The hero's portrait attacks only during the hero's turn.
    void hero_strike(const AttackResult& result, BattleManager::BattleState state);
    // The loop's hero_hurt: the enemy struck.
    void enemy_strike(const AttackResult& result);
    // An ability's damage, shown on the side of the fighter it hit (`result.info.defender`; the
    // enemy's when it names nobody): an enemy ability hurting the hero makes the hero flinch. The
    // side whose turn it is attacks.
    void ability_hit(const AttackResult& result, BattleManager::BattleState state);

private:
    void blow(BattlePortrait& attacker, BattlePortrait& defender, bool attacks, const AttackResult& result);

    AudioService& audio_;
    BattlePortrait& hero_;
    BattlePortrait& enemy_;
    CombatTextSpawner& texts_;
};

}  // namespace game
