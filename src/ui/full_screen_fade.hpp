#pragma once
// The full-screen fade: a black cover whose opacity steps up (fade in: the screen goes dark) or
// down (fade out: it clears), in multiples of 1 / CPan.animator_fade_steps. It answers the bus's
// full_screen_fade_in_requested / _out_requested and announces the end of each fade. Only one fade
// runs at a time: a new request stops the running one, which then announces nothing. A screen that
// holds the fade starts covered.
#include <memory>
#include <string_view>

#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class ColorRect;
class Tween;
}  // namespace eng

namespace game {

class SignalBus;
class CPan;

enum class FadeDirection { IN, OUT };

// `value` (in 0..1) snapped to the nearest multiple of 1 / steps; a value midway goes up, also
// when a frame's time lands a hair below the middle.
double stepped_opacity(double value, int steps);

class FullScreenFade final : public eng::Control {
public:
    static constexpr std::string_view COVER_NAME = "CircleWipeTransitionRect";

    FullScreenFade(SignalBus& bus, const CPan& c_pan);
    const char* type_name() const override { return "FullScreenFade"; }

    // Seconds, for a request whose duration is negative or not a number.
    double default_fade_duration = 1.0;

    eng::ColorRect& cover() { return *cover_; }
    bool is_fading() const;

protected:
    void ready() override;

private:
    void on_fade_in_requested(double duration);
    void on_fade_out_requested(double duration);
    void stop_running_fade();
    void set_cover_opacity(double a);
    // Drives the cover's opacity from `from` to `to` over `duration`; `at_end` runs unless stopped.
    void start_fade(double from, double to, double duration, void (FullScreenFade::*at_end)());
    void on_fade_in_ended();
    void on_fade_out_ended();

    SignalBus& bus_;
    const CPan& c_pan_;
    eng::ColorRect* cover_;
    std::shared_ptr<eng::Tween> running_;
};

// Asks for a fade on the bus and waits for its end. True when this fade's finished event came;
// false when a later request stopped it first (a waiter on the bare event would then hang until the
// next fade of the same kind ends).
eng::Task<bool> full_screen_fade(SignalBus& bus, FadeDirection direction, double duration);

}  // namespace game
