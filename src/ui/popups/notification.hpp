#pragma once
// The toast panel: a framed window with a line of rich text and a bar that runs down while the
// toast is up. Its inner panel `wrapper` is what the notification layer slides in and out.
#include <string_view>

#include "engine/control.hpp"

namespace eng {
class NinePatchRect;
class ProgressBar;
class RichTextLabel;
}  // namespace eng

namespace game {

class ThemeManager;

class Notification final : public eng::Control {
public:
    // At rest at the top of the map view, in the middle.
    static constexpr eng::Vec2 WRAPPER_POSITION{628, 48};
    static constexpr eng::Vec2 WINDOW_SIZE{640, 128};
    static constexpr float PADDING = 24;
    static constexpr int FONT_SIZE = 28;
    static constexpr eng::Vec2 BAR_SIZE{128, 6};
    static constexpr std::string_view BAR_UNDER = "UI/NotificationOverlay/notification_bar_under.png";
    static constexpr std::string_view BAR_PROGRESS = "UI/NotificationOverlay/notification_bar_progress.png";

    explicit Notification(ThemeManager& theme);
    const char* type_name() const override { return "Notification"; }

    eng::Control* wrapper() const { return wrapper_; }
    eng::NinePatchRect* window() const { return window_; }
    eng::RichTextLabel* message_label() const { return message_label_; }
    eng::ProgressBar* bar() const { return bar_; }

protected:
    void ready() override;

private:
    ThemeManager& theme_;
    eng::Control* wrapper_ = nullptr;
    eng::NinePatchRect* window_ = nullptr;
    eng::RichTextLabel* message_label_ = nullptr;
    eng::ProgressBar* bar_ = nullptr;
};

}  // namespace game
