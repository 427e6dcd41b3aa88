/*
 * Builds the node tree of the notification toast and applies the active theme state once it is
 * ready. The constructor nests wrapper, window and column, and the accessors hand out the parts,
 * so that other code can set the text, run the bar and move the wrapper. The tree owns the parts;
 * the members only point at them.
 */
#include "dungeon/overlay_canvas/notification_panel.hpp"

#include <string>

#include "engine/containers.hpp"
#include "ui/frame_panel.hpp"
#include "ui/theme_manager.hpp"

namespace game {

namespace {
constexpr eng::Color YELLOW{1, 1, 0, 1};
}

NotificationPanel::NotificationPanel(ThemeManager& theme) : eng::Control("Notification"), theme_(theme) {
    set_size(SIZE);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    wrapper_ = add<eng::Control>("NotificationContainer");
    wrapper_->set_unique_name(true);
    wrapper_->set_rect({{0, 0}, SIZE});
    wrapper_->set_mouse_filter(eng::MouseFilter::IGNORE);
    window_ = wrapper_->add<FramePanel>("NotificationWindow", PICTURE, PATCH, MARGIN);
    window_->set_unique_name(true);
    // The window fills the wrapper, so moving the wrapper carries the whole toast along.
    window_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    window_->set_mouse_filter(eng::MouseFilter::IGNORE);
    auto* column = window_->add<eng::VBoxContainer>("Column");
    column->add_theme_constant_override("separation", SEPARATION);
    message_ = column->add<eng::RichTextLabel>("MessageLabel");
    message_->set_unique_name(true);
    // Keeps the message's height even for a short text, so the bar below does not move up.
    message_->set_custom_minimum_size({0, MESSAGE_HEIGHT});
    message_->set_horizontal_alignment(eng::HAlign::CENTER);
    message_->set_vertical_alignment(eng::VAlign::CENTER);
    message_->set_font_size(FONT_SIZE);
    message_->set_color(YELLOW);
    bar_ = column->add<eng::ProgressBar>("NotificationBar");
    bar_->set_unique_name(true);
    bar_->set_under_texture(BAR_UNDER_PICTURE);
    bar_->set_progress_texture(BAR_FILL_PICTURE);
    bar_->set_range(0, BAR_MAX);
    bar_->set_h_size_flags(eng::SIZE_SHRINK_CENTER);
}

void NotificationPanel::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
}

}  // namespace game
