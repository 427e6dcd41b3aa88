#pragma once
// The quest log of the LOG window: the run's active quests in five fixed rows, the main quest on
// top and empty rows at the bottom, with a fly-out that explains the focused or hovered quest. A
// finished quest's row plays its completion and goes with the next rebuild.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/global_enums.hpp"
#include "hud/framed_panel.hpp"

namespace eng {
class Label;
class TextureRect;
class Tween;
}  // namespace eng

namespace game {

class FlyoutPanel;
class Game;
class QuestRow;
class ThemeManager;

class QuestLog : public FramedPanel {
public:
    static constexpr int MAX_QUEST_SLOTS = 5;
    static constexpr const char* PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float MARGIN = 12;
    static constexpr const char* EMPTY_TEXT = "equipment_empty";
    static constexpr const char* QUEST_GROUP = "log_quest";
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double FADE_SNAP = 0.25;
    static constexpr float FLYOUT_GAP = 8;

    // Both must outlive the log.
    QuestLog(Game& game, ThemeManager& theme);
    ~QuestLog() override;
    const char* type_name() const override { return "QuestLog"; }

    eng::Control* quest_container() const { return quest_container_; }
    FlyoutPanel* quest_flyout() const { return flyout_; }
    // The rows in the column, top to bottom (empty ones included).
    std::vector<QuestRow*> rows() const;
    QuestRow* row_for(const std::string& quest_id) const;
    eng::Label* flyout_label(const char* name) const;

protected:
    void ready() override;

private:
    void create_empty_slots();
    void populate();
    void place_quest(const std::string& quest_id);
    void rebuild();
    void on_quest_completed(const std::string& quest_id);
    void on_quest_progress_updated(const std::string& quest_id);
    void on_main_ui_window_focus(GlobalEnums::MainUIwindow window);
    void on_set_character_panel_info_visible(bool value);
    void on_locale_changed();
    void show_flyout_for(const std::string& quest_id, bool by_focus);
    void fill_flyout(const std::string& quest_id);
    void bind_row(QuestRow* row);
    std::vector<QuestRow*> quest_rows() const;

    Game& game_;
    ThemeManager& theme_;
    eng::Control* quest_container_ = nullptr;
    FlyoutPanel* flyout_ = nullptr;
    eng::Label* footer_ = nullptr;
    eng::TextureRect* reward_texture_ = nullptr;
    std::map<std::string, QuestRow*> active_quest_buttons_;
    std::vector<QuestRow*> empty_slot_buttons_;
    std::shared_ptr<eng::Tween> fade_;
};

}  // namespace game
