/*
 * Adds, swaps, levels and removes equipped items and counts consumables, announcing adds, swaps,
 * level-ups and clears on the signal bus of the shared combat services. An item sits in its list
 * before its equip hook runs, and is still alive while its unequip hook runs. A full bag parks the
 * refused item in the game manager's temp_item, where replace_item later picks it up. Consumable
 * counts change through set_item_count, which clamps them and keeps zero entries out of the list;
 * clear_items alone bypasses it.
 */
#include "core/inventory.hpp"

#include <algorithm>
#include <iterator>

#include <fmt/format.h>

#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/small_list.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Inventory";

using GlobalEnums::ConsumableItem;

// Looked up afresh on each call; it can be null, so callers test it before emitting.
SignalBus* bus() {
    return combat_services().signal_bus;
}

std::string owner_text(const Character* owner) {
    if (!owner) return "none";
    return owner->stats ? owner->stats->name : std::string("unnamed");
}

}  // namespace

// ---- Inventory -------------------------------------------------------------------------------

bool Inventory::is_full() const {
    if (capacity_ == Capacity::UNLIMITED) return false;
    const CombatServices& services = combat_services();
    // An enemy made while the services are still being built has no run holder to ask.
    if (!services.game_manager) return false;
    // A negative locked count is treated as 0, so it can't add slots.
    const std::int64_t locked =
        services.game_progress ? std::max<std::int64_t>(0, services.game_progress->v1_disabled_bag_slots) : 0;
    // With current_max_items at 8 and 2 slots locked, 6 remain and a sixth item makes the bag
    // full. If the locks reach or exceed the maximum, slots is 0 or less and even an empty bag
    // counts as full. The subtraction and comparison are done in 64 bits and signed, so a negative
    // result stays negative.
    const std::int64_t slots = static_cast<std::int64_t>(services.game_manager->current_max_items) - locked;
    return static_cast<std::int64_t>(items.size()) >= slots;
}

// False has two meanings: a null item, which is dropped without touching temp_item, or a full bag,
// where the item replaces whatever was parked before.
bool Inventory::try_add_item(std::shared_ptr<Item> item) {
    if (!item) return false;
    if (is_full()) {
        // Parked for the loot swap; only the bag is ever full.
        if (GameManager* manager = combat_services().game_manager) manager->temp_item = std::move(item);
        return false;
    }
    // A bag fills to its few slots: one allocation, not a growing series.
    if (items.capacity() == 0) items.reserve(DEFAULT_MAX_ITEMS);
    // Copied, not moved, because the pointer is used again for the equip call. The item joins the
    // list first, so whatever reacts to the equip already finds it there.
    items.push_back(item);
    item->on_equipped();
    if (SignalBus* b = bus()) b->inventory_updated.emit();
    return true;
}

void Inventory::set_ownership(Character* character) {
    for (const auto& item : items)
        if (item) item->item_owner = character;
}

bool Inventory::try_remove_item(Item& target_item) {
    const std::string name = target_item.info.name;  // target_item may be one of those dropped
    target_item.on_unequipped();
    // Matching is by the copied name, since erasing can destroy target_item while later entries
    // are still being compared.
    std::erase_if(items, [&](const std::shared_ptr<Item>& held) { return held && held->info.name == name; });
    return true;
}

void Inventory::clear_items() {
    if (eng::debug_logging()) {
        const Character* owner = items.empty() || !items.front() ? nullptr : items.front()->item_owner;
        eng::log_debug(LOG, fmt::format("Clearing items for: {}", owner_text(owner)));
    }
    // The list is emptied before any unequip hook runs, so a hook that looks at the inventory sees
    // no items and can't disturb this loop. The local vector keeps the items alive until the
    // function ends.
    auto leaving = std::move(items);
    items.clear();
    for (const auto& item : leaving) {
        if (!item) continue;
        if (eng::debug_logging())
            eng::log_debug(
                LOG, fmt::format("unequipping item {} -- Owner: {}", item->info.name, owner_text(item->item_owner)));
        item->on_unequipped();
    }
    current_capacity = 0.0;
    if (SignalBus* b = bus()) {
        b->inventory_updated.emit();
        b->inventory_equipment_cleared.emit();
    }
}

bool Inventory::replace_item(const Item& old_item) {
    // Compared by address, so another item with the same name is not swapped out by mistake.
    auto found = std::find_if(items.begin(), items.end(),
                              [&](const std::shared_ptr<Item>& held) { return held.get() == &old_item; });
    if (found == items.end()) {
        eng::log_info(LOG, "Item not found in inventory.");
        return false;
    }
    GameManager* manager = combat_services().game_manager;
    if (!manager || !manager->temp_item) {
        // Swapping in nothing would drop the old item and leave a hole in the bag.
        eng::log_warn(LOG, "No item waits to be swapped in.");
        return false;
    }
    std::shared_ptr<Item> incoming = manager->temp_item;
    eng::log_debug(LOG, fmt::format("item to switch name {}", old_item.info.name));
    eng::log_debug(LOG, fmt::format("new item name {}", incoming->info.name));

    std::shared_ptr<Item> outgoing = *found;  // keeps it alive through its unequip
    // The old item lets go before the new one takes hold, so the two are never equipped together.
    outgoing->on_unequipped();
    *found = incoming;
    incoming->on_equipped();

    manager->item_swap = false;
    manager->current_esc_state = GameState::ESCState::NONE;
    // Cleared only after a completed swap; both early returns leave the waiting item parked.
    manager->temp_item = nullptr;
    if (SignalBus* b = bus()) b->item_swapped.emit();
    return true;
}

std::shared_ptr<Item> Inventory::get_owned_item(std::string_view item_name) const {
    for (const auto& item : items)
        if (item && item->info.name == item_name) return item;
    return nullptr;
}

// A held level 3 item with a bump of 1 previews as 4; an item not held previews as 1 whatever the
// bump.
int Inventory::get_preview_level(std::string_view item_name, int level_bump) const {
    auto owned = get_owned_item(item_name);
    return owned ? owned->info.level + level_bump : 1;
}

bool Inventory::try_level_up_item(const Item& item, int level_bump) {
    auto owned = get_owned_item(item.info.name);
    if (!owned) return false;
    // Unequipping must come before the rebuild: the persistent abilities drop their bus
    // connections and buffs on unequip, and a level-up replaces those ability instances with new
    // ones that start from zero.
    owned->on_unequipped();
    owned->info.level += level_bump;
    owned->set_stats_by_item_level(owned->info.level);
    owned->on_equipped();
    if (SignalBus* b = bus()) b->inventory_updated.emit();
    return true;
}

void Inventory::process_items_on_trigger(GlobalEnums::CombatTrigger trigger) {
    // A snapshot: an ability may change the bag while it reacts (a proc never adds or removes items
    // today, but the order of the items present when the trigger fired is the one that counts).
    // Only the items with an ability that answers the trigger are asked.
    // Most triggers reach no item: those return before any snapshot is taken.
    auto first =
        std::find_if(items.begin(), items.end(), [trigger](const auto& item) { return item && item->hears(trigger); });
    if (first == items.end()) return;
    eng::SmallList<std::shared_ptr<Item>, 8> current;
    current.push_back(*first);
    for (auto it = std::next(first); it != items.end(); ++it)
        if (*it && (*it)->hears(trigger)) current.push_back(*it);
    // A false from one item's hook ends the pass for the items after it too.
    for (std::size_t i = 0; i < current.size(); ++i)
        if (!current[i]->call_trigger_hook(trigger)) break;  // a trigger no item hook passes on
}

// ---- ConsumableInventory ---------------------------------------------------------------------

int ConsumableInventory::get_max_limit(ConsumableItem item_type) {
    switch (item_type) {
        case ConsumableItem::HEALING_POTION:
        case ConsumableItem::BASIC_KEY:
        case ConsumableItem::EXTRA_TORCH:
        case ConsumableItem::PORTAL:
        case ConsumableItem::BISCUIT:
        case ConsumableItem::PHOENIX_FEATHER:
        case ConsumableItem::SMOKE_BOMB:
            return MAX_COUNT;
        // A kind missing from the list above gets limit 0, so try_add_item refuses it and
        // set_item_count clamps it to 0.
        default:
            return 0;  // EQUIPMENT_SLOT, PORTAL_STONE, NONE are never held
    }
}

void ConsumableInventory::announce() const {
    if (SignalBus* b = bus()) b->use_consumable.emit();
}

int ConsumableInventory::get_item_count(ConsumableItem item_type) const {
    // A kind has at most one entry, because set_item_count appends only when none is found; the
    // first match is the whole count.
    for (const auto& [kind, count] : items_)
        if (kind == item_type) return count;
    return 0;
}

bool ConsumableInventory::has_item(ConsumableItem item_type) const {
    return get_item_count(item_type) > 0;
}

int ConsumableInventory::get_total_item_count() const {
    int total = 0;
    for (const auto& entry : items_) total += entry.second;
    return total;
}

std::vector<ConsumableItem> ConsumableInventory::get_all_item_types() const {
    std::vector<ConsumableItem> kinds;
    kinds.reserve(items_.size());
    for (const auto& entry : items_) kinds.push_back(entry.first);
    return kinds;
}

bool ConsumableInventory::is_full() const {
    return get_total_item_count() >= 10;
}

int ConsumableInventory::set_item_count(ConsumableItem item_type, int count) {
    const int limit = get_max_limit(item_type);
    // A count of 120 for BASIC_KEY becomes 99, -3 becomes 0, and 5 for PORTAL_STONE becomes 0.
    const int wanted = std::clamp(count, 0, limit);
    if (count != wanted)
        eng::log_warn(LOG, fmt::format("{} count {} is outside 0 to {}; it is held as {}", to_string(item_type), count,
                                       limit, wanted));
    const int held = get_item_count(item_type);
    // Besides sparing a needless announcement, this return guarantees that a wanted count of 0
    // below means a positive count is held, so the search finds an entry to erase.
    if (held == wanted) return held;
    auto found = std::find_if(items_.begin(), items_.end(), [&](const auto& e) { return e.first == item_type; });
    if (wanted == 0) {
        items_.erase(found);
    } else if (found == items_.end()) {
        items_.emplace_back(item_type, wanted);
    } else {
        found->second = wanted;
    }
    announce();
    return wanted;
}

bool ConsumableInventory::try_add_item(ConsumableItem item_type) {
    const int held = get_item_count(item_type);
    // Tested before setting, so a kind at its limit is refused quietly instead of being clamped
    // with a warning.
    if (held >= get_max_limit(item_type)) return false;
    set_item_count(item_type, held + 1);
    return true;
}

bool ConsumableInventory::try_remove_item(ConsumableItem item_type) {
    const int held = get_item_count(item_type);
    if (held <= 0) return false;
    set_item_count(item_type, held - 1);
    return true;
}

// Announces even when nothing was held, unlike set_item_count, which stays silent without a
// change.
void ConsumableInventory::clear_items() {
    items_.clear();
    announce();
}

void ConsumableInventory::print_inventory() const {
    eng::log_info(LOG, "Consumable Inventory:");
    for (const auto& [kind, count] : items_) eng::log_info(LOG, fmt::format("  {}: {}", to_string(kind), count));
}

}  // namespace game
