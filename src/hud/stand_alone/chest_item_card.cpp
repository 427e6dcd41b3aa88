/*
 * Joins an item's card and a take button in one control and turns a press into a change of the
 * hero's inventory. set_item stores the item that the hover and press handlers read later, so
 * without one a press does nothing and hovering only changes the style. A press ends either with
 * the item in the bag, or with the game manager switched into the loot swap and the item announced
 * on the signal bus.
 */
#include "hud/stand_alone/chest_item_card.hpp"

#include "core/ability.hpp"
#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/button.hpp"
#include "hud/items/item_info_card.hpp"

namespace game {

ChestItemCard::ChestItemCard(Game& game) : VBoxContainer("ChestItem"), game_(game) {
    card_ = add<ItemInfoCard>();
    item_button_ = add<eng::Button>("ItemButton");
    item_button_->set_text_key(TAKE_TEXT);
    item_button_->pressed.connect([this] { on_item_button_pressed(); }, this);
    mouse_entered.connect([this] { on_mouse_entered(); }, this);
    mouse_exited.connect([this] { on_mouse_exited(); }, this);
}

bool ChestItemCard::set_item(std::shared_ptr<Item> item, bool display_item) {
    the_item_ = std::move(item);
    if (!the_item_) return true;
    // Built only while the list is empty, so setting the same item again keeps the abilities it
    // has. This comes before the card is filled, which therefore receives the item with its
    // abilities in place.
    if (!display_item && the_item_->abilities.empty()) the_item_->build_abilities_from_templates();
    card_->setup_item_selection_info(the_item_);
    return true;
}

void ChestItemCard::on_mouse_entered() {
    set_theme_type_variation(HOVER_VARIATION);
    if (!the_item_) return;
    for (const auto& ability : the_item_->abilities)
        if (ability) game_.signal_bus().item_ability_hover.emit(ability->name, ability->current_description());
}

void ChestItemCard::on_mouse_exited() {
    set_theme_type_variation("");
    game_.signal_bus().item_ability_mouse_off.emit();
}

void ChestItemCard::on_item_button_pressed() {
    GameManager& manager = game_.game_manager();
    Character* hero = manager.hero.get();
    if (!the_item_ || !hero || !hero->inventory) return;
    SignalBus& bus = game_.signal_bus();
    if (hero->inventory->try_add_item(the_item_)) {
        bus.item_looted.emit();
        game_.audio().play_sfx(SfxSlot::EQUIP);
        return;
    }
    // The full bag parked the item in temp_item; without the swap state the bag would never take
    // the player's choice of a slot.
    manager.state.set_current_state(GameState::State::LOOT);
    // The manager's fields are set before the signal goes out, so its listeners find the swap
    // already in force. ItemGridButton ignores presses while item_swap is false.
    manager.current_esc_state = GameState::ESCState::LOOT_SWAP;
    manager.item_swap = true;
    bus.inventory_full_item_swap.emit(the_item_.get());
}

}  // namespace game
