#include "ui/full_screen_fade.hpp"

#include <algorithm>
#include <cmath>

#include "core/c_pan.hpp"
#include "core/signal_bus.hpp"
#include "engine/texture_rect.hpp"
#include "engine/tween.hpp"

namespace game {

namespace {
constexpr eng::Color BLACK{0, 0, 0, 1};
// Frame times are sums of 1/60 s: a value meant to be midway may come out a hair below it.
constexpr double MIDWAY_SLACK = 1e-9;
}  // namespace

double stepped_opacity(double value, int steps) {
    steps = std::max(1, steps);
    return std::clamp(std::floor(value * steps + 0.5 + MIDWAY_SLACK) / steps, 0.0, 1.0);
}

FullScreenFade::FullScreenFade(SignalBus& bus, const CPan& c_pan)
    : eng::Control("FullScreenFade"), bus_(bus), c_pan_(c_pan) {
    set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    set_mouse_filter(eng::MouseFilter::IGNORE);
    cover_ = add<eng::ColorRect>(std::string(COVER_NAME), BLACK);
    cover_->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT);
    cover_->set_mouse_filter(eng::MouseFilter::IGNORE);
}

void FullScreenFade::ready() {
    bus_.full_screen_fade_in_requested.connect([this](double d) { on_fade_in_requested(d); }, this);
    bus_.full_screen_fade_out_requested.connect([this](double d) { on_fade_out_requested(d); }, this);
    set_cover_opacity(1);
}

void FullScreenFade::set_cover_opacity(double a) {
    eng::Color c = cover_->modulate();
    c.a = static_cast<float>(a);
    cover_->set_modulate(c);
}

bool FullScreenFade::is_fading() const {
    return running_ && running_->is_running();
}

void FullScreenFade::stop_running_fade() {
    if (running_) running_->kill();  // it ends where it is, announcing nothing
    running_.reset();
}

void FullScreenFade::start_fade(double from, double to, double duration, void (FullScreenFade::*at_end)()) {
    if (!(duration >= 0)) duration = default_fade_duration;
    const int steps = c_pan_.animator_fade_steps;
    running_ = eng::create_tween(this);
    running_->tween_method<double>([this, steps](double t) { set_cover_opacity(stepped_opacity(t, steps)); }, from, to,
                                   duration);
    running_->finished.connect([this, at_end] { (this->*at_end)(); }, this, eng::CONNECT_ONE_SHOT);
}

void FullScreenFade::on_fade_in_requested(double duration) {
    show();
    stop_running_fade();
    cover_->show();
    set_cover_opacity(0);
    start_fade(0.0, 1.0, duration, &FullScreenFade::on_fade_in_ended);
}

void FullScreenFade::on_fade_out_requested(double duration) {
    stop_running_fade();
    // From full opacity whatever it was: a fade out that stops a fade in jumps to black first.
    start_fade(1.0, 0.0, duration, &FullScreenFade::on_fade_out_ended);
}

void FullScreenFade::on_fade_in_ended() {
    running_.reset();
    bus_.full_screen_fade_in_finished.emit();
}

void FullScreenFade::on_fade_out_ended() {
    running_.reset();
    bus_.full_screen_fade_out_finished.emit();
    // A listener may have started a fade in already; its cover stays.
    if (!is_fading()) cover_->hide();
}

eng::Task<bool> full_screen_fade(SignalBus& bus, FadeDirection direction, double duration) {
    const bool in = direction == FadeDirection::IN;
    (in ? bus.full_screen_fade_in_requested : bus.full_screen_fade_out_requested).emit(duration);
    // Connected after our own request: any request heard from now on stops this fade.
    eng::Signal<bool> settled;
    eng::ScopedConnection finished =
        (in ? bus.full_screen_fade_in_finished : bus.full_screen_fade_out_finished).connect([&settled] {
            settled.emit(true);
        });
    eng::ScopedConnection stopped_by_in =
        bus.full_screen_fade_in_requested.connect([&settled](double) { settled.emit(false); });
    eng::ScopedConnection stopped_by_out =
        bus.full_screen_fade_out_requested.connect([&settled](double) { settled.emit(false); });
    co_return co_await settled;
}

}  // namespace game
