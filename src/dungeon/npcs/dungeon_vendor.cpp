/*
 * Runs a merchant whose stock outlives his shop window. Each use makes a new window, hands it the
 * current counts and listens for purchases while it stands, so the next window opens with what is
 * left.
 */
#include "dungeon/npcs/dungeon_vendor.hpp"

#include <algorithm>
#include <memory>

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/services/analytics_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/objects/object_parts.hpp"
#include "ui/scene_catalogue.hpp"

namespace game {

// Both pictures are frame 0, so he looks the same before and after use.
DungeonVendor::DungeonVendor(Game& game, ThemeManager& theme, const SceneCatalogue& scenes)
    : Interactable(game, theme, "Vendor", object_picture(SHEET, 0), object_picture(SHEET, 0), std::string(PROMPT)),
      scenes_(scenes) {
    base_removal_chance = 0.0;
    // From the start: the floor counts its vendors as it is being built.
    add_to_group(std::string(GROUP));
}

void DungeonVendor::update_stock(GlobalEnums::ConsumableItem consumable_item) {
    if (int* count = stock.counter(consumable_item)) *count = std::max(0, *count - 1);
}

void DungeonVendor::_interact() {
    std::unique_ptr<eng::Node> overlay = scenes_.instantiate(vendor_overlay_scene);
    if (!overlay) return;
    eng::Node* shop = scene_root_of(*this).add_child(std::move(overlay));
    // A window that is not a StockedShop still opens, only without being given counts.
    if (auto* stocked = dynamic_cast<StockedShop*>(shop)) stocked->set_stock(stock);
    // Only this shop's sales count, and only while it stands: the listener goes with the window.
    game_.signal_bus().purchased_consumable.connect(
        [this, vendor = life_token()](GlobalEnums::ConsumableItem kind) {
            // The window hangs under the scene root, not under the vendor, so it can outlive him;
            // the token is checked before he is touched.
            if (!vendor.expired()) update_stock(kind);
        },
        shop);
    game_.analytics().write_vendor_visit();
}

std::string DungeonVendor::debug_properties() const {
    return Interactable::debug_properties() + fmt::format(" portals={} potions={} keys={}", stock.pocket_portal_stock,
                                                          stock.healing_potion_stock, stock.basic_key_stock);
}

}  // namespace game
