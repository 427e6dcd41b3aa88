/*
 * Sells three consumables for gold, in a village or a dungeon form chosen by kind_.dungeon. The
 * row index ties the parts together: a row's button, icon, sold-out label, description block and
 * stock count share it, and the exit follows as index 3. Focus leads to focus_step(), which swaps
 * the visible block; purchase() tests, charges, hands over the item and lowers the count through
 * set_stock_at(). The village form also stocks itself after a delay and shows timed remarks, which
 * process() animates through message_age_; the dungeon form marks sold-out rows there.
 */
#include "village/shops/consumable_shop.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/services/analytics_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/random.hpp"
#include "engine/renderer.hpp"
#include "engine/texture_rect.hpp"
#include "engine/timer.hpp"
#include "ui/frame_panel.hpp"
#include "village/shops/consumable_description.hpp"

namespace game {

namespace {

using Kind = GlobalEnums::ConsumableItem;

constexpr std::string_view BUTTON_GROUP = "consumable_button";
constexpr std::string_view INFO_GROUP = "consumable_info";
constexpr float TITLE_HEIGHT = 64;
constexpr int COLUMN_SEPARATION = 40;
constexpr eng::Vec2 MESSAGE_SIZE{1040, 72};
constexpr float MESSAGE_TOP = 160;

// The frame of a kind's picture in the icon sheet.
int icon_frame(Kind kind) {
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
            // No picture for this kind. build_buttons() turns the frame into a sheet position
            // without a test, so shop rows must keep to the four kinds above.
            return -1;
    }
}

// Fast start, slow finish: 0 gives 0, 0.1 gives 0.5 and 0.5 gives about 0.97. The formula only
// reaches about 0.999 at 1, so the end is set to exactly 1; otherwise a faded message would keep a
// trace of opacity.
double ease_out_expo(double t) {
    return t >= 1.0 ? 1.0 : 1.0 - std::pow(2.0, -10.0 * t);
}

}  // namespace

ConsumableShop::ConsumableShop(Game& game, ThemeManager& theme, const ConsumableShopKind& kind)
    : VendorOverlay(game, theme, std::string(kind.name), WINDOW_SIZE), kind_(kind) {
    auto* rows = window_->add<eng::VBoxContainer>("Rows");
    rows->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* title = add_label(*rows, "Title", TEXT_SIZE, YELLOW);
    title->set_custom_minimum_size({0, TITLE_HEIGHT});
    title->set_text_key(std::string(kind.title_key));
    auto* columns = rows->add<eng::HBoxContainer>("Columns");
    columns->set_mouse_filter(eng::MouseFilter::IGNORE);
    columns->add_theme_constant_override("separation", COLUMN_SEPARATION);
    auto* button_column = columns->add<eng::VBoxContainer>("Buttons");
    button_column->set_mouse_filter(eng::MouseFilter::IGNORE);
    button_column->add_theme_constant_override("separation", BUTTON_SEPARATION);
    build_buttons(*button_column);
    auto* info = columns->add<eng::Control>("Descriptions");
    info->set_custom_minimum_size(ConsumableDescription::SIZE);
    info->set_mouse_filter(eng::MouseFilter::IGNORE);
    build_descriptions(*info);
    // Only the village form gets the message nodes, so code that touches message_ or
    // message_timer_ must stay off the dungeon path.
    if (!kind.dungeon) build_message();
}

void ConsumableShop::build_buttons(eng::Control& column) {
    auto add_button = [&](std::string name) {
        auto* button = column.add<eng::Button>(std::move(name));
        button->set_unique_name(true);
        button->set_custom_minimum_size(BUTTON_SIZE);
        button->set_focus_mode(eng::FocusMode::ALL);
        return button;
    };
    for (std::size_t i = 0; i < kind_.rows.size(); ++i) {
        const ConsumableShopRow& row = kind_.rows[i];
        eng::Button* button = add_button("Button" + std::to_string(i + 1));
        button->add_to_group(std::string(BUTTON_GROUP));
        // The first child is the sold-out label.
        auto* sold_out = add_label(*button, "SoldOut", TEXT_SIZE, CYAN);
        sold_out->set_text_key("vendor_sold_out");
        sold_out->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
        sold_out->hide();
        auto* icon = button->add<eng::TextureRect>("Icon");
        // Frames lie side by side in one row, so frame 2 starts at x = 2 * ICON_SIDE.
        icon->set_texture(ICONS, {{icon_frame(row.kind) * ICON_SIDE, 0}, {ICON_SIDE, ICON_SIDE}});
        icon->set_rect({{16, (BUTTON_SIZE.y - ICON_SIDE) / 2}, {ICON_SIDE, ICON_SIDE}});
        icon->set_mouse_filter(eng::MouseFilter::IGNORE);
        auto* contents = add_label(*button, "Contents", TEXT_SIZE, YELLOW);
        // Starts 24 right of the icon's width and ends 16 before the button's right edge, matching
        // the icon's 16 on the left.
        contents->set_rect({{ICON_SIDE + 24, 0}, {BUTTON_SIZE.x - ICON_SIDE - 40, BUTTON_SIZE.y}});
        contents->set_text_key(std::string(ConsumableDescription::title_key(row.kind)));
        tint_button(*button, *contents, YELLOW);
        buttons_.push_back(button);
        sold_out_labels_.push_back(sold_out);
        icons_.push_back(icon);
    }
    exit_button_ = add_button("ExitButton");
    auto* exit_text = add_label(*exit_button_, "Contents", TEXT_SIZE, YELLOW);
    exit_text->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    exit_text->set_text_key("vendor_exit");
    tint_button(*exit_button_, *exit_text, YELLOW);

    // The three handlers are wired by fixed position, so the shop's kind must supply at least
    // three rows.
    buttons_[0]->pressed.connect([this] { _on_button_1_pressed(); }, this);
    buttons_[1]->pressed.connect([this] { _on_button_2_pressed(); }, this);
    buttons_[2]->pressed.connect([this] { _on_button_3_pressed(); }, this);
    exit_button_->pressed.connect([this] { _on_exit_button_pressed(); }, this);
    std::vector<eng::Button*> ring = buttons_;
    ring.push_back(exit_button_);
    for (std::size_t i = 0; i < ring.size(); ++i) {
        eng::Button* button = ring[i];
        // The exit's index: the block after the three.
        const int index = static_cast<int>(i);
        // Up and down wrap around. Adding the size before subtracting keeps the unsigned index
        // from dropping below zero: for i = 0 of 4, (0 + 4 - 1) % 4 = 3, the exit.
        button->set_focus_neighbour(eng::FocusNeighbour::TOP, ring[(i + ring.size() - 1) % ring.size()]);
        button->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, ring[(i + 1) % ring.size()]);
        // Hovering only takes the focus; the sound and the block change then come from
        // focus_entered, the same way as for keyboard moves.
        button->mouse_entered.connect(
            [this, button] {
                if (!button->has_focus()) button->grab_focus();
            },
            this);
        button->focus_entered.connect([this, index] { focus_step(index); }, this);
    }
}

void ConsumableShop::build_descriptions(eng::Control& area) {
    SignalBus& bus = game_.signal_bus();
    for (const ConsumableShopRow& row : kind_.rows) {
        // Each block shows the price its button charges.
        auto* block = area.add<ConsumableDescription>(bus, row.kind, row.price, std::string(row.description_name));
        block->add_to_group(std::string(INFO_GROUP));
        block->hide();
        // The block goes into two lists: descriptions_ has just the sellable rows and receives
        // stock counts, while info_blocks_ also gets the exit's block and is what focus_step()
        // switches.
        descriptions_.push_back(block);
        info_blocks_.push_back(block);
    }
    auto* exit_block = area.add<eng::Control>("Exit");
    exit_block->set_custom_minimum_size(ConsumableDescription::SIZE);
    exit_block->set_size(ConsumableDescription::SIZE);
    exit_block->set_mouse_filter(eng::MouseFilter::IGNORE);
    exit_block->add_to_group(std::string(INFO_GROUP));
    auto* exit_text = add_label(*exit_block, "ExitText", TEXT_SIZE, CYAN);
    exit_text->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    exit_text->set_text_key("vendor_exit_description");
    exit_block->hide();
    info_blocks_.push_back(exit_block);
    // Before the player moves the focus, the first button's block.
    descriptions_.front()->show();
}

void ConsumableShop::build_message() {
    message_ = add<eng::Control>("Message");
    // Centred across the canvas: half of the width left over by the message lies on either side.
    message_->set_rect({{(eng::Renderer::CANVAS_W - MESSAGE_SIZE.x) / 2, MESSAGE_TOP}, MESSAGE_SIZE});
    message_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* frame = message_->add<FramePanel>("MessageFrame", WINDOW_PICTURE, WINDOW_PATCH, 12);
    frame->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    frame->set_mouse_filter(eng::MouseFilter::IGNORE);
    message_label_ = add_label(*frame, "MessageLabel", SMALL_TEXT_SIZE, CYAN);
    message_timer_ = message_->add<eng::Timer>("MessageTimer");
    message_timer_->set_wait_time(MESSAGE_PERIOD);
    // The timer is only prepared here; restock_and_chat() starts it after showing the first
    // remark.
    message_timer_->timeout.connect([this] { start_message(); }, this);
}

void ConsumableShop::ready() {
    open();
    for (std::size_t i = 0; i < sold_out_labels_.size(); ++i) {
        sold_out_labels_[i]->hide();
        sold_out_labels_[i]->set_color(CYAN);
    }
    // The focus handlers were connected in the constructor, so this grab would play the hover
    // sound. The flag covers just this call; the first block is already visible from
    // build_descriptions().
    quiet_focus_ = true;
    buttons_.front()->grab_focus();
    quiet_focus_ = false;
    if (!kind_.dungeon) {
        // Fully transparent until start_message() runs, so the empty frame is not seen during the
        // restock delay.
        message_->set_modulate({1, 1, 1, 0});
        (void)restock_and_chat();
    }
}

void ConsumableShop::process(double delta) {
    if (kind_.dungeon) {
        for (std::size_t i = 0; i < buttons_.size(); ++i) {
            // Read from the count on each frame, so a purchase or a new set_stock() shows without
            // any further call. Icon and label swap places; village rows keep their icon even at
            // zero.
            const bool sold_out = stock_[i] <= 0;
            icons_[i]->set_visible(!sold_out);
            sold_out_labels_[i]->set_visible(sold_out);
        }
    }
    // A negative age means that no remark is running; start_message() sets it to 0 and
    // animate_message() puts it back to -1 at the end.
    if (message_age_ >= 0) {
        message_age_ += delta;
        animate_message();
    }
}

void ConsumableShop::set_stock_at(int index, int count) {
    // The count is kept twice, here for purchase() and in the block for its label, so changes must
    // go through this method to keep them equal. The index is not checked.
    stock_[static_cast<std::size_t>(index)] = count;
    descriptions_[static_cast<std::size_t>(index)]->in_stock_amount = count;
}

// Fills the rows from the given counts by kind, not by position. The counters are taken from a
// local copy, so the caller's stock stays untouched; a kind without a counter leaves its row's
// count as it was.
void ConsumableShop::set_stock(const ConsumableStock& stock) {
    ConsumableStock copy = stock;
    for (std::size_t i = 0; i < kind_.rows.size(); ++i)
        if (const int* count = copy.counter(kind_.rows[i].kind)) set_stock_at(static_cast<int>(i), *count);
}

void ConsumableShop::focus_step(int index) {
    // Leaves before the sound and before the block change, so a silent focus does not alter what
    // is shown.
    if (quiet_focus_) return;
    play_hover();
    // Hiding the whole list first means no record of the previous block is needed, and the exit's
    // block is covered too.
    for (eng::Control* block : info_blocks_) block->hide();
    // The exit (the index after the three buttons) shows the exit's block.
    info_blocks_[static_cast<std::size_t>(std::clamp(index, 0, 3))]->show();
}

void ConsumableShop::purchase(int index) {
    if (closing()) return;
    const ConsumableShopRow& row = kind_.rows[static_cast<std::size_t>(index)];
    const auto& hero = game_.game_manager().hero;
    // Without a hero there is no inventory to fill, and the null pointer leads to the refusal
    // below.
    ConsumableInventory* consumables = hero ? hero->consumable_inventory.get() : nullptr;
    // Every test before the charge, so a purchase that cannot be carried never takes gold.
    const bool can_carry =
        consumables && consumables->get_item_count(row.kind) < ConsumableInventory::get_max_limit(row.kind);
    // The order matters: spend_gold() takes the money as it answers, so it stands last and is not
    // called once an earlier test has failed. A missing hero, an empty row, a full inventory and a
    // short purse all end in the same refusal.
    if (!consumables || stock(index) <= 0 || !can_carry || !game_.wallet().spend_gold(row.price)) {
        play_refused();
        return;
    }
    if (!consumables->try_add_item(row.kind)) return;
    SignalBus& bus = game_.signal_bus();
    // The item is already in the inventory when these signals go out, while the shop's own count
    // drops only after them.
    bus.add_consumable.emit();
    bus.purchased_consumable.emit(row.kind);
    set_stock_at(index, stock(index) - 1);
    play_select();
    game_.analytics().write_vendor_purchase(row.analytics_name, row.price);
    if (kind_.dungeon) bus.bought_from_dungeon_vendor.emit();
}

eng::Task<> ConsumableShop::restock_and_chat() {
    // Nothing below suspends again, so the first remark, the timer and the new stock all come in
    // the same step once the delay is over.
    co_await eng::wait(RESTOCK_DELAY);
    start_message();
    message_timer_->start();
    for (int i = 0; i < 3; ++i) set_stock_at(i, VILLAGE_STOCK);
}

void ConsumableShop::start_message() {
    // Each draw is independent, so the same remark can come twice in a row.
    const int pick = game_.rng().randi_range(0, static_cast<int>(MESSAGES.size()) - 1);
    message_label_->set_text_key(std::string(MESSAGES[static_cast<std::size_t>(pick)]));
    // Restarting the age and drawing at once puts the new text at zero opacity with no letters, so
    // it does not flash up complete before the next process().
    message_age_ = 0;
    animate_message();
}

void ConsumableShop::animate_message() {
    // The eased share drives both the fade-in and the slide; the cap at 1 holds them at their
    // final values once MESSAGE_IN has passed.
    const double in = ease_out_expo(std::min(1.0, message_age_ / MESSAGE_IN));
    double opacity = in;
    // MESSAGE_HOLD counts from the start of the remark, not from the end of the fade-in. From then
    // on the same curve is subtracted from 1, so the opacity drops quickly at first and reaches
    // exactly 0.
    if (message_age_ >= MESSAGE_HOLD)
        opacity = 1.0 - ease_out_expo(std::min(1.0, (message_age_ - MESSAGE_HOLD) / MESSAGE_OUT));
    message_->set_modulate({1, 1, 1, static_cast<float>(opacity)});
    eng::Vec2 at = message_->position();
    at.y = MESSAGE_TOP + static_cast<float>(MESSAGE_FROM_Y + (MESSAGE_TO_Y - MESSAGE_FROM_Y) * in);
    message_->set_position(at);
    // Letters appear at an even pace, unlike the eased fade: halfway through MESSAGE_IN a count of
    // 21 gives floor(10.5) = 10.
    const int letters = static_cast<int>(message_label_->text().size());
    message_label_->set_visible_characters(
        static_cast<int>(std::floor(letters * std::min(1.0, message_age_ / MESSAGE_IN))));
    // Tested after drawing, so the last step has already written zero opacity before process()
    // stops calling.
    if (message_age_ >= MESSAGE_HOLD + MESSAGE_OUT) message_age_ = -1;
}

}  // namespace game
