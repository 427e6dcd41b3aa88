// The item widgets a scene may place on their own: the chest item card taking an item or handing a
// refused one to the bag's swap, and the item grid button that completes that swap.
#include <gtest/gtest.h>

#include "core/inventory.hpp"
#include "core/item.hpp"
#include "engine/button.hpp"
#include "hud/stand_alone/chest_item_card.hpp"
#include "hud/stand_alone/item_grid_button.hpp"
#include "side_bar_world.hpp"

using namespace game;
using hud_test::SideBarWorld;

namespace {

std::shared_ptr<Item> item(SideBarWorld& w, const char* name) {
    return make_item(w.game().resources(), std::string("Inventory/Items/Imported/") + name, 1);
}

}  // namespace

TEST(ChestItemCard, ARefusedItemWaitsForTheBagsSwap) {
    SideBarWorld w;
    Inventory& bag = *w.hero().inventory;
    while (!bag.is_full()) ASSERT_TRUE(bag.try_add_item(item(w, "a_pebble")));
    auto* card = w.place<ChestItemCard>(ChestItemCard::SCENE);
    ASSERT_NE(card, nullptr);
    auto offered = item(w, "a_pebble");
    ASSERT_TRUE(card->set_item(offered));
    card->item_button()->activate();
    EXPECT_FALSE(w.driver->saw("item_looted"));
    EXPECT_TRUE(w.driver->saw("inventory_full_item_swap"));
    EXPECT_TRUE(w.manager().item_swap);
    EXPECT_EQ(w.manager().temp_item, offered);
    EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::LOOT_SWAP);
    EXPECT_EQ(w.manager().state.current_state(), GameState::State::LOOT);

    // A grid button in the second place gives up the bag's second item.
    eng::Control row("Row");
    row.add<ItemGridButton>(w.game());
    auto* second = row.add<ItemGridButton>(w.game());
    second->activate();
    EXPECT_EQ(bag.items[1], offered);
    EXPECT_FALSE(w.manager().item_swap);
}

TEST(ChestItemCard, ATakenItemGoesIntoTheBag) {
    SideBarWorld w;
    auto* card = w.place<ChestItemCard>(ChestItemCard::SCENE);
    auto offered = item(w, "a_pebble");
    card->set_item(offered);
    card->item_button()->activate();
    EXPECT_TRUE(w.driver->saw("item_looted"));
    EXPECT_EQ(w.hero().inventory->get_owned_item(offered->info.name), offered);
    EXPECT_FALSE(w.manager().item_swap);
}
