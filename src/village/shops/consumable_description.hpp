#pragma once
// The description block of one consumable kind that both consumable shops show beside their
// buttons: its name, what it does, its price and how many are in stock.
#include <string>
#include <string_view>

#include "core/global_enums.hpp"
#include "engine/control.hpp"

namespace eng {
class Label;
}

namespace game {

class SignalBus;

class ConsumableDescription final : public eng::Control {
public:
    static constexpr const char* NOT_FOUND = "No proper consumable item was found";
    static constexpr eng::Vec2 SIZE{560, 360};

    // `price_override` 0 shows the kind's own price. The bus must outlive the block.
    ConsumableDescription(SignalBus& bus, GlobalEnums::ConsumableItem consumable_item, int price_override,
                          std::string name);
    const char* type_name() const override { return "ConsumableDescription"; }

    // The price of a kind when no override is set; 0 for a kind no shop sells.
    static int default_price(GlobalEnums::ConsumableItem kind);
    // The name a kind's block shows (a translation key for the kinds the shops sell).
    static std::string_view title_key(GlobalEnums::ConsumableItem kind);

    const GlobalEnums::ConsumableItem consumable_item;
    const int price_override;
    int in_stock_amount = 0;

    // The price the block shows.
    int shown_price() const { return price_override != 0 ? price_override : default_price(consumable_item); }
    eng::Label* cost_label() const { return cost_; }
    eng::Label* in_stock_label() const { return in_stock_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    eng::Label* title_ = nullptr;
    eng::Label* description_ = nullptr;
    eng::Label* cost_ = nullptr;
    eng::Label* in_stock_ = nullptr;
    int shown_stock_ = -1;
};

}  // namespace game
