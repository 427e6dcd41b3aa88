/*
 * Draws the hero's bag as eight buttons and runs the second half of a loot swap on them.
 * setup_item_bag is the one full build: it resets the slots to usable or locked and then refills
 * them from the inventory, and several bus signals lead to it. A slot's state lives in node
 * groups, which add_item and full_select read to find their targets. Hover and focus share a pair
 * of handlers, and a press replaces an item only while the manager's item_swap is set. Unlocking
 * plays an animation first and changes the saved progress when that ends.
 */
#include "hud/bag/item_bag.hpp"

#include <algorithm>
#include <string>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/signal_bus.hpp"
#include "engine/gui.hpp"
#include "engine/material.hpp"
#include "engine/scene_tree.hpp"
#include "hud/items/item_selection.hpp"
#include "hud/items/item_ui.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {
// The first two groups mark a slot's ItemSelection and the third marks its button. A usable slot
// is in EMPTY_SLOT or HAS_ITEM; a locked one is in neither, which keeps add_item away from it.
constexpr const char* EMPTY_SLOT = "empty_slot";
constexpr const char* HAS_ITEM = "has_item";
constexpr const char* DISABLED_SLOT = "disabled_slot";
constexpr const char* ITEM_BUTTON = "item_button";
constexpr const char* ITEM_SLOT = "item_slot";
}  // namespace

ItemBag::ItemBag(Game& game, ThemeManager& theme) : eng::Control("ItemBag"), game_(game), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* grid = add<eng::GridContainer>("Slots");
    grid->set_columns(COLUMNS);
    grid->add_theme_constant_override("h_separation", SEPARATION);
    grid->add_theme_constant_override("v_separation", SEPARATION);
    grid->set_mouse_filter(eng::MouseFilter::IGNORE);
    for (int i = 0; i < SLOT_COUNT; ++i) build_slot(i, *grid);
    // Four columns and two rows: 4 * 104 + 3 * 8 = 440 wide and 2 * 104 + 8 = 216 high.
    set_custom_minimum_size({COLUMNS * BUTTON_SIDE + (COLUMNS - 1) * SEPARATION, 2 * BUTTON_SIDE + SEPARATION});

    SignalBus& bus = game.signal_bus();
    // The signal carries a plain pointer while the slot wants a shared_ptr, which held_item
    // provides; a null one is ignored by add_item.
    bus.add_item_to_inventory.connect([this](Item* item) { add_item(held_item(game_.game_manager(), item)); }, this);
    for (auto* rebuild :
         {&bus.inventory_equipment_cleared, &bus.inventory_equipment_slot_unlocked, &bus.rebuild_item_bag})
        rebuild->connect([this] { setup_item_bag(); }, this);
    bus.unlock_equipment_slot.connect([this] { unlock_slot(); }, this);
    bus.debug_unlock_slots.connect([this] { unlock_slot(); }, this);
    bus.inventory_full_item_swap.connect([this](Item* item) { full_select(item); }, this);
    bus.item_swap_cancelled.connect([this] { cancel_swap(); }, this);
    bus.chest_window_closed.connect([this] { deselect_all(); }, this);
}

// Makes the nodes of slot i and nothing of its state: usable or locked, item or empty is decided
// later by setup_item_bag. The node names count from 1, the indices from 0.
void ItemBag::build_slot(int i, eng::Control& grid) {
    Slot& s = slots_[static_cast<std::size_t>(i)];
    s.button = grid.add<eng::Button>("item_button_" + std::to_string(i + 1));
    s.button->add_to_group(ITEM_BUTTON);
    s.button->set_custom_minimum_size({BUTTON_SIDE, BUTTON_SIDE});
    s.button->set_font_size(TEXT_FONT_SIZE);
    style_slot_button(*s.button);
    // Its own palette, so the swap's focus shows on the button alone.
    s.button->set_material(std::make_shared<eng::Material>());
    s.unlocked = s.button->add<eng::AnimatedSprite>("unlocked");
    s.unlocked->set_frames(frames_playing_once(UNLOCK_SHEET, UNLOCK_ANIMATION));
    s.unlocked->set_position({BUTTON_SIDE / 2, BUTTON_SIDE / 2});
    s.unlocked->hide();
    // The eight sprites report to one handler without an index, because the number of slots to
    // open is kept in unlock_requests_.
    s.unlocked->animation_finished.connect([this] { on_unlock_finished(); }, this);
    s.selected = s.button->add<eng::TextureRect>("selected");
    s.selected->set_texture(SELECTED_PICTURE);
    s.selected->set_expand(true);
    s.selected->set_rect({{0, 0}, {BUTTON_SIDE, BUTTON_SIDE}});
    s.selected->set_mouse_filter(eng::MouseFilter::IGNORE);
    s.selected->hide();
    s.slot = s.button->add<ItemSelection>(theme_);
    s.slot->add_to_group(ITEM_SLOT);
    s.slot->set_position({(BUTTON_SIDE - ItemSelection::SIDE) / 2, (BUTTON_SIDE - ItemSelection::SIDE) / 2});
}

void ItemBag::ready() {
    setup_item_bag();
}

// ---- building -----------------------------------------------------------------------------------

void ItemBag::setup_item_bag() {
    const GameManager& manager = game_.game_manager();
    // The locked slots are taken off the end of the capacity: with a maximum of 8 and 3 disabled,
    // slots 0 to 4 are usable and 5 to 7 locked.
    const auto usable = static_cast<int>(manager.current_max_items - game_.game_progress().v1_disabled_bag_slots);
    for (int i = 0; i < SLOT_COUNT; ++i) {
        Slot& s = slots_[static_cast<std::size_t>(i)];
        s.slot->reset_sparkle();
        if (i < usable)
            set_usable(s);
        else
            set_locked(s);
        s.unlocked->hide();
        theme_.apply_state(*s.button, ThemeManager::INACTIVE);
    }
    // This build runs again on each rebuild signal, but the buttons stay the same nodes.
    // Connecting them a second time would make one press run its handler twice.
    if (!connected_) {
        connected_ = true;
        for (int i = 0; i < SLOT_COUNT; ++i) connect_slot(i);
    }
    // Without a hero or an inventory the bag stays as built above, with its usable slots empty.
    if (!manager.hero || !manager.hero->inventory) return;
    // The usable slots were all emptied above, so item k lands in slot k; items beyond the usable
    // slots are not shown.
    for (const auto& item : manager.hero->inventory->items) add_item(item);
}

// Also undoes set_locked, so a slot that has just been unlocked needs no step of its own. The
// button takes no focus until full_select allows it for a swap.
void ItemBag::set_usable(Slot& s) {
    s.slot->add_to_group(EMPTY_SLOT);
    s.slot->remove_from_group(HAS_ITEM);
    s.button->remove_from_group(DISABLED_SLOT);
    s.button->set_disabled(false);
    s.button->set_focus_mode(eng::FocusMode::NONE);
    s.button->set_mouse_filter(eng::MouseFilter::PASS);
    s.button->set_theme_type_variation(EMPTY_VARIATION);
    s.button->set_text_key(EMPTY_TEXT);
    s.slot->setup_item(ItemSelection::Mark::EMPTY);
}

void ItemBag::set_locked(Slot& s) {
    s.slot->setup_item(ItemSelection::Mark::DISABLED);
    s.slot->remove_from_group(EMPTY_SLOT);
    s.slot->remove_from_group(HAS_ITEM);
    s.button->add_to_group(DISABLED_SLOT);
    // The focus goes first, so a button about to be disabled does not keep it.
    s.button->release_focus();
    s.button->set_disabled(true);
    s.button->set_focus_mode(eng::FocusMode::NONE);
    s.button->set_mouse_filter(eng::MouseFilter::IGNORE);
    s.button->set_text("");
    s.button->set_theme_type_variation(ITEM_VARIATION);
}

void ItemBag::add_item(std::shared_ptr<Item> item) {
    if (!item) return;
    for (Slot& s : slots_) {
        if (!s.slot->is_in_group(EMPTY_SLOT)) continue;
        // The item is moved into the slot, which is why the loop must end with this slot and not
        // look at another.
        s.slot->setup_item(std::move(item));
        s.slot->remove_from_group(EMPTY_SLOT);
        s.slot->add_to_group(HAS_ITEM);
        s.button->set_text("");
        s.button->set_theme_type_variation(ITEM_VARIATION);
        return;
    }
}

// ---- hover, focus and the press -------------------------------------------------------------------

void ItemBag::connect_slot(int i) {
    eng::Button& b = *button(i);
    b.mouse_entered.connect([this, i] { on_slot_entered(i, false); }, this);
    b.focus_entered.connect([this, i] { on_slot_entered(i, true); }, this);
    b.mouse_exited.connect([this, i] { on_slot_exited(i, false); }, this);
    b.focus_exited.connect([this, i] { on_slot_exited(i, true); }, this);
    b.pressed.connect([this, i] { on_slot_pressed(i); }, this);
}

// Runs for the pointer and for the focus. During a swap, or outside the LOOT state, hovering a
// focusable button moves the focus there; grab_focus then brings a second entry with focus true,
// which does the rest. Returning after the grab keeps the fly-out from being told twice.
void ItemBag::on_slot_entered(int i, bool focus) {
    const GameManager& manager = game_.game_manager();
    if (manager.current_screen() == Screen::DEATH) return;
    Slot& s = slots_[static_cast<std::size_t>(i)];
    s.slot->on_focus();
    if (manager.item_swap || manager.state.current_state() != GameState::State::LOOT) {
        // The focus's own entry below tells the fly-out.
        if (!focus && s.button->focus_mode() != eng::FocusMode::NONE && !s.button->has_focus()) {
            s.button->grab_focus();
            return;
        }
    }
    // The marker follows the focus and not the pointer, since the focused slot is the one a key
    // press would replace.
    if (focus && manager.item_swap) {
        theme_.apply_state(*s.button, ThemeManager::ACTIVE);
        s.selected->show();
    }
    if (s.slot->has_item()) game_.signal_bus().item_bag_item_mouse_entered.emit(s.slot->item().get());
}

void ItemBag::on_slot_exited(int i, bool focus) {
    const GameManager& manager = game_.game_manager();
    if (manager.current_screen() == Screen::DEATH) return;
    Slot& s = slots_[static_cast<std::size_t>(i)];
    s.slot->off_focus();
    game_.signal_bus().item_bag_item_mouse_exited.emit();
    // A pointer that leaves does not move the focus, so the marker and the active look stay on the
    // focused button.
    if (!focus) return;
    s.selected->hide();
    if (manager.item_swap) theme_.apply_state(*s.button, ThemeManager::INACTIVE);
}

// Puts the waiting chest item in the place of the pressed one. Outside a swap, or on a slot
// without an item, a press does nothing.
void ItemBag::on_slot_pressed(int i) {
    GameManager& manager = game_.game_manager();
    if (!manager.item_swap || !manager.hero || !manager.hero->inventory) return;
    Slot& s = slots_[static_cast<std::size_t>(i)];
    if (!s.slot->has_item()) return;
    // Taken before replace_item, because that call ends the swap; this copy keeps the item alive
    // until the slot has it.
    std::shared_ptr<Item> pending = manager.temp_item;
    // Ends the swap and announces item_swapped, on which the chest window starts closing.
    if (!manager.hero->inventory->replace_item(*s.slot->item())) return;
    game_.signal_bus().inventory_updated.emit();
    // The old item's sparkle must not stay on the new one.
    s.slot->reset_sparkle();
    s.slot->setup_item(pending);
    s.slot->off_focus();
    set_all_buttons(ThemeManager::INACTIVE);
    release_interface_focus(*this);
}

// ---- the swap -------------------------------------------------------------------------------------

void ItemBag::full_select(Item*) {
    // Locked buttons keep mode NONE, so moving the focus cannot reach them. This must come before
    // the focus is given to slot 0.
    for (Slot& s : slots_)
        if (!s.button->is_in_group(DISABLED_SLOT)) s.button->set_focus_mode(eng::FocusMode::ALL);
    // Highlights slot 0 and tells its fly-out even when its button already has the focus; the grab
    // below covers the cases where this call left the focus alone.
    on_slot_entered(0, false);
    button(0)->grab_focus();
}

// The buttons are repainted here, since on_slot_exited repaints only while item_swap is set and
// the flag is cleared before the focus goes. The cancel is announced last, when the flags are
// already back to normal.
void ItemBag::cancel_swap() {
    GameManager& manager = game_.game_manager();
    set_all_buttons(ThemeManager::INACTIVE);
    manager.item_swap = false;
    manager.current_esc_state = GameState::ESCState::NONE;
    release_interface_focus(*this);
    game_.signal_bus().cancel_item_swap.emit();
}

void ItemBag::deselect_all() {
    for (Slot& s : slots_) {
        s.button->release_focus();
        s.button->set_focus_mode(eng::FocusMode::NONE);
        s.slot->off_focus();
        s.selected->hide();
    }
}

void ItemBag::set_all_buttons(std::string_view state) {
    for (Slot& s : slots_) theme_.apply_state(*s.button, state);
}

// ---- unlocking ------------------------------------------------------------------------------------

void ItemBag::unlock_slot() {
    // The first locked slot sits right after the usable ones: with 3 locked it is 8 - 3 = 5. The
    // clamp keeps the index inside the array when more than 8 are recorded as locked.
    const std::int64_t locked = game_.game_progress().v1_disabled_bag_slots;
    if (locked <= 0) return;
    const auto index = static_cast<std::size_t>(std::clamp<std::int64_t>(SLOT_COUNT - locked, 0, SLOT_COUNT - 1));
    // The progress is left alone until the animation ends, so a second request in the meantime
    // plays on the same slot and is only counted.
    ++unlock_requests_;
    slots_[index].unlocked->show();
    slots_[index].unlocked->play(UNLOCK_ANIMATION);
}

void ItemBag::on_unlock_finished() {
    // With no request waiting, a finished animation changes nothing.
    if (unlock_requests_ == 0) return;
    std::int64_t& locked = game_.game_progress().v1_disabled_bag_slots;
    // Settles the counted requests at once, never below 0: 3 locked and 2 requests leave 1, so
    // slots 5 and 6 open together. The reference writes straight into the progress, which the
    // rebuild below reads.
    locked = std::max<std::int64_t>(0, locked - unlock_requests_);
    unlock_requests_ = 0;
    setup_item_bag();
}

}  // namespace game
