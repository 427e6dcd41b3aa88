// TEMPORARY: bodies for the combat item interfaces until their own implementation is merged. Delete
// this file at that merge.
#include <algorithm>

#include "core/combat_services.hpp"
#include "core/effect_queue.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"

namespace game {

namespace {
// Stands in while no scope is alive, so `installed` never starts out null.
const CombatServices EMPTY{};
const CombatServices* installed = &EMPTY;
}  // namespace

const CombatServices& combat_services() {
    return *installed;
}
// previous_ takes the old pointer before the body replaces it. Only the address of `services` is
// kept, so it must outlive the scope.
CombatServicesScope::CombatServicesScope(const CombatServices& services) : previous_(installed) {
    installed = &services;
}
// Scopes must end in reverse order of their creation: with B opened inside A, ending B brings back
// A's services, and ending A brings back EMPTY.
CombatServicesScope::~CombatServicesScope() {
    installed = previous_;
}

EffectQueue::EffectQueue(SignalBus* bus, const CPan* c_pan, std::function<double()> turn_speed)
    : bus_(bus), c_pan_(c_pan), turn_speed_(std::move(turn_speed)) {}
EffectQueue::~EffectQueue() = default;
void EffectQueue::queue_effect(QueuedEffect effect) {
    effect_queue.push_back(std::move(effect));
}
eng::Task<> EffectQueue::drain() {
    co_return;
}

// Empty slots are skipped, and of several items with the same name the first is returned.
std::shared_ptr<Item> Inventory::get_owned_item(std::string_view item_name) const {
    for (const auto& item : items)
        if (item && item->info.name == item_name) return item;
    return nullptr;
}
void Inventory::set_ownership(Character* character) {
    for (const auto& item : items) item->item_owner = character;
}
void Inventory::clear_items() {
    items.clear();
}
eng::Task<> Inventory::process_items_on_trigger(GlobalEnums::CombatTrigger) {
    co_return;
}

// An entry is erased when its count reaches 0, so kinds in stock have a count of at least 1. From
// a count of 2, the first call leaves 1, the second erases the entry and the third returns false.
// Returning straight after the erase matters, because `it` is no longer valid then.
bool ConsumableInventory::try_remove_item(GlobalEnums::ConsumableItem item_type) {
    for (auto it = items_.begin(); it != items_.end(); ++it) {
        if (it->first != item_type) continue;
        if (--it->second <= 0) items_.erase(it);
        return true;
    }
    return false;
}
bool ConsumableInventory::try_add_item(GlobalEnums::ConsumableItem item_type) {
    for (auto& entry : items_)
        if (entry.first == item_type) return ++entry.second, true;
    items_.emplace_back(item_type, 1);
    return true;
}
int ConsumableInventory::get_item_count(GlobalEnums::ConsumableItem item_type) const {
    for (const auto& entry : items_)
        if (entry.first == item_type) return entry.second;
    return 0;
}
void ConsumableInventory::clear_items() {
    items_.clear();
}

}  // namespace game
