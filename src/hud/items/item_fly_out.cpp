/*
 * Shows item cards in answer to signals from the bus. Entering a bag item builds a fresh card for
 * it, and a second one when a swap is under way; leaving the item or closing the chest hides the
 * panel and drops both. The item waiting for the swap arrives in a signal of its own and is kept
 * in pending_ until the chest closes, so that later hovers can show it.
 */
#include "hud/items/item_fly_out.hpp"

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_ui.hpp"
#include "ui/theme_manager.hpp"

namespace game {

ItemFlyOut::ItemFlyOut(Game& game, ThemeManager& theme) : eng::Control("ItemFlyOut"), game_(game), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    window_ = add<FramePanel>("Window", WINDOW_PICTURE, PATCH, MARGIN);
    window_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* row = window_->add<eng::HBoxContainer>("Row");
    row->set_mouse_filter(eng::MouseFilter::IGNORE);
    row->add_theme_constant_override("separation", SEPARATION);
    item_info_ = row->add<eng::VBoxContainer>("ItemInfo");
    item_info_->set_mouse_filter(eng::MouseFilter::IGNORE);
    empty_notice_ = item_info_->add<eng::Label>("EmptyNotice");
    empty_notice_->set_text_key(EMPTY_NOTICE);
    empty_notice_->set_color(CYAN);
    swap_ = row->add<eng::VBoxContainer>("Swap");
    swap_->set_mouse_filter(eng::MouseFilter::IGNORE);
    swap_->set_alignment(eng::BoxAlignment::CENTER);
    auto* swap_text = swap_->add<eng::Label>("SwapText");
    swap_text->set_text_key(SWAP_TEXT);
    swap_text->set_color(YELLOW);
    swap_arrow_ = swap_->add<eng::Label>("SwapArrow");
    swap_arrow_->set_text("\u2190");
    swap_arrow_->set_color(YELLOW);
    swap_arrow_->set_horizontal_alignment(eng::HAlign::CENTER);
    swap_item_info_ = row->add<eng::VBoxContainer>("SwapItemInfo");
    swap_item_info_->set_mouse_filter(eng::MouseFilter::IGNORE);

    SignalBus& bus = game.signal_bus();
    bus.item_bag_item_mouse_entered.connect([this](Item* item) { on_item_entered(item); }, this);
    bus.item_bag_item_mouse_exited.connect([this] { on_item_exited(); }, this);
    bus.chest_window_closed.connect(
        [this] {
            pending_ = nullptr;  // the chest's item is no longer waiting
            on_item_exited();
        },
        this);
    // The signal carries a bare pointer; keeping the shared pointer that held_item finds for it
    // holds the item alive while it waits.
    bus.inventory_full_item_swap.connect([this](Item* item) { pending_ = held_item(game_.game_manager(), item); },
                                         this);
}

void ItemFlyOut::ready() {
    hide();
    swap_->hide();
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
}

ItemInfoCard* ItemFlyOut::add_card(eng::Control& holder, const std::shared_ptr<Item>& item) {
    auto* card = holder.add<ItemInfoCard>();
    // Set before the setup call, which reads it to decide whether the level line shows.
    card->show_item_level = true;
    // The item is compared with its own level and the upgrade view is off, so the card shows plain
    // values. A null item gets level 0 and leaves the card unfilled.
    card->setup_item_selection_info(item, item ? item->info.level : 0, false);
    return card;
}

// Takes the pointer by reference so that the caller's member is cleared too, which makes a second
// drop harmless. Hiding comes first because a queued card stays in the tree until the frame ends
// and would show next to its successor.
void ItemFlyOut::drop(ItemInfoCard*& card) {
    if (!card) return;
    if (!card->is_queued_for_deletion()) {
        card->hide();
        card->queue_free();
    }
    card = nullptr;
}

void ItemFlyOut::on_item_entered(Item* item) {
    const GameManager& manager = game_.game_manager();
    // Once the run is in the DEAD state, hovers neither open nor close the panel; on_item_exited
    // has the same check, so what was on screen stays.
    if (manager.state.current_state() == GameState::State::DEAD) return;
    show();
    // A null item opens the panel but leaves the cards and the notice as they were.
    if (!item) return;
    empty_notice_->hide();
    item_info_->show();
    // The pointer can move from one item to the next with no exit between them, so the old cards
    // go before new ones are added.
    drop(main_card_);
    drop(swap_card_);
    main_card_ = add_card(*item_info_, held_item(manager, item));
    const bool swapping = manager.item_swap;
    swap_->set_visible(swapping);
    swap_arrow_->set_visible(swapping);
    swap_item_info_->set_visible(swapping);
    // The item from the swap signal comes first; the manager's temp_item stands in when none was
    // kept.
    if (swapping) swap_card_ = add_card(*swap_item_info_, pending_ ? pending_ : manager.temp_item);
}

void ItemFlyOut::on_item_exited() {
    if (game_.game_manager().state.current_state() == GameState::State::DEAD) return;
    hide();
    game_.signal_bus().item_ability_mouse_off.emit();
    // The swap card goes with the main one, so none is left behind for a later hover.
    drop(main_card_);
    drop(swap_card_);
}

}  // namespace game
