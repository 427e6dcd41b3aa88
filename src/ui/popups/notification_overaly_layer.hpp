#pragma once
// The notification layer: on show_notification it shows the toast with the message (a translation
// key or a text of its own, colour tags honoured) for `duration` seconds while its bar runs down
// from 10 to 0 in steps of 1/8, then announces notification_finished and slides it out. A new
// message replaces the one shown and starts the time, the bar and the slide again; there is no
// queue.
#include <memory>
#include <optional>
#include <string>

#include "engine/canvas.hpp"
#include "engine/math.hpp"
#include "engine/task.hpp"

namespace eng {
class Timer;
class Tween;
}  // namespace eng

namespace game {

class AnimatorService;
class Game;
class Notification;
class SignalBus;
class ThemeManager;

class NotificationOverlayLayer final : public eng::CanvasLayer {
public:
    static constexpr int LAYER = 7;  // above the battle screen: battles send toasts too
    static constexpr double BAR_MAX = 10;
    static constexpr double BAR_STEP = 1.0 / 8;

    NotificationOverlayLayer(Game& game, ThemeManager& theme);
    ~NotificationOverlayLayer() override;
    const char* type_name() const override { return "NotificationOverlayLayer"; }

    // Seconds a toast stays up.
    double duration = 5.0;

    Notification* notification() const { return notification_; }
    eng::Timer* timer() const { return timer_; }

protected:
    void ready() override;

private:
    eng::Task<> remember_rest_next_frame();
    void on_show_notification(const std::string& message);
    void on_timer_timeout();
    void restart_bar();

    SignalBus& bus_;
    AnimatorService& animator_;
    Notification* notification_ = nullptr;
    eng::Timer* timer_ = nullptr;
    std::optional<eng::Vec2> rest_;
    std::shared_ptr<eng::Tween> bar_animation_;
};

}  // namespace game
