#pragma once
// A chest offer a scene may place on its own: the item's card with a button that takes it. Taken,
// the item is in the bag; refused by a full bag, the item waits for the bag's swap as the chest
// window hands it over, so the player can still choose a slot.
#include <memory>

#include "engine/containers.hpp"

namespace eng {
class Button;
}

namespace game {

class Game;
class Item;
class ItemInfoCard;

class ChestItemCard : public eng::VBoxContainer {
public:
    static constexpr const char* SCENE = "UI/ChestItem/chest_item";
    static constexpr const char* HOVER_VARIATION = "PanelContainer_Hover";
    static constexpr const char* TAKE_TEXT = "chest_item_take";

    // The Game must outlive the card.
    explicit ChestItemCard(Game& game);
    const char* type_name() const override { return "ChestItemCard"; }

    // Unless it only shows the item, the item first draws its ability. Always true.
    bool set_item(std::shared_ptr<Item> item, bool display_item = false);
    const std::shared_ptr<Item>& the_item() const { return the_item_; }
    ItemInfoCard* card() const { return card_; }
    eng::Button* item_button() const { return item_button_; }

private:
    void on_item_button_pressed();
    void on_mouse_entered();
    void on_mouse_exited();

    Game& game_;
    std::shared_ptr<Item> the_item_;
    ItemInfoCard* card_ = nullptr;
    eng::Button* item_button_ = nullptr;
};

}  // namespace game
