// A quest's consumable reward meets the hero's consumables: below the kind's limit it is given and
// announced; at the limit it is refused with a notice and nothing is announced as if given.
#include <gtest/gtest.h>

#include <string>

#include "core/character.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_keys.hpp"
#include "core/signal_bus.hpp"
#include "engine/translation.hpp"
#include "support/game_driver.hpp"

namespace {

using testing_support::GameDriver;
using Kind = game::GlobalEnums::ConsumableItem;

TEST(ConsumableReward, AKindAtItsLimitIsRefusedWithANoticeAndNothingAnnounced) {
    // The two rows stand on either side of the limit of 99: 98 + 1 is given, while at 99 the
    // potion is refused and the count stays.
    const struct {
        int held;
        int after;
        bool announced;
    } cases[] = {
        {98, 99, true},
        {99, 99, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.held);
        auto d = GameDriver::with_game();
        game::Game& g = d->game();
        // Must come first, as the next line reaches through the hero to its consumables.
        g.game_manager().set_hero();
        auto& consumables = *g.game_manager().hero->consumable_inventory;
        consumables.set_item_count(Kind::HEALING_POTION, c.held);
        auto& quests = g.quest_manager();
        // Replaces the quest's own rewards with one potion, so no other reward can add a notice or
        // an event to the ones checked.
        quests.find_quest("goblin_slayer")->rewards = game::Dict{{game::reward_key::CONSUMABLE_POTION, 1}};
        std::vector<std::string> notices;
        g.signal_bus().show_notification.connect([&](const std::string& text) { notices.push_back(text); });
        // Forgets events logged during the setup, so saw below answers for the claim alone.
        d->clear_events();
        quests.claim_quest("goblin_slayer");
        d->run_for(2.0);
        EXPECT_EQ(consumables.get_item_count(Kind::HEALING_POTION), c.after);
        EXPECT_EQ(d->saw("add_consumable"), c.announced);
        if (c.announced) {
            EXPECT_TRUE(notices.empty());
        } else {
            // Built from the notice's own key, so rewording the text does not break the test.
            const std::string expected = eng::tr(game::QuestManager::CONSUMABLE_REWARD_FULL_NOTIFICATION,
                                                 {{"consumable", eng::tr("consumable_potion_name")}});
            EXPECT_EQ(notices, std::vector<std::string>{expected});
        }
    }
}

}  // namespace
