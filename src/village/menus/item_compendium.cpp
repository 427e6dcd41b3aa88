/*
 * Shows a grid of items beside a detail panel, with locked ones as a question mark. ready() first
 * gathers the item paths without duplicates, then makes one button per path, writes the count and
 * focuses the first available button. all_item_paths_ and grid_buttons_ share their indices, so
 * locked items keep a place in both. Focusing an unlocked item builds it anew at level 1 and
 * writes its name, description and bonuses into the panel.
 */
#include "village/menus/item_compendium.hpp"

#include <algorithm>
#include <cstdio>

#include "core/game.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"
#include "engine/translation.hpp"
#include "ui/theme_manager.hpp"
#include "village/menus/screen_kit.hpp"

namespace game {

namespace {

constexpr eng::Color TEXT_HIGH{1, 1, 0, 1};
constexpr eng::Color TEXT_LIGHT{0, 1, 1, 1};
constexpr eng::Vec2 WINDOW_POSITION{160, 120};
constexpr eng::Vec2 WINDOW_SIZE{1600, 840};
constexpr float INNER = 32;
constexpr float PANEL_MARGIN = 12;
constexpr float INFO_X = 960;

eng::Label* add_text(eng::Control& parent, const char* name, int size, eng::Color color, eng::Rect2 rect) {
    auto* label = parent.add<eng::Label>(name);
    label->set_font_size(size);
    label->set_color(color);
    label->set_rect(rect);
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

}  // namespace

ItemCompendium::ItemCompendium(Game& game, ThemeManager& theme)
    : Compendium("ItemCompendium"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* window = add<eng::NinePatchRect>("Window");
    window->set_texture("UI/Assets/panel_frame.png");
    window->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    window->set_rect({WINDOW_POSITION, WINDOW_SIZE});
    window_ = window;
    count_ = add_text(*window_, "ItemsUnlockedTitle", 36, TEXT_HIGH, {{INNER, INNER}, {880, 48}});
    grid_ = window_->add<eng::GridContainer>("ItemGrid");
    grid_->set_columns(GRID_COLUMNS);
    grid_->add_theme_constant_override("h_separation", 8);
    grid_->add_theme_constant_override("v_separation", 8);
    grid_->set_position({INNER, INNER + 64});
    info_ = window_->add<eng::Control>("ItemSelectionInfo");
    // The panel is 1600 - 960 - 32 = 608 wide, just enough for its 600-pixel labels.
    info_->set_rect({{INFO_X, INNER + 64}, {WINDOW_SIZE.x - INFO_X - INNER, 600}});
    item_name_ = add_text(*info_, "ItemName", 36, TEXT_HIGH, {{0, 0}, {600, 48}});
    item_desc_ = add_text(*info_, "ItemDescription", 26, TEXT_LIGHT, {{0, 64}, {600, 200}});
    item_desc_->set_autowrap(true);
    item_stats_ = add_text(*info_, "ItemStats", 26, TEXT_LIGHT, {{0, 280}, {600, 240}});
    item_stats_->set_autowrap(true);
    // Stays hidden until _show_item_info has an item to show, so with nothing unlocked no empty
    // panel appears.
    info_->hide();
    auto* close = window_->add<MenuButton>("CloseButton", "close");
    close->set_custom_minimum_size({200, 56});
    close->set_position({WINDOW_SIZE.x - INNER - 200, WINDOW_SIZE.y - INNER - 56});
    close->pressed.connect([this] { _on_close_button_pressed(); }, this);
}

void ItemCompendium::ready() {
    listen_for_cancel();
    _collect_all_items();
    _build_grid();
    _update_item_count();
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    // Stops at the first button that can take the focus; locked ones were made unavailable in
    // _build_grid.
    for (int i = 0; i < static_cast<int>(grid_buttons_.size()); ++i) {
        if (!grid_buttons_[i]->is_disabled()) {
            _focus_index(i);
            break;
        }
    }
}

void ItemCompendium::_collect_all_items() {
    const RewardUnlockManager& unlocks = game_.reward_unlocks();
    all_item_paths_.clear();
    // Keeps the first occurrence of a path, which sets the order of the grid. Pools of A, B and B,
    // C with C and D unlocked give A, B, C, D. The search is linear for each path, so the cost
    // grows with the square of the list.
    auto take = [this](const std::string& path) {
        if (std::find(all_item_paths_.begin(), all_item_paths_.end(), path) == all_item_paths_.end())
            all_item_paths_.push_back(path);
    };
    for (const auto& [pool, paths] : unlocks.unlock_pools())
        for (const std::string& path : paths) take(path);
    // Adds unlocked items that belong to no pool; those found in one are already listed.
    for (const std::string& path : unlocks.unlocked_items()) take(path);
}

void ItemCompendium::_build_grid() {
    const RewardUnlockManager& unlocks = game_.reward_unlocks();
    for (int i = 0; i < static_cast<int>(all_item_paths_.size()); ++i) {
        // The reference stays valid because the path list does not change during the loop.
        const std::string& path = all_item_paths_[i];
        auto* button = grid_->add<MenuButton>("ItemButton" + std::to_string(i), "");
        button->set_custom_minimum_size(CELL_SIZE);
        if (unlocks.is_unlocked(path)) {
            // An item that cannot be made, or has no texture, leaves its button blank, yet the
            // button still takes the focus and keeps its index.
            if (std::shared_ptr<Item> item = make_item(game_.resources(), path, 1);
                item && !item->info.texture.empty()) {
                auto* picture = button->add<eng::TextureRect>("Picture");
                picture->set_texture(item->info.texture);
                picture->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
                picture->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
                picture->set_mouse_filter(eng::MouseFilter::IGNORE);
            }
            button->set_mouse_filter(eng::MouseFilter::PASS);
            button->focus_entered.connect([this, i] { _on_button_focused(i); }, this);
        } else {
            // A locked item gets no focus handler and ignores the mouse, so its details are not
            // shown by pointing at it.
            button->set_available(false);
            button->set_mouse_filter(eng::MouseFilter::IGNORE);
            button->set_text("?");
        }
        // Locked buttons are stored too; leaving them out would make later indices point at the
        // wrong path.
        grid_buttons_.push_back(button);
    }
}

void ItemCompendium::_update_item_count() {
    // Both numbers come from the unlock manager, not from the buttons in the grid.
    const RewardUnlockManager::UnlockProgress progress = game_.reward_unlocks().get_item_unlock_progress();
    char text[64];
    // The size limit cuts a long text to 63 characters and the terminator. The pattern's two
    // conversions must match the types of unlocked and total, in that order.
    std::snprintf(text, sizeof text, COUNT_PATTERN, progress.unlocked, progress.total);
    count_->set_text(text);
}

void ItemCompendium::_focus_index(int idx) {
    if (idx < 0 || idx >= static_cast<int>(grid_buttons_.size())) return;
    grid_buttons_[idx]->grab_focus();
    // Fills the panel even when grab_focus() changes nothing because the button was already
    // focused.
    _on_button_focused(idx);
}

void ItemCompendium::_on_button_focused(int idx) {
    current_index_ = idx;
    _show_item_info(idx);
}

// The index is not checked here. The item lives just for this call; if it cannot be made, the
// panel keeps its earlier content.
void ItemCompendium::_show_item_info(int idx) {
    std::shared_ptr<Item> item = make_item(game_.resources(), all_item_paths_[idx], 1);
    if (!item) return;
    // Sets the level's stats before stat_bonuses is read below, so the figures are those of level
    // 1.
    item->set_stats_by_item_level(1);
    info_->show();
    item_name_->set_text_key(item->info.name);
    item_desc_->set_text_key(item->info.description);
    const ItemLevelStats& s = item->info.stat_bonuses;
    std::string stats;
    // Skips zero bonuses and adds a plus sign to positive ones, as std::to_string writes only the
    // minus: 5 ends in "+5", -3 in "-3".
    auto line = [&stats](const char* key, int value) {
        if (value != 0) stats += eng::tr(key) + " " + (value > 0 ? "+" : "") + std::to_string(value) + "\n";
    };
    line("stat_minimum_attack", s.min_attack);
    line("stat_maximum_attack", s.max_attack);
    line("stat_hp", s.max_hp);
    line("stat_armor", s.armor);
    line("stat_speed", s.speed);
    // Set even when empty, which clears the previous item's bonuses.
    item_stats_->set_text(stats);
}

}  // namespace game
