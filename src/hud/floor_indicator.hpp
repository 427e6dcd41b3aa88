#pragma once
// The floor track: the five floors of the current group of five, the fifth being the boss floor.
// The labels show the floor numbers, the current floor stands out in the light tone, the others
// in the dark tone and the boss in the middle tone. Until the tutorial floor is done only the
// first two floors show.
#include <array>

#include "engine/containers.hpp"
#include "engine/label.hpp"
#include "engine/math.hpp"
#include "engine/texture_rect.hpp"
#include "ui/q_control.hpp"

namespace game {

class Game;
class GameProgress;

// A picture drawn wholly in one tone of the palette, named as texts name tones: magenta, cyan or
// yellow (renderer.hpp's tone_of). Its sheet holds one frame per tone, dark to light.
class ToneIcon : public eng::TextureRect {
public:
    ToneIcon(std::string name, std::string sheet, eng::Vec2 frame_size);
    const char* type_name() const override { return "ToneIcon"; }
    // A colour that names no tone keeps the tone shown.
    void set_colour(eng::Color c);
    eng::Color colour() const { return colour_; }

private:
    std::string sheet_;
    eng::Vec2 frame_size_;
    eng::Color colour_{};
};

class FloorIndicator : public eng::HBoxContainer {
public:
    static constexpr eng::Color MAGENTA{1, 0, 1, 1};
    static constexpr eng::Color CYAN{0, 1, 1, 1};
    static constexpr eng::Color YELLOW{1, 1, 0, 1};
    static constexpr const char* FLOOR_LABEL_GROUP = "floor_label";
    static constexpr const char* BOSS_PICTURE = "UI/FloorIndicator/boss_icon.png";
    static constexpr const char* DIVIDER_PICTURE = "UI/FloorIndicator/divider.png";
    static constexpr eng::Vec2 BOSS_FRAME{21, 21};
    static constexpr eng::Vec2 DIVIDER_SIZE{9, 15};
    static constexpr eng::Vec2 LABEL_SIZE{28, 24};
    static constexpr int SEPARATION = 6;
    static constexpr int FLOORS_PER_GROUP = 5;

    explicit FloorIndicator(Game& game);
    const char* type_name() const override { return "FloorIndicator"; }

    // The first floor of the group of five that holds `floor`: 1 for floors 1 to 5, 6 for 6 to 10.
    static int group_base(int floor) { return (floor - 1) / FLOORS_PER_GROUP * FLOORS_PER_GROUP + 1; }

    QLabel* floor_label(int i) const { return labels_.at(static_cast<std::size_t>(i)); }  // 0..3
    ToneIcon* boss() const { return boss_; }
    eng::TextureRect* divider(int i) const { return dividers_.at(static_cast<std::size_t>(i)); }  // 0..2

protected:
    void process(double delta) override;

private:
    eng::TextureRect* add_divider(const char* name);
    void show_floor_numbers(int base);
    void colour_current_floor(int floor);
    void show_tutorial_part(bool tutorial_done);

    GameProgress& progress_;
    std::array<QLabel*, 4> labels_{};
    ToneIcon* boss_ = nullptr;
    std::array<eng::TextureRect*, 3> dividers_{};  // in front of the third floor, the fourth and the boss
    int shown_base_ = 0;
};

}  // namespace game
