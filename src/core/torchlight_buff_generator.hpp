#pragma once
// Rolls an enemy's Darkness buff at its battle setup, in any light: one of three stats raised by an
// amount between the floor and twice the floor. The buff is only held while the enemy is in the dark.
#include <array>

#include "core/global_enums.hpp"

namespace game {

class Character;

struct TorchlightBuffGenerator {
    static constexpr std::array EFFECT_POOL{GlobalEnums::CombatEffect::GAIN_MAX_ATTACK,
                                            GlobalEnums::CombatEffect::GAIN_ARMOR,
                                            GlobalEnums::CombatEffect::GAIN_SPEED};

    // Draws the stat and the amount from the installed random source (the first stat and the floor
    // itself without one) and hands them to the enemy's setup_torchlight_buff.
    static void generate_and_assign(Character& enemy);
};

}  // namespace game
