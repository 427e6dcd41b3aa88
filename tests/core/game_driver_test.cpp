#include <gtest/gtest.h>

#include "core/game_manager.hpp"
#include "core/game_state.hpp"
#include "core/services/font_service.hpp"
#include "support/game_driver.hpp"

using testing_support::GameDriver;

TEST(GameDriverWithGame, PlayerKeysAndBusEventsReachTheGame) {
    auto d = GameDriver::with_game();
    auto& gm = d->game().game_manager();
    d->clear_events();
    gm.state.set_current_state(game::GameState::State::VILLAGE);
    EXPECT_EQ(d->events(), (std::vector<std::string>{"gamestate_changed"}));

    // The run holder starts in "cmn"; the developer key steps to the next locale.
    const std::string before = d->game().fonts().get_locale();
    d->tap("language_swap");
    EXPECT_NE(d->game().fonts().get_locale(), before);
}
