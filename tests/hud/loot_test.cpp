// The chest loot window as a player meets it: the three offers and their levels, taking an item into
// the bag, the loot swap with a full bag and its cancel, the skip's gold, a chest with nothing to
// offer, the reseed of the shared random source, and what analytics hear of it.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "engine/console.hpp"
#include "engine/random.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_selection.hpp"
#include "loot_world.hpp"

namespace {

using hud_test::LootWorld;
using Rarity = game::GlobalEnums::ItemRarity;
using State = game::GameState::State;
using Esc = game::GameState::ESCState;

// Level 9 of 10 and a RARE chest: the bump of 2 stops at the maximum, and taking it sets the carried
// item there, also with the bag full (a level-up needs no slot). With one item selectable all three
// offers are that item.
TEST(ChestWindow, ARareChestLevelsACarriedItemUpToItsMaximum) {
    LootWorld w;
    w.unlock({hud_test::IRON_FAN});
    std::shared_ptr<game::Item> carried = w.give(hud_test::IRON_FAN, 9);
    w.give(hud_test::DRAGON_IDOL);
    game::OpenChestWindow* window = w.open(Rarity::RARE);
    ASSERT_EQ(window->items().size(), 3u);
    for (const auto& offer : window->items()) {
        EXPECT_EQ(offer->info.name, carried->info.name);
        EXPECT_EQ(offer->info.level, 10);
    }
    EXPECT_EQ(w.state(), State::LOOT);
    EXPECT_TRUE(window->rare_mark(0)->is_visible());
    EXPECT_EQ(window->chest_label()->text_key(), "rare_chest");
    // The offer shows UPGRADE, its card the carried level against the offered one.
    EXPECT_TRUE(window->offer_slot(0)->item_upgrade()->is_visible());
    EXPECT_FALSE(window->offer_slot(0)->item_new()->is_visible());
    EXPECT_TRUE(window->offer_card(0)->is_visible());
    EXPECT_TRUE(window->offer_card(0)->level_upgrade_indicator()->is_visible());
    // The bag slot holding the fan hints at the upgrade.
    EXPECT_TRUE(w.bag->slot(0)->upgrade_hint()->is_visible());

    w.take(*window, 0);
    EXPECT_EQ(carried->info.level, 10);
    EXPECT_EQ(w.inventory().items.size(), 2u);
    EXPECT_FALSE(w.manager().item_swap);
    EXPECT_TRUE(w.bag->slot(0)->sparkle()->is_visible()) << "the bag shows the maximum level";
    ASSERT_TRUE(w.until_closed());
    w.driver->step();
    EXPECT_FALSE(w.window_in_tree());
}

// Each offer is reported with the chest's identifier and its position; the pick with its position
// counted from 1. A new item with room goes into the bag's first empty slot.
TEST(ChestWindow, AnalyticsHearThreeOffersAndThePick) {
    LootWorld w;
    w.unlock({hud_test::IRON_FAN, hud_test::DRAGON_IDOL, hud_test::CALTROPS});
    game::OpenChestWindow* window = w.open(Rarity::COMMON);
    ASSERT_EQ(window->items().size(), 3u);
    const auto offers = w.requests.of("chest");
    ASSERT_EQ(offers.size(), 3u);
    std::set<std::string> names;
    for (int i = 0; i < 3; ++i) {
        const auto& body = offers[static_cast<std::size_t>(i)];
        EXPECT_EQ(body["item_position"], i);
        EXPECT_EQ(body["chest_id"], window->chest_id());
        EXPECT_EQ(body["chest_rarity"], "COMMON");
        EXPECT_EQ(body["name"], window->items()[static_cast<std::size_t>(i)]->info.name.str());
        EXPECT_EQ(body["level"], 1);
        EXPECT_EQ(body["item_rarity"], "COMMON");
        EXPECT_TRUE(body["ability"].is_string());
        names.insert(body["name"].get<std::string>());
    }
    EXPECT_EQ(names.size(), 3u) << "three selectable items are offered once each";
    EXPECT_EQ(window->chest_id().size(), 36u);

    w.take(*window, 1);
    const auto picks = w.requests.of("item_selected");
    ASSERT_EQ(picks.size(), 1u);
    EXPECT_EQ(picks[0]["item_position"], 2);
    EXPECT_EQ(picks[0]["name"], window->items()[1]->info.name.str());
    EXPECT_EQ(picks[0]["chest_id"], window->chest_id());
    EXPECT_EQ(picks[0]["level"], 1);
    EXPECT_EQ(w.bag_names(), std::vector<std::string>{window->items()[1]->info.name});
    ASSERT_TRUE(w.bag->slot(0)->has_item());
    EXPECT_EQ(w.bag->slot(0)->item()->info.name, window->items()[1]->info.name);
    EXPECT_TRUE(w.until_closed());
}

// Before the tutorial floor is complete the offers come from the tutorial's items alone.
TEST(ChestWindow, BeforeTheTutorialEndsOffersComeFromTheTutorialItems) {
    LootWorld w;
    w.unlock({hud_test::IRON_FAN, hud_test::DRAGON_IDOL});
    w.progress().tutorial_floor_complete = false;
    game::OpenChestWindow* window = w.open(Rarity::COMMON);
    ASSERT_EQ(window->items().size(), 3u);
    const auto tutorial = w.game().reward_unlocks().get_tutorial_items();
    for (const auto& offer : window->items())
        EXPECT_NE(std::find(tutorial.begin(), tutorial.end(), offer->info.resource_path), tutorial.end())
            << offer->info.resource_path;
}

// A full bag: the pick waits in temp_item while the bag's slots take the focus. Escape brings the
// offers back; the skip then pays 25 gold only once the slide-out has ended, with the bag unchanged
// and nothing waiting.
TEST(ChestWindow, ASwapCancelledThenSkippedPaysGoldAndLeavesTheBag) {
    LootWorld w;
    w.unlock({hud_test::CALTROPS});
    w.give(hud_test::IRON_FAN);
    w.give(hud_test::DRAGON_IDOL);
    const std::vector<std::string> before = w.bag_names();
    game::OpenChestWindow* window = w.open(Rarity::COMMON);
    w.take(*window, 2);
    EXPECT_TRUE(w.manager().item_swap);
    EXPECT_EQ(w.manager().current_esc_state, Esc::LOOT_SWAP);
    ASSERT_NE(w.manager().temp_item, nullptr);
    EXPECT_FALSE(window->is_visible());
    EXPECT_TRUE(window->offer_swap_marker(2)->is_visible());
    EXPECT_TRUE(w.bag->button(0)->has_focus());
    // The fly-out sets the first slot's item against the waiting one.
    EXPECT_TRUE(w.fly_out->is_visible());
    ASSERT_NE(w.fly_out->swap_card(), nullptr);
    EXPECT_EQ(w.fly_out->swap_card()->item(), w.manager().temp_item);
    EXPECT_EQ(w.fly_out->main_card()->item(), w.inventory().items[0]);

    w.driver->tap("esc_menu");
    EXPECT_FALSE(w.manager().item_swap);
    EXPECT_EQ(w.manager().current_esc_state, Esc::NONE);
    EXPECT_EQ(w.state(), State::LOOT);
    EXPECT_TRUE(window->is_visible());
    EXPECT_TRUE(window->offer_button(2)->has_focus()) << "the offer last taken";
    EXPECT_FALSE(window->offer_swap_marker(2)->is_visible());
    EXPECT_NE(w.manager().temp_item, nullptr) << "waits until the window closes";

    // Another offer taken starts the swap again with that item; each pick is reported.
    w.take(*window, 0);
    EXPECT_TRUE(w.manager().item_swap);
    EXPECT_EQ(w.manager().temp_item, window->items()[0]);
    EXPECT_TRUE(w.bag->button(0)->has_focus());
    EXPECT_EQ(w.requests.of("item_selected").size(), 2u);
    w.driver->tap("esc_menu");
    EXPECT_TRUE(window->offer_button(0)->has_focus());

    const std::int64_t gold = w.game().wallet().gold();
    window->exit_button()->grab_focus();
    EXPECT_TRUE(window->exit_text()->is_visible());
    w.driver->tap("interact");
    EXPECT_TRUE(window->closing());
    EXPECT_EQ(w.game().wallet().gold(), gold) << "not before the slide-out ends";
    ASSERT_TRUE(w.until_closed());
    EXPECT_EQ(w.game().wallet().gold(), gold + game::OpenChestWindow::SKIP_GOLD);
    EXPECT_EQ(w.bag_names(), before);
    EXPECT_EQ(w.manager().temp_item, nullptr);
    EXPECT_FALSE(w.manager().item_swap);
    EXPECT_EQ(w.fly_out->main_card(), nullptr);
    EXPECT_EQ(w.fly_out->swap_card(), nullptr);
}

// Picking a bag slot in the swap replaces exactly that item in its place; the slot's old sparkle
// goes with it.
TEST(ChestWindow, ASwapReplacesThePickedSlotInPlace) {
    LootWorld w;
    w.unlock({hud_test::CALTROPS});
    w.give(hud_test::IRON_FAN);
    w.give(hud_test::DRAGON_IDOL, 10);
    const std::string fan = w.inventory().items[0]->info.name;
    EXPECT_TRUE(w.bag->slot(1)->sparkle()->is_visible());
    game::OpenChestWindow* window = w.open(Rarity::COMMON);
    w.take(*window, 0);
    const std::string caltrops = window->items()[0]->info.name;
    ASSERT_TRUE(w.manager().item_swap);
    w.driver->tap("right");
    ASSERT_TRUE(w.bag->button(1)->has_focus());
    w.driver->tap("interact");
    EXPECT_EQ(w.bag_names(), (std::vector<std::string>{fan, caltrops}));
    EXPECT_EQ(w.bag->slot(1)->item()->info.name, caltrops);
    EXPECT_FALSE(w.bag->slot(1)->sparkle()->is_visible());
    EXPECT_EQ(w.requests.of("item_selected").size(), 1u);
    ASSERT_TRUE(w.until_closed());
    EXPECT_EQ(w.manager().temp_item, nullptr);
    EXPECT_EQ(w.manager().current_esc_state, Esc::NONE);
    EXPECT_FALSE(w.bag->button(0)->has_focus());
    EXPECT_EQ(w.bag->button(0)->focus_mode(), eng::FocusMode::NONE);
}

// Fixed: a chest with nothing to offer closes back to the map with a warning, instead of standing in
// LOOT with no offer and no focus. (An item that cannot be read takes the same way out; the unlock
// lists refuse such paths, so no session reaches it.)
TEST(ChestWindow, AChestWithNothingToOfferClosesBackToTheMap) {
    LootWorld w;
    w.driver->console().clear();
    std::unique_ptr<eng::Node> node = w.services.chest_window().instantiate();
    auto* window = static_cast<game::OpenChestWindow*>(node.get());
    w.driver->root()->add_child(std::move(node));
    EXPECT_FALSE(window->prepare_open_chest(Rarity::COMMON));
    EXPECT_TRUE(w.driver->console().contains("No items unlocked in RewardUnlockManager"));
    EXPECT_TRUE(w.driver->console().contains("nothing to offer"));
    EXPECT_TRUE(window->items().empty());
    ASSERT_TRUE(w.until_closed());
    EXPECT_EQ(w.game().wallet().gold(), 0);
    w.driver->step();
    EXPECT_FALSE(w.window_in_tree());
}

// Every chest reseeds the shared source: from the clock, or, with a seed given at launch, from the
// seeded source itself, so a scripted session replays.
TEST(ChestWindow, TheChestReseedsTheSharedSourceFromTheClockUnlessSeeded) {
    for (const bool seeded : {false, true}) {
        SCOPED_TRACE(seeded ? "seeded" : "clock");
        LootWorld w({.seeded_rng = seeded});
        w.unlock({hud_test::IRON_FAN});
        w.driver->rng().clear_calls();
        w.driver->rng().queue_randi({7, 9});
        w.open(Rarity::COMMON);
        const auto& calls = w.driver->rng().calls();
        auto seed = std::find_if(calls.begin(), calls.end(), [](const eng::ScriptedRng::Call& c) {
            return c.kind == eng::ScriptedRng::Kind::SEED;
        });
        ASSERT_NE(seed, calls.end());
        const double seeded_value = static_cast<double>((std::uint64_t{7} << 32u) | 9u);
        if (seeded)
            EXPECT_EQ(seed->result, seeded_value);
        else
            EXPECT_NE(seed->result, seeded_value);
        EXPECT_EQ(w.driver->rng().pending() == 0, seeded) << "only the seeded reseed draws";
        EXPECT_TRUE(std::none_of(calls.begin(), calls.end(), [](const eng::ScriptedRng::Call& c) {
            return c.kind == eng::ScriptedRng::Kind::RANDOMIZE;
        }));
    }
}

}  // namespace
