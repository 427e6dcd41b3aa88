// The random-event tester opened as its own scene: the event it shows, its choices applied to the
// live hero as often as they are pressed, new events on demand, and a refusal while there is no hero.
#include <gtest/gtest.h>

#include <string>

#include "core/character.hpp"
#include "core/global_enums.hpp"
#include "core/inventory.hpp"
#include "core/wallet.hpp"
#include "devtools/random_event_tester.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/button.hpp"
#include "ui/scene_catalogue.hpp"

namespace {

using game::RandomEventTester;
using Kind = game::GlobalEnums::ConsumableItem;

struct TesterWorld : dungeon_test::ScreenWorld {
    RandomEventTester* tester = nullptr;

    explicit TesterWorld(bool with_hero) {
        driver->step();
        if (with_hero) manager().set_hero();
        auto scene = services.scenes().instantiate(RandomEventTester::SCENE);
        tester = dynamic_cast<RandomEventTester*>(scene.get());
        driver->root()->add_child(std::move(scene));
        driver->step();
    }
};

// Costs more gold than the hero holds, and gives five gold and a key.
game::BuiltEvent dear_event() {
    game::EventConsequence consequence;
    consequence.cost = game::EventCost{.amounts = {.gold = 1000}};
    consequence.reward = game::EventReward{.amounts = {.gold = 5}, .consumable = Kind::BASIC_KEY};
    return {.title = "A dear trade", .descriptor = "It asks for much.", .choices = {{"Pay", consequence}}};
}

TEST(RandomEventTester, ItShowsAnEventBuiltFromTheRecordWithOneButtonAChoice) {
    TesterWorld w(true);
    ASSERT_NE(w.tester, nullptr);
    EXPECT_FALSE(w.tester->title().empty());
    const auto& choices = w.tester->event().choices;
    ASSERT_FALSE(choices.empty());
    const auto buttons = w.tester->choice_buttons();
    ASSERT_EQ(buttons.size(), choices.size());
    EXPECT_EQ(buttons.front()->text(),
              choices.front().label + " \u2014 " + choices.front().consequence.build_display_string());
}

TEST(RandomEventTester, AChoiceIsAppliedEachTimeWithoutAnAffordabilityTest) {
    TesterWorld w(true);
    w.game().wallet().set_gold(0);
    w.tester->show_event(dear_event());
    for (int press = 1; press <= 3; ++press) {
        w.tester->choice_buttons().front()->activate();
        EXPECT_FALSE(w.tester->outcome().empty());
        // The wallet refuses the cost; the reward still comes.
        EXPECT_EQ(w.game().wallet().gold(), 5 * press);
        EXPECT_EQ(w.manager().hero->consumable_inventory->get_item_count(Kind::BASIC_KEY), press);
    }
}

TEST(RandomEventTester, GeneratingReplacesEveryChoiceAndClearsTheOutcome) {
    TesterWorld w(true);
    w.tester->show_event(dear_event());
    w.tester->choice_buttons().front()->activate();
    ASSERT_FALSE(w.tester->outcome().empty());
    const eng::Button* old = w.tester->choice_buttons().front();
    w.tester->on_generate_button_pressed();
    EXPECT_TRUE(w.tester->outcome().empty());
    EXPECT_NE(w.tester->title(), "A dear trade");
    EXPECT_EQ(w.tester->choice_buttons().size(), w.tester->event().choices.size());
    for (const eng::Button* b : w.tester->choice_buttons()) EXPECT_NE(b, old);
    w.driver->step();

    w.tester->on_close_window_button_pressed();
    w.driver->step();
    EXPECT_EQ(w.driver->root()->find_child("RandomEventTester"), nullptr);
}

TEST(RandomEventTester, WithoutAHeroAChoiceIsRefusedWithAMessage) {
    TesterWorld w(false);
    ASSERT_EQ(w.manager().hero, nullptr);
    w.tester->show_event(dear_event());
    const auto gold = w.game().wallet().gold();
    w.tester->choice_buttons().front()->activate();
    EXPECT_EQ(w.tester->outcome(), RandomEventTester::NO_HERO);
    EXPECT_EQ(w.game().wallet().gold(), gold);
}

}  // namespace
