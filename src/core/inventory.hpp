#pragma once
// A character's holders. Inventory holds equipped items (the hero's bag and class items, an enemy's key
// item) and is the one road from a combat trigger to the items' abilities; it brackets every item's
// stay with on_equipped / on_unequipped. ConsumableInventory counts the hero's consumables by kind.
#include <memory>
#include <string_view>
#include <utility>
#include <vector>

#include "core/global_enums.hpp"
#include "engine/task.hpp"

namespace game {

class Character;
class Item;

class Inventory {
public:
    // Only the hero's bag is limited by the bag slots; class items and an enemy's key items always fit.
    enum class Capacity { BAG_SLOTS, UNLIMITED };

    // Bag capacity before locked slots when the run holder does not exist.
    static constexpr int DEFAULT_MAX_ITEMS = 8;

    explicit Inventory(Capacity capacity = Capacity::BAG_SLOTS) : capacity_(capacity) {}

    std::vector<std::shared_ptr<Item>> items;  // in bag order; a swap keeps the position
    double max_capacity = 0.0;                 // read by nothing
    double current_capacity = 0.0;             // read by nothing; cleared by clear_items

    Capacity capacity() const { return capacity_; }

    // Not full: appends, equips, announces inventory_updated, true. Full: parks the item in the run
    // holder's temp_item for a swap and returns false; nothing else changes.
    bool try_add_item(std::shared_ptr<Item> item);
    // Every held item's carrier becomes `character`.
    void set_ownership(Character* character);
    // Unequips target_item alone, then drops every held item of its name; no event. Always true.
    bool try_remove_item(Item& target_item);
    // Bag slots: at least current_max_items minus the locked slots held (never full without the run
    // holder). Unlimited: never.
    bool is_full() const;
    // Unequips every item in order, empties the list, announces inventory_updated and
    // inventory_equipment_cleared.
    void clear_items();
    // The loot swap: old_item (found by identity) gives its place to the run holder's temp_item, which is
    // equipped; the swap state is ended and item_swapped announced. False, changing nothing, when old_item
    // is not held or nothing waits to be swapped in.
    bool replace_item(const Item& old_item);
    // The first held item of that name.
    std::shared_ptr<Item> get_owned_item(std::string_view item_name) const;
    // The held item's level plus level_bump, or 1 when not held.
    int get_preview_level(std::string_view item_name, int level_bump = 1) const;
    // Levels up the held item of item's name (unequip, level, rebuild, equip, inventory_updated); false
    // when none is held. The given item itself is never added.
    bool try_level_up_item(const Item& item, int level_bump = 1);
    // Passes a combat trigger to the hook of every held item with abilities, in bag order. Never waits
    // (it runs on every trigger of every battle, so it is a plain call); battle code drains the effect
    // queue afterwards.
    void process_items_on_trigger(GlobalEnums::CombatTrigger trigger);

private:
    Capacity capacity_;
};

class ConsumableInventory {
public:
    static constexpr int MAX_COUNT = 99;

    // Counts below the kind's limit: count + 1, use_consumable announced, true.
    bool try_add_item(GlobalEnums::ConsumableItem item_type);
    // Count above 0: count - 1 (the kind leaves the map at 0), use_consumable announced, true.
    bool try_remove_item(GlobalEnums::ConsumableItem item_type);
    // Sets a count directly (loading, rewards, the console), clamped to 0 .. the kind's limit;
    // use_consumable announced when it changed. Returns the count held afterwards.
    int set_item_count(GlobalEnums::ConsumableItem item_type, int count);
    // Total of all counts at least 10; no rule applies it.
    bool is_full() const;
    void clear_items();
    int get_item_count(GlobalEnums::ConsumableItem item_type) const;
    bool has_item(GlobalEnums::ConsumableItem item_type) const;
    int get_total_item_count() const;
    // The held kinds in the order each was (re)added.
    std::vector<GlobalEnums::ConsumableItem> get_all_item_types() const;
    // MAX_COUNT for the kinds that can be held; 0 for EQUIPMENT_SLOT, PORTAL_STONE, NONE (never held).
    static int get_max_limit(GlobalEnums::ConsumableItem item_type);
    // "Consumable Inventory:" and one line per held kind.
    void print_inventory() const;

    // Held kinds with positive counts, in (re)adding order.
    const std::vector<std::pair<GlobalEnums::ConsumableItem, int>>& items() const { return items_; }

private:
    void announce() const;

    std::vector<std::pair<GlobalEnums::ConsumableItem, int>> items_;
};

}  // namespace game
