#pragma once
// The small panels of the side bar that open a fly-out on focus (with the key-hint footer) or on
// hover (without): the level, gold and stats panels of the character window and the four entries
// of the consumables panel. A fly-out opens towards the map, that is towards the middle of the
// canvas.
#include <memory>

#include "hud/window_sub_frame.hpp"

namespace game {

class SideBarPanel : public WindowSubFrame {
public:
    static constexpr WindowSubFrameRole LEVEL{"LevelPanelContainer", "LevelFlyOutFooter", false, false};
    static constexpr WindowSubFrameRole GOLD{"GoldPanelContainer", "GoldFlyOutFooter", false, false};
    static constexpr WindowSubFrameRole STATS{"StatsPanelContainer", "StatFlyOutFooter", false, false};
    static constexpr WindowSubFrameRole HEALTH_POTION{"HealthPotion", "HealthPotionFlyOutFooter", false, false};
    static constexpr WindowSubFrameRole BASIC_KEY{"BasicKey", "BasicKeyFlyOutFooter", false, false};
    static constexpr WindowSubFrameRole TORCH{"Torch", "TorchFlyOutFooter", false, false};
    static constexpr WindowSubFrameRole PORTAL{"Portal", "PortalFlyOutFooter", false, false};

    // The fly-out node's name goes with the role: "LevelFlyOut", "GoldFlyOut", "StatFlyOut",
    // "HealthPotionFlyOut", "BasicKeyFlyOut", "TorchFlyOut", "PortalFlyOut".
    static std::unique_ptr<FlyoutPanel> make_flyout(const WindowSubFrameRole& role);
    // The same with a yellow title and a cyan line of description (translation keys).
    static std::unique_ptr<FlyoutPanel> make_flyout(const WindowSubFrameRole& role, const char* title_key,
                                                    const char* description_key);

    SideBarPanel(Game& game, ThemeManager& theme, const WindowSubFrameRole& role);
    SideBarPanel(Game& game, ThemeManager& theme, const WindowSubFrameRole& role, std::unique_ptr<FlyoutPanel> flyout);
    const char* type_name() const override { return "SideBarPanel"; }

protected:
    void place_children() override;

private:
    void place_flyout_towards_the_map();
};

// Where a fly-out beside `anchor` goes, in the anchor's own pixels: right of it for an anchor in the
// canvas's left half, else left of it.
float flyout_x(const eng::Control& anchor, const eng::Control& flyout, float gap);

}  // namespace game
