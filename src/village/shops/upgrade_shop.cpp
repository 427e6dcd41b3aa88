/*
 * Offers the hero one level more on one carried item and takes gold for it. When the shop enters
 * the tree, ready() opens the overlay, connects the buttons and then calls prepare_offer(), which
 * reuses the item kept in the game manager or draws one from candidates(). A press checks the
 * offer again, charges, levels the item up, marks the purchase in the manager and closes. That
 * mark and the stored item are shared state that outlives the window, so a shop opened later reads
 * them first.
 */
#include "village/shops/upgrade_shop.hpp"

#include <algorithm>
#include <string>

#include "core/character.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/random.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "ui/frame_panel.hpp"

namespace game {

namespace {
constexpr std::string_view UPGRADE_GROUP = "upgrade_button";
constexpr float TITLE_HEIGHT = 64;
constexpr float COST_HEIGHT = 56;
constexpr int ROW_SEPARATION = 16;
constexpr float SLOT_TEXT_HEIGHT = 44;
}  // namespace

// ---- the offered item ---------------------------------------------------------------------------------

UpgradeOfferSlot::UpgradeOfferSlot() : eng::Control("Item") {
    set_custom_minimum_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    picture_ = add<eng::TextureRect>("ItemImage");
    // Centres the picture across the slot: (480 - 96) / 2 = 192 from the left. The name starts 8
    // below it at y = 104, and the level line follows at 104 + 44 = 148.
    picture_->set_rect({{(SIZE.x - PICTURE_SIZE.x) / 2, 0}, PICTURE_SIZE});
    picture_->set_mouse_filter(eng::MouseFilter::IGNORE);
    name_ = VendorOverlay::add_label(*this, "ItemName", VendorOverlay::TEXT_SIZE, VendorOverlay::YELLOW);
    name_->set_rect({{0, PICTURE_SIZE.y + 8}, {SIZE.x, SLOT_TEXT_HEIGHT}});
    level_ = VendorOverlay::add_label(*this, "ItemLevel", VendorOverlay::SMALL_TEXT_SIZE, VendorOverlay::CYAN);
    level_->set_rect({{0, PICTURE_SIZE.y + 8 + SLOT_TEXT_HEIGHT}, {SIZE.x, SLOT_TEXT_HEIGHT}});
}

// Changes only the display, never the item. Level 3 with a bump of 1 reads as a step from 3 to 4.
// An item without a texture path leaves the picture as it was.
void UpgradeOfferSlot::setup_item_with_upgrade(const Item& item, int level, int level_bump) {
    if (!item.info.texture.empty()) picture_->set_texture(item.info.texture);
    name_->set_text_key(item.info.name);
    level_->set_text_key("upgrade_level_step",
                         {{"from", std::to_string(level)}, {"to", std::to_string(level + level_bump)}});
    show();
}

// ---- the shop -----------------------------------------------------------------------------------------

UpgradeShop::UpgradeShop(Game& game, ThemeManager& theme) : VendorOverlay(game, theme, "ShopUpgrades", WINDOW_SIZE) {
    auto* rows = window_->add<eng::VBoxContainer>("Rows");
    rows->set_mouse_filter(eng::MouseFilter::IGNORE);
    rows->add_theme_constant_override("separation", ROW_SEPARATION);
    auto* title = add_label(*rows, "Title", TEXT_SIZE, YELLOW);
    title->set_custom_minimum_size({0, TITLE_HEIGHT});
    title->set_text_key("upgrade_shop_title");
    item_ = rows->add<UpgradeOfferSlot>();
    item_->set_unique_name(true);
    cost_ = add_label(*rows, "Cost", TEXT_SIZE, CYAN);
    cost_->set_unique_name(true);
    cost_->set_custom_minimum_size({0, COST_HEIGHT});
    auto* column = rows->add<eng::VBoxContainer>("Buttons");
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    column->add_theme_constant_override("separation", ROW_SEPARATION);
    eng::Button* buy = add_shop_button(*column, "UpgradeButton", "upgrade_buy");
    // The group and the vector both hold the buy button; the position in the vector is the index
    // that press() receives.
    buy->add_to_group(std::string(UPGRADE_GROUP));
    upgrade_buttons_.push_back(buy);
    exit_button_ = add_shop_button(*column, "ExitButton", "vendor_exit");
    // With two buttons, up and down both lead to the other one, so keyboard or pad focus circles
    // inside the shop.
    buy->set_focus_neighbour(eng::FocusNeighbour::TOP, exit_button_);
    buy->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, exit_button_);
    exit_button_->set_focus_neighbour(eng::FocusNeighbour::TOP, buy);
    exit_button_->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, buy);
}

eng::Button* UpgradeShop::add_shop_button(eng::Control& column, std::string name, std::string text_key) {
    auto* button = column.add<eng::Button>(std::move(name));
    button->set_unique_name(true);
    button->set_custom_minimum_size(BUTTON_SIZE);
    button->set_focus_mode(eng::FocusMode::ALL);
    auto* contents = add_label(*button, "Contents", TEXT_SIZE, YELLOW);
    contents->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    contents->set_text_key(std::move(text_key));
    tint_button(*button, *contents, YELLOW);
    button->mouse_entered.connect(
        [button] {
            // Hover moves the real focus, so mouse and keyboard share one highlighted button and
            // the sound comes from focus_entered alone. A disabled button must not take focus this
            // way.
            if (!button->is_disabled()) button->grab_focus();
        },
        this);
    return button;
}

int UpgradeShop::price_of(const Item& item) {
    // Uses the level before the upgrade: going from 3 to 4 costs 300. press() must therefore
    // charge before it raises the level.
    return item.info.level * PRICE_PER_LEVEL;
}

void UpgradeShop::ready() {
    open();
    for (std::size_t i = 0; i < upgrade_buttons_.size(); ++i) {
        upgrade_buttons_[i]->focus_entered.connect(
            [this] {
                // The shop gives the first focus itself, so that one is silent; each later one
                // plays the hover sound.
                if (first_focus_done_) play_hover();
                first_focus_done_ = true;
            },
            this);
        upgrade_buttons_[i]->pressed.connect([this, i] { press(static_cast<int>(i)); }, this);
    }
    exit_button_->focus_entered.connect(
        [this] {
            // The exit taking the opening focus is the shop's first focus too.
            if (first_focus_done_) play_hover();
            first_focus_done_ = true;
        },
        this);
    exit_button_->pressed.connect([this] { close(); }, this);
    // Must come after the connections above: it grabs the opening focus, and the handlers need to
    // see that to set first_focus_done_.
    prepare_offer();
}

std::vector<std::shared_ptr<Item>> UpgradeShop::candidates() const {
    std::vector<std::shared_ptr<Item>> out;
    const auto& hero = game_.game_manager().hero;
    // Without a hero or a bag the list is empty, which prepare_offer() shows as nothing to
    // upgrade.
    if (!hero || !hero->inventory) return out;
    for (const std::string& path : game_.reward_unlocks().get_unlocked_items()) {
        // The record made from the path only supplies the name to look up and the maximum level.
        // What goes into the list is the hero's own instance, since that is the one to be
        // levelled.
        const std::shared_ptr<Item> record = make_item(game_.resources(), path);
        if (!record) continue;
        std::shared_ptr<Item> owned = hero->inventory->get_owned_item(record->info.name);
        if (owned && owned->info.level < record->get_max_level_count()) out.push_back(std::move(owned));
    }
    return out;
}

void UpgradeShop::prepare_offer() {
    GameManager& manager = game_.game_manager();
    // Draws only when no offer is stored, which keeps closing and reopening from rerolling the
    // item.
    if (!manager.vendor_upgrade_item) {
        std::vector<std::shared_ptr<Item>> found = candidates();
        if (!found.empty())
            manager.vendor_upgrade_item =
                found[static_cast<std::size_t>(game_.rng().randi_range(0, static_cast<int>(found.size()) - 1))];
    }
    item_to_upgrade_ = manager.vendor_upgrade_item;
    // The purchase mark is tested before the item, so a shop reopened after buying shows the
    // purchased text whatever item is stored.
    if (manager.vendor_upgrade_item_purchased) {
        item_->hide();
        disable_upgrade_button();
        cost_->set_text_key("upgrade_purchased");
    } else if (!item_to_upgrade_) {
        cost_->set_text_key("nothing_to_upgrade");
        item_->hide();
        disable_upgrade_button();
    } else {
        item_->setup_item_with_upgrade(*item_to_upgrade_, item_to_upgrade_->info.level, 1);
        cost_->set_text(std::to_string(price_of(*item_to_upgrade_)) + " " + eng::tr("stat_gold"));
    }
    // The buy button can't hold focus in the two cases that disabled it, so the exit takes the
    // opening focus there.
    if (manager.vendor_upgrade_item_purchased || !item_to_upgrade_)
        exit_button_->grab_focus();
    else
        upgrade_buttons_.front()->grab_focus();
}

void UpgradeShop::disable_upgrade_button() {
    eng::Button* button = upgrade_buttons_.front();
    if (auto* contents = dynamic_cast<eng::Label*>(button->find_child("Contents")))
        tint_button(*button, *contents, MAGENTA);
    button->set_disabled(true);
    // Disabling alone stops the press; taking the focus mode away also keeps keyboard focus from
    // landing on it.
    button->set_focus_mode(eng::FocusMode::NONE);
}

// Compares addresses, not names, so another item of the same name doesn't count as the offered
// one. An item that has meanwhile reached its maximum level is turned down too.
bool UpgradeShop::still_carried(const Item& item) const {
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->inventory) return false;
    const auto& items = hero->inventory->items;
    return std::any_of(items.begin(), items.end(), [&](const std::shared_ptr<Item>& held) {
        return held.get() == &item && held->info.level < held->get_max_level_count();
    });
}

void UpgradeShop::press(int index) {
    // Once the closing slide has begun, further presses are ignored, so a quick second click can't
    // buy or close again.
    if (closing()) return;
    if (index != 0) {
        close();
        return;
    }
    GameManager& manager = game_.game_manager();
    if (!item_to_upgrade_ || manager.vendor_upgrade_item_purchased) return;
    // Gold is only taken for an upgrade that can still be applied: the item may have left the bag.
    if (!still_carried(*item_to_upgrade_) || !game_.wallet().spend_gold(price_of(*item_to_upgrade_))) {
        play_refused();
        return;
    }
    manager.hero->inventory->try_level_up_item(*item_to_upgrade_, 1);
    game_.signal_bus().inventory_updated.emit();
    // Drops the manager's hold on the item, while the mark on the next line is what blocks another
    // purchase. Both are set before close(), so they already stand while the window slides out.
    manager.vendor_upgrade_item = nullptr;
    manager.vendor_upgrade_item_purchased = true;
    close();
    game_.audio().play_sfx(SfxSlot::EQUIP);
}

}  // namespace game
