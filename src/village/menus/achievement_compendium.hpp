#pragma once
// The achievement compendium: the achievements not hidden, or no longer locked, in a scrolling
// list linked in a ring for up and down; the focused one shows its description, its progress and
// its reward. Every opening reads the achievements afresh.
#include <string>
#include <vector>

#include "engine/task.hpp"
#include "village/menus/compendium.hpp"

namespace eng {
class Button;
class Label;
class ScrollContainer;
class TextureRect;
class VBoxContainer;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

class AchievementCompendium final : public Compendium {
public:
    static constexpr const char* GOLD_PICTURE = "UI/LogPanel/assets/i3c-reward-gold.png";
    static constexpr const char* ITEM_PICTURE = "UI/LogPanel/assets/i3c-reward-item.png";

    AchievementCompendium(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "AchievementCompendium"; }

    const std::vector<std::string>& visible_ids() const { return visible_ids_; }
    const std::vector<eng::Button*>& grid_buttons() const { return grid_buttons_; }
    int current_index() const { return current_index_; }
    eng::Label* count_label() const { return count_; }
    eng::Label* name_label() const { return name_; }
    eng::Label* progress_label() const { return progress_; }
    eng::Label* reward_value() const { return reward_value_; }
    eng::TextureRect* reward_texture() const { return reward_texture_; }

    void _focus_index(int idx);
    void _on_button_focused(int idx);

protected:
    void ready() override;

private:
    void _collect_visible_achievements();
    void _build_grid();
    void _show_achievement_info(int idx);
    void _update_achievement_count();
    eng::Task<> focus_first_next_frame();

    Game& game_;
    ThemeManager& theme_;
    eng::Control* window_ = nullptr;
    eng::ScrollContainer* scroll_ = nullptr;
    eng::VBoxContainer* list_ = nullptr;
    eng::Label* count_ = nullptr;
    eng::Label* name_ = nullptr;
    eng::Label* desc_ = nullptr;
    eng::Label* progress_ = nullptr;
    eng::TextureRect* reward_texture_ = nullptr;
    eng::Label* reward_value_ = nullptr;
    std::vector<std::string> visible_ids_;
    std::vector<eng::Button*> grid_buttons_;
    int current_index_ = -1;
};

}  // namespace game
