#pragma once
// The BOSS window of the side bar: the floor track in its frame (FloorContainer, with the boss
// fly-out) above the minimap in its frame (MinimapContainer, with the minimap fly-out). Focusing
// the BOSS window lights the panel and hands the focus to the floor track's frame; any other
// window puts it in the background, where hovering a frame opens its fly-out. The frames' contents
// fade in when the character panels are shown.
#include <memory>

#include "core/global_enums.hpp"
#include "hud/framed_panel.hpp"

namespace eng {
class Tween;
}

namespace game {

class BossFlyout;
class FloorIndicator;
class Game;
class MinimapGrid;
class SignalBus;
class ThemeManager;
class WindowSubFrame;

class MiniMapPanel : public FramedPanel {
public:
    static constexpr const char* PICTURE = "UI/Minimap/window_frame.png";
    static constexpr float MARGIN = 12;
    static constexpr int SEPARATION = 8;
    static constexpr double FADE_SECONDS = 0.5;
    static constexpr double FADE_SNAP = 0.25;
    static constexpr const char* MINIMAP_FLYOUT_TITLE = "minimap_flyout_title";
    static constexpr const char* MINIMAP_FLYOUT_DESC = "minimap_flyout_desc";

    // Both must outlive the panel.
    MiniMapPanel(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "MiniMapPanel"; }

    WindowSubFrame* floor_container() const { return floor_container_; }
    WindowSubFrame* minimap_container() const { return minimap_container_; }
    FloorIndicator* floor_indicator() const { return floor_indicator_; }
    MinimapGrid* minimap_grid() const { return minimap_grid_; }
    BossFlyout* boss_flyout() const { return boss_flyout_; }

private:
    void on_main_ui_window_focus(GlobalEnums::MainUIwindow window);
    void on_set_character_panel_info_visible(bool value);

    ThemeManager& theme_;
    WindowSubFrame* floor_container_ = nullptr;
    WindowSubFrame* minimap_container_ = nullptr;
    FloorIndicator* floor_indicator_ = nullptr;
    MinimapGrid* minimap_grid_ = nullptr;
    BossFlyout* boss_flyout_ = nullptr;
    std::shared_ptr<eng::Tween> fade_;
};

}  // namespace game
