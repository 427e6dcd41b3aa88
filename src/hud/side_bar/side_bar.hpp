#pragma once
// The side bar: the character window (level, gold and stats panels) and the equipment window (the
// hero's bag), beside the map. It follows the window focus (the focused window lights up and takes
// the keyboard; the others go to the background, where hovering a panel opens its fly-out), fades
// the panels' contents in when a run's hero is shown, and shows the purse's gold and skill points.
#include <memory>
#include <vector>

#include "core/global_enums.hpp"
#include "engine/containers.hpp"
#include "hud/framed_panel.hpp"

namespace eng {
class Label;
class Tween;
}  // namespace eng

namespace game {

class ChangeLabel;
class Game;
class LevelPanel;
class SceneCatalogue;
class SideBarPanel;
class StatsDisplay;
class ThemeManager;

// A panel any scene may give the focus to: it shows that it has it.
class SubWindowPanel : public FramedPanel {
public:
    static constexpr const char* VARIATION = "PanelContainer";
    static constexpr const char* FOCUS_VARIATION = "PanelContainer_WindowFocus";
    explicit SubWindowPanel(std::string name);
    const char* type_name() const override { return "SubWindowPanel"; }
};

class SideBar : public eng::VBoxContainer {
public:
    static constexpr const char* SCENE = "UI/SideBar/side_bar";
    static constexpr const char* ITEM_BAG_SCENE = "UI/SideBar/item_bag";
    static constexpr const char* WINDOW_PICTURE = "UI/Assets/panel_frame.png";
    static constexpr float WINDOW_MARGIN = 10;
    static constexpr int SEPARATION = 6;
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double FADE_SNAP = 0.25;
    static constexpr const char* BAG_BUTTON_GROUP = "item_button";
    static constexpr const char* DISABLED_SLOT_GROUP = "disabled_slot";
    static constexpr const char* GOLD_ICON = "UI/SideBar/gold_icon.png";
    static constexpr const char* SP_ICON = "UI/SideBar/sp_icon.png";

    // All three must outlive the side bar. The bag comes from the catalogue when one is added there.
    SideBar(Game& game, ThemeManager& theme, const SceneCatalogue& scenes);
    ~SideBar() override;
    const char* type_name() const override { return "SideBar"; }

    FramedPanel* character_window() const { return character_window_; }
    FramedPanel* equipment_window() const { return equipment_window_; }
    SideBarPanel* level_panel_container() const { return level_container_; }
    SideBarPanel* gold_panel_container() const { return gold_container_; }
    SideBarPanel* stats_panel_container() const { return stats_container_; }
    eng::Control* item_bag() const { return item_bag_; }
    LevelPanel* level_panel() const { return level_panel_; }
    StatsDisplay* stats_display() const { return stats_display_; }
    eng::Label* gold_amount() const { return gold_amount_; }
    eng::Label* sp_amount() const { return sp_amount_; }
    ChangeLabel* gold_change() const { return gold_change_; }
    const std::vector<eng::Control*>& bag_buttons() const { return bag_buttons_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    void build_character_window(const SceneCatalogue& scenes);
    void build_equipment_window(const SceneCatalogue& scenes);
    void on_main_ui_window_focus(GlobalEnums::MainUIwindow window);
    void focus_character(bool mine);
    void focus_equipment(bool mine);
    void on_set_character_panel_info_visible(bool value);
    std::vector<eng::Control*> fading_panels() const;

    Game& game_;
    ThemeManager& theme_;
    FramedPanel* character_window_ = nullptr;
    FramedPanel* equipment_window_ = nullptr;
    SideBarPanel* level_container_ = nullptr;
    SideBarPanel* gold_container_ = nullptr;
    SideBarPanel* stats_container_ = nullptr;
    eng::Control* item_bag_ = nullptr;
    LevelPanel* level_panel_ = nullptr;
    StatsDisplay* stats_display_ = nullptr;
    eng::Label* gold_amount_ = nullptr;
    eng::Label* sp_amount_ = nullptr;
    ChangeLabel* gold_change_ = nullptr;
    std::vector<eng::Control*> bag_buttons_;
    std::shared_ptr<eng::Tween> fade_;
};

}  // namespace game
