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
}  // namespace eng

namespace game {

class Item;
class ItemSelection;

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
    ItemSelection* item_slot() const { return item_; }

protected:
    void ready() override;

private:
    void prepare_offer();
    // The hero's own items that are unlocked and below their maximum level.
    std::vector<std::shared_ptr<Item>> candidates() const;
    bool still_carried(const Item& item) const;
    void disable_upgrade_button();
    // The bag's slot of the upgraded item shows its new level and plays its upgrade animation.
    void refresh_bag_slot(const Item& item);

    ItemSelection* item_ = nullptr;
    eng::Label* cost_ = nullptr;
    std::vector<eng::Button*> upgrade_buttons_;
    eng::Button* exit_button_ = nullptr;
    std::shared_ptr<Item> item_to_upgrade_;
    bool first_focus_done_ = false;
};

}  // namespace game
