#pragma once
// Labels that report on the game itself: the frame rate, the game's version, and whether a save
// is being written.
#include <string_view>

#include "engine/label.hpp"

namespace game {

class SignalBus;

// "FPS: " and the frames counted over the last whole second (0 until a second has passed).
class FpsLabel final : public eng::Label {
public:
    static constexpr std::string_view PREFIX = "FPS: ";

    FpsLabel();
    const char* type_name() const override { return "FpsLabel"; }

    int frames_per_second() const { return shown_rate_; }

protected:
    void process(double delta) override;

private:
    double window_time_ = 0;
    int window_frames_ = 0;
    int shown_rate_ = 0;
};

// GameManager.GAME_VERSION, written every frame.
class VersionLabel final : public eng::Label {
public:
    VersionLabel();
    const char* type_name() const override { return "VersionLabel"; }

protected:
    void process(double delta) override;
};

// Hidden, except between save_game_started and save_game_finished.
class SavingIndicator final : public eng::Label {
public:
    static constexpr std::string_view TEXT = "saving_indicator";

    explicit SavingIndicator(SignalBus& bus);
    const char* type_name() const override { return "SavingIndicator"; }

protected:
    void ready() override;

private:
    SignalBus& bus_;
};

}  // namespace game
