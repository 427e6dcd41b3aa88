#pragma once
// The notification toast's panel: NotificationWindow with the message and the time bar, inside
// NotificationContainer, the `wrapper` the notification layer rises in and out.
#include "engine/control.hpp"
#include "engine/math.hpp"
#include "engine/progress_bar.hpp"
#include "engine/rich_text_label.hpp"

namespace game {

class FramePanel;
class ThemeManager;

class NotificationPanel final : public eng::Control {
public:
    static constexpr const char* PICTURE = "Dungeons/Notification/notification_frame.png";
    static constexpr const char* BAR_UNDER_PICTURE = "Dungeons/Notification/notification_bar_under.png";
    static constexpr const char* BAR_FILL_PICTURE = "Dungeons/Notification/notification_bar_fill.png";
    static constexpr float PATCH = 12;
    static constexpr float MARGIN = 20;
    static constexpr eng::Vec2 SIZE{640, 120};
    static constexpr float MESSAGE_HEIGHT = 48;
    static constexpr int FONT_SIZE = 24;
    static constexpr int SEPARATION = 8;
    static constexpr double BAR_MAX = 10;

    // The themes must outlive the panel.
    explicit NotificationPanel(ThemeManager& theme);
    const char* type_name() const override { return "NotificationPanel"; }

    eng::Control* wrapper() const { return wrapper_; }
    FramePanel* notification_window() const { return window_; }
    eng::RichTextLabel* message_label() const { return message_; }
    eng::ProgressBar* notification_bar() const { return bar_; }

protected:
    void ready() override;

private:
    ThemeManager& theme_;
    eng::Control* wrapper_ = nullptr;
    FramePanel* window_ = nullptr;
    eng::RichTextLabel* message_ = nullptr;
    eng::ProgressBar* bar_ = nullptr;
};

}  // namespace game
