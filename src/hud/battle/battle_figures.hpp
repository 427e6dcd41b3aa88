#pragma once
// What the battle screen asks of the pictures that play a fight: the two portraits and the
// floating texts above them. The screen places them in its slots (BattleCharacterHero,
// BattleCharacterEnemy, HeroFloaterVBox, EnemyFloaterVBox) and reaches them only through these
// calls; whoever draws them implements BattleFigures, and the composition root hands one to every
// battle screen. The portrait that attacks answers the battle loop's wait with the bus event
// attack_animation_finished.
#include <memory>
#include <string>

#include "engine/control.hpp"

namespace game {

class Character;
struct AttackResult;
struct QueuedEffect;

// The playback speed factor of the portraits' animations for a battle speed: 1.0 s gives 0.5,
// 0.5 s gives 1.0, 0.1 s gives 2.0; any other speed plays at 1.0.
constexpr double portrait_speed_factor(double turn_speed) {
    if (turn_speed == 1.0) return 0.5;
    if (turn_speed == 0.1) return 2.0;
    return 1.0;
}

// One combatant's portrait.
class BattlePortrait : public eng::Control {
public:
    explicit BattlePortrait(std::string name) : eng::Control(std::move(name)) {}

    // The fighter shown; null is ignored.
    virtual void set_character(std::shared_ptr<Character> character) = 0;
    // Starts this portrait's attack; its end emits attack_animation_finished. `hero` tells whose
    // strike it is (the enemy's portrait ignores a hero strike).
    virtual void attack_animation(bool hero) = 0;
    // Starts the hit reaction for the strike's result ("Block" when armor absorbed any of it).
    virtual void was_hit_animation(bool hero, const AttackResult& result) = 0;
    // Shows or hides the turn marker.
    virtual void enable_turn_indicator(bool state) = 0;
};

class BattleFigures {
public:
    virtual ~BattleFigures() = default;

    // A portrait for the hero's side or the enemy's.
    virtual std::unique_ptr<BattlePortrait> make_portrait(bool is_hero) = 0;
    // The floater of a strike or an ability hit, and of a processed effect; null makes none.
    virtual std::unique_ptr<eng::Control> make_attack_floater(const AttackResult& result) = 0;
    virtual std::unique_ptr<eng::Control> make_effect_floater(const QueuedEffect& effect) = 0;
};

}  // namespace game
