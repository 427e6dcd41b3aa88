#pragma once
// The combat alert: a short flash over the hero when it bumps into an enemy, a window with an
// exclamation mark and an arrow down at the hero. It fills the screen so that its panel can sit
// anywhere; the panel `wrapper` is what slides.
#include <string_view>

#include "engine/control.hpp"

namespace eng {
class NinePatchRect;
class TextureRect;
}  // namespace eng

namespace game {

class ThemeManager;

class CombatAlertPopUp final : public eng::Control {
public:
    // The hero stands in the middle of the map view (948, 540 on the canvas): the arrow's tip
    // points just above its head.
    static constexpr eng::Vec2 WRAPPER_POSITION{888, 390};
    static constexpr eng::Vec2 WINDOW_SIZE{120, 96};
    static constexpr eng::Vec2 MARK_SIZE{24, 48};
    static constexpr std::string_view MARK_PICTURE = "UI/CombatAlert/alert_mark.png";

    explicit CombatAlertPopUp(ThemeManager& theme);
    const char* type_name() const override { return "CombatAlertPopUp"; }

    eng::Control* wrapper() const { return wrapper_; }
    eng::NinePatchRect* window() const { return window_; }
    eng::TextureRect* arrow() const { return arrow_; }

protected:
    void ready() override;

private:
    ThemeManager& theme_;
    eng::Control* wrapper_ = nullptr;
    eng::NinePatchRect* window_ = nullptr;
    eng::TextureRect* arrow_ = nullptr;
};

}  // namespace game
