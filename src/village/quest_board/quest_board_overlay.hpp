#pragma once
// The quest board's window: up to four of this run's available quests in random order, the
// focused one's type, title, description and rewards beside them, and a press that takes the quest
// into the quest log. Accepted quests leave the board and a refill joins at the end. It holds the
// state VENDOR while open, slides in and out, and saves the game when it closes.
#include <string>
#include <string_view>
#include <vector>

#include "engine/button.hpp"
#include "engine/canvas.hpp"
#include "engine/task.hpp"

namespace eng {
class Control;
class Label;
class VBoxContainer;
}  // namespace eng

namespace game {

class Game;
class ThemeManager;

// One row of the board: a quest, or an empty slot (disabled, never focused, its content hidden).
class QuestRowButton final : public eng::Button {
public:
    explicit QuestRowButton(std::string name) : eng::Button(std::move(name)) {}
    const char* type_name() const override { return "QuestRowButton"; }
    std::string quest_id;    // empty for an empty slot
    std::string quest_name;  // the title key
    std::string quest_type;  // "standard" or "main"
};

class QuestBoardOverlay final : public eng::CanvasLayer {
public:
    static constexpr int MAX_QUEST_SLOTS = 4;
    static constexpr int LAYER = 20;
    static constexpr std::string_view GROUP_DIVIDER = "desc_divider";
    static constexpr std::string_view EMPTY_SLOT_TEXT = "equipment_empty";
    static constexpr std::string_view EXIT_TEXT = "quest_board_exit";
    static constexpr std::string_view EXIT_DESCRIPTION = "exit_quest_board_desc";

    // ---- layout (canvas pixels) ----------------------------------------------------------------
    static constexpr const char* WINDOW_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr const char* DIVIDER_PICTURE = "UI/VendorOverlays/divider.png";
    static constexpr eng::Vec2 WINDOW_POSITION{300, 180};
    static constexpr eng::Vec2 WINDOW_SIZE{1320, 720};
    static constexpr eng::Vec2 ROW_SIZE{520, 110};
    static constexpr eng::Vec2 COLUMN_POSITION{40, 60};
    static constexpr eng::Vec2 PANEL_POSITION{620, 40};
    static constexpr eng::Vec2 PANEL_SIZE{660, 640};

    // Both must outlive the window.
    QuestBoardOverlay(Game& game, ThemeManager& theme);
    ~QuestBoardOverlay() override;
    const char* type_name() const override { return "QuestBoardOverlay"; }

    const std::vector<QuestRowButton*>& quest_buttons() const { return quest_buttons_; }
    const std::vector<std::string>& displayed_quest_ids() const { return displayed_quest_ids_; }
    eng::Button* exit_button() const { return exit_button_; }
    eng::Control* window() const { return window_; }
    eng::Label* label(std::string_view name) const;

    void _on_quest_button_pressed(const std::string& quest_id);
    void _on_exit_button_pressed();

protected:
    void ready() override;

private:
    void build();
    void _populate_quest_buttons();
    void _create_quest_buttons();
    void _rebuild_quest_buttons(const std::string& accepted_quest_id);
    void _setup_button_neighbors();
    void _focus_first_available();
    void _update_description_panel(const std::string& quest_id);
    void _on_quest_focus_entered(const std::string& quest_id);
    void _on_exit_button_focus_entered();
    void play_hover();
    void show_details(bool shown);
    eng::Task<> close();

    Game& game_;
    ThemeManager& theme_;
    eng::Control* window_ = nullptr;
    eng::VBoxContainer* column_ = nullptr;
    eng::Button* exit_button_ = nullptr;
    std::vector<eng::CanvasItem*> dividers_;
    std::vector<QuestRowButton*> quest_buttons_;
    std::vector<std::string> displayed_quest_ids_;
    bool _first_focus_done = false;
    bool closing_ = false;
};

}  // namespace game
