/*
 * Turns a press on a grid button into the exchange of one bag item during the loot swap. The
 * button finds the item to give up by its own index among its siblings, not by its item field, so
 * the order of the siblings must match the order of the inventory's items.
 */
#include "hud/stand_alone/item_grid_button.hpp"

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/signal_bus.hpp"

namespace game {

ItemGridButton::ItemGridButton(Game& game) : Button("ItemGridButton"), game_(game) {
    set_custom_minimum_size({ITEM_SIZE, ITEM_SIZE});
    set_size({ITEM_SIZE, ITEM_SIZE});
    set_theme_type_variation(VARIATION);
    pressed.connect([this] { on_pressed(); }, this);
}

void ItemGridButton::on_pressed() {
    GameManager& manager = game_.game_manager();
    // Outside the swap, or without a hero and an inventory, a press has no effect.
    if (!manager.item_swap || !manager.hero || !manager.hero->inventory) return;
    const auto& held = manager.hero->inventory->items;
    const int at = index_in_parent();
    // A place past the bag's items holds nothing to give up.
    if (at < 0 || at >= static_cast<int>(held.size()) || !held[static_cast<std::size_t>(at)]) return;
    manager.hero->inventory->replace_item(*held[static_cast<std::size_t>(at)]);
    game_.signal_bus().inventory_updated.emit();
}

}  // namespace game
