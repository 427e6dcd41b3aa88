/*
 * Builds the alert's control tree in the constructor and colours it in ready(). The window and the
 * arrow hang from the wrapper, so moving that one control carries the whole shape while the root
 * stays put.
 */
#include "ui/popups/combat_alert_pop_up.hpp"

#include "engine/texture_rect.hpp"
#include "ui/popups/popup_parts.hpp"
#include "ui/theme_manager.hpp"

namespace game {

CombatAlertPopUp::CombatAlertPopUp(ThemeManager& theme) : eng::Control("CombatAlertPopup"), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    wrapper_ = add<eng::Control>("PopUpContainer");
    wrapper_->set_mouse_filter(eng::MouseFilter::IGNORE);
    // Half the width of 120 added to x 888 gives 948, the hero's x, so a change of width means
    // moving the wrapper too.
    wrapper_->set_rect({WRAPPER_POSITION, {WINDOW_SIZE.x, WINDOW_SIZE.y + POP_ARROW_SIZE.y}});
    window_ = add_popup_window(*wrapper_, "Window", {{0, 0}, WINDOW_SIZE});
    // Centred in the window: (120 - 24) / 2 = 48 across and (96 - 48) / 2 = 24 down.
    add_popup_picture(*window_, "AlertMark", MARK_PICTURE, {(WINDOW_SIZE - MARK_SIZE) * 0.5f, MARK_SIZE});
    // The arrow overlaps the window's bottom border so the two read as one shape.
    arrow_ = add_popup_picture(*wrapper_, "PopUpArrow", POP_ARROW_PICTURE,
                               {{(WINDOW_SIZE.x - POP_ARROW_SIZE.x) / 2, WINDOW_SIZE.y - 3}, POP_ARROW_SIZE});
}

void CombatAlertPopUp::ready() {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
    theme_.apply_state(*arrow_, ThemeManager::ACTIVE);
}

}  // namespace game
