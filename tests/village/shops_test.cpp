// The villagers' shops as a player uses them: every buying button's price as shown, charged and
// reported, the refusals that take nothing, the stocks across purchases and openings, the bonfire's
// light, the one upgrade a visit and the stand-alone stock button.
#include <gtest/gtest.h>

#include <functional>

#include "core/c_pan.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/canvas.hpp"
#include "engine/label.hpp"
#include "engine/translation.hpp"
#include "hud/items/item_selection.hpp"
#include "shop_world.hpp"
#include "village/shops/bonfire_shop.hpp"
#include "village/shops/consumable_description.hpp"
#include "village/shops/consumable_shop.hpp"
#include "village/shops/consumable_widgets.hpp"
#include "village/shops/upgrade_shop.hpp"

namespace {

using Consumable = game::GlobalEnums::ConsumableItem;
using game::BonfireShop;
using game::ConsumableShop;
using game::UpgradeShop;
using village_test::ShopWorld;

constexpr const char* UPGRADE_ITEM = "Inventory/Items/Imported/caltrops";
constexpr int UPGRADE_LEVEL = 3;

// The number a price text starts with.
int leading_number(const std::string& text) {
    std::size_t at = text.find_first_of("0123456789");
    return at == std::string::npos ? -1 : std::stoi(text.substr(at));
}

enum class Purse { SHORT, EXACT, CANNOT_TAKE };

// One buying button of one shop, opened and read the same way whatever the shop.
struct Till {
    std::function<eng::Button*()> button;
    std::function<int()> shown;       // the price the window shows for it
    std::function<bool()> delivered;  // the good arrived
    std::function<int()> stock = [] { return 0; };
};

struct Row {
    const char* name;
    std::string_view path;
    int button;       // index among the shop's buying buttons
    Consumable kind;  // NONE for the bonfire and the upgrade
    int price;
    const char* reported;  // the analytics name; null when the shop reports no purchase
};

Till open_till(ShopWorld& w, const Row& row, Purse purse) {
    game::Character& hero = w.hero();
    if (row.path == BonfireShop::PATH) {
        const double light = purse == Purse::CANNOT_TAKE ? 75.0 : 74.5;
        w.game().torchlight().set_current_torchlight(light);
        auto* shop = w.open<BonfireShop>(row.path);
        return {.button = [shop] { return shop->bonus_buttons()[0]; },
                .shown = [shop] { return leading_number(shop->cost_label()->text()); },
                .delivered = [&w, light] { return w.game().torchlight().current_torchlight() > light; }};
    }
    if (row.path == UpgradeShop::PATH) {
        w.game().reward_unlocks().unlock_item(UPGRADE_ITEM);
        auto item = game::make_item(w.game().resources(), UPGRADE_ITEM, UPGRADE_LEVEL);
        hero.inventory->try_add_item(item);
        auto* shop = w.open<UpgradeShop>(row.path);
        // Taken out of the bag after the offer was made: the upgrade can no longer be applied.
        if (purse == Purse::CANNOT_TAKE) hero.inventory->try_remove_item(*item);
        return {.button = [shop] { return shop->upgrade_buttons()[0]; },
                .shown = [shop] { return leading_number(shop->cost()->text()); },
                .delivered = [item] { return item->info.level == UPGRADE_LEVEL + 1; }};
    }
    if (purse == Purse::CANNOT_TAKE) w.consumables().set_item_count(row.kind, game::ConsumableInventory::MAX_COUNT);
    auto* shop = w.open<ConsumableShop>(row.path);
    if (shop->kind().dungeon)
        shop->set_stock({.pocket_portal_stock = 2, .healing_potion_stock = 5, .basic_key_stock = 5});
    else
        w.driver->run_for(ConsumableShop::RESTOCK_DELAY);
    const int i = row.button;
    const Consumable kind = row.kind;
    const int before = w.consumables().get_item_count(kind);
    return {.button = [shop, i] { return shop->consumable_buttons()[static_cast<std::size_t>(i)]; },
            .shown =
                [shop, i] {
                    game::ConsumableDescription* block = shop->description(i);
                    EXPECT_EQ(leading_number(block->cost_label()->text()), block->shown_price());
                    return block->shown_price();
                },
            .delivered = [&w, kind, before] { return w.consumables().get_item_count(kind) == before + 1; },
            .stock = [shop, i] { return shop->stock(i); }};
}

// Every buying button of every shop: the price shown is the price charged and the price reported;
// short of it, or when the good cannot be taken, nothing is charged and nothing is announced.
TEST(Shops, EveryPriceShownIsThePriceChargedAndReported) {
    const std::vector<Row> rows{
        {.name = "bagman torch",
         .path = ConsumableShop::VILLAGE_PATH,
         .button = 0,
         .kind = Consumable::EXTRA_TORCH,
         .price = 300,
         .reported = "extra_torch"},
        {.name = "bagman key",
         .path = ConsumableShop::VILLAGE_PATH,
         .button = 1,
         .kind = Consumable::BASIC_KEY,
         .price = 100,
         .reported = "basic_key"},
        {.name = "bagman potion",
         .path = ConsumableShop::VILLAGE_PATH,
         .button = 2,
         .kind = Consumable::HEALING_POTION,
         .price = 200,
         .reported = "healing_potion"},
        {.name = "vendor portal",
         .path = ConsumableShop::DUNGEON_PATH,
         .button = 0,
         .kind = Consumable::PORTAL,
         .price = 100,
         .reported = "pocket_portal"},
        {.name = "vendor key",
         .path = ConsumableShop::DUNGEON_PATH,
         .button = 1,
         .kind = Consumable::BASIC_KEY,
         .price = 25,
         .reported = "basic_key"},
        {.name = "vendor potion",
         .path = ConsumableShop::DUNGEON_PATH,
         .button = 2,
         .kind = Consumable::HEALING_POTION,
         .price = 35,
         .reported = "healing_potion"},
        {.name = "bonfire light",
         .path = BonfireShop::PATH,
         .button = 0,
         .kind = Consumable::NONE,
         .price = 10,
         .reported = nullptr},
        {.name = "upgrade",
         .path = UpgradeShop::PATH,
         .button = 0,
         .kind = Consumable::NONE,
         .price = UPGRADE_LEVEL * UpgradeShop::PRICE_PER_LEVEL,
         .reported = nullptr},
    };
    for (const Row& row : rows) {
        for (Purse purse : {Purse::SHORT, Purse::EXACT, Purse::CANNOT_TAKE}) {
            SCOPED_TRACE(std::string(row.name) + (purse == Purse::SHORT   ? ": short"
                                                  : purse == Purse::EXACT ? ": exact"
                                                                          : ": cannot take"));
            ShopWorld w;
            ASSERT_TRUE(w.start_quiet());
            w.game().wallet().set_gold(purse == Purse::SHORT ? row.price - 1 : row.price);
            const std::int64_t gold = w.gold();
            Till till = open_till(w, row, purse);
            EXPECT_EQ(till.shown(), row.price);
            const int stock = till.stock();
            w.driver->clear_events();
            const std::size_t fails = w.sfx_count("hero_move_fail");
            w.press(till.button());

            if (purse == Purse::EXACT) {
                EXPECT_TRUE(till.delivered());
                EXPECT_EQ(w.gold(), 0);
                EXPECT_EQ(w.driver->count("gold_loss"), 1u);
                if (row.kind != Consumable::NONE) {
                    EXPECT_EQ(till.stock(), stock - 1);
                    EXPECT_TRUE(w.driver->saw_in_order({"gold_loss", "add_consumable", "purchased_consumable"}));
                }
                if (row.reported) {
                    ASSERT_EQ(w.reports("write_vendor_purchase"), 1u);
                    EXPECT_EQ(w.analytics().calls_of("write_vendor_purchase")[0].args,
                              std::string(row.reported) + ", " + std::to_string(row.price));
                }
                EXPECT_EQ(w.driver->count("bought_from_dungeon_vendor"), row.path == ConsumableShop::DUNGEON_PATH);
            } else {
                EXPECT_FALSE(till.delivered());
                EXPECT_EQ(w.sfx_count("hero_move_fail"), fails + 1);
                EXPECT_EQ(w.gold(), gold);
                EXPECT_EQ(till.stock(), stock);
                for (const char* e : {"gold_loss", "add_consumable", "purchased_consumable", "inventory_updated"})
                    EXPECT_FALSE(w.driver->saw(e)) << e;
                EXPECT_EQ(w.reports("write_vendor_purchase"), 0u);
            }
        }
    }
}

// The bagman fills his shelves a second after opening, each purchase shows in the block, and the
// next opening starts from 99 again.
TEST(Shops, TheBagmanRestocksTo99AtEveryOpening) {
    ShopWorld w;
    ASSERT_TRUE(w.start_quiet());
    w.game().wallet().set_gold(1000);
    auto* shop = w.open<ConsumableShop>(ConsumableShop::VILLAGE_PATH);
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(w.state(), game::GameState::State::VENDOR);
    EXPECT_EQ(shop->stock(1), 0);
    EXPECT_EQ(w.sfx_count("hover_button"), 0u) << "the opening focus is silent";
    EXPECT_TRUE(shop->description(0)->is_visible());
    // The player's first move of the focus sounds and shows the next block alone.
    w.driver->tap("down");
    EXPECT_TRUE(shop->consumable_buttons()[1]->has_focus());
    EXPECT_EQ(w.sfx_count("hover_button"), 1u);
    EXPECT_TRUE(shop->description(1)->is_visible());
    EXPECT_FALSE(shop->description(0)->is_visible());
    w.driver->run_for(ConsumableShop::RESTOCK_DELAY);
    EXPECT_EQ(shop->stock(1), 99);
    // The remark slides up and fades in over half a second, and fades out from its fifth second.
    EXPECT_FALSE(shop->message_label()->text().empty());
    eng::Control* remark = shop->message_panel();
    w.driver->run_for(ConsumableShop::MESSAGE_IN);
    EXPECT_NEAR(remark->modulate().a, 1.0f, 0.01f);
    EXPECT_NEAR(remark->position().y, ConsumableShop::MESSAGE_TOP + ConsumableShop::MESSAGE_TO_Y, 0.5f);
    w.driver->run_for(ConsumableShop::MESSAGE_HOLD - ConsumableShop::MESSAGE_IN + ConsumableShop::MESSAGE_OUT);
    EXPECT_NEAR(remark->modulate().a, 0.0f, 0.01f);
    w.click(shop->consumable_buttons()[1]);
    EXPECT_EQ(w.consumables().get_item_count(Consumable::BASIC_KEY), 1) << "one click, one key";
    EXPECT_EQ(shop->stock(1), 98);
    EXPECT_EQ(shop->description(1)->in_stock_amount, 98);
    EXPECT_EQ(shop->description(1)->in_stock_label()->text(), eng::tr("vendor_in_stock", {{"amount", "98"}}));
    // The exit shows the exit's block alone.
    shop->exit_button()->grab_focus();
    EXPECT_TRUE(shop->consumable_info_blocks()[3]->is_visible());
    for (int i = 0; i < 3; ++i) EXPECT_FALSE(shop->consumable_info_blocks()[i]->is_visible());
    w.driver->tap("interact");
    ASSERT_TRUE(w.until_closed());

    auto* again = w.open<ConsumableShop>(ConsumableShop::VILLAGE_PATH);
    w.driver->run_for(ConsumableShop::RESTOCK_DELAY);
    EXPECT_EQ(again->stock(1), 99);
}

// One press of "interact" buys one, however the shop was reached.
TEST(Shops, OneInteractPressBuysOnceInTheDungeonShop) {
    ShopWorld w;
    ASSERT_TRUE(w.start_quiet());
    w.game().wallet().set_gold(1000);
    auto* shop = w.open<ConsumableShop>(ConsumableShop::DUNGEON_PATH);
    shop->set_stock({.pocket_portal_stock = 2, .healing_potion_stock = 5, .basic_key_stock = 5});
    // The opening focus is on the first button: one press, one portal.
    w.driver->press("interact");
    w.driver->step(3);
    EXPECT_EQ(w.consumables().get_item_count(Consumable::PORTAL), 0) << "nothing before the release";
    w.driver->release("interact");
    w.driver->step(3);
    EXPECT_EQ(w.consumables().get_item_count(Consumable::PORTAL), 1);
    EXPECT_EQ(w.gold(), 900);
}

TEST(Shops, TheBonfireSellsLightUpToItsMaximum) {
    ShopWorld w;
    ASSERT_TRUE(w.start_quiet());
    w.game().wallet().set_gold(20);
    w.game().torchlight().set_current_torchlight(74.5);
    auto* shop = w.open<BonfireShop>(BonfireShop::PATH);
    EXPECT_EQ(shop->cost_label()->text(), "10 " + eng::tr("stat_gold"));
    EXPECT_TRUE(shop->bonus_buttons()[0]->has_focus());
    EXPECT_EQ(w.sfx_count("hover_button"), 0u);
    w.press(shop->bonus_buttons()[0]);
    EXPECT_EQ(w.game().torchlight().current_torchlight(), 75.0);
    EXPECT_EQ(w.sfx_count("equip"), 1u);
    w.press(shop->bonus_buttons()[0]);
    EXPECT_EQ(w.gold(), 10) << "a full torch costs nothing";
    EXPECT_EQ(w.sfx_count("hero_move_fail"), 1u);
    w.press(shop->exit_button());
    ASSERT_TRUE(w.until_closed());
}

// One upgrade a visit: the same offer on re-opening, "upgrade_purchased" after the purchase, and
// nothing offered for an item at its maximum level or one that is not unlocked.
TEST(Shops, TheUpgradeShopOffersOneUpgradeAVisit) {
    ShopWorld w;
    ASSERT_TRUE(w.start_quiet());
    game::Character& hero = w.hero();
    w.game().wallet().set_gold(1000);
    // Not unlocked, then at its maximum level: nothing to upgrade.
    auto item = game::make_item(w.game().resources(), UPGRADE_ITEM, UPGRADE_LEVEL);
    hero.inventory->try_add_item(item);
    auto* none = w.open<UpgradeShop>(UpgradeShop::PATH);
    EXPECT_EQ(none->cost()->text(), eng::tr("nothing_to_upgrade"));
    EXPECT_FALSE(none->item_slot()->is_visible());
    EXPECT_TRUE(none->exit_button()->has_focus());
    EXPECT_TRUE(none->upgrade_buttons()[0]->is_disabled());
    w.press(none->exit_button());
    ASSERT_TRUE(w.until_closed());
    w.game().reward_unlocks().unlock_item(UPGRADE_ITEM);
    item->set_stats_by_item_level(item->get_max_level_count());
    auto* full = w.open<UpgradeShop>(UpgradeShop::PATH);
    EXPECT_EQ(full->item_to_upgrade(), nullptr);
    w.press(full->exit_button());
    ASSERT_TRUE(w.until_closed());

    item->set_stats_by_item_level(UPGRADE_LEVEL);
    // The side bar's bag, whose slot of the item the purchase refreshes.
    w.screen()->add_child(w.services.scenes().instantiate("UI/SideBar/item_bag"));
    w.driver->step(2);
    auto* shop = w.open<UpgradeShop>(UpgradeShop::PATH);
    EXPECT_EQ(shop->item_to_upgrade(), item);
    EXPECT_TRUE(shop->upgrade_buttons()[0]->has_focus());
    w.press(shop->exit_button());
    ASSERT_TRUE(w.until_closed());
    auto* same = w.open<UpgradeShop>(UpgradeShop::PATH);
    EXPECT_EQ(same->item_to_upgrade(), item);
    EXPECT_TRUE(same->item_slot()->item_upgrade()->is_visible()) << "offered as an upgrade";
    w.press(same->upgrade_buttons()[0]);
    EXPECT_EQ(item->info.level, UPGRADE_LEVEL + 1);
    // The bag's slot of the item shows the new level and plays its upgrade.
    game::ItemSelection* bag_slot = nullptr;
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("item_slot"))
        if (auto* slot = dynamic_cast<game::ItemSelection*>(n); slot && slot->item() == item) bag_slot = slot;
    ASSERT_NE(bag_slot, nullptr);
    EXPECT_EQ(bag_slot->item_level_current()->text(), std::to_string(UPGRADE_LEVEL + 1));
    EXPECT_EQ(bag_slot->upgrade_hint()->animation(), game::ItemSelection::UPGRADED_ANIMATION);
    EXPECT_EQ(w.gold(), 1000 - UPGRADE_LEVEL * 100);
    ASSERT_TRUE(w.until_closed()) << "a purchase closes the shop";
    EXPECT_TRUE(w.manager().vendor_upgrade_item_purchased);

    auto* after = w.open<UpgradeShop>(UpgradeShop::PATH);
    EXPECT_EQ(after->cost()->text(), eng::tr("upgrade_purchased"));
    EXPECT_TRUE(after->exit_button()->has_focus());
    EXPECT_FALSE(after->item_slot()->is_visible());
}

// The stock button hands out one consumable a click, from the run holder's counter.
TEST(Shops, TheStockButtonActsOncePerClick) {
    ShopWorld w;
    ASSERT_TRUE(w.start_quiet());
    w.manager().state.set_current_state(game::GameState::State::VENDOR);
    // Placed above the side bar, as a shop scene would place it.
    auto* layer = w.screen()->add<eng::CanvasLayer>("StockLayer", game::VendorOverlay::SHOP_LAYER);
    auto* stock = layer->add<game::ConsumableStockButton>(w.game(), Consumable::HEALING_POTION);
    stock->set_rect({{200, 200}, game::ConsumableSelector::SIZE});
    w.driver->step(2);
    EXPECT_EQ(stock->in_stock, 3);
    // The chosen class may start with potions of its own.
    const int carried = w.consumables().get_item_count(Consumable::HEALING_POTION);
    w.click(stock->button());
    EXPECT_EQ(w.consumables().get_item_count(Consumable::HEALING_POTION), carried + 1);
    EXPECT_EQ(stock->in_stock, 2);
    EXPECT_EQ(w.manager().vendor_potion_in_stock, 2);
}

// The selector shows its kind's picture and no focus once sold out; the count slot shows its kind's
// icon and number, and clearing hides every consumable icon on screen and shows 0.
TEST(Shops, TheSelectorAndTheCountSlotShowTheirKind) {
    ShopWorld w;
    ASSERT_TRUE(w.start_quiet());
    auto* selector = static_cast<game::ConsumableSelector*>(
        w.screen()->add_child(std::make_unique<game::ConsumableSelector>(w.game())));
    w.driver->step();
    EXPECT_FALSE(selector->focus_border()->is_visible());
    selector->set_up(Consumable::EXTRA_TORCH);
    EXPECT_TRUE(selector->item_image()->is_visible());
    selector->set_up(Consumable::SMOKE_BOMB);
    EXPECT_FALSE(selector->item_image()->is_visible()) << "a kind without a picture";
    selector->on_focus();
    EXPECT_TRUE(selector->focus_border()->is_visible());
    EXPECT_EQ(w.sfx_count("hover_button"), 1u);
    selector->off_focus();
    selector->sold_out();
    selector->on_focus();
    EXPECT_FALSE(selector->focus_border()->is_visible());
    EXPECT_TRUE(selector->sold_out_label()->is_visible());

    auto* potions = static_cast<game::ConsumableSlot*>(w.screen()->add_child(std::make_unique<game::ConsumableSlot>()));
    auto* keys = static_cast<game::ConsumableSlot*>(w.screen()->add_child(std::make_unique<game::ConsumableSlot>()));
    w.driver->step();
    EXPECT_FALSE(potions->amount_label()->is_visible());
    potions->set_type(Consumable::HEALING_POTION);
    potions->set_amount(4);
    keys->set_type(Consumable::BASIC_KEY);
    EXPECT_EQ(potions->amount_label()->text(), "4");
    EXPECT_TRUE(static_cast<eng::CanvasItem*>(potions->find_child("HealingPotion"))->is_visible());
    EXPECT_FALSE(static_cast<eng::CanvasItem*>(potions->find_child("Key"))->is_visible());
    potions->clear_item();
    EXPECT_EQ(potions->amount_label()->text(), "0");
    EXPECT_FALSE(static_cast<eng::CanvasItem*>(potions->find_child("HealingPotion"))->is_visible());
    EXPECT_FALSE(static_cast<eng::CanvasItem*>(keys->find_child("Key"))->is_visible()) << "every slot's icon";
}

}  // namespace
