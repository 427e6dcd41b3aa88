#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_state.hpp"
#include "core/signal_bus.hpp"

using namespace game;
using State = GameState::State;

namespace {

// What a listener saw during one gamestate_changed.
struct Seen {
    State argument;
    State current;
    State previous;
    bool operator==(const Seen&) const = default;
};

}  // namespace

TEST(GameState, StartsAtTheAuthoredValueWithMainMenuBefore) {
    EXPECT_EQ(GameState().current_state(), State::EXPLORE);
    EXPECT_EQ(GameState().previous_state(), State::MAIN_MENU);
    EXPECT_EQ(GameState(State::VILLAGE).current_state(), State::VILLAGE);
}

TEST(GameState, EveryAssignmentRecordsThePreviousStateAndIsAnnounced) {
    SignalBus bus;
    GameState state(State::VILLAGE, &bus);
    std::vector<Seen> seen;
    bus.gamestate_changed.connect([&](State s) { seen.push_back({s, state.current_state(), state.previous_state()}); });

    // Each step: the value assigned, then what a listener reads from the record during the event.
    // Re-assigning the held state is announced again; the first previous is the start value.
    struct Step {
        State assign;
        Seen expect;
    };
    const Step steps[] = {
        {State::BATTLE, {State::BATTLE, State::BATTLE, State::VILLAGE}},
        {State::BATTLE, {State::BATTLE, State::BATTLE, State::BATTLE}},
        {State::DEAD, {State::DEAD, State::DEAD, State::BATTLE}},
        {State::MAIN_MENU, {State::MAIN_MENU, State::MAIN_MENU, State::DEAD}},
        {State::EXPLORE, {State::EXPLORE, State::EXPLORE, State::MAIN_MENU}},
    };
    std::vector<Seen> expected;
    for (const Step& s : steps) {
        state.set_current_state(s.assign);
        expected.push_back(s.expect);
        ASSERT_EQ(seen, expected) << "after assigning " << to_string(s.assign);
        EXPECT_EQ(state.current_state(), s.expect.current);
        EXPECT_EQ(state.previous_state(), s.expect.previous);
    }
}

TEST(GameState, AssignmentFromAListenerNestsInsideTheOuterEvent) {
    // A listener may assign again from inside the event; the record must stay consistent and
    // every later listener of the outer event still gets the outer value as its argument.
    SignalBus bus;
    GameState state(State::EXPLORE, &bus);
    std::vector<std::string> log;
    bus.gamestate_changed.connect([&](State s) {
        log.push_back("first " + std::string(to_string(s)));
        if (s == State::PRE_BATTLE) state.set_current_state(State::NEW_ENEMY_OVERLAY);
    });
    bus.gamestate_changed.connect([&](State s) { log.push_back("second " + std::string(to_string(s))); });

    state.set_current_state(State::PRE_BATTLE);
    EXPECT_EQ(log, (std::vector<std::string>{"first PRE_BATTLE", "first NEW_ENEMY_OVERLAY", "second NEW_ENEMY_OVERLAY",
                                             "second PRE_BATTLE"}));
    EXPECT_EQ(state.current_state(), State::NEW_ENEMY_OVERLAY);
    EXPECT_EQ(state.previous_state(), State::PRE_BATTLE);
}

TEST(GameState, WithoutABusAssignmentsAreStillRecorded) {
    // The record exists before the bus at start-up; attaching it later announces from then on.
    GameState state;
    state.set_current_state(State::LOADING);
    EXPECT_EQ(state.current_state(), State::LOADING);
    EXPECT_EQ(state.previous_state(), State::EXPLORE);

    SignalBus bus;
    std::vector<State> seen;
    bus.gamestate_changed.connect([&](State s) { seen.push_back(s); });
    state.set_bus(&bus);
    state.set_current_state(State::VILLAGE);
    EXPECT_EQ(seen, std::vector<State>{State::VILLAGE});
    EXPECT_EQ(state.previous_state(), State::LOADING);
}
