/*
 * Lays out a list and a detail panel in the constructor, then fills them once the window enters
 * the tree. The visible ids are gathered first, because both the buttons and the claimed count are
 * made from them. visible_ids_ and grid_buttons_ run in parallel: one index names an id, its
 * button and, in current_index_, the entry last focused. Focusing an entry, by code or by the
 * player, ends in _on_button_focused, which scrolls to it and refills the panel.
 */
#include "village/menus/achievement_compendium.hpp"

#include <algorithm>

#include "core/achievement_manager.hpp"
#include "core/game.hpp"
#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/scroll_container.hpp"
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
constexpr float LIST_WIDTH = 760;
constexpr float INFO_X = 860;
constexpr eng::Vec2 ENTRY_SIZE{720, 64};

eng::Label* add_text(eng::Control& parent, const char* name, int size, eng::Color color, eng::Rect2 rect) {
    auto* label = parent.add<eng::Label>(name);
    label->set_font_size(size);
    label->set_color(color);
    label->set_rect(rect);
    // Labels let the mouse through, so they do not take events meant for the controls around them.
    label->set_mouse_filter(eng::MouseFilter::IGNORE);
    return label;
}

}  // namespace

AchievementCompendium::AchievementCompendium(Game& game, ThemeManager& theme)
    : Compendium("AchievementCompendium"), game_(game), theme_(theme) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    auto* window = add<eng::NinePatchRect>("Window");
    window->set_texture("UI/Assets/panel_frame.png");
    window->set_patch_margins({PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN, PANEL_MARGIN});
    window->set_rect({WINDOW_POSITION, WINDOW_SIZE});
    window_ = window;
    count_ = add_text(*window_, "AchievementsUnlockedTitle", 36, TEXT_HIGH, {{INNER, INNER}, {LIST_WIDTH, 48}});
    scroll_ = window_->add<eng::ScrollContainer>("AchievementScroll");
    // The list starts at y 96 and is 840 - 64 - 64 = 712 high, so it ends at 808, one INNER above
    // the window's bottom edge.
    scroll_->set_rect({{INNER, INNER + 64}, {LIST_WIDTH, WINDOW_SIZE.y - 2 * INNER - 64}});
    list_ = scroll_->add<eng::VBoxContainer>("AchievementContainer");
    list_->add_theme_constant_override("separation", 8);
    const float info_w = WINDOW_SIZE.x - INFO_X - INNER;
    name_ = add_text(*window_, "AchievementNameLabel", 36, TEXT_HIGH, {{INFO_X, INNER + 64}, {info_w, 48}});
    desc_ = add_text(*window_, "AchievementDescLabel", 26, TEXT_LIGHT, {{INFO_X, INNER + 128}, {info_w, 160}});
    desc_->set_autowrap(true);
    progress_ = add_text(*window_, "AchievementProgressLabel", 30, TEXT_HIGH, {{INFO_X, INNER + 300}, {info_w, 48}});
    reward_texture_ = window_->add<eng::TextureRect>("RewardTexture");
    reward_texture_->set_rect({{INFO_X, INNER + 380}, {64, 64}});
    reward_texture_->set_stretch_mode(eng::StretchMode::KEEP_CENTERED);
    reward_value_ = add_text(*window_, "RewardValue", 28, TEXT_LIGHT, {{INFO_X + 80, INNER + 380}, {info_w - 80, 120}});
    auto* close = window_->add<MenuButton>("CloseButton", "close");
    close->set_custom_minimum_size({200, 56});
    close->set_position({WINDOW_SIZE.x - INNER - 200, WINDOW_SIZE.y - INNER - 56});
    close->pressed.connect([this] { _on_close_button_pressed(); }, this);
}

void AchievementCompendium::ready() {
    listen_for_cancel();
    _collect_visible_achievements();
    _build_grid();
    _update_achievement_count();
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    (void)focus_first_next_frame();
}

// The wait gives the list a frame to lay out its new rows before anything scrolls to one of them.
// If no button can take the focus, or the list is empty, nothing is focused and current_index_
// stays -1.
eng::Task<> AchievementCompendium::focus_first_next_frame() {
    co_await eng::next_frame();
    scroll_->set_scroll_vertical(0);
    for (int i = 0; i < static_cast<int>(grid_buttons_.size()); ++i) {
        if (!grid_buttons_[i]->is_disabled()) {
            _focus_index(i);
            break;
        }
    }
}

void AchievementCompendium::_collect_visible_achievements() {
    visible_ids_ = game_.achievement_manager().get_visible_achievements();
}

void AchievementCompendium::_build_grid() {
    const AchievementManager& achievements = game_.achievement_manager();
    for (int i = 0; i < static_cast<int>(visible_ids_.size()); ++i) {
        const AchievementRecord* record = achievements.find_achievement(visible_ids_[i]);
        // An id without a record still gets a button, with an empty title; skipping it would shift
        // the later buttons against visible_ids_.
        auto* entry = list_->add<MenuButton>("AchievementButton" + std::to_string(i), record ? record->title : "");
        entry->set_custom_minimum_size(ENTRY_SIZE);
        // Mouse events the entry does not use pass on to its parents, so the wheel can still reach
        // the scroll container.
        entry->set_mouse_filter(eng::MouseFilter::PASS);
        auto* done = entry->add<eng::Label>("DoneLabel");
        done->set_text_key("complete");
        done->set_font_size(24);
        done->set_color(TEXT_HIGH);
        done->set_rect({{ENTRY_SIZE.x - 180, 16}, {160, 32}});
        done->set_visible(record && record->is_done());
        entry->focus_entered.connect([this, i] { _on_button_focused(i); }, this);
        grid_buttons_.push_back(entry);
    }
    const int n = static_cast<int>(grid_buttons_.size());
    for (int i = 0; i < n; ++i) {
        // Adding n before the modulo keeps the left side from going negative. With three entries,
        // the one above 0 is (0 + 3 - 1) % 3 = 2, and the one below 2 is 3 % 3 = 0. A single entry
        // becomes its own neighbour, and an empty list never reaches the modulo.
        grid_buttons_[i]->set_focus_neighbour(eng::FocusNeighbour::TOP, grid_buttons_[(i + n - 1) % n]);
        grid_buttons_[i]->set_focus_neighbour(eng::FocusNeighbour::BOTTOM, grid_buttons_[(i + 1) % n]);
    }
}

void AchievementCompendium::_update_achievement_count() {
    const AchievementManager& achievements = game_.achievement_manager();
    // Counts claimed rewards among the visible ids, while the mark on an entry asks is_done(). The
    // total is the length of the visible list, so hidden achievements are not given away by it.
    const auto claimed = std::count_if(visible_ids_.begin(), visible_ids_.end(), [&](const std::string& id) {
        const AchievementRecord* r = achievements.find_achievement(id);
        return r && r->status == AchievementStatus::CLAIMED;
    });
    count_->set_text_key("achievement_count",
                         {{"claimed", std::to_string(claimed)}, {"total", std::to_string(visible_ids_.size())}});
}

void AchievementCompendium::_focus_index(int idx) {
    if (idx < 0 || idx >= static_cast<int>(grid_buttons_.size())) return;
    grid_buttons_[idx]->grab_focus();
    // Called directly as well as through focus_entered, so the panel is filled even if the button
    // already had the focus. A second run just sets the same values again.
    _on_button_focused(idx);
}

// Takes the index unchecked: it must be valid for both parallel vectors, as the indices captured
// in _build_grid and those checked in _focus_index are.
void AchievementCompendium::_on_button_focused(int idx) {
    current_index_ = idx;
    scroll_->ensure_control_visible(grid_buttons_[idx]);
    _show_achievement_info(idx);
}

void AchievementCompendium::_show_achievement_info(int idx) {
    const AchievementManager& achievements = game_.achievement_manager();
    const AchievementRecord* record = achievements.find_achievement(visible_ids_[idx]);
    // Without a record the panel keeps what it showed before.
    if (!record) return;
    name_->set_text_key(record->title);
    desc_->set_text_key(record->description);
    if (record->is_done()) {
        progress_->set_text_key("complete");
    } else {
        // An achievement tied to no statistic counts as 0. The counter is capped at the target
        // below, so 12 of 10 reads "10 / 10".
        const std::int64_t counter = record->stat.empty() ? 0 : achievements.get_stat(record->stat);
        const std::int64_t target = record->target_value;
        progress_->set_text(std::to_string(std::min(counter, target)) + " / " + std::to_string(target));
    }
    std::string lines;
    // Cleared first, or an achievement without a pictured reward would keep the picture of the one
    // focused before it.
    reward_texture_->set_texture("");
    // Gold and an item pool can both be listed, one line each, but there is one picture: the
    // reward visited last sets it.
    for (const auto& [key, value] : record->rewards.items()) {
        if (!lines.empty()) lines += "\n";
        if (key == "gold") {
            lines += eng::tr("quest_reward_gold", {{"n", value.dump()}, {"gold", eng::tr("stat_gold")}});
            reward_texture_->set_texture(GOLD_PICTURE);
        } else if (key == "unlock_item_pool") {
            lines += eng::tr("text_mysterious_item");
            reward_texture_->set_texture(ITEM_PICTURE);
        }
    }
    reward_value_->set_text(lines);
}

}  // namespace game
