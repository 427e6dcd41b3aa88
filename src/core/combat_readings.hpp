#pragma once
// What the fighters, the light and the Darkness roll read of the installed run holder and progress
// record, each with the value that holds when the service is not installed.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"

namespace game::readings {

// GameManager.hero.
inline Character* hero() {
    const GameManager* manager = combat_services().game_manager;
    return manager ? manager->hero.get() : nullptr;
}

// GameManager.speed_per_extra_strike.
inline int speed_per_extra_strike() {
    const GameManager* manager = combat_services().game_manager;
    return manager ? manager->speed_per_extra_strike : 10;
}

// Steps cost light everywhere but the village and the special rooms.
inline bool steps_spend_light() {
    const GameManager* manager = combat_services().game_manager;
    return !manager || (manager->current_screen() != Screen::VILLAGE && !manager->in_special_room);
}

// GameProgress.v1_current_floor.
inline int current_floor() {
    const GameProgress* progress = combat_services().game_progress;
    return progress ? static_cast<int>(std::clamp<std::int64_t>(progress->v1_current_floor, INT_MIN, INT_MAX)) : 1;
}

// GameProgress.tutorial_floor_complete.
inline bool tutorial_floor_complete() {
    const GameProgress* progress = combat_services().game_progress;
    return !progress || progress->tutorial_floor_complete;
}

}  // namespace game::readings
