#pragma once
// The level panel of the character window: the hero's level and experience bar, and the one place
// where a level-up is noticed and rewarded. Each level gives a stacking armor buff, a skill point
// and a full heal; levels 2, 5, 10, 15 and 20 also open a bag slot and give more. The rewards that
// wait for the hero's level-up animation come only after it ends.
#include <memory>
#include <string_view>

#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class Label;
class ProgressBar;
class Tween;
}  // namespace eng

namespace game {

class Game;

class LevelPanel : public eng::Control {
public:
    static constexpr double BAR_EMPTY = 2.0;
    static constexpr double BAR_FULL = 22.0;
    static constexpr double BAR_RUN = 0.25;
    static constexpr double BAR_HOLD = 0.625;
    static constexpr double SHAKE_AFTER = 0.625;  // 10 frames of the 16 frame level-up animation
    static constexpr eng::Vec2 BAR_SIZE{120, 12};
    static constexpr const char* BAR_UNDER_PICTURE = "UI/SideBar/xp_bar_under.png";
    static constexpr const char* BAR_FILL_PICTURE = "UI/SideBar/xp_bar_fill.png";
    static constexpr std::string_view LEVEL_TEXT = "text_lvl";
    static constexpr std::string_view CLASS_BUFF_NAME = "Knight Class Level Buff";
    static constexpr std::string_view NOTICE_ONE_POINT = "notif_level_up_1";
    static constexpr std::string_view NOTICE_MORE_POINTS = "notif_level_up_2";
    static constexpr std::string_view NOTICE_SLOT = "notif_level_up_3";

    // The Game must outlive the panel.
    explicit LevelPanel(Game& game);
    ~LevelPanel() override;
    const char* type_name() const override { return "LevelPanel"; }

    int current_level() const { return current_level_; }
    eng::Label* level_label() const { return level_label_; }
    eng::Label* level_value_label() const { return level_value_label_; }
    eng::ProgressBar* xp_bar() const { return xp_bar_; }

    // The bar's value for a share of the level step: 2.0 empty to 22.0 full.
    static double bar_value(double progress) { return BAR_EMPTY + (BAR_FULL - BAR_EMPTY) * progress; }

private:
    void on_xp_gain();
    void on_new_run_initiated();
    void show_level(int level);
    void run_bar(double target, bool levelled);
    eng::Task<> level_up(int level);
    eng::Task<> shake_later();
    void give_level_rewards(int level);
    void heal_to_full();
    bool hero_actor_present() const;

    Game& game_;
    int current_level_ = 1;
    eng::Label* level_label_ = nullptr;
    eng::Label* level_value_label_ = nullptr;
    eng::ProgressBar* xp_bar_ = nullptr;
    std::shared_ptr<eng::Tween> bar_tween_;
};

}  // namespace game
