/*
 * Checks the item bag and the stock of consumables by their contents and by the order of what they
 * announce. BagRig joins a game fixture with a single log that receives both the bus signals and
 * the calls of the items' recording abilities, so one comparison covers what happened and in which
 * sequence. Tests clear the log just before the step they examine, so that earlier adds don't
 * count. The bag refuses an item when its unlocked slots are used up and parks it in the manager's
 * temp_item, from where replace_item later takes it.
 */
#include "core/inventory.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "combat_fakes.hpp"
#include "core/combat_services.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "game_fixture.hpp"

using namespace game;
using game::test::Log;
using game::test::recording_ability;
using GlobalEnums::CombatTrigger;
using GlobalEnums::ConsumableItem;

namespace {

// A game whose bag events and ability calls share one log.
struct BagRig {
    test::GameFixture f;
    Log log;
    // The owner object handed to each connection. As the last member it is destroyed first, while
    // the log and the game still exist.
    eng::Object listener;

    BagRig() {
        auto& bus = f.game->signal_bus();
        bus.inventory_updated.connect([this] { log.push_back("inventory_updated"); }, &listener);
        bus.inventory_equipment_cleared.connect([this] { log.push_back("inventory_equipment_cleared"); }, &listener);
        bus.item_swapped.connect([this] { log.push_back("item_swapped"); }, &listener);
        bus.use_consumable.connect([this] { log.push_back("use_consumable"); }, &listener);
    }
    GameManager& manager() { return f.manager(); }
    // Sets how many of the 8 bag slots are closed; 6 locked slots leave room for two items.
    void lock_slots(int slots) { f.game->game_progress().v1_disabled_bag_slots = slots; }

    // An item named `name` whose one ability logs under the same name.
    std::shared_ptr<Item> item(const std::string& name, int max_level = 10) {
        auto made = std::make_shared<Item>();
        made->info.name = name;
        // Amounts count up from 1, so the effect amount at a level equals the level itself, and
        // the length of the list sets the highest level: a max_level of 4 gives {1, 2, 3, 4}.
        std::vector<int> amounts;
        for (int i = 1; i <= max_level; ++i) amounts.push_back(i);
        made->info.ability_templates.push_back(recording_ability(name, &log, amounts));
        // Comes after the template is in place, as the item's abilities are built from it.
        made->set_stats_by_item_level(1);
        return made;
    }
};

}  // namespace

TEST(Inventory, BagCapacityFollowsTheLockedSlots) {
    struct Case {
        const char* name;
        Inventory::Capacity capacity;
        int locked;
        int accepted;  // of three offered
    };
    const std::vector<Case> cases = {
        {"8 slots, 6 locked: the third is refused", Inventory::Capacity::BAG_SLOTS, 6, 2},
        {"all 8 locked: the bag takes nothing", Inventory::Capacity::BAG_SLOTS, 8, 0},
        {"more locked than there are slots", Inventory::Capacity::BAG_SLOTS, 12, 0},
        {"nothing locked", Inventory::Capacity::BAG_SLOTS, 0, 3},
        {"an enemy's key items ignore the bag slots", Inventory::Capacity::UNLIMITED, 8, 3},
    };
    // Three items are offered in each case. With 6 slots locked, 8 - 6 = 2 are taken and the third
    // is refused; with 12 locked the room does not turn negative or wrap round, and nothing is
    // taken.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        BagRig rig;
        rig.lock_slots(c.locked);
        Inventory bag(c.capacity);
        int accepted = 0;
        for (const char* name : {"a", "b", "c"}) {
            auto offered = rig.item(name);
            const std::size_t held_before = bag.items.size();
            rig.log.clear();
            if (bag.try_add_item(offered)) {
                ++accepted;
                // The item is equipped before the update is announced, so a listener finds its
                // abilities already active.
                EXPECT_EQ(rig.log, (Log{std::string(name) + " equipped", "inventory_updated"}));
                EXPECT_EQ(bag.items.back(), offered);
            } else {
                // Parked for the swap, and nothing else: no equip, no event, the list unchanged.
                EXPECT_EQ(rig.manager().temp_item, offered);
                EXPECT_TRUE(rig.log.empty());
                EXPECT_EQ(bag.items.size(), held_before);
            }
        }
        EXPECT_EQ(accepted, c.accepted);
        if (c.capacity == Inventory::Capacity::UNLIMITED) {
            // An unlimited bag refuses nothing, so nothing may have been parked.
            EXPECT_EQ(rig.manager().temp_item, nullptr);
        }
    }
}

TEST(Inventory, NeverFullWithoutARunHolder) {
    // An empty set of services stands in for the run, so there are no locked slots to look up.
    // Twelve items go in, more than the 8 slots a run would offer.
    const CombatServices none;
    CombatServicesScope scope(none);
    Inventory bag;
    for (int i = 0; i < 12; ++i) EXPECT_TRUE(bag.try_add_item(std::make_shared<Item>()));
    EXPECT_FALSE(bag.is_full());
}

TEST(Inventory, NamesDecideLookupsAndRemoval) {
    BagRig rig;
    rig.lock_slots(0);
    Inventory bag;
    auto first = rig.item("twin");
    auto second = rig.item("twin");
    auto other = rig.item("other");
    for (auto& i : {first, second, other}) ASSERT_TRUE(bag.try_add_item(i));  // names are not checked on adding
    // With two items of one name the lookup returns the one added first.
    EXPECT_EQ(bag.get_owned_item("twin"), first);
    EXPECT_EQ(bag.get_owned_item("none"), nullptr);
    // The preview adds the bump to the level held: 1 + 2 = 3. An item not in the bag previews at
    // level 1, whatever the bump.
    EXPECT_EQ(bag.get_preview_level("twin", 2), 3);
    EXPECT_EQ(bag.get_preview_level("none", 2), 1);

    rig.log.clear();
    EXPECT_TRUE(bag.try_remove_item(*second));
    // Both copies go, only the one given is unequipped, and nothing is announced.
    EXPECT_EQ(rig.log, Log{"twin unequipped"});
    ASSERT_EQ(bag.items.size(), 1u);
    EXPECT_EQ(bag.items[0], other);
}

TEST(Inventory, LootSwapKeepsThePositionAndEndsTheSwap) {
    BagRig rig;
    rig.lock_slots(6);
    Inventory bag;
    auto a = rig.item("a");
    auto b = rig.item("b");
    auto c = rig.item("c");
    ASSERT_TRUE(bag.try_add_item(a));
    ASSERT_TRUE(bag.try_add_item(b));
    // The refusal is part of the setup: it parks `c` as the item that the swap will bring in.
    ASSERT_FALSE(bag.try_add_item(c));
    GameManager& gm = rig.manager();
    // The swap state is set by hand, so that the test can see which calls end it and which leave
    // it alone.
    gm.item_swap = true;
    gm.current_esc_state = GameState::ESCState::LOOT_SWAP;

    // An item that is not held, by identity: nothing changes, the swap state stays.
    auto lookalike = rig.item("a");
    rig.log.clear();
    EXPECT_FALSE(bag.replace_item(*lookalike));
    EXPECT_TRUE(gm.item_swap);
    EXPECT_EQ(gm.temp_item, c);
    EXPECT_TRUE(rig.log.empty());

    // The new item takes the place of the old one, so {a, b} becomes {c, b}. The old item is
    // unequipped before the new one is equipped, and the swap has its own signal in place of
    // inventory_updated.
    EXPECT_TRUE(bag.replace_item(*a));
    EXPECT_EQ(bag.items, (std::vector<std::shared_ptr<Item>>{c, b}));
    EXPECT_EQ(rig.log, (Log{"a unequipped", "c equipped", "item_swapped"}));
    EXPECT_FALSE(gm.item_swap);
    EXPECT_EQ(gm.current_esc_state, GameState::ESCState::NONE);
    EXPECT_EQ(gm.temp_item, nullptr);

    // With nothing parked a swap would only drop the old item: refused.
    rig.log.clear();
    EXPECT_FALSE(bag.replace_item(*b));
    EXPECT_EQ(bag.items.size(), 2u);
    EXPECT_TRUE(rig.log.empty());
}

TEST(Inventory, LevelUpRebuildsAndReequipsUpToTheMaximum) {
    BagRig rig;
    rig.lock_slots(0);
    Inventory bag;
    auto held = rig.item("blade", 4);
    ASSERT_TRUE(bag.try_add_item(held));
    // Kept for comparison after the level-ups, to show that the abilities are built anew and not
    // edited in place.
    auto before = held->abilities[0];

    struct Step {
        int bump;
        int level;
    };
    // The steps build on each other: 1 + 2 gives level 3, then 3 + 5 would give 8 and is cut to 4.
    for (const Step& s : std::vector<Step>{{2, 3}, {5, 4}}) {  // the second passes the maximum
        rig.log.clear();
        // The item passed in only supplies the name. It is made with ten levels, yet the limit of
        // 4 holds, so the maximum comes from the item in the bag.
        EXPECT_TRUE(bag.try_level_up_item(*rig.item("blade"), s.bump));
        EXPECT_EQ(held->info.level, s.level);
        EXPECT_EQ(held->abilities[0]->effect_amount, s.level);
        EXPECT_EQ(rig.log, (Log{"blade unequipped", "blade equipped", "inventory_updated"}));
    }
    EXPECT_NE(held->abilities[0], before);
    EXPECT_EQ(bag.items.size(), 1u);  // the item given is never added

    rig.log.clear();
    EXPECT_FALSE(bag.try_level_up_item(*rig.item("shield")));
    EXPECT_TRUE(rig.log.empty());
}

TEST(Inventory, ClearUnequipsInOrderThenAnnounces) {
    BagRig rig;
    rig.lock_slots(0);
    Inventory bag;
    for (const char* name : {"a", "b"}) ASSERT_TRUE(bag.try_add_item(rig.item(name)));
    // Set by hand so that the reset to zero below has something to undo.
    bag.current_capacity = 2;
    rig.log.clear();
    bag.clear_items();
    EXPECT_EQ(rig.log, (Log{"a unequipped", "b unequipped", "inventory_updated", "inventory_equipment_cleared"}));
    EXPECT_TRUE(bag.items.empty());
    EXPECT_EQ(bag.current_capacity, 0.0);
}

TEST(Inventory, TriggersReachTheItemsInBagOrder) {
    BagRig rig;
    rig.lock_slots(0);
    Inventory bag;
    test::FakeFighter owner("Hero");
    auto plain = std::make_shared<Item>();  // no abilities: skipped
    plain->info.name = "plain";
    for (auto item : {rig.item("first"), plain, rig.item("second")}) ASSERT_TRUE(bag.try_add_item(item));
    // Called after the items were added, so it must reach those already in the bag. The owner's
    // name then appears in each logged call.
    bag.set_ownership(&owner);
    for (const auto& item : bag.items) EXPECT_EQ(item->item_owner, &owner);

    struct Case {
        CombatTrigger trigger;
        Log calls;
    };
    // "plain" sits between the other two and leaves no trace in the log, so an item without
    // abilities neither stops the round nor changes its order.
    const std::vector<Case> cases = {
        {CombatTrigger::ON_HURT, {"first ON_HURT Hero", "second ON_HURT Hero"}},
        {CombatTrigger::BATTLE_START, {"first BATTLE_START Hero", "second BATTLE_START Hero"}},
        {CombatTrigger::ON_MISS, {}},  // no item hook: reaches nothing
        {CombatTrigger::FIRST_TURN, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(to_string(c.trigger));
        rig.log.clear();
        bag.process_items_on_trigger(c.trigger);
        EXPECT_EQ(rig.log, c.calls);
    }
}

TEST(ConsumableInventory, CountsPerKindWithinTheirLimits) {
    BagRig rig;
    ConsumableInventory stock;

    // Fills the kind right up to its limit of 99, so that the next add is the first one refused.
    // The refusal leaves the count as it is and sends no signal.
    for (int i = 0; i < 99; ++i) ASSERT_TRUE(stock.try_add_item(ConsumableItem::HEALING_POTION));
    rig.log.clear();
    EXPECT_FALSE(stock.try_add_item(ConsumableItem::HEALING_POTION));  // the hundredth
    EXPECT_EQ(stock.get_item_count(ConsumableItem::HEALING_POTION), 99);
    EXPECT_TRUE(rig.log.empty());

    // These kinds have a limit of 0, so even the first one is refused and no entry is made for
    // them.
    for (auto never : {ConsumableItem::PORTAL_STONE, ConsumableItem::EQUIPMENT_SLOT, ConsumableItem::NONE}) {
        EXPECT_EQ(ConsumableInventory::get_max_limit(never), 0) << to_string(never);
        EXPECT_FALSE(stock.try_add_item(never)) << to_string(never);
        EXPECT_FALSE(stock.has_item(never)) << to_string(never);
    }

    EXPECT_TRUE(stock.try_add_item(ConsumableItem::BASIC_KEY));
    EXPECT_TRUE(stock.try_add_item(ConsumableItem::BISCUIT));
    EXPECT_EQ(stock.get_all_item_types(),
              (std::vector<ConsumableItem>{ConsumableItem::HEALING_POTION, ConsumableItem::BASIC_KEY,
                                           ConsumableItem::BISCUIT}));
    // Counts units, not kinds: 99 potions, one key and one biscuit.
    EXPECT_EQ(stock.get_total_item_count(), 101);

    // The last key leaves the map; added again, it comes last.
    rig.log.clear();
    // Only the successful removal sends use_consumable; the second call finds no key, returns
    // false and stays silent, so the log holds one entry.
    EXPECT_TRUE(stock.try_remove_item(ConsumableItem::BASIC_KEY));
    EXPECT_FALSE(stock.try_remove_item(ConsumableItem::BASIC_KEY));
    EXPECT_EQ(rig.log, Log{"use_consumable"});
    EXPECT_EQ(stock.get_item_count(ConsumableItem::BASIC_KEY), 0);
    EXPECT_FALSE(stock.has_item(ConsumableItem::BASIC_KEY));
    EXPECT_TRUE(stock.try_add_item(ConsumableItem::BASIC_KEY));
    EXPECT_EQ(stock.get_all_item_types().back(), ConsumableItem::BASIC_KEY);

    rig.log.clear();
    // Three kinds are in stock here, yet clearing sends one signal in total.
    stock.clear_items();
    EXPECT_TRUE(stock.items().empty());
    EXPECT_EQ(rig.log, Log{"use_consumable"});
}

TEST(ConsumableInventory, SetCountsAreClamped) {
    BagRig rig;
    ConsumableInventory stock;
    eng::ConsoleCapture console;
    struct Case {
        ConsumableItem kind;
        int requested;
        int held;
    };
    // The cases run in order on one stock. A request above the limit is held at 99, one below zero
    // at 0, and a kind with limit 0 stays at 0 whatever is asked.
    const std::vector<Case> cases = {
        {ConsumableItem::EXTRA_TORCH, 150, 99}, {ConsumableItem::EXTRA_TORCH, 12, 12},
        {ConsumableItem::EXTRA_TORCH, -3, 0},   {ConsumableItem::PORTAL_STONE, 5, 0},
        {ConsumableItem::SMOKE_BOMB, 2, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << to_string(c.kind) << " " << c.requested);
        EXPECT_EQ(stock.set_item_count(c.kind, c.requested), c.held);
        EXPECT_EQ(stock.get_item_count(c.kind), c.held);
    }
    EXPECT_TRUE(console.contains("EXTRA_TORCH count 150 is outside 0 to 99; it is held as 99")) << console.text();
    // The torches ended at 0 and the portal stones never rose above it, so neither is listed: a
    // count of zero leaves no entry behind.
    EXPECT_EQ(stock.get_all_item_types(), (std::vector<ConsumableItem>{ConsumableItem::SMOKE_BOMB}));
}

TEST(ConsumableInventory, PrintsOneLinePerKind) {
    ConsumableInventory stock;
    stock.set_item_count(ConsumableItem::PHOENIX_FEATHER, 2);
    stock.set_item_count(ConsumableItem::PORTAL, 1);
    // Starts after the counts are set, so that only the lines of print_inventory() are compared.
    eng::ConsoleCapture console;
    stock.print_inventory();
    std::vector<std::string> lines;
    for (const auto& line : console.lines()) lines.push_back(line.text);
    EXPECT_EQ(lines, (std::vector<std::string>{"Consumable Inventory:", "  PHOENIX_FEATHER: 2", "  PORTAL: 1"}));
}
