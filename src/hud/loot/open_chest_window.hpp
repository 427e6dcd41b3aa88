#pragma once
// The window an opened chest shows: three items drawn from those the player has unlocked, each a new
// item at level 1 or a level-up of one the hero carries, and a skip worth 25 gold. Taking a new item
// with the bag full hands over to the bag (the loot swap) until a slot is picked or the swap is
// cancelled; every offer and every pick is reported to analytics.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "dungeon/objects/object_parts.hpp"
#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/task.hpp"
#include "engine/texture_rect.hpp"
#include "ui/frame_panel.hpp"

namespace game {

class Game;
class Item;
class ItemInfoCard;
class ItemSelection;
class ThemeManager;

class OpenChestWindow : public eng::Control, public ChestLootWindow {
public:
    static constexpr int OFFER_COUNT = 3;
    static constexpr int SKIP_GOLD = 25;
    static constexpr const char* WINDOW_PICTURE = "UI/OverlayMessage/dialog_frame.png";
    static constexpr const char* RARE_PICTURE = "UI/OpenChest/rare_mark.png";
    static constexpr const char* ARROW_PICTURE = "UI/OpenChest/selected_arrow.png";
    static constexpr const char* MARKER_PICTURE = "UI/ItemSelection/slot_selected.png";
    static constexpr const char* SWAP_PICTURE = "UI/OpenChest/swap_mark.png";
    static constexpr float WINDOW_PATCH = 16;
    static constexpr float WINDOW_MARGIN = 32;
    static constexpr int SEPARATION = 16;
    static constexpr float OFFER_SIDE = 112;
    static constexpr float CARD_HEIGHT = 420;
    static constexpr int TITLE_FONT_SIZE = 40;
    static constexpr int TEXT_FONT_SIZE = 24;
    static constexpr const char* CHEST_BUTTON_GROUP = "chest_button";
    static constexpr const char* ITEM_SLOT_GROUP = "item_slot";
    static constexpr std::string_view EMPTY_POOL_ERROR = "No items unlocked in RewardUnlockManager";
    static constexpr std::string_view LOAD_ERROR = "Failed to load item from path: ";

    // Both must outlive the window. `seeded_rng`: the gameplay source was seeded at launch, so the
    // chest's reseed draws from it instead of the clock.
    OpenChestWindow(Game& game, ThemeManager& theme, bool seeded_rng);
    ~OpenChestWindow() override;
    const char* type_name() const override { return "OpenChestWindow"; }

    // Draws the three offers for a chest of `rarity`; false, and the window closes again, when none
    // can be made.
    bool prepare_open_chest(GlobalEnums::ItemRarity rarity) override;

    // ---- what it shows
    const std::vector<std::shared_ptr<Item>>& items() const { return items_; }
    GlobalEnums::ItemRarity chest_rarity() const { return chest_rarity_; }
    const std::string& chest_id() const { return chest_id_; }
    int focus_button() const { return focus_button_; }
    bool closing() const { return closing_; }
    eng::Button* offer_button(int i) const { return offers_[static_cast<std::size_t>(i)].button; }
    ItemSelection* offer_slot(int i) const { return offers_[static_cast<std::size_t>(i)].slot; }
    ItemInfoCard* offer_card(int i) const { return offers_[static_cast<std::size_t>(i)].card; }
    eng::Control* offer_swap_marker(int i) const { return offers_[static_cast<std::size_t>(i)].swap; }
    eng::Button* exit_button() const { return exit_.button; }
    eng::Label* exit_text() const { return exit_text_; }
    eng::Label* gold_label() const { return gold_label_; }
    eng::Label* chest_label() const { return chest_label_; }
    eng::TextureRect* rare_mark(int i) const { return rare_marks_[static_cast<std::size_t>(i)]; }
    FramePanel* window() const { return window_; }

protected:
    void ready() override;

private:
    struct Choice {
        eng::Button* button = nullptr;
        eng::TextureRect* arrow = nullptr;     // SelectedArrow
        eng::TextureRect* selected = nullptr;  // FirstItemSelected ... FourthItemSelected
        eng::TextureRect* swap = nullptr;      // FirstItemSwap ... (offers only)
        ItemSelection* slot = nullptr;
        ItemInfoCard* card = nullptr;
        bool focused = false;  // its focus flag
    };

    void build();
    void build_offer(int i, eng::Control& row, eng::Control& cards);
    void build_exit(eng::Control& column);
    void connect_buttons();
    void reseed_random_source();

    // ---- preparing
    std::vector<std::string> item_pool() const;
    std::vector<std::string> selectable_paths(const std::vector<std::string>& pool) const;
    std::shared_ptr<Item> owned_item(const std::string& name) const;
    void present_offer(int position, int bump);
    // The window cannot offer anything: back to the map.
    bool give_up();

    // ---- focus
    void on_offer_focus_entered(int i);
    void on_offer_focus_exited(int i);
    void on_exit_focus_entered();
    void on_exit_focus_exited();
    void bring_forward(int i);
    void hint_upgrade(const Item* offered);
    ItemSelection* first_bag_slot_holding(const std::string& name) const;
    void clear_flags();
    bool on_unhandled_input(eng::InputEvent& ev);
    void set_buttons_take_pointer(bool take);

    // ---- choosing
    void on_offer_pressed(int i);
    void on_exit_pressed();
    void on_swap_cancelled();
    void close();
    eng::Task<> slide_out_and_close();

    Game& game_;
    ThemeManager& theme_;
    bool seeded_rng_;
    std::vector<std::shared_ptr<Item>> items_;
    GlobalEnums::ItemRarity chest_rarity_ = GlobalEnums::ItemRarity::COMMON;
    int level_bump_ = 1;
    std::string chest_id_;
    int focus_button_ = 0;
    bool first_focus_given_ = false;
    bool skipped_ = false;
    bool closing_ = false;
    ItemSelection* hinted_ = nullptr;
    std::weak_ptr<void> hinted_life_;

    FramePanel* window_ = nullptr;
    eng::Label* chest_label_ = nullptr;
    std::array<eng::TextureRect*, 2> rare_marks_{};
    std::array<Choice, OFFER_COUNT> offers_{};
    Choice exit_{};
    eng::Label* exit_text_ = nullptr;
    eng::Label* gold_label_ = nullptr;
};

}  // namespace game
