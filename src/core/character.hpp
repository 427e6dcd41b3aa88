#pragma once
// A combatant, hero or enemy. Subclasses only pick records (and, later, inventories) when made.
//
// Still to come on this class: the three inventories, the run-long buffs and battle buffs lists with
// their apply and remove operations, conditions, the breached and battered latches, the stat pipeline
// (calc_modified_stats, floor scaling), the damage rules, battle and turn setup, and the resets.
#include <memory>
#include <string>

#include "core/character_stats.hpp"
#include "engine/object.hpp"

namespace game {

class Character : public eng::Object {
public:
    Character() = default;
    ~Character() override = default;

    // The four stat layers. Records taken from a resource path are shared with everything else that
    // took the same path.
    std::shared_ptr<CharacterStats> base_stats;            // read only by telemetry (hero's health)
    std::shared_ptr<CharacterStats> stats;                 // the kind's authored record; the hero's carried health
    std::shared_ptr<CharacterStats> modified_stats;        // the stat pipeline's output outside battle
    std::shared_ptr<CharacterStats> current_battle_stats;  // the live battle record

    std::string type;  // "boss" for the boss kinds
    int enemy_id = 0;  // the enemy kind (a GlobalEnums EnemyID value); 0 is the hero
};

}  // namespace game
