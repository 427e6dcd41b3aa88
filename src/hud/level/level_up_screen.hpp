#pragma once
// The level-up screen: a small shop where skill points buy run-long stat bonuses (health, armor,
// attack, speed). The overlay canvas opens it on show_level_up_screen; the level panel itself
// grants the level-up rewards, so no flow of the game asks for it today.
#include <array>
#include <memory>

#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class AnimatedSprite;
}

namespace game {

class FramedPanel;
class Game;
class OptionButton;
class ThemeManager;

class LevelUpScreen : public eng::Control {
public:
    static constexpr const char* SCENE = "UI/LevelUp/level_up_screen";
    static constexpr const char* BONUS_GROUP = "bonus_button";
    static constexpr const char* BUFF_NAME = "Level Up Bonus Buff";
    static constexpr const char* BUFF_DISPLAY_NAME = "stat_point";
    static constexpr const char* VENDOR_PICTURE = "UI/LevelUp/level_up_vendor.png";
    static constexpr eng::Vec2 WINDOW_POSITION{760, 240};
    static constexpr eng::Vec2 WINDOW_SIZE{640, 600};

    // Both must outlive the screen.
    LevelUpScreen(Game& game, ThemeManager& theme);
    const char* type_name() const override { return "LevelUpScreen"; }

    const std::array<OptionButton*, 4>& bonus_buttons() const { return bonus_; }
    OptionButton* exit_button() const { return exit_; }
    eng::AnimatedSprite* vendor() const { return vendor_; }

    // A bonus button's press, by its place: 0 health, 1 armor, 2 attack, 3 speed; any other closes.
    void on_bonus_button_pressed(int index);
    eng::Task<> close();

protected:
    void ready() override;

private:
    void points_test();
    eng::Task<> play_vendor();

    Game& game_;
    ThemeManager& theme_;
    FramedPanel* window_ = nullptr;
    eng::AnimatedSprite* vendor_ = nullptr;
    std::array<OptionButton*, 4> bonus_{};
    OptionButton* exit_ = nullptr;
    bool closing_ = false;
};

}  // namespace game
