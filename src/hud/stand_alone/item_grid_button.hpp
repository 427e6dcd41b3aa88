#pragma once
// The button of an item in the earlier item grid, for scenes that place one.
#include <memory>

#include "engine/button.hpp"

namespace game {

class Game;
class Item;

// The button of an item in the earlier item grid: pressed during the loot swap, it gives the place
// of the hero's item at its own position among its siblings to the waiting item.
class ItemGridButton : public eng::Button {
public:
    static constexpr const char* SCENE = "UI/ItemGrid/item_grid_button";
    static constexpr float ITEM_SIZE = 156;
    static constexpr const char* VARIATION = "ButtonClear";

    // The Game must outlive the button.
    explicit ItemGridButton(Game& game);
    const char* type_name() const override { return "ItemGridButton"; }
    std::shared_ptr<Item> item;

private:
    void on_pressed();
    Game& game_;
};

}  // namespace game
