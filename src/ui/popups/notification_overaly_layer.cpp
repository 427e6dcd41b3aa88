/*
 * Drives one toast from three things started together by a message: a one-shot timer, a bar tween
 * and a slide in. The timer alone decides the end; the bar shows the time and triggers nothing.
 * rest_ holds the wrapper's place, taken once, so that a message arriving in mid-slide can start
 * from it again.
 */
#include "ui/popups/notification_overaly_layer.hpp"

#include "core/game.hpp"
#include "core/services/animator_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/progress_bar.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/scene_tree.hpp"
#include "engine/timer.hpp"
#include "engine/translation.hpp"
#include "engine/tween.hpp"
#include "ui/popups/notification.hpp"

namespace game {

NotificationOverlayLayer::NotificationOverlayLayer(Game& game, ThemeManager& theme)
    : eng::CanvasLayer("NotificationOverlayLayer", LAYER), bus_(game.signal_bus()), animator_(game.animator()) {
    notification_ = add<Notification>(theme);
    eng::ProgressBar* bar = notification_->bar();
    bar->set_range(0, BAR_MAX);
    bar->set_step(BAR_STEP);  // every value the bar takes is snapped to the nearest eighth
}

NotificationOverlayLayer::~NotificationOverlayLayer() = default;

void NotificationOverlayLayer::ready() {
    notification_->hide();
    bus_.show_notification.connect([this](const std::string& m) { on_show_notification(m); }, this);
    timer_ = add<eng::Timer>("NotificationTimer");
    timer_->set_one_shot(true);
    timer_->timeout.connect([this] { on_timer_timeout(); }, this);
    auto run = remember_rest_next_frame();
    (void)run;  // owned by the layer
}

eng::Task<> NotificationOverlayLayer::remember_rest_next_frame() {
    co_await eng::next_frame();
    // A message may come before this resumes and store the place itself; the check keeps that
    // value, since a slide may have moved the wrapper by now.
    if (!rest_) rest_ = notification_->wrapper()->position();
}

void NotificationOverlayLayer::on_show_notification(const std::string& message) {
    eng::RichTextLabel* label = notification_->message_label();
    // A text of its own (a gift's or a quest's line) is no key: it shows as written, unwarned.
    if (eng::TranslationService::global().has(message))
        label->set_text_key(message);
    else
        label->set_text(message);
    eng::Control* wrapper = notification_->wrapper();
    if (!rest_) rest_ = wrapper->position();
    wrapper->set_position(*rest_);
    eng::Color c = wrapper->modulate();
    c.a = 0;
    wrapper->set_modulate(c);
    // The timer and the bar both take duration at this point, so a changed value counts from the
    // next message.
    timer_->start(duration);
    restart_bar();
    animator_.interactive_popup_woosh(notification_, wrapper);
}

void NotificationOverlayLayer::restart_bar() {
    // Without the kill, an earlier tween still running would go on writing its own values into the
    // same bar.
    if (bar_animation_) bar_animation_->kill();
    eng::ProgressBar* bar = notification_->bar();
    bar->set_value(BAR_MAX);
    bar_animation_ = eng::create_tween(this);
    // With the default 5 s, falling from 10 to 0 takes 80 steps of 1/8, on average one every
    // 0.0625 s.
    bar_animation_->tween_method<double>([bar](double v) { bar->set_value(v); }, BAR_MAX, 0.0, duration);
}

void NotificationOverlayLayer::on_timer_timeout() {
    // Marks the end of the time, not of the slide: the slide out starts only after this.
    bus_.notification_finished.emit();
    auto slide = animator_.interactive_popup_woosh_out(notification_, notification_->wrapper());
    (void)slide;
}

}  // namespace game
