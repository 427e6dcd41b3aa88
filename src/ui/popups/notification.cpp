/*
 * Builds a static toast panel: a wrapper holding the window, with a centred text area above a thin
 * bar. It sets pictures and rectangles but no text, range or value; the owner reaches the label
 * and the bar through the accessors. ready() adds the window's colours.
 */
#include "ui/popups/notification.hpp"

#include "engine/progress_bar.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/texture_rect.hpp"
#include "ui/popups/popup_parts.hpp"
#include "ui/theme_manager.hpp"

namespace game {

Notification::Notification(ThemeManager& theme) : eng::Control("Notification"), theme_(theme) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    wrapper_ = add<eng::Control>("NotificationContainer");
    wrapper_->set_mouse_filter(eng::MouseFilter::IGNORE);
    wrapper_->set_rect({WRAPPER_POSITION, WINDOW_SIZE});
    window_ = add_popup_window(*wrapper_, "NotificationWindow", {{0, 0}, WINDOW_SIZE});

    const eng::Vec2 inner = WINDOW_SIZE - eng::Vec2{2 * PADDING, 2 * PADDING};
    message_label_ = window_->add<eng::RichTextLabel>("MessageLabel");
    // The text gives up the bar's height: 128 - 48 = 80 inside, less 6, leaves 74. It spans y 24
    // to 98, and the bar starts at 128 - 24 - 6 = 98, so the two meet without overlapping.
    message_label_->set_rect({{PADDING, PADDING}, {inner.x, inner.y - BAR_SIZE.y}});
    message_label_->set_font_size(FONT_SIZE);
    message_label_->set_color(TONE_MID);
    message_label_->set_horizontal_alignment(eng::HAlign::CENTER);
    message_label_->set_vertical_alignment(eng::VAlign::CENTER);
    message_label_->set_mouse_filter(eng::MouseFilter::IGNORE);

    bar_ = window_->add<eng::ProgressBar>("NotificationBar");
    bar_->set_under_texture(std::string(BAR_UNDER));
    bar_->set_progress_texture(std::string(BAR_PROGRESS));
    bar_->set_rect({{(WINDOW_SIZE.x - BAR_SIZE.x) / 2, WINDOW_SIZE.y - PADDING - BAR_SIZE.y}, BAR_SIZE});
    bar_->set_mouse_filter(eng::MouseFilter::IGNORE);
}

void Notification::ready() {
    theme_.apply_state(*window_, ThemeManager::ACTIVE);
}

}  // namespace game
