#pragma once
// A tutorial arrow: hidden until display_tutorial_arrow names its id, then shown for the given
// seconds and freed, so it points only once. Arrows with other ids ignore the event.
#include <string>
#include <string_view>

#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class AnimatedSprite;
}

namespace game {

class SignalBus;
class ThemeManager;

class TutorialArrow final : public eng::Control {
public:
    static constexpr std::string_view PICTURE = "UI/Tutorial/tutorial_arrow.png";
    static constexpr std::string_view ANIMATION = "bob";
    static constexpr eng::Vec2 SIZE{48, 56};
    static constexpr double DEFAULT_DURATION = 5;

    TutorialArrow(SignalBus& bus, ThemeManager& theme, std::string id = {});
    const char* type_name() const override { return "TutorialArrow"; }

    std::string id;

    eng::AnimatedSprite* sprite() const { return sprite_; }

    // Shows the arrow, and frees it `duration` seconds later.
    eng::Task<> point_for(double duration = DEFAULT_DURATION);

protected:
    void ready() override;

private:
    SignalBus& bus_;
    ThemeManager& theme_;
    eng::AnimatedSprite* sprite_ = nullptr;
};

}  // namespace game
