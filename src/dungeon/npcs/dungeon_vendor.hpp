#pragma once
// The merchant met on a floor. Used, he opens his shop window (made by path from the scene
// catalogue) and hands it his stock; what his shop sells leaves his stock for the rest of the
// floor, and a portal trip keeps him and his stock. Purchases elsewhere leave his stock alone.
#include <string>
#include <string_view>

#include "core/global_enums.hpp"
#include "dungeon/interaction/interactable.hpp"
#include "dungeon/npcs/npc_parts.hpp"

namespace game {

class SceneCatalogue;

class DungeonVendor final : public Interactable {
public:
    static constexpr std::string_view SHEET = "vendor";
    static constexpr std::string_view PROMPT = "interact_vendor";
    static constexpr std::string_view VENDOR_OVERLAY = "UI/VendorOverlays/vendor_overlay";
    static constexpr std::string_view GROUP = "vendor";

    // All three must outlive the vendor.
    DungeonVendor(Game& game, ThemeManager& theme, const SceneCatalogue& scenes);
    const char* type_name() const override { return "DungeonVendor"; }

    std::string vendor_overlay_scene{VENDOR_OVERLAY};
    ConsumableStock stock{.pocket_portal_stock = 2, .healing_potion_stock = 5, .basic_key_stock = 5};

    // One sold: the kind's count falls by one, never below 0; kinds he does not sell change nothing.
    void update_stock(GlobalEnums::ConsumableItem consumable_item);
    // The vendor is never spent: each use opens his shop again.
    void _interact() override;

    std::string debug_properties() const override;

private:
    const SceneCatalogue& scenes_;
};

}  // namespace game
