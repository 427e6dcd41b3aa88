/*
 * Builds the slot's child nodes once in the constructor and afterwards only changes their texts,
 * textures, animations and visibility. The set-up methods choose between the level box, a tag and
 * no stats row, while the hint methods drive one sprite and pass a palette state to the parent
 * through the theme manager. The two sides are independent: setting up another item does not stop
 * a running hint.
 */
#include "hud/items/item_selection.hpp"

#include <string>

#include "core/item.hpp"
#include "hud/items/item_ui.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {

// The tags and level sit along the slot's lower edge.
constexpr float STATS_HEIGHT = 20;

eng::Label* add_label(eng::Control& parent, const char* name, eng::Color colour) {
    auto* label = parent.add<eng::Label>(name);
    label->set_font_size(ItemSelection::LEVEL_FONT_SIZE);
    label->set_color(colour);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

eng::AnimatedSprite* add_centred_sprite(eng::Control& parent, const char* name, const char* sheet) {
    auto* sprite = parent.add<eng::AnimatedSprite>(name);
    sprite->set_frames(eng::SpriteFrames::load(sheet));
    sprite->set_position({ItemSelection::SIDE / 2, ItemSelection::SIDE / 2});
    return sprite;
}

}  // namespace

ItemSelection::ItemSelection(ThemeManager& theme, std::string name) : eng::Control(std::move(name)), theme_(theme) {
    set_custom_minimum_size({SIDE, SIDE});
    set_size({SIDE, SIDE});
    set_mouse_filter(eng::MouseFilter::IGNORE);

    item_image_ = add<eng::TextureRect>("ItemImage");
    item_image_->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    item_image_->set_expand(true);
    // With a side of 96 and a picture of 64 the margin is 16; the picture is raised by 6, so it
    // spans 10 to 74 and leaves room for the stats row, which starts at 72.
    item_image_->set_rect({{(SIDE - PICTURE_SIDE) / 2, (SIDE - PICTURE_SIDE) / 2 - 6}, {PICTURE_SIDE, PICTURE_SIDE}});
    item_image_->set_mouse_filter(eng::MouseFilter::IGNORE);

    item_stats_ = add<eng::HBoxContainer>("ItemStats");
    item_stats_->set_alignment(eng::BoxAlignment::CENTER);
    item_stats_->set_rect({{0, SIDE - STATS_HEIGHT - 4}, {SIDE, STATS_HEIGHT}});
    item_stats_->set_mouse_filter(eng::MouseFilter::IGNORE);
    item_level_ = item_stats_->add<eng::HBoxContainer>("ItemLevel");
    item_level_->add_theme_constant_override("separation", 0);
    item_level_->set_mouse_filter(eng::MouseFilter::IGNORE);
    item_level_current_ = add_label(*item_level_, "ItemLevelCurrent", YELLOW);
    item_level_max_ = add_label(*item_level_, "ItemLevelMax", CYAN);
    item_upgrade_ = add_label(*item_stats_, "ItemUpgrade", YELLOW);
    item_upgrade_->set_text_key(UPGRADE_TAG);
    item_upgrade_->set_uppercase(true);
    item_new_ = add_label(*item_stats_, "ItemNew", YELLOW);
    item_new_->set_text_key(NEW_TAG);
    item_new_->set_uppercase(true);
    item_upgrade_->hide();
    item_new_->hide();
    item_stats_->hide();

    sparkle_ = add_centred_sprite(*this, "SparkleAnimatedSprite", SPARKLE_SHEET);
    upgrade_hint_ = add_centred_sprite(*this, "UpgradeHint", HINT_SHEET);
    // Replaces the frames just loaded with a copy in which the upgraded animation does not loop,
    // so that it comes to an end and on_hint_finished can clear the highlight.
    upgrade_hint_->set_frames(frames_playing_once(HINT_SHEET, UPGRADED_ANIMATION));
    upgrade_hint_->animation_finished.connect([this] { on_hint_finished(); }, this);
}

void ItemSelection::ready() {
    // A sparkle that setup_item showed before this point is hidden again here.
    sparkle_->hide();
    upgrade_hint_->hide();
}

void ItemSelection::setup_item(std::shared_ptr<Item> item) {
    if (!item) {
        item_stats_->hide();
        return;
    }
    item_ = std::move(item);
    // Undoes what setup_item_with_upgrade may have left on a slot that is used again.
    item_level_->show();
    item_upgrade_->hide();
    item_new_->hide();
    item_image_->set_texture(item_->info.texture);
    item_level_current_->set_text(std::to_string(item_->info.level));
    const int max_level = item_->get_max_level_count();
    item_level_max_->set_text("/" + std::to_string(max_level));
    item_stats_->show();
    // Level 5 of 5 starts the sparkle. Below the maximum the sprite is left as it is, so a slot
    // reused for a lower item needs reset_sparkle first.
    if (item_->info.level >= max_level) {
        sparkle_->show();
        sparkle_->play(SPARKLE_ANIMATION);
    }
}

void ItemSelection::setup_item(Mark mark) {
    item_ = nullptr;
    item_stats_->hide();
    item_image_->set_texture(mark == Mark::DISABLED ? LOCKED_PICTURE : "");
}

void ItemSelection::setup_item_with_upgrade(std::shared_ptr<Item> item, int owned_level) {
    setup_item(std::move(item));
    // Must follow setup_item, which shows the level box and hides both tags. An owned level of 2
    // gives UPGRADE, 0 gives NEW.
    item_level_->hide();
    item_upgrade_->set_visible(owned_level > 0);
    item_new_->set_visible(owned_level <= 0);
}

void ItemSelection::reset_sparkle() {
    sparkle_->stop();
    sparkle_->hide();
}

void ItemSelection::set_parent_state(std::string_view state) {
    // Without a parent, or with one that is no canvas item, the cast gives null and the state is
    // dropped.
    if (auto* button = dynamic_cast<eng::CanvasItem*>(parent())) theme_.apply_state(*button, state);
}

void ItemSelection::play_upgrade_hint() {
    set_parent_state(ThemeManager::ACTIVE);
    upgrade_hint_->show();
    upgrade_hint_->play(HINT_ANIMATION);
}

void ItemSelection::clear_upgrade_hint() {
    set_parent_state(ThemeManager::INACTIVE);
    upgrade_hint_->stop();
    upgrade_hint_->hide();
}

void ItemSelection::play_upgraded() {
    set_parent_state(ThemeManager::ACTIVE);
    upgrade_hint_->show();
    upgrade_hint_->play(UPGRADED_ANIMATION);
}

void ItemSelection::on_hint_finished() {
    // The hint animation shares this sprite and signal; its end must not take the highlight away,
    // which is left to clear_upgrade_hint.
    if (upgrade_hint_->animation() != UPGRADED_ANIMATION) return;
    set_parent_state(ThemeManager::INACTIVE);
    upgrade_hint_->hide();
}

}  // namespace game
