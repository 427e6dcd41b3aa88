/*
 * Turns the current floor and two draws from the shared random source into one call on the enemy,
 * and keeps no state of its own.
 */
#include "core/torchlight_buff_generator.hpp"

#include <algorithm>

#include "core/character.hpp"
#include "core/combat_readings.hpp"
#include "core/combat_services.hpp"
#include "engine/random.hpp"

namespace game {

void TorchlightBuffGenerator::generate_and_assign(Character& enemy) {
    const CombatServices& services = combat_services();
    const int floor = std::max(readings::current_floor(), 0);
    auto effect = EFFECT_POOL[0];
    int amount = floor;
    if (services.rng) {
        effect = EFFECT_POOL[static_cast<std::size_t>(services.rng->randi_range(0, EFFECT_POOL.size() - 1))];
        // On floor 4 the draw adds 0 to 4, so the amount is 4 to 8; on floor 0 it stays 0.
        amount = floor + services.rng->randi_range(0, floor);
    }
    enemy.setup_torchlight_buff(effect, amount);
}

}  // namespace game
