/*
 * Wires a framed panel's focus and mouse signals to its fly-out, which is a child of the frame
 * placed to its left. Focus also changes the frame's look and the escape state; hover touches only
 * the fly-out and its footer. Both ways of opening pass through flyout_allowed first.
 */
#include "hud/window_sub_frame.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "engine/label.hpp"
#include "hud/floor_indicator.hpp"
#include "ui/theme_manager.hpp"

namespace game {

WindowSubFrame::WindowSubFrame(Game& game, ThemeManager& theme, const WindowSubFrameRole& role,
                               std::unique_ptr<FlyoutPanel> flyout)
    : FramedPanel(role.name, PICTURE, MARGIN),
      theme_(theme),
      manager_(game.game_manager()),
      progress_(game.game_progress()),
      bus_(game.signal_bus()),
      role_(role) {
    set_theme_type_variation(VARIATION);
    // The tree takes ownership here and flyout_ stays as a borrowed pointer; the argument must not
    // be null, as it is used at once.
    flyout_ = static_cast<FlyoutPanel*>(add_child(std::move(flyout)));
    flyout_->hide();
    footer_ = flyout_->body()->add<eng::Label>(role.footer_name);
    footer_->set_text_key(FOOTER_KEY);
    footer_->set_horizontal_alignment(eng::HAlign::CENTER);
    footer_->set_color(FloorIndicator::CYAN);

    flyout_->resized.connect([this] { place_flyout(); }, this);
    focus_entered.connect([this] { on_focus_entered(); }, this);
    focus_exited.connect([this] { on_focus_exited(); }, this);
    mouse_entered.connect([this] { on_mouse_entered(); }, this);
    mouse_exited.connect([this] { on_mouse_exited(); }, this);
}

void WindowSubFrame::ready() {
    theme_.apply_state(*flyout_, ThemeManager::ACTIVE);
}

void WindowSubFrame::place_children() {
    FramedPanel::place_children();
    place_flyout();
}

// The left offset depends on the fly-out's own width, so this runs again on each resize: 200 wide
// gives x = -208.
void WindowSubFrame::place_flyout() {
    // Beside the frame, towards the map, whatever its contents make it.
    flyout_->set_position({-flyout_->size().x - FLYOUT_GAP, 0});
}

bool WindowSubFrame::flyout_allowed() const {
    return !role_.needs_tutorial_done || progress_.tutorial_floor_complete;
}

void WindowSubFrame::on_focus_entered() {
    manager_.current_esc_state = GameState::ESCState::WINDOW;
    set_theme_type_variation(ACTIVE_VARIATION);
    set_frame_picture(ACTIVE_PICTURE);
    // A barred fly-out stops only the opening; the highlight and escape state are already set.
    if (!flyout_allowed()) return;
    flyout_->show();
    if (role_.reports_boss_hover) bus_.boss_flyout_hovered.emit(0);
}

void WindowSubFrame::on_focus_exited() {
    set_theme_type_variation(VARIATION);
    set_frame_picture(PICTURE);
    flyout_->hide();
}

void WindowSubFrame::on_mouse_entered() {
    if (!flyout_allowed()) return;
    flyout_->show();
    footer_->hide();
}

void WindowSubFrame::on_mouse_exited() {
    flyout_->hide();
    // Hover hid the footer, so it is restored for the next opening by focus.
    footer_->show();
}

}  // namespace game
