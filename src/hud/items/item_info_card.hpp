#pragma once
// The full description of one item: name, level, quoted flavour line, five stat rows that can set
// the carried level's value against the offered one, the first ability with its text, and a help
// box for each condition that text names. The chest offers, the bag's fly-out, the reward reveal
// and the compendium show it.
#include <array>
#include <memory>

#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/texture_rect.hpp"
#include "hud/items/item_ui.hpp"
#include "ui/frame_panel.hpp"

namespace game {

class Item;

class ItemInfoCard : public FramePanel {
public:
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float WIDTH = 360;
    static constexpr float PATCH = 12;
    static constexpr float MARGIN = 16;
    static constexpr int SEPARATION = 6;
    static constexpr int NAME_FONT_SIZE = 24;
    static constexpr int TEXT_FONT_SIZE = 16;
    static constexpr float ICON_SIDE = 24;
    static constexpr float DESCRIPTION_HEIGHT = 72;

    // One stat row: `StatHealth` and the others, with their parts.
    struct StatRow {
        eng::HBoxContainer* row = nullptr;
        eng::TextureRect* icon = nullptr;
        eng::Label* plus_minus = nullptr;
        eng::Label* current = nullptr;
        eng::Label* arrow = nullptr;
        eng::Label* next = nullptr;
    };
    // A condition's help box, shown when the ability's text names the condition.
    struct HelpBox {
        eng::VBoxContainer* box = nullptr;
        const char* condition_name_key = "";
    };

    ItemInfoCard();
    const char* type_name() const override { return "ItemInfoCard"; }

    // Both false unless set before the set-up.
    bool show_item_level = false;
    bool show_item_image = false;

    // The card for `item`; with owned_level above 0 and show_upgrade, the upgrade view that sets the
    // carried level's values against the item's own.
    void setup_item_selection_info(std::shared_ptr<Item> item, int owned_level = 0, bool show_upgrade = false);

    const std::shared_ptr<Item>& item() const { return item_; }
    // The members other screens reach.
    eng::Label* item_name = nullptr;
    eng::Label* info = nullptr;
    eng::TextureRect* item_texture = nullptr;
    eng::HBoxContainer* item_level_container = nullptr;
    eng::VBoxContainer* stat_container = nullptr;
    eng::VBoxContainer* ability_container = nullptr;

    eng::Label* item_level_current() const { return level_current_; }
    eng::Label* item_level_max() const { return level_max_; }
    eng::Label* level_upgrade_indicator() const { return level_upgrade_; }
    eng::Label* ability_name() const { return ability_name_; }
    eng::Label* ability_title() const { return ability_title_; }
    eng::Label* ability_level() const { return ability_level_; }
    eng::Label* ability_amount_current() const { return ability_amount_; }
    eng::RichTextLabel* ability_description() const { return ability_description_; }
    // In the order health, maximum attack, minimum attack, armor, speed.
    const std::array<StatRow, 5>& stat_rows() const { return stat_rows_; }
    // Bleed, ward, thorns, weakened.
    const std::array<HelpBox, 4>& help_boxes() const { return help_boxes_; }

private:
    void build_stat_rows();
    void build_ability_box();
    void show_stats(int owned_level, bool upgrade_view);
    void show_ability(int owned_level, bool upgrade_view);

    std::shared_ptr<Item> item_;
    eng::Label* level_current_ = nullptr;
    eng::Label* level_max_ = nullptr;
    eng::Label* level_upgrade_ = nullptr;
    eng::Label* ability_name_ = nullptr;
    eng::Label* ability_title_ = nullptr;
    eng::Label* ability_level_ = nullptr;
    eng::Label* ability_amount_ = nullptr;
    eng::RichTextLabel* ability_description_ = nullptr;
    eng::Label* ability_upgrade_ = nullptr;
    std::array<StatRow, 5> stat_rows_{};
    std::array<HelpBox, 4> help_boxes_{};
};

}  // namespace game
