#pragma once
// The small animated graphic shown while the circle wipe covers the screen: it appears when the
// screen is covered (circle_wipe_in_finished) and goes as the wipe begins to open
// (circle_wipe_out_begins). It fades in once, smoothly, when it enters the scene, and draws in the
// "active" window colours.
#include <string_view>

#include "engine/sprite.hpp"

namespace game {

class SignalBus;
class ThemeManager;

class LoadingGraphic final : public eng::AnimatedSprite {
public:
    static constexpr std::string_view SHEET = "UI/Loading/loading_graphic.png";
    static constexpr eng::Vec2 PLACE{960, 540};  // the canvas centre, until the screen places it
    static constexpr double FADE_IN_DURATION = 0.5;

    LoadingGraphic(SignalBus& bus, ThemeManager& theme);
    const char* type_name() const override { return "LoadingGraphic"; }

protected:
    void ready() override;

private:
    SignalBus& bus_;
    ThemeManager& theme_;
};

}  // namespace game
