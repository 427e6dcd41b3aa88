#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/game_manager.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_keys.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/wallet.hpp"
#include "support/game_driver.hpp"

using testing_support::GameDriver;

namespace {

// A finished run with one gold-paying quest waiting, its reward reveal started, then the session
// in the script file; returns every bus event of the game from its start.
std::vector<std::string> play_reward_session() {
    auto d = GameDriver::with_game();
    game::Game& g = d->game();
    g.game_manager().set_hero();
    g.game_manager().new_run();
    auto& quests = g.quest_manager();
    for (const auto& q : quests.quests())
        if (q.rewards.contains(game::reward_key::GOLD) && !q.is_boss_quest()) {
            quests.unclaimed_quests.push_back(q.id);
            break;
        }
    EXPECT_EQ(quests.unclaimed_quests.size(), 1u) << "no quest pays gold";
    const std::int64_t gold_before = g.wallet().gold();
    g.reward_unlocks().start_reward_queue_delivery();

    d->play_script_file(EMBER_TESTS_DIR "/core/scripts/claim_quest_reward.txt");
    EXPECT_TRUE(d->run_until([&] { return d->saw("reward_delivery_finished"); }, 5.0)) << d->console().text();
    EXPECT_GT(g.wallet().gold(), gold_before);
    EXPECT_TRUE(d->saw_in_order({"quest_claimed", "reward_delivery_finished"}));
    return d->events();
}

}  // namespace

// A session kept as a script file replays: with the same random source, the same bus events in
// the same order.
TEST(ScriptedPlay, AScriptFileReplaysToTheSameBusTrace) {
    const std::vector<std::string> first = play_reward_session();
    const std::vector<std::string> again = play_reward_session();
    EXPECT_FALSE(first.empty());
    EXPECT_EQ(first, again);
}
