// The bag's slots as the run fills and opens them, and the consumables panel's counts.
#include <gtest/gtest.h>

#include "hud/bag/consumables_panel.hpp"
#include "hud/items/item_selection.hpp"
#include "loot_world.hpp"

namespace {

using hud_test::LootWorld;
using Kind = game::GlobalEnums::ConsumableItem;

// Six locked slots: two usable and empty, six out of the pointer's and the focus's reach. Items fill
// the usable slots in inventory order.
TEST(ItemBag, UsableSlotsComeFirstAndTakeTheItemsInOrder) {
    LootWorld w({.usable_slots = 2});
    for (int i = 0; i < game::ItemBag::SLOT_COUNT; ++i) {
        SCOPED_TRACE(i);
        eng::Button& b = *w.bag->button(i);
        const bool usable = i < 2;
        EXPECT_EQ(b.is_disabled(), !usable);
        EXPECT_EQ(b.is_in_group("disabled_slot"), !usable);
        EXPECT_EQ(b.focus_mode(), eng::FocusMode::NONE);
        EXPECT_EQ(b.mouse_filter(), usable ? eng::MouseFilter::PASS : eng::MouseFilter::IGNORE);
        EXPECT_EQ(b.text_key(), usable ? "equipment_empty" : "");
        EXPECT_EQ(w.bag->slot(i)->is_in_group("empty_slot"), usable);
        EXPECT_EQ(w.bag->slot(i)->item_image()->texture_path(), usable ? "" : game::ItemSelection::LOCKED_PICTURE);
    }

    w.progress().v1_disabled_bag_slots = 4;
    const char* paths[] = {hud_test::IRON_FAN, hud_test::DRAGON_IDOL, hud_test::CALTROPS, hud_test::ELIXIR};
    for (const char* path : paths) w.give(path);
    for (int i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        ASSERT_TRUE(w.bag->slot(i)->has_item());
        EXPECT_EQ(w.bag->slot(i)->item(), w.inventory().items[static_cast<std::size_t>(i)]);
        EXPECT_TRUE(w.bag->slot(i)->is_in_group("has_item"));
        EXPECT_EQ(w.bag->button(i)->theme_type_variation(), game::ItemBag::ITEM_VARIATION);
    }
    EXPECT_TRUE(w.bag->button(4)->is_disabled());

    // Rebuilt with a lower-level item where a maxed one stood, the sparkle is gone.
    w.inventory().items[0]->set_stats_by_item_level(10);
    w.bus().rebuild_item_bag.emit();
    EXPECT_TRUE(w.bag->slot(0)->sparkle()->is_visible());
    w.inventory().items[0]->set_stats_by_item_level(2);
    w.bus().rebuild_item_bag.emit();
    EXPECT_FALSE(w.bag->slot(0)->sparkle()->is_visible());
}

// An unlock animates the first locked slot and opens it when the animation ends; two requests during
// one animation open two slots; nothing opens with none locked.
TEST(ItemBag, UnlocksOpenTheFirstLockedSlotAfterItsAnimation) {
    struct Row {
        const char* name;
        int usable;
        int requests;
        int expect_animated;  // -1: none
        int expect_usable;
    };
    const Row rows[] = {
        {.name = "one request", .usable = 2, .requests = 1, .expect_animated = 2, .expect_usable = 3},
        {.name = "two during one animation", .usable = 2, .requests = 2, .expect_animated = 2, .expect_usable = 4},
        {.name = "none locked", .usable = 8, .requests = 1, .expect_animated = -1, .expect_usable = 8},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        LootWorld w({.usable_slots = row.usable});
        for (int i = 0; i < row.requests; ++i) w.bus().unlock_equipment_slot.emit();
        for (int i = 0; i < game::ItemBag::SLOT_COUNT; ++i)
            EXPECT_EQ(w.bag->unlocked_sprite(i)->is_playing(), i == row.expect_animated) << i;
        if (row.expect_animated >= 0) {
            EXPECT_TRUE(w.bag->button(row.expect_animated)->is_disabled()) << "not yet";
        }
        w.driver->run_for(2.0);
        EXPECT_EQ(w.progress().v1_disabled_bag_slots, game::ItemBag::SLOT_COUNT - row.expect_usable);
        for (int i = 0; i < game::ItemBag::SLOT_COUNT; ++i) {
            EXPECT_EQ(w.bag->button(i)->is_disabled(), i >= row.expect_usable) << i;
            EXPECT_FALSE(w.bag->unlocked_sprite(i)->is_visible()) << i;
        }
    }
}

// On the death screen a hovered slot tells nobody.
TEST(ItemBag, AHoverOnTheDeathScreenShowsNothing) {
    LootWorld w;
    w.give(hud_test::IRON_FAN);
    w.manager().set_current_screen(game::Screen::DEATH);
    w.driver->clear_events();
    w.bag->button(0)->mouse_entered.emit();
    EXPECT_FALSE(w.driver->saw("item_bag_item_mouse_entered"));
    EXPECT_FALSE(w.fly_out->is_visible());
}

// Each count yellow above 0 and magenta at 0, following the hero's consumables (the entries' fly-outs
// are played on the main game screen, with the side bar).
TEST(ConsumablesPanel, CountsTurnMagentaAtZeroAndYellowAbove) {
    LootWorld w;
    auto* panel = w.add<game::ConsumablesPanel>("UI/SideBar/item_panel");
    w.driver->step();
    game::ConsumableInventory& held = *w.manager().hero->consumable_inventory;
    held.set_item_count(Kind::HEALING_POTION, 1);
    held.set_item_count(Kind::BASIC_KEY, 0);
    struct Step {
        const char* name;
        Kind kind;
        bool add;
        std::string expect_count;
        eng::Color expect_tint;
    };
    const Step steps[] = {
        {.name = "potion 1 to 0",
         .kind = Kind::HEALING_POTION,
         .add = false,
         .expect_count = "0",
         .expect_tint = game::ConsumablesPanel::NONE},
        {.name = "key 0 to 1",
         .kind = Kind::BASIC_KEY,
         .add = true,
         .expect_count = "1",
         .expect_tint = game::ConsumablesPanel::HELD},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.name);
        if (s.add)
            held.try_add_item(s.kind);
        else
            held.try_remove_item(s.kind);
        const game::ConsumablesPanel::Entry& e = panel->entry(s.kind);
        EXPECT_EQ(e.count->text(), s.expect_count);
        EXPECT_EQ(e.count->color(), s.expect_tint);
        EXPECT_EQ(e.icon->modulate(), s.expect_tint);
    }

    // ITEMS takes the focus to the key entry; another window gives it back.
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::ITEMS);
    EXPECT_TRUE(panel->entry(Kind::BASIC_KEY).panel->has_focus());
    EXPECT_EQ(w.manager().current_esc_state, game::GameState::ESCState::WINDOW);
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::DUNGEON);
    EXPECT_FALSE(panel->entry(Kind::BASIC_KEY).panel->has_focus());
    EXPECT_EQ(panel->entry(Kind::BASIC_KEY).panel->focus_mode(), eng::FocusMode::NONE);

    // The grid fades in over half a second in quarter steps.
    w.bus().set_character_panel_info_visible.emit(true);
    EXPECT_EQ(panel->grid()->modulate().a, 0.0f);
    w.driver->run_for(0.6);
    EXPECT_EQ(panel->grid()->modulate().a, 1.0f);
}

}  // namespace
