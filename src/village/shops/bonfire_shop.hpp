#pragma once
// The village bonfire: torchlight for gold, one unit a press, up to the light's maximum.
#include <string_view>
#include <vector>

#include "village/shops/vendor_overlay.hpp"

namespace eng {
class AnimatedSprite;
class Label;
}  // namespace eng

namespace game {

class BonfireShop final : public VendorOverlay {
public:
    static constexpr std::string_view PATH = "UI/VendorOverlays/shop_bonfire";
    static constexpr const char* DETAIL_SHEET = "UI/VendorOverlays/bonfire.png";
    static constexpr int PRICE = 10;
    static constexpr double LIGHT_PER_PURCHASE = 1.0;
    static constexpr eng::Vec2 WINDOW_SIZE{640, 560};
    static constexpr eng::Vec2 BUTTON_SIZE{400, 80};
    static constexpr eng::Vec2 DETAIL_SIZE{136, 136};

    // Both must outlive the shop.
    BonfireShop(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "BonfireShop"; }

    // Index 0 buys one unit of light; any other index closes the shop.
    void press(int index);

    // The members of "bonus_button", in tree order.
    const std::vector<eng::Button*>& bonus_buttons() const { return bonus_buttons_; }
    eng::Button* exit_button() const { return exit_button_; }
    eng::Label* cost_label() const { return cost_label_; }
    eng::AnimatedSprite* detail() const { return detail_; }

protected:
    void ready() override;

private:
    eng::Button* add_shop_button(eng::Control& column, std::string name, std::string text_key);

    std::vector<eng::Button*> bonus_buttons_;
    eng::Button* exit_button_ = nullptr;
    eng::Label* cost_label_ = nullptr;
    eng::AnimatedSprite* detail_ = nullptr;
    bool first_focus_done_ = false;
};

}  // namespace game
