#include <gtest/gtest.h>

#include "core/achievement_manager.hpp"
#include "core/game_manager.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_keys.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/wallet.hpp"
#include "support/game_driver.hpp"

using testing_support::GameDriver;

// The reward queue, the quests and the purse wired together by the Game: a finished run's waiting
// quest is revealed, claimed on the player's interact, paid, and the delivery ends.
TEST(EndOfRun, AWaitingQuestIsRevealedClaimedAndPaidThroughTheWiredServices) {
    auto d = GameDriver::with_game();
    game::Game& g = d->game();
    g.game_manager().set_hero();
    g.game_manager().new_run();
    auto& quests = g.quest_manager();
    const game::QuestRecord* paying = nullptr;
    for (const auto& q : quests.quests())
        if (q.rewards.contains(game::reward_key::GOLD) && !q.is_boss_quest()) {
            paying = &q;
            break;
        }
    ASSERT_NE(paying, nullptr) << "no quest pays gold";
    const std::string id = paying->id;
    const std::int64_t gold_before = g.wallet().gold();
    quests.unclaimed_quests.push_back(id);

    d->clear_events();
    g.reward_unlocks().start_reward_queue_delivery();
    d->step(2);
    d->tap("interact");  // claims
    ASSERT_TRUE(d->run_until([&] { return g.wallet().gold() > gold_before; }, 5.0)) << d->console().text();
    d->run_for(2.0);
    d->tap("interact");  // closes
    EXPECT_TRUE(d->run_until([&] { return d->saw("reward_delivery_finished"); }, 5.0)) << d->console().text();
    EXPECT_TRUE(quests.unclaimed_quests.empty());
    EXPECT_TRUE(d->saw_in_order({"quest_claimed", "reward_delivery_finished"}));
}

#include "core/character.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "game_fixture.hpp"

// The hero's bag goes into the save file as item records and comes back as items after a load.
TEST(EndOfRun, TheHerosBagRoundTripsThroughTheSaveFile) {
    testing_support::TempDataDir dir;
    game::GameOptions options;
    options.data_dir = dir.path;
    {
        game::test::GameFixture f(options);
        f.manager().set_hero();
        auto item = game::make_item(f.game->resources(), "Inventory/Items/Imported/caltrops", 3);
        ASSERT_NE(item, nullptr);
        f.manager().hero->inventory->items.push_back(item);
        auto save = f.game->game_progress().save_game();
        f.step_seconds(1.0);
        ASSERT_TRUE(save.is_done());
    }
    game::test::GameFixture f(options);
    auto load = f.game->game_progress().load_game();
    f.manager().set_hero();  // a load finishes once the hero exists
    f.step_frames(2);
    ASSERT_TRUE(load.is_done());
    const auto& bag = f.manager().hero->inventory->items;
    ASSERT_EQ(bag.size(), 1u);
    EXPECT_EQ(bag[0]->info.resource_path, "Inventory/Items/Imported/caltrops");
    EXPECT_EQ(bag[0]->info.level, 3);
}
