// The item slot picture, the item info card and the bag's item fly-out, as the chest window, the
// bag and the side bar show them.
#include <gtest/gtest.h>

#include "core/ability.hpp"
#include "engine/translation.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_selection.hpp"
#include "loot_world.hpp"

namespace {

using game::ItemInfoCard;
using hud_test::LootWorld;

// An item whose armor row goes from a loss at level 1 to a gain at level 2 and whose health row is
// 0 throughout.
std::shared_ptr<game::Item> turning_item(int level) {
    auto item = std::make_shared<game::Item>();
    item->info.name = "turning_item";
    item->info.levels = {{.armor = -2, .speed = -1}, {.max_hp = 0, .armor = 1, .speed = -1}, {.max_hp = 3}};
    item->set_stats_by_item_level(level);
    return item;
}

enum Row { HEALTH, MAX_ATTACK, MIN_ATTACK, ARMOR, SPEED };

// Each row of the card: its sign, its values and whether it is dimmed, for a new item and for the
// upgrade view. One card shows every case in turn, so nothing may carry over from the one before.
TEST(ItemInfoCard, StatRowsShowSignsValuesAndTheUpgradeComparison) {
    struct Case {
        const char* name;
        int level;
        int owned_level;
        bool show_upgrade;
        Row row;
        bool dimmed;
        std::string plus_minus;  // "" when hidden
        std::string current;
        std::string next;  // "" when hidden with the arrow
        bool upgrade_indicator;
    };
    const Case cases[] = {
        {.name = "a loss turned gain keeps each value's sign",
         .level = 2,
         .owned_level = 1,
         .show_upgrade = true,
         .row = ARMOR,
         .dimmed = false,
         .plus_minus = "",
         .current = "-2",
         .next = "+1",
         .upgrade_indicator = true},
        {.name = "0 at both levels is dimmed",
         .level = 2,
         .owned_level = 1,
         .show_upgrade = true,
         .row = HEALTH,
         .dimmed = true,
         .plus_minus = "+",
         .current = "0",
         .next = "",
         .upgrade_indicator = true},
        {.name = "a negative bonus of a new item",
         .level = 1,
         .owned_level = 0,
         .show_upgrade = true,
         .row = SPEED,
         .dimmed = false,
         .plus_minus = "-",
         .current = "1",
         .next = "",
         .upgrade_indicator = false},
        {.name = "the dimmed row drawn again for an item with that stat",
         .level = 3,
         .owned_level = 0,
         .show_upgrade = true,
         .row = HEALTH,
         .dimmed = false,
         .plus_minus = "+",
         .current = "3",
         .next = "",
         .upgrade_indicator = false},
        {.name = "no upgrade view without show_upgrade",
         .level = 2,
         .owned_level = 1,
         .show_upgrade = false,
         .row = ARMOR,
         .dimmed = false,
         .plus_minus = "+",
         .current = "1",
         .next = "",
         .upgrade_indicator = false},
    };
    LootWorld w;
    auto* card = w.driver->root()->add<ItemInfoCard>();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        card->setup_item_selection_info(turning_item(c.level), c.owned_level, c.show_upgrade);
        const ItemInfoCard::StatRow& row = card->stat_rows()[c.row];
        EXPECT_EQ(row.icon->modulate(), c.dimmed ? game::MAGENTA : game::YELLOW);
        EXPECT_EQ(row.plus_minus->is_visible(), !c.plus_minus.empty());
        if (!c.plus_minus.empty()) {
            EXPECT_EQ(row.plus_minus->text(), c.plus_minus);
        }
        EXPECT_EQ(row.current->text(), c.current);
        EXPECT_EQ(row.arrow->is_visible(), !c.next.empty());
        EXPECT_EQ(row.next->is_visible(), !c.next.empty());
        if (!c.next.empty()) {
            EXPECT_EQ(row.next->text(), c.next);
        }
        EXPECT_EQ(card->level_upgrade_indicator()->is_visible(), c.upgrade_indicator);
    }
}

// A carried level-3 item offered at level 4: the ability text carries the amount's transition; a
// text naming a condition opens that condition's help box; an item without abilities hides the box.
TEST(ItemInfoCard, TheAbilityShowsItsUpgradeTextAndConditionHelp) {
    LootWorld w;
    auto* card = w.driver->root()->add<ItemInfoCard>();
    std::shared_ptr<game::Item> idol = game::make_item(w.game().resources(), hud_test::DRAGON_IDOL, 4);
    ASSERT_NE(idol, nullptr);
    card->setup_item_selection_info(idol, 3, true);
    EXPECT_TRUE(card->ability_container->is_visible());
    EXPECT_NE(card->ability_description()->text().find("1 \u2192 "), std::string::npos)
        << card->ability_description()->text();
    EXPECT_EQ(card->item_name->text_key(), idol->info.name);
    EXPECT_EQ(card->info->text().front(), '"');
    for (const auto& help : card->help_boxes()) EXPECT_FALSE(help.box->is_visible());

    idol->abilities.front()->set_description("Applies " + eng::tr("cond_bleed_name") + " on a hit.");
    card->setup_item_selection_info(idol, idol->info.level, false);
    EXPECT_TRUE(card->help_boxes()[0].box->is_visible());
    EXPECT_FALSE(card->help_boxes()[1].box->is_visible());

    card->setup_item_selection_info(turning_item(1));
    EXPECT_FALSE(card->ability_container->is_visible());
    EXPECT_FALSE(card->help_boxes()[0].box->is_visible());
    EXPECT_FALSE(card->item_level_container->is_visible()) << "only when the caller asks for it";
}

// The slot picture: level over maximum, the NEW or UPGRADE tag in place of the level, and the
// sparkle at the maximum level, which only reset_sparkle takes away.
TEST(ItemSelection, TheSlotShowsLevelTagsAndTheMaximumSparkle) {
    LootWorld w;
    auto* slot = w.driver->root()->add<game::ItemSelection>(*w.services.theme());
    w.driver->step();
    std::shared_ptr<game::Item> top = game::make_item(w.game().resources(), hud_test::IRON_FAN, 10);
    slot->setup_item(top);
    EXPECT_EQ(slot->item_level_current()->text(), "10");
    EXPECT_EQ(slot->item_level_max()->text(), "/10");
    EXPECT_TRUE(slot->item_level()->is_visible());
    EXPECT_TRUE(slot->sparkle()->is_visible());
    slot->setup_item(game::make_item(w.game().resources(), hud_test::IRON_FAN, 2));
    EXPECT_TRUE(slot->sparkle()->is_visible()) << "a new item alone does not take it away";
    slot->reset_sparkle();
    EXPECT_FALSE(slot->sparkle()->is_visible());

    slot->setup_item_with_upgrade(top, 0);
    EXPECT_TRUE(slot->item_new()->is_visible());
    EXPECT_FALSE(slot->item_upgrade()->is_visible());
    EXPECT_FALSE(slot->item_level()->is_visible());
    slot->setup_item_with_upgrade(top, 3);
    EXPECT_TRUE(slot->item_upgrade()->is_visible());
    EXPECT_FALSE(slot->item_new()->is_visible());

    slot->setup_item(game::ItemSelection::Mark::DISABLED);
    EXPECT_FALSE(slot->has_item());
    EXPECT_FALSE(slot->item_stats()->is_visible());
    EXPECT_EQ(slot->item_image()->texture_path(), game::ItemSelection::LOCKED_PICTURE);

    // The "upgraded" burst plays once and hides.
    slot->play_upgraded();
    EXPECT_TRUE(slot->upgrade_hint()->is_visible());
    EXPECT_TRUE(w.driver->run_until([&] { return !slot->upgrade_hint()->is_visible(); }, 3.0));
}

// The fly-out follows the bag's hovered item: a fresh card each time, the old one gone at once, and
// nothing for an empty slot; leaving hides it and tells the ability tooltips.
TEST(ItemFlyOut, ShowsTheHoveredBagItemAndDropsItsCards) {
    LootWorld w({.usable_slots = 3});
    w.give(hud_test::IRON_FAN, 4);
    w.give(hud_test::DRAGON_IDOL);
    game::ItemFlyOut& fly = *w.fly_out;
    EXPECT_FALSE(fly.is_visible());

    w.bag->button(2)->mouse_entered.emit();
    EXPECT_FALSE(fly.is_visible()) << "an empty slot sends nothing";
    w.bag->button(0)->mouse_entered.emit();
    ASSERT_TRUE(fly.is_visible());
    game::ItemInfoCard* first = fly.main_card();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->item(), w.inventory().items[0]);
    EXPECT_TRUE(first->item_level_container->is_visible());
    EXPECT_EQ(first->item_level_current()->text(), "4");
    EXPECT_FALSE(fly.swap()->is_visible()) << "no swap under way";

    w.bag->button(1)->mouse_entered.emit();
    EXPECT_NE(fly.main_card(), first);
    EXPECT_EQ(fly.main_card()->item(), w.inventory().items[1]);
    EXPECT_TRUE(first->is_queued_for_deletion());

    w.driver->clear_events();
    w.bag->button(1)->mouse_exited.emit();
    w.bag->button(1)->mouse_exited.emit();  // a second leave finds no card to free again
    EXPECT_FALSE(fly.is_visible());
    EXPECT_EQ(fly.main_card(), nullptr);
    EXPECT_TRUE(w.driver->saw("item_ability_mouse_off"));
    w.driver->step();

    // Nothing on the death screen.
    w.manager().state.set_current_state(game::GameState::State::DEAD);
    w.bag->button(0)->mouse_entered.emit();
    EXPECT_FALSE(fly.is_visible());
}

}  // namespace
