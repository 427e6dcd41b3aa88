#pragma once
// The two windows that sell consumables for gold: the bagman's shop in the village and the dungeon
// vendor's shop on a floor. They differ only in the rows of ConsumableShopKind; a purchase is
// refused before any gold is taken unless the hero can carry one more of the kind.
#include <array>
#include <string_view>
#include <vector>

#include "core/global_enums.hpp"
#include "dungeon/npcs/npc_parts.hpp"
#include "engine/task.hpp"
#include "village/shops/vendor_overlay.hpp"

namespace eng {
class Label;
class TextureRect;
class Timer;
}  // namespace eng

namespace game {

class ConsumableDescription;

struct ConsumableShopRow {
    GlobalEnums::ConsumableItem kind;
    int price;
    std::string_view analytics_name;
    std::string_view description_name;  // the node name of its description block
};

struct ConsumableShopKind {
    std::string_view name;
    std::string_view title_key;
    std::array<ConsumableShopRow, 3> rows;  // Button1, Button2, Button3
    bool dungeon;                           // stock from the vendor, sold-out display, the vendor event
};

inline constexpr ConsumableShopKind VILLAGE_CONSUMABLE_SHOP{
    .name = "BagmanOverlay",
    .title_key = "bagman_shop_title",
    .rows = {{{GlobalEnums::ConsumableItem::EXTRA_TORCH, 300, "extra_torch", "ExtraTorchDesc"},
              {GlobalEnums::ConsumableItem::BASIC_KEY, 100, "basic_key", "BasicKeyDesc"},
              {GlobalEnums::ConsumableItem::HEALING_POTION, 200, "healing_potion", "HealingPotionDesc"}}},
    .dungeon = false,
};

inline constexpr ConsumableShopKind DUNGEON_CONSUMABLE_SHOP{
    .name = "VendorOverlay",
    .title_key = "vendor_shop_title",
    .rows = {{{GlobalEnums::ConsumableItem::PORTAL, 100, "pocket_portal", "PocketPortalDesc"},
              {GlobalEnums::ConsumableItem::BASIC_KEY, 25, "basic_key", "BasicKeyDesc"},
              {GlobalEnums::ConsumableItem::HEALING_POTION, 35, "healing_potion", "HealingPotionDesc"}}},
    .dungeon = true,
};

class ConsumableShop final : public VendorOverlay, public StockedShop {
public:
    static constexpr std::string_view VILLAGE_PATH = "UI/VendorOverlays/bagman_overlay";
    static constexpr std::string_view DUNGEON_PATH = "UI/VendorOverlays/vendor_overlay";
    static constexpr const char* ICONS = "UI/VendorOverlays/consumable_icons.png";
    static constexpr float ICON_SIDE = 64;
    static constexpr eng::Vec2 WINDOW_SIZE{1040, 560};
    static constexpr eng::Vec2 BUTTON_SIZE{400, 96};
    static constexpr int BUTTON_SEPARATION = 16;
    // The village shop fills its shelves and starts its remarks this long after it opens.
    static constexpr double RESTOCK_DELAY = 1.0;
    static constexpr int VILLAGE_STOCK = 99;
    static constexpr double MESSAGE_PERIOD = 8.0;
    static constexpr double MESSAGE_IN = 0.5;
    static constexpr double MESSAGE_HOLD = 5.0;
    static constexpr double MESSAGE_OUT = 1.0;
    static constexpr float MESSAGE_FROM_Y = 24;
    static constexpr float MESSAGE_TO_Y = 12;
    static constexpr std::array<std::string_view, 5> MESSAGES{"vendor_flavor_1", "vendor_flavor_2", "vendor_flavor_3",
                                                              "vendor_flavor_4", "vendor_flavor_5"};

    // All must outlive the shop.
    ConsumableShop(Game& game, ThemeManager& theme, const ConsumableShopKind& kind);
    const char* type_name() const override { return "ConsumableShop"; }

    const ConsumableShopKind& kind() const { return kind_; }

    // The three counters, by the button's index; setting one shows it in the kind's block.
    int stock(int index) const { return stock_[static_cast<std::size_t>(index)]; }
    void set_stock_at(int index, int count);
    // The dungeon vendor's counts, written right after the shop is added.
    void set_stock(const ConsumableStock& stock) override;

    void _on_button_1_pressed() { purchase(0); }
    void _on_button_2_pressed() { purchase(1); }
    void _on_button_3_pressed() { purchase(2); }
    void _on_exit_button_pressed() { close(); }

    const std::vector<eng::Button*>& consumable_buttons() const { return buttons_; }
    eng::Button* exit_button() const { return exit_button_; }
    // The members of "consumable_info": the three blocks in button order, then the exit's.
    const std::vector<eng::Control*>& consumable_info_blocks() const { return info_blocks_; }
    ConsumableDescription* description(int index) const { return descriptions_[static_cast<std::size_t>(index)]; }
    eng::Label* message_label() const { return message_label_; }
    eng::Control* message_panel() const { return message_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    void build_buttons(eng::Control& column);
    void build_descriptions(eng::Control& area);
    void build_message();
    void focus_step(int index);
    void purchase(int index);
    eng::Task<> restock_and_chat();
    void start_message();
    void animate_message();

    const ConsumableShopKind& kind_;
    std::array<int, 3> stock_{0, 0, 0};
    std::vector<eng::Button*> buttons_;
    std::vector<eng::Label*> sold_out_labels_;
    std::vector<eng::TextureRect*> icons_;
    eng::Button* exit_button_ = nullptr;
    std::vector<ConsumableDescription*> descriptions_;
    std::vector<eng::Control*> info_blocks_;
    // Focus taken by the shop itself, which plays no sound and changes no block.
    bool quiet_focus_ = false;
    eng::Control* message_ = nullptr;
    eng::Label* message_label_ = nullptr;
    eng::Timer* message_timer_ = nullptr;
    double message_age_ = -1;  // seconds since the remark started; below 0 while none shows
};

}  // namespace game
