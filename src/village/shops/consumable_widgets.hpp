#pragma once
// The small stand-alone widgets of a consumable that a scene may place: a picture selector, a
// stock button that hands out consumables from the run holder's vendor counters without charging
// gold, and a count slot. The shops of this folder do not use them.
#include <string_view>

#include "core/global_enums.hpp"
#include "engine/control.hpp"

namespace eng {
class Button;
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class Game;

// A consumable's picture with its focus and disabled borders and a sold-out label.
class ConsumableSelector final : public eng::Control {
public:
    static constexpr std::string_view PATH = "UI/Consumables/consumable_selector";
    static constexpr eng::Vec2 SIZE{80, 80};

    // The game must outlive the selector.
    explicit ConsumableSelector(Game& game);
    const char* type_name() const override { return "ConsumableSelector"; }

    GlobalEnums::ConsumableItem consumable_item = GlobalEnums::ConsumableItem::NONE;
    bool is_sold_out = false;

    // Shows the focus border and plays the hover sound, unless sold out. The focus itself stays
    // with the button around the selector, which is what reacts to the player.
    void on_focus();
    void off_focus();
    void sold_out();
    // Stores the kind and shows its picture (none for a kind without one).
    void set_up(GlobalEnums::ConsumableItem item);

    eng::Control* focus_border() const { return focus_border_; }
    eng::Label* sold_out_label() const { return sold_out_; }
    eng::TextureRect* item_image() const { return item_image_; }

protected:
    void ready() override;

private:
    Game& game_;
    eng::Control* focus_border_ = nullptr;
    eng::Control* disabled_border_ = nullptr;
    eng::Label* sold_out_ = nullptr;
    eng::TextureRect* item_image_ = nullptr;
};

// A shop button that hands out one consumable a click from the run holder's stock.
class ConsumableStockButton final : public eng::Control {
public:
    static constexpr std::string_view PATH = "UI/Consumables/consumable_button";

    // The game must outlive the button; `consumable_item` and `next_button` are the scene's.
    ConsumableStockButton(Game& game, GlobalEnums::ConsumableItem consumable_item, eng::Control* next_button = nullptr);
    const char* type_name() const override { return "ConsumableStockButton"; }

    const GlobalEnums::ConsumableItem consumable_item;
    int in_stock = 0;
    eng::Control* const next_button;

    // One hand-out (or, for the equipment slot, one bag slot unlocked).
    void on_button_pressed();

    eng::Button* button() const { return button_; }
    ConsumableSelector* selector() const { return selector_; }

protected:
    void ready() override;

private:
    // The run holder's counter of the kind; null for a kind it keeps none of.
    int* vendor_counter();

    Game& game_;
    ConsumableSelector* selector_ = nullptr;
    eng::Button* button_ = nullptr;
};

// A row that shows a count beside the picture of a key or a potion.
class ConsumableSlot final : public eng::Control {
public:
    static constexpr std::string_view PATH = "UI/Consumables/consumable_slot";
    static constexpr std::string_view ICON_GROUP = "consumable_icon";

    ConsumableSlot();
    const char* type_name() const override { return "ConsumableSlot"; }

    int amount() const { return amount_; }
    void set_amount(int amount);
    GlobalEnums::ConsumableItem type() const { return type_; }
    void set_type(GlobalEnums::ConsumableItem type);
    // Hides every consumable icon of the whole tree and shows a count of 0.
    void clear_item();

    eng::Label* amount_label() const { return amount_label_; }

protected:
    void ready() override;

private:
    int amount_ = 0;
    GlobalEnums::ConsumableItem type_ = GlobalEnums::ConsumableItem::NONE;
    eng::Label* amount_label_ = nullptr;
    eng::TextureRect* potion_ = nullptr;
    eng::TextureRect* key_ = nullptr;
};

}  // namespace game
