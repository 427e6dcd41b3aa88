#pragma once
// The description of an item for the earlier item grid: its name, one row a stat bonus with a
// small icon, and its abilities with their amounts and texts.
#include <array>
#include <memory>

#include "engine/containers.hpp"

namespace eng {
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class Game;
class Item;
class ItemGridButton;

class ItemDescriptionPanel : public eng::VBoxContainer {
public:
    static constexpr const char* SCENE = "UI/ItemGrid/item_description_panel";
    static constexpr const char* ICON_SHEET = "UI/Spritesheets/Icons_Sheet.png";
    static constexpr float ICON_SIDE = 16;

    ItemDescriptionPanel();
    const char* type_name() const override { return "ItemDescriptionPanel"; }

    // Set before the panel enters the tree.
    std::shared_ptr<Item> item;

    eng::Label* item_name() const { return item_name_; }
    eng::VBoxContainer* item_stats() const { return item_stats_; }
    eng::Label* item_description() const { return item_description_; }

protected:
    void ready() override;

private:
    eng::Label* item_name_ = nullptr;
    eng::VBoxContainer* item_stats_ = nullptr;
    eng::Label* item_description_ = nullptr;
};

// A 156 x 156 tile of the earlier item grid: the item's picture, the badge of its first ability,
// and a border while the pointer is over it.
class ItemGridTile : public eng::Control {
public:
    static constexpr const char* SCENE = "UI/Screens/item_grid_display_item";
    static constexpr float SIZE = 156;
    static constexpr const char* BORDER_PICTURE = "UI/Minimap/frame_active.png";
    static constexpr const char* BADGE_FOLDER = "UI/Screens/Badges/";
    static constexpr std::array<const char*, 11> BADGES{"Bloodlust",  "Medicine", "Mending",   "Parry",
                                                        "Protocol",   "Rage",     "Reinforce", "Scab",
                                                        "Tourniquet", "Rhythm",   "Momentum"};

    // The Game must outlive the tile.
    explicit ItemGridTile(Game& game);
    const char* type_name() const override { return "ItemGridTile"; }

    // Set before the tile enters the tree.
    std::shared_ptr<Item> item;
    eng::Control* selected_border() const { return border_; }
    // The badge shown, or null.
    eng::Control* shown_badge() const;

protected:
    void ready() override;

private:
    void on_mouse_entered();
    void on_mouse_exited();
    static void deselect_all(eng::Node& under);

    Game& game_;
    eng::Control* border_ = nullptr;
    eng::TextureRect* picture_ = nullptr;
    eng::TextureRect* item_image_ = nullptr;
    ItemGridButton* button_ = nullptr;
    std::array<eng::TextureRect*, 11> badges_{};
};

}  // namespace game
