#pragma once
// The item compendium: every item that can be unlocked as a grid of pictures, ten to a row; the
// unlocked ones can be focused and are described at level 1 beside the grid, the locked ones show
// "?" and take no focus. Every opening reads the unlocks afresh.
#include <string>
#include <vector>

#include "village/menus/compendium.hpp"

namespace eng {
class Button;
class GridContainer;
class Label;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

class ItemCompendium final : public Compendium {
public:
    static constexpr int GRID_COLUMNS = 10;
    static constexpr eng::Vec2 CELL_SIZE{80, 80};
    static constexpr const char* COUNT_PATTERN = "ITEMS UNLOCKED  %d/%d";

    ItemCompendium(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "ItemCompendium"; }

    const std::vector<std::string>& all_item_paths() const { return all_item_paths_; }
    const std::vector<eng::Button*>& grid_buttons() const { return grid_buttons_; }
    int current_index() const { return current_index_; }
    eng::Label* count_label() const { return count_; }
    eng::Label* item_name_label() const { return item_name_; }
    eng::Label* item_stats_label() const { return item_stats_; }

    void _focus_index(int idx);
    void _on_button_focused(int idx);

protected:
    void ready() override;

private:
    void _collect_all_items();
    void _build_grid();
    void _show_item_info(int idx);
    void _update_item_count();

    Game& game_;
    ThemeManager& theme_;
    eng::Control* window_ = nullptr;
    eng::GridContainer* grid_ = nullptr;
    eng::Label* count_ = nullptr;
    eng::Control* info_ = nullptr;
    eng::Label* item_name_ = nullptr;
    eng::Label* item_desc_ = nullptr;
    eng::Label* item_stats_ = nullptr;
    std::vector<std::string> all_item_paths_;
    std::vector<eng::Button*> grid_buttons_;
    int current_index_ = -1;
};

}  // namespace game
