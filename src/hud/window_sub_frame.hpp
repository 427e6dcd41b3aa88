#pragma once
// The frames of the BOSS window's two panels, the floor track's and the minimap's. A frame lights
// up while it holds the focus and opens its fly-out beside it on focus (with the key-hint footer)
// or on hover (without). The floor track's fly-out presents the boss, so it stays shut until the
// tutorial floor is done, and opening it by focus asks the boss fly-out to read the boss again.
#include <string>

#include "hud/flyout_panel.hpp"
#include "hud/framed_panel.hpp"

namespace eng {
class Label;
}

namespace game {

class Game;
class GameManager;
class GameProgress;
class SignalBus;
class ThemeManager;

// What tells the two frames apart.
struct WindowSubFrameRole {
    const char* name;
    const char* footer_name;
    bool needs_tutorial_done;  // the fly-out opens only once the tutorial floor is complete
    bool reports_boss_hover;   // focus entered emits boss_flyout_hovered(0)
};

class WindowSubFrame : public FramedPanel {
public:
    static constexpr WindowSubFrameRole FLOOR{"FloorContainer", "BossFlyOutFooter", true, true};
    static constexpr WindowSubFrameRole MINIMAP{"MinimapContainer", "MinimapFlyOutFooter", false, false};

    static constexpr const char* PICTURE = "UI/Minimap/frame.png";
    static constexpr const char* ACTIVE_PICTURE = "UI/Minimap/frame_active.png";
    static constexpr float MARGIN = 6;
    static constexpr float FLYOUT_GAP = 8;
    static constexpr const char* VARIATION = "PanelContainer_SubPanel_i3c";
    static constexpr const char* ACTIVE_VARIATION = "PanelContainer_SubPanel_Active_i3c";
    static constexpr const char* FOOTER_KEY = "window_flyout_footer";

    // `flyout` is the frame's fly-out, hidden until opened; the frame gives it the footer.
    WindowSubFrame(Game& game, ThemeManager& theme, const WindowSubFrameRole& role,
                   std::unique_ptr<FlyoutPanel> flyout);
    const char* type_name() const override { return "WindowSubFrame"; }

    FlyoutPanel* flyout() const { return flyout_; }
    eng::Label* footer() const { return footer_; }

protected:
    void ready() override;
    void place_children() override;

private:
    void on_focus_entered();
    void on_focus_exited();
    void on_mouse_entered();
    void on_mouse_exited();
    bool flyout_allowed() const;
    void place_flyout();

    ThemeManager& theme_;
    GameManager& manager_;
    GameProgress& progress_;
    SignalBus& bus_;
    WindowSubFrameRole role_;
    FlyoutPanel* flyout_ = nullptr;
    eng::Label* footer_ = nullptr;
};

}  // namespace game
