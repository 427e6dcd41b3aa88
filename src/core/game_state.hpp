#pragma once
// The top-level state of the game. Every subsystem reads it and acts only in the states it
// expects; every assignment is announced on the bus, so listeners can follow each change.
#include "core/enum_names.hpp"
#include "core/fwd.hpp"

// clang-format off
#define EMBER_GAME_STATE_VALUES(X)                                                                  \
    X(EXPLORE, 0) X(PRE_BATTLE, 1) X(BATTLE, 2) X(VILLAGE, 3) X(ESC_MENU, 4) X(MAIN_MENU, 5)        \
    X(MESSAGE, 6) X(LOOT, 7) X(BOSS_INFO, 8) X(VENDOR, 9) X(NEW_ENEMY_OVERLAY, 10) X(LOADING, 11)   \
    X(DEAD, 12) X(CLASS_SELECT, 13)

#define EMBER_ESC_STATE_VALUES(X) X(NONE, 0) X(ESC_MENU, 1) X(LOOT_SWAP, 2) X(WINDOW, 3)
// clang-format on

namespace game {

class GameState {
public:
    EMBER_DECLARE_ENUM(State, EMBER_GAME_STATE_VALUES);
    // What the escape action acts on. Held by the run holder, not by this record.
    EMBER_DECLARE_ENUM(ESCState, EMBER_ESC_STATE_VALUES);

    // `start` is the authored start value. Without a bus, assignments are recorded but not announced.
    explicit GameState(State start = State::EXPLORE, SignalBus* bus = nullptr) : current_state_(start), bus_(bus) {}

    State current_state() const { return current_state_; }
    // The state before the last assignment; MAIN_MENU until the first one.
    State previous_state() const { return previous_state_; }

    // Records the old value, stores the new one, then emits gamestate_changed(new_state).
    // Assigning the state already held is announced again: listeners rely on every assignment.
    void set_current_state(State new_state);

    void set_bus(SignalBus* bus) { bus_ = bus; }
    SignalBus* bus() const { return bus_; }

private:
    State current_state_;
    State previous_state_ = State::MAIN_MENU;
    SignalBus* bus_;
};

EMBER_ENUM_TRAITS(GameState::State, EMBER_GAME_STATE_VALUES);
EMBER_ENUM_TRAITS(GameState::ESCState, EMBER_ESC_STATE_VALUES);

}  // namespace game

#undef EMBER_GAME_STATE_VALUES
#undef EMBER_ESC_STATE_VALUES
