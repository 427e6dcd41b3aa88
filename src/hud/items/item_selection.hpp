#pragma once
// The small square of one item: its picture, its level over its maximum, a sparkle at the maximum
// level, a NEW or UPGRADE tag, and the hint and "upgraded" animations. It sits in a button (a bag
// slot, a chest offer), which takes the palette state of the hint animations.
#include <memory>

#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"

namespace game {

class Item;
class ThemeManager;

class ItemSelection : public eng::Control {
public:
    static constexpr float SIDE = 96;
    static constexpr float PICTURE_SIDE = 64;
    static constexpr int LEVEL_FONT_SIZE = 16;
    static constexpr const char* LOCKED_PICTURE = "UI/ItemSelection/assets/i3c-sprite-locked-item.png";
    static constexpr const char* SPARKLE_SHEET = "UI/ItemSelection/sparkle.png";
    static constexpr const char* SPARKLE_ANIMATION = "sparkle";
    static constexpr const char* HINT_SHEET = "UI/ItemSelection/upgrade_hint.png";
    static constexpr const char* HINT_ANIMATION = "hint";
    static constexpr const char* UPGRADED_ANIMATION = "upgraded";
    static constexpr const char* NEW_TAG = "item_tag_new";
    static constexpr const char* UPGRADE_TAG = "item_tag_upgrade";

    // What a slot shows without an item.
    enum class Mark { EMPTY, DISABLED };

    // `theme` must outlive the slot.
    explicit ItemSelection(ThemeManager& theme, std::string name = "ItemSelection");
    const char* type_name() const override { return "ItemSelection"; }

    bool has_item() const { return item_ != nullptr; }
    const std::shared_ptr<Item>& item() const { return item_; }
    // The scene-settable item: the same as setup_item.
    void set_item(std::shared_ptr<Item> item) { setup_item(std::move(item)); }

    // An item: the level box (tags hidden), its picture, its level over "/" and its maximum, the
    // stats row, and the sparkle once the level has reached the maximum. Null only hides the stats row.
    void setup_item(std::shared_ptr<Item> item);
    // EMPTY clears the item and the picture; DISABLED shows the locked picture. Both hide the stats row.
    void setup_item(Mark mark);
    // As setup_item, then the UPGRADE tag for an item carried already (owned_level above 0), else NEW,
    // in place of the level box.
    void setup_item_with_upgrade(std::shared_ptr<Item> item, int owned_level);
    // Only this hides the sparkle.
    void reset_sparkle();

    void play_upgrade_hint();
    void clear_upgrade_hint();
    void play_upgraded();

    // The bag and the chest window call these as the slot gains and loses the highlight; they change
    // nothing here.
    void on_focus() {}
    void off_focus() {}

    eng::TextureRect* item_image() const { return item_image_; }
    eng::HBoxContainer* item_stats() const { return item_stats_; }
    eng::HBoxContainer* item_level() const { return item_level_; }
    eng::Label* item_level_current() const { return item_level_current_; }
    eng::Label* item_level_max() const { return item_level_max_; }
    eng::Label* item_upgrade() const { return item_upgrade_; }
    eng::Label* item_new() const { return item_new_; }
    eng::AnimatedSprite* sparkle() const { return sparkle_; }
    eng::AnimatedSprite* upgrade_hint() const { return upgrade_hint_; }

protected:
    void ready() override;

private:
    // The button around the slot, which the hint animations recolour.
    void set_parent_state(std::string_view state);
    void on_hint_finished();

    ThemeManager& theme_;
    std::shared_ptr<Item> item_;
    eng::TextureRect* item_image_ = nullptr;
    eng::HBoxContainer* item_stats_ = nullptr;
    eng::HBoxContainer* item_level_ = nullptr;
    eng::Label* item_level_current_ = nullptr;
    eng::Label* item_level_max_ = nullptr;
    eng::Label* item_upgrade_ = nullptr;
    eng::Label* item_new_ = nullptr;
    eng::AnimatedSprite* sparkle_ = nullptr;
    eng::AnimatedSprite* upgrade_hint_ = nullptr;
};

}  // namespace game
