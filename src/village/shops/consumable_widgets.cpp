/*
 * Builds three independent widgets that draw from the icon sheet the consumable shops also use. In
 * the stock button, a selector that ignores the mouse lies over a real button: the button's hover
 * and focus signals drive the selector's border, and its press hands one item to the hero's
 * consumable inventory. The count of potions and keys is read from the game manager in ready() and
 * lowered there with each hand-out, so it outlives the widget. The count slot just displays what
 * its setters are given.
 */
#include "village/shops/consumable_widgets.hpp"

#include <string>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/button.hpp"
#include "engine/label.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "ui/frame_panel.hpp"
#include "village/shops/consumable_shop.hpp"
#include "village/shops/vendor_overlay.hpp"

namespace game {

namespace {

using Kind = GlobalEnums::ConsumableItem;

// The consumable icon sheet's frame of a kind; -1 for a kind without a picture.
int picture_frame(Kind kind) {
    switch (kind) {
        case Kind::HEALING_POTION:
            return 0;
        case Kind::BASIC_KEY:
            return 1;
        case Kind::EXTRA_TORCH:
            return 2;
        case Kind::PORTAL:
            return 3;
        default:
            return -1;
    }
}

// Cuts one 64-pixel frame out of the sheet's single row, so frame 2 starts at x = 128. The kind
// must have a picture: -1 would put the region at x = -64, which is why the callers here pass only
// potion and key.
eng::TextureRect* add_icon(eng::Control& parent, std::string name, Kind kind, eng::Rect2 rect) {
    auto* icon = parent.add<eng::TextureRect>(std::move(name));
    const float side = ConsumableShop::ICON_SIDE;
    icon->set_texture(ConsumableShop::ICONS, {{static_cast<float>(picture_frame(kind)) * side, 0}, {side, side}});
    icon->set_rect(rect);
    icon->set_mouse_filter(eng::MouseFilter::IGNORE);
    return icon;
}

// Stretches the shop window's frame picture over the whole parent, with a patch of 8 and no
// margin. It ignores the mouse so that it can't block what lies beneath.
eng::Control* add_border(eng::Control& parent, std::string name) {
    auto* border = parent.add<FramePanel>(std::move(name), VendorOverlay::WINDOW_PICTURE, 8, 0);
    border->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    border->set_mouse_filter(eng::MouseFilter::IGNORE);
    return border;
}

// Centres the 64-pixel picture in the 80-pixel selector: 8 + 64 + 8 = 80.
constexpr float ICON_INSET = 8;

}  // namespace

// ---- picture selector --------------------------------------------------------------------------------

ConsumableSelector::ConsumableSelector(Game& game) : eng::Control("ConsumableSelector"), game_(game) {
    set_custom_minimum_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    item_image_ = add_icon(*this, "ItemImage", Kind::HEALING_POTION, {{ICON_INSET, ICON_INSET}, {64, 64}});
    // The potion is only a starting texture. The picture stays hidden until set_up() names a kind
    // that has one.
    item_image_->hide();
    focus_border_ = add_border(*this, "FocusBorder");
    disabled_border_ = add_border(*this, "DisabledBorder");
    disabled_border_->set_modulate(VendorOverlay::MAGENTA);
    sold_out_ = VendorOverlay::add_label(*this, "SoldOut", VendorOverlay::SMALL_TEXT_SIZE, VendorOverlay::CYAN);
    sold_out_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    sold_out_->set_text_key("vendor_sold_out");
}

void ConsumableSelector::ready() {
    // The constructor leaves both borders and the label visible, so they are hidden here and then
    // shown on demand.
    focus_border_->hide();
    disabled_border_->hide();
    sold_out_->hide();
}

void ConsumableSelector::on_focus() {
    // A sold-out selector gives neither border nor sound. off_focus() has no such test, so a
    // border that was already showing when the stock ran out still goes away.
    if (is_sold_out) return;
    focus_border_->show();
    game_.audio().play_sfx(SfxSlot::HOVER_BUTTON);
}

void ConsumableSelector::off_focus() {
    focus_border_->hide();
}

void ConsumableSelector::sold_out() {
    sold_out_->show();
    is_sold_out = true;
}

void ConsumableSelector::set_up(Kind item) {
    consumable_item = item;
    const int frame = picture_frame(item);
    item_image_->set_visible(frame >= 0);
    // Stops before a frame of -1 can become a region left of the sheet. The old texture stays set
    // but is hidden by the line above.
    if (frame < 0) return;
    const float side = ConsumableShop::ICON_SIDE;
    item_image_->set_texture(ConsumableShop::ICONS, {{static_cast<float>(frame) * side, 0}, {side, side}});
}

// ---- stock button ------------------------------------------------------------------------------------

ConsumableStockButton::ConsumableStockButton(Game& game, Kind consumable_item, eng::Control* next_button)
    : eng::Control("ConsumableButton"), consumable_item(consumable_item), next_button(next_button), game_(game) {
    set_custom_minimum_size(ConsumableSelector::SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    button_ = add<eng::Button>("Button");
    button_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    button_->set_focus_mode(eng::FocusMode::ALL);
    // Added after the button and covering the same area, but its parts ignore the mouse, so hover
    // and clicks still reach the button.
    selector_ = add<ConsumableSelector>(game);
    button_->mouse_entered.connect([this] { selector_->on_focus(); }, this);
    button_->focus_entered.connect([this] { selector_->on_focus(); }, this);
    button_->mouse_exited.connect([this] { selector_->off_focus(); }, this);
    button_->focus_exited.connect([this] { selector_->off_focus(); }, this);
    // The button fires once a click, on its release (the mouse button or "interact" let go).
    button_->pressed.connect(
        [this] {
            // Presses count only while a shop is open: VendorOverlay::open() sets this state, and
            // it ends once the closing slide has finished.
            if (game_.game_manager().state.current_state() == GameState::State::VENDOR) on_button_pressed();
        },
        this);
}

void ConsumableStockButton::ready() {
    selector_->set_up(consumable_item);
    if (next_button) button_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, next_button);
    // Takes a copy of the shared count. A kind without a counter keeps whatever in_stock already
    // holds, which is 0 unless it was set from outside.
    if (int* counter = vendor_counter()) in_stock = *counter;
}

// Returns a pointer rather than a value so that ready() can read the count and on_button_pressed()
// can lower it in place.
int* ConsumableStockButton::vendor_counter() {
    GameManager& manager = game_.game_manager();
    switch (consumable_item) {
        case Kind::HEALING_POTION:
            return &manager.vendor_potion_in_stock;
        case Kind::BASIC_KEY:
            return &manager.vendor_basic_key_in_stock;
        default:
            return nullptr;
    }
}

void ConsumableStockButton::on_button_pressed() {
    // The equipment slot is no carried item: it has no stock and never reaches the inventory. Each
    // press lowers the number of disabled bag slots by one, and at 0 nothing changes and no signal
    // goes out.
    if (consumable_item == Kind::EQUIPMENT_SLOT) {
        GameProgress& progress = game_.game_progress();
        if (progress.v1_disabled_bag_slots > 0) {
            --progress.v1_disabled_bag_slots;
            game_.signal_bus().inventory_equipment_slot_unlocked.emit();
        }
        return;
    }
    if (in_stock <= 0) return;
    const auto& hero = game_.game_manager().hero;
    // The add is tried last and its result decides: if there is no hero, no consumable inventory
    // or the item is refused, the method leaves before the signal and before either count drops.
    if (!hero || !hero->consumable_inventory || !hero->consumable_inventory->try_add_item(consumable_item)) return;
    game_.signal_bus().add_consumable.emit();
    --in_stock;
    // Both counts go down together. With 3 in the manager, ready() copies 3, and one hand-out
    // leaves 2 here and 2 there, so a button built later starts at 2.
    if (int* counter = vendor_counter()) --*counter;
}

// ---- count slot --------------------------------------------------------------------------------------

ConsumableSlot::ConsumableSlot() : eng::Control("ConsumableSlot") {
    // The row is 2 x 48 + 16 = 112 wide: the number takes x 0 to 48, and the picture starts at 64
    // after a gap of 16.
    constexpr float side = 48;
    set_custom_minimum_size({2 * side + 16, side});
    set_mouse_filter(eng::MouseFilter::IGNORE);
    amount_label_ = VendorOverlay::add_label(*this, "Amount", VendorOverlay::SMALL_TEXT_SIZE, VendorOverlay::YELLOW);
    amount_label_->set_rect({{0, 0}, {side, side}});
    potion_ = add_icon(*this, "HealingPotion", Kind::HEALING_POTION, {{side + 16, 0}, {side, side}});
    key_ = add_icon(*this, "Key", Kind::BASIC_KEY, {{side + 16, 0}, {side, side}});
    // Both pictures share one rectangle, so at most one may show; set_type() sees to that. The
    // group is what lets clear_item() find them.
    for (eng::TextureRect* icon : {potion_, key_}) {
        icon->add_to_group(std::string(ICON_GROUP));
        icon->hide();
    }
}

void ConsumableSlot::ready() {
    amount_label_->hide();
}

void ConsumableSlot::set_amount(int amount) {
    amount_ = amount;
    amount_label_->set_text(std::to_string(amount));
    amount_label_->show();
}

void ConsumableSlot::set_type(Kind type) {
    type_ = type;
    potion_->set_visible(type == Kind::HEALING_POTION);
    key_->set_visible(type == Kind::BASIC_KEY);
}

void ConsumableSlot::clear_item() {
    // A slot outside the tree has no group to search, so only its count is reset.
    if (tree())
        for (eng::Node* icon : tree()->get_nodes_in_group(std::string(ICON_GROUP)))
            if (auto* item = dynamic_cast<eng::CanvasItem*>(icon)) item->hide();
    // Leaves a visible 0 rather than hiding the label, because set_amount() also shows it. The
    // stored type is not touched.
    set_amount(0);
}

}  // namespace game
