/*
 * Shows the hero's inventory as a fixed grid of framed slots, matched to it by index. ready() ties
 * rebuild() to the rebuild_item_bag signal and runs it once; each run drops the old slots and adds
 * new ones, so a slot found before a rebuild is no longer in the grid after it.
 */
#include "hud/run_arc/carried_items_bag.hpp"

#include <string>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "engine/texture_rect.hpp"
#include "hud/run_arc/death_summary_overlay.hpp"
#include "ui/frame_panel.hpp"

namespace game {

CarriedItemsBag::CarriedItemsBag(Game& game) : eng::GridContainer("ItemBag"), game_(game) {
    set_columns(COLUMNS);
    set_mouse_filter(eng::MouseFilter::IGNORE);
}

void CarriedItemsBag::ready() {
    game_.signal_bus().rebuild_item_bag.connect([this] { rebuild(); }, this);
    rebuild();
}

void CarriedItemsBag::rebuild() {
    while (child_count() > 0) remove_child(child(0));
    const auto& hero = game_.game_manager().hero;
    const Inventory* bag = hero ? hero->inventory.get() : nullptr;
    for (int i = 0; i < SLOTS; ++i) {
        auto* slot = add<FramePanel>("Slot" + std::to_string(i), SLOT_PICTURE, SLOT_PATCH, SLOT_PATCH);
        slot->set_custom_minimum_size({SLOT_SIDE, SLOT_SIDE});
        slot->add_to_group(std::string(DeathSummaryOverlay::ITEM_BUTTON_GROUP));
        slot->set_mouse_filter(eng::MouseFilter::IGNORE);
        // The frame is already added, so an empty place still shows. With three items, slots 3 to
        // 7 stay bare, and a null entry leaves a gap instead of moving later items up.
        if (!bag || i >= static_cast<int>(bag->items.size()) || !bag->items[static_cast<std::size_t>(i)]) continue;
        const Item& item = *bag->items[static_cast<std::size_t>(i)];
        if (item.info.texture.empty()) continue;
        auto* picture = slot->add<eng::TextureRect>("Picture");
        picture->set_texture(item.info.texture);
        picture->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
        picture->set_mouse_filter(eng::MouseFilter::IGNORE);
    }
}

}  // namespace game
