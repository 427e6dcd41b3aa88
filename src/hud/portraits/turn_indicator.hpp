#pragma once
// The small arrow over a battle portrait that says whose turn it is: an unlit outline always, and
// the lit, bobbing arrow `TurnIndicatorEnabled` while that side acts.
#include "engine/control.hpp"
#include "engine/sprite.hpp"

namespace game {

class TurnIndicator : public eng::Control {
public:
    static constexpr eng::Vec2 SIZE{54, 42};
    static constexpr const char* OFF_PICTURE = "UI/BattleScene/turn_indicator_off.png";
    static constexpr const char* ON_PICTURE = "UI/BattleScene/turn_indicator_on.png";

    TurnIndicator();
    const char* type_name() const override { return "TurnIndicator"; }

    // Shows or hides the lit arrow.
    void enabled(bool enable);
    bool is_enabled() const;
    eng::AnimatedSprite* enabled_sprite() const { return enabled_; }

protected:
    void ready() override;

private:
    eng::AnimatedSprite* enabled_ = nullptr;
};

}  // namespace game
