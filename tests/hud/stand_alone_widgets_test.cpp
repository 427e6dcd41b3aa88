// The item widgets a scene may place on their own: the chest item card taking an item or handing a
// refused one to the bag's swap, the item grid button that completes that swap, the item
// description panel and the item grid tile.
#include <gtest/gtest.h>

#include "core/ability.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "engine/button.hpp"
#include "engine/label.hpp"
#include "hud/stand_alone/chest_item_card.hpp"
#include "hud/stand_alone/item_description_panel.hpp"
#include "hud/stand_alone/item_grid_button.hpp"
#include "side_bar_world.hpp"

using namespace game;
using hud_test::SideBarWorld;

namespace {

// The name is the last part of the resource path, so "a_pebble" loads
// Inventory/Items/Imported/a_pebble.
std::shared_ptr<Item> item(SideBarWorld& w, const char* name) {
    return make_item(w.game().resources(), std::string("Inventory/Items/Imported/") + name, 1);
}

}  // namespace

TEST(ChestItemCard, ARefusedItemWaitsForTheBagsSwap) {
    SideBarWorld w;
    // The bag must be full before the card is pressed, because a free place would let the item be
    // looted and the swap would not start.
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
    // This button is not pressed. It takes child index 0 so that the next one stands at index 1,
    // the same index that is checked in bag.items.
    row.add<ItemGridButton>(w.game());
    auto* second = row.add<ItemGridButton>(w.game());
    second->activate();
    // The bag is full of pebbles, so the check compares pointers; a check by name would pass
    // without any swap.
    EXPECT_EQ(bag.items[1], offered);
    EXPECT_FALSE(w.manager().item_swap);
}

TEST(ChestItemCard, ATakenItemGoesIntoTheBag) {
    SideBarWorld w;
    auto* card = w.place<ChestItemCard>(ChestItemCard::SCENE);
    // A new run's bag has room, so the press that starts a swap on a full bag here puts the item
    // into the bag, and item_swap stays false.
    auto offered = item(w, "a_pebble");
    card->set_item(offered);
    card->item_button()->activate();
    EXPECT_TRUE(w.driver->saw("item_looted"));
    EXPECT_EQ(w.hero().inventory->get_owned_item(offered->info.name), offered);
    EXPECT_FALSE(w.manager().item_swap);
}

TEST(ItemDescriptionPanel, ListsTheBonusesAndTheAbilities) {
    SideBarWorld w;
    auto panel = std::make_unique<ItemDescriptionPanel>();
    panel->item = item(w, "a_pebble");
    // Two of the five bonuses are not zero, so two rows are expected: zero bonuses get no row and
    // a negative one keeps its sign.
    panel->item->info.stat_bonuses = {.min_attack = 0, .max_attack = 2, .max_hp = 0, .armor = -1, .speed = 0};
    // The item is set before this call because the rows are read right after it, with no driver
    // step between. The tree takes ownership, so the returned pointer is the one used from here
    // on.
    ItemDescriptionPanel* shown = static_cast<ItemDescriptionPanel*>(w.driver->root()->add_child(std::move(panel)));
    ASSERT_EQ(shown->item_stats()->child_count(), 2u);
    const auto value = [&](std::size_t i) {
        return static_cast<eng::Label*>(shown->item_stats()->child(i)->find_child("Value"))->text();
    };
    EXPECT_EQ(value(0), "2 Max Attack");
    EXPECT_EQ(value(1), "-1 Armor");
    EXPECT_EQ(shown->item_description()->is_visible(), !shown->item->abilities.empty());
}

TEST(ItemGridTile, ShowsTheBadgeOfItsFirstAbilityAndItsBorderWhileHovered) {
    SideBarWorld w;
    auto tile = std::make_unique<ItemGridTile>(w.game());
    tile->item = item(w, "a_pebble");
    ASSERT_FALSE(tile->item->abilities.empty());
    // The badge follows the first ability's name, so the name is set before the tile enters the
    // tree.
    tile->item->abilities.front()->name = "ability_parry_name";
    auto* placed = static_cast<ItemGridTile*>(w.driver->root()->add_child(std::move(tile)));
    ASSERT_NE(placed->shown_badge(), nullptr);
    EXPECT_EQ(placed->shown_badge()->name(), "Parry");
    EXPECT_FALSE(placed->selected_border()->is_visible());
    placed->mouse_entered.emit();
    EXPECT_TRUE(placed->selected_border()->is_visible());
    EXPECT_TRUE(w.driver->saw("item_bag_item_mouse_entered"));
    placed->mouse_exited.emit();
    EXPECT_FALSE(placed->selected_border()->is_visible());
}
