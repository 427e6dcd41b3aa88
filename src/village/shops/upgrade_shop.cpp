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
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"
#include "hud/items/item_selection.hpp"
#include "ui/frame_panel.hpp"

namespace game {

namespace {
constexpr std::string_view UPGRADE_GROUP = "upgrade_button";
constexpr float TITLE_HEIGHT = 64;
constexpr float COST_HEIGHT = 56;
constexpr int ROW_SEPARATION = 16;
constexpr std::string_view ITEM_SLOT_GROUP = "item_slot";
constexpr float ITEM_ROW_HEIGHT = 112;
}  // namespace

// ---- the shop -----------------------------------------------------------------------------------------

UpgradeShop::UpgradeShop(Game& game, ThemeManager& theme) : VendorOverlay(game, theme, "ShopUpgrades", WINDOW_SIZE) {
    auto* rows = window_->add<eng::VBoxContainer>("Rows");
    rows->set_mouse_filter(eng::MouseFilter::IGNORE);
    rows->add_theme_constant_override("separation", ROW_SEPARATION);
    auto* title = add_label(*rows, "Title", TEXT_SIZE, YELLOW);
    title->set_custom_minimum_size({0, TITLE_HEIGHT});
    title->set_text_key("upgrade_shop_title");
    auto* item_row = rows->add<eng::CenterContainer>("ItemRow");
    item_row->set_custom_minimum_size({0, ITEM_ROW_HEIGHT});
    item_row->set_mouse_filter(eng::MouseFilter::IGNORE);
    item_ = item_row->add<ItemSelection>(theme, "Item");
    item_->set_unique_name(true);
    cost_ = add_label(*rows, "Cost", TEXT_SIZE, CYAN);
    cost_->set_unique_name(true);
    cost_->set_custom_minimum_size({0, COST_HEIGHT});
    auto* column = rows->add<eng::VBoxContainer>("Buttons");
    column->set_mouse_filter(eng::MouseFilter::IGNORE);
    column->add_theme_constant_override("separation", ROW_SEPARATION);
    eng::Button* buy = add_shop_button(*column, "UpgradeButton", "upgrade_buy", BUTTON_SIZE);
    buy->add_to_group(std::string(UPGRADE_GROUP));
    upgrade_buttons_.push_back(buy);
    exit_button_ = add_shop_button(*column, "ExitButton", "vendor_exit", BUTTON_SIZE);
    link_focus_ring({buy, exit_button_});
}

int UpgradeShop::price_of(const Item& item) {
    return item.info.level * PRICE_PER_LEVEL;
}

void UpgradeShop::ready() {
    open();
    for (std::size_t i = 0; i < upgrade_buttons_.size(); ++i) {
        upgrade_buttons_[i]->focus_entered.connect(
            [this] {
                if (first_focus_done_) play_hover();
                first_focus_done_ = true;
            },
            this);
        upgrade_buttons_[i]->pressed.connect([this, i] { press(static_cast<int>(i)); }, this);
    }
    exit_button_->focus_entered.connect([this] { play_hover(); }, this);
    exit_button_->pressed.connect([this] { close(); }, this);
    prepare_offer();
}

std::vector<std::shared_ptr<Item>> UpgradeShop::candidates() const {
    std::vector<std::shared_ptr<Item>> out;
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->inventory) return out;
    for (const std::string& path : game_.reward_unlocks().get_unlocked_items()) {
        const std::shared_ptr<Item> record = make_item(game_.resources(), path);
        if (!record) continue;
        std::shared_ptr<Item> owned = hero->inventory->get_owned_item(record->info.name);
        if (owned && owned->info.level < record->get_max_level_count()) out.push_back(std::move(owned));
    }
    return out;
}

void UpgradeShop::prepare_offer() {
    GameManager& manager = game_.game_manager();
    if (!manager.vendor_upgrade_item) {
        std::vector<std::shared_ptr<Item>> found = candidates();
        if (!found.empty())
            manager.vendor_upgrade_item =
                found[static_cast<std::size_t>(game_.rng().randi_range(0, static_cast<int>(found.size()) - 1))];
    }
    item_to_upgrade_ = manager.vendor_upgrade_item;
    if (manager.vendor_upgrade_item_purchased) {
        item_->hide();
        disable_upgrade_button();
        cost_->set_text_key("upgrade_purchased");
    } else if (!item_to_upgrade_) {
        cost_->set_text_key("nothing_to_upgrade");
        item_->hide();
        disable_upgrade_button();
    } else {
        item_->setup_item_with_upgrade(item_to_upgrade_, item_to_upgrade_->info.level);
        item_->show();
        cost_->set_text(std::to_string(price_of(*item_to_upgrade_)) + " " + eng::tr("stat_gold"));
    }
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
    button->set_focus_mode(eng::FocusMode::NONE);
}

void UpgradeShop::refresh_bag_slot(const Item& item) {
    if (!tree()) return;
    for (eng::Node* node : tree()->get_nodes_in_group(std::string(ITEM_SLOT_GROUP))) {
        auto* slot = dynamic_cast<ItemSelection*>(node);
        if (!slot || !slot->has_item() || slot->item()->info.name != item.info.name) continue;
        slot->setup_item(slot->item());
        slot->play_upgraded();
        return;
    }
}

bool UpgradeShop::still_carried(const Item& item) const {
    const auto& hero = game_.game_manager().hero;
    if (!hero || !hero->inventory) return false;
    const auto& items = hero->inventory->items;
    return std::any_of(items.begin(), items.end(), [&](const std::shared_ptr<Item>& held) {
        return held.get() == &item && held->info.level < held->get_max_level_count();
    });
}

void UpgradeShop::press(int index) {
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
    refresh_bag_slot(*item_to_upgrade_);
    manager.vendor_upgrade_item = nullptr;
    manager.vendor_upgrade_item_purchased = true;
    close();
    game_.audio().play_sfx(SfxSlot::EQUIP);
}

}  // namespace game
