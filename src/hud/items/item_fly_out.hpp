#pragma once
// The side bar's item panel: the card of the bag item under the pointer or the focus and, while a
// chest item waits to be swapped into the full bag, the waiting item's card beside it.
#include <memory>

#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "ui/frame_panel.hpp"

namespace game {

class Game;
class Item;
class ItemInfoCard;
class ThemeManager;

class ItemFlyOut : public eng::Control {
public:
    static constexpr const char* WINDOW_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float PATCH = 12;
    static constexpr float MARGIN = 12;
    static constexpr int SEPARATION = 12;
    static constexpr const char* EMPTY_NOTICE = "item_fly_out_empty";
    static constexpr const char* SWAP_TEXT = "item_fly_out_swap";

    // Both must outlive the fly-out.
    ItemFlyOut(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "ItemFlyOut"; }

    // The cards shown now (null when none, or when queued to go).
    ItemInfoCard* main_card() const { return main_card_; }
    ItemInfoCard* swap_card() const { return swap_card_; }
    eng::Control* item_info() const { return item_info_; }
    eng::Control* swap_item_info() const { return swap_item_info_; }
    eng::Label* empty_notice() const { return empty_notice_; }
    eng::Control* swap() const { return swap_; }
    eng::Label* swap_arrow() const { return swap_arrow_; }
    FramePanel* window() const { return window_; }

protected:
    void ready() override;

private:
    void on_item_entered(Item* item);
    void on_item_exited();
    // A fresh card for `item` at its own level in `holder`.
    ItemInfoCard* add_card(eng::Control& holder, const std::shared_ptr<Item>& item);
    // Takes the card out of the panel at once and frees it at the end of the frame; a card already
    // on its way is left alone.
    static void drop(ItemInfoCard*& card);

    Game& game_;
    ThemeManager& theme_;
    std::shared_ptr<Item> pending_;  // the chest item waiting for the full bag
    FramePanel* window_ = nullptr;
    eng::VBoxContainer* item_info_ = nullptr;
    eng::VBoxContainer* swap_item_info_ = nullptr;
    eng::Label* empty_notice_ = nullptr;
    eng::VBoxContainer* swap_ = nullptr;
    eng::Label* swap_arrow_ = nullptr;
    ItemInfoCard* main_card_ = nullptr;
    ItemInfoCard* swap_card_ = nullptr;
};

}  // namespace game
