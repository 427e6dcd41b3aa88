#pragma once
// A button that steps the shared battle speed one way: pressed, it plays select_button, asks the
// run holder for the step and gives up the keyboard focus, so the direction keys stay the speed
// keys. It draws an arrow pointing the way it steps.
#include "core/global_enums.hpp"
#include "engine/button.hpp"

namespace game {

class Game;

class SpeedButton final : public eng::Button {
public:
    // One sheet of four 48 x 48 frames: slower, slower focused, faster, faster focused.
    static constexpr const char* PICTURE = "UI/Battle/speed_button.png";
    static constexpr eng::Vec2 SIZE{48, 48};

    SpeedButton(std::string name, Game& game, GlobalEnums::SpeedOptions speed_option);
    const char* type_name() const override { return "SpeedButton"; }

    GlobalEnums::SpeedOptions speed_option;

private:
    void on_pressed();

    Game& game_;
};

}  // namespace game
