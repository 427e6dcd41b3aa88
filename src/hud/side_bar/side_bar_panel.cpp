/*
 * Makes the fly-outs of the side bar's panels and keeps them on the side facing the middle of the
 * canvas. The base class's placing runs first and flyout_x() then replaces its position, both when
 * the children are placed and when the fly-out is resized.
 */
#include "hud/side_bar/side_bar_panel.hpp"

#include <string>

#include "engine/label.hpp"
#include "engine/renderer.hpp"
#include "ui/q_control.hpp"

namespace game {

std::unique_ptr<FlyoutPanel> SideBarPanel::make_flyout(const WindowSubFrameRole& role) {
    std::string name = role.footer_name;
    // The footer name must end in "Footer": its last 6 characters are cut unchecked, so
    // "LevelFlyOutFooter" (17) becomes "LevelFlyOut" (11).
    name.erase(name.size() - std::string_view("Footer").size());
    return std::make_unique<FlyoutPanel>(std::move(name));
}

std::unique_ptr<FlyoutPanel> SideBarPanel::make_flyout(const WindowSubFrameRole& role, const char* title_key,
                                                       const char* description_key) {
    constexpr eng::Color YELLOW{1, 1, 0, 1};
    constexpr eng::Color CYAN{0, 1, 1, 1};
    auto flyout = make_flyout(role);
    auto* title = flyout->body()->add<QLabel>("Title");
    title->set_text_key(title_key);
    title->set_color(YELLOW);
    auto* description = flyout->body()->add<eng::Label>("Description");
    description->set_text_key(description_key);
    description->set_autowrap(true);
    description->set_color(CYAN);
    return flyout;
}

SideBarPanel::SideBarPanel(Game& game, ThemeManager& theme, const WindowSubFrameRole& role)
    : SideBarPanel(game, theme, role, make_flyout(role)) {}

// The parameter hides the method flyout() and is empty once moved, hence `this->` in the body.
SideBarPanel::SideBarPanel(Game& game, ThemeManager& theme, const WindowSubFrameRole& role,
                           std::unique_ptr<FlyoutPanel> flyout)
    : WindowSubFrame(game, theme, role, std::move(flyout)) {
    // After the frame's own placing, which opens towards the left.
    this->flyout()->resized.connect([this] { place_flyout_towards_the_map(); }, this);
}

void SideBarPanel::place_children() {
    WindowSubFrame::place_children();
    place_flyout_towards_the_map();
}

void SideBarPanel::place_flyout_towards_the_map() {
    flyout()->set_position({flyout_x(*this, *flyout(), FLYOUT_GAP), 0});
}

float flyout_x(const eng::Control& anchor, const eng::Control& flyout, float gap) {
    const eng::Rect2 at = anchor.canvas_rect();
    const bool map_on_the_right = at.position.x + at.size.x / 2 < eng::Renderer::CANVAS_W / 2.0f;
    // With an anchor 100 wide, a fly-out 300 wide and a gap of 8, x is 108 on the right or -308 on
    // the left. The left position depends on the fly-out's width, so a resize calls for a new
    // placing. An anchor centred exactly on the middle opens to the left.
    return map_on_the_right ? anchor.size().x + gap : -flyout.size().x - gap;
}

}  // namespace game
