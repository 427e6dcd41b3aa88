/*
 * Labels that keep themselves current in two ways: the frame rate and version rewrite their text
 * in process(), while the saving label changes only when a save signal arrives.
 */
#include "ui/widgets/status_labels.hpp"

#include <cmath>
#include <string>

#include "core/game_manager.hpp"
#include "core/signal_bus.hpp"
#include "ui/popups/popup_parts.hpp"

namespace game {

FpsLabel::FpsLabel() : eng::Label("FpsLabel") {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_color(TONE_HIGH);
}

void FpsLabel::process(double delta) {
    window_time_ += delta;
    ++window_frames_;
    // A frame's time is a sum of float steps: a whole second may come out a hair short.
    if (window_time_ >= 1.0 - 1e-9) {
        // Dividing by the real window length corrects for the overrun of its last frame: 31 frames
        // in 1.02 seconds give 30.39, shown as 30. The old rate stays on screen until the next
        // window closes.
        shown_rate_ = static_cast<int>(std::lround(window_frames_ / window_time_));
        window_time_ = 0;
        window_frames_ = 0;
    }
    set_text(std::string(PREFIX) + std::to_string(shown_rate_));
}

VersionLabel::VersionLabel() : eng::Label("VersionLabel") {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_color(TONE_MID);
}

void VersionLabel::process(double) {
    set_text(std::string(GameManager::GAME_VERSION));
}

SavingIndicator::SavingIndicator(SignalBus& bus) : eng::Label("SavingIndicator"), bus_(bus) {
    set_mouse_filter(eng::MouseFilter::IGNORE);
    set_color(TONE_HIGH);
    set_text_key(std::string(TEXT));
    hide();
}

void SavingIndicator::ready() {
    hide();
    bus_.save_game_started.connect([this] { show(); }, this);
    bus_.save_game_finished.connect([this] { hide(); }, this);
}

}  // namespace game
