/*
 * Shifts the held state into the previous slot first, so listeners already read both new values.
 */
#include "core/game_state.hpp"

#include "core/signal_bus.hpp"

namespace game {

void GameState::set_current_state(State new_state) {
    previous_state_ = current_state_;
    current_state_ = new_state;
    if (bus_) bus_->gamestate_changed.emit(new_state);
}

}  // namespace game
