/*
 * Advances the run by one floor from a coroutine; none of the floor state changes until the wait
 * has ended.
 */
#include "devtools/floor_skip.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "engine/scene_tree.hpp"
#include "floor/master_grid_manager.hpp"

namespace game {

eng::Task<> skip_floor(eng::Object& /*owner*/, Game& game, MasterGridManager& grid, bool close_wipe) {
    if (close_wipe) game.signal_bus().circle_wipe_in.emit();
    co_await eng::wait(FLOOR_SKIP_WAIT);
    game.game_manager().current_dungeon_seed += 1;
    game.game_progress().v1_current_floor += 1;
    grid.grid_initialized = false;
    // Emitted last, so a handler run by it already reads the new seed and floor number.
    game.signal_bus().used_stairs.emit();
}

}  // namespace game
