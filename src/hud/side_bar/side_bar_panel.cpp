#include "hud/side_bar/side_bar_panel.hpp"

#include <string>

namespace game {

std::unique_ptr<FlyoutPanel> SideBarPanel::make_flyout(const WindowSubFrameRole& role) {
    std::string name = role.footer_name;
    name.erase(name.size() - std::string_view("Footer").size());
    return std::make_unique<FlyoutPanel>(std::move(name));
}

SideBarPanel::SideBarPanel(Game& game, ThemeManager& theme, const WindowSubFrameRole& role)
    : SideBarPanel(game, theme, role, make_flyout(role)) {}

SideBarPanel::SideBarPanel(Game& game, ThemeManager& theme, const WindowSubFrameRole& role,
                           std::unique_ptr<FlyoutPanel> flyout)
    : WindowSubFrame(game, theme, role, std::move(flyout)) {
    // After the frame's own placing, which opens towards the left.
    this->flyout()->resized.connect([this] { place_flyout_right(); }, this);
}

void SideBarPanel::place_children() {
    WindowSubFrame::place_children();
    place_flyout_right();
}

void SideBarPanel::place_flyout_right() {
    flyout()->set_position({size().x + FLYOUT_GAP, 0});
}

}  // namespace game
