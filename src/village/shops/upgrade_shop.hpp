#pragma once
// The village's item-upgrade shop: once per village visit, one level more for one randomly chosen
// item the hero carries, for the item's current level x 100 gold. The offer lives in the run
// holder, so closing and re-opening the shop shows the same item until it is bought.
#include <memory>
#include <string_view>
#include <vector>

#include "village/shops/vendor_overlay.hpp"

namespace eng {
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class Item;

// The offered item as the shop shows it: its picture, its name and the level it would reach.
class UpgradeOfferSlot final : public eng::Control {
public:
    static constexpr eng::Vec2 SIZE{480, 200};
    static constexpr eng::Vec2 PICTURE_SIZE{96, 96};
    UpgradeOfferSlot();
    const char* type_name() const override { return "UpgradeOfferSlot"; }
    // Shows `item` as it will be after `level_bump` more levels than `level`.
    void setup_item_with_upgrade(const Item& item, int level, int level_bump);
    eng::Label* name_label() const { return name_; }
    eng::Label* level_label() const { return level_; }

private:
    eng::TextureRect* picture_ = nullptr;
    eng::Label* name_ = nullptr;
    eng::Label* level_ = nullptr;
};

class UpgradeShop final : public VendorOverlay {
public:
    static constexpr std::string_view PATH = "UI/VendorOverlays/shop_upgrades";
    static constexpr int PRICE_PER_LEVEL = 100;
    static constexpr eng::Vec2 WINDOW_SIZE{640, 600};
    static constexpr eng::Vec2 BUTTON_SIZE{400, 80};

    // Both must outlive the shop.
    UpgradeShop(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "UpgradeShop"; }

    // The one price, shown and charged: the item's current level x 100.
    static int price_of(const Item& item);

    // Index 0 buys the offer; any other index closes the shop.
    void press(int index);

    const std::shared_ptr<Item>& item_to_upgrade() const { return item_to_upgrade_; }
    const std::vector<eng::Button*>& upgrade_buttons() const { return upgrade_buttons_; }
    eng::Button* exit_button() const { return exit_button_; }
    eng::Label* cost() const { return cost_; }
    UpgradeOfferSlot* item_slot() const { return item_; }

protected:
    void ready() override;

private:
    eng::Button* add_shop_button(eng::Control& column, std::string name, std::string text_key);
    void prepare_offer();
    // The hero's own items that are unlocked and below their maximum level.
    std::vector<std::shared_ptr<Item>> candidates() const;
    bool still_carried(const Item& item) const;
    void disable_upgrade_button();

    UpgradeOfferSlot* item_ = nullptr;
    eng::Label* cost_ = nullptr;
    std::vector<eng::Button*> upgrade_buttons_;
    eng::Button* exit_button_ = nullptr;
    std::shared_ptr<Item> item_to_upgrade_;
    bool first_focus_done_ = false;
};

}  // namespace game
