/*
 * Saving copies the figures before waiting, so later changes miss that entry; the reset spares
 * v1_gold and v1_sp.
 */
#include "core/progress_stand_in.hpp"

#include "engine/scene_tree.hpp"

namespace game {

eng::Task<void> ProgressStandIn::save_game() {
    saves.push_back({v1_current_floor, v1_gold, v1_xp, v1_sp});
    if (save_duration > 0.0) co_await eng::wait(save_duration);
}

void ProgressStandIn::reset_run_level_stats() {
    v1_current_floor = 1;
    v1_xp = 0;
}

}  // namespace game
