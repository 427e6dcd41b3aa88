#pragma once
// A chip of the battle stats: a condition's or a battle buff's picture with its count, and a small
// fly-out naming it that shows while the pointer is over the chip.
#include <string>

#include "engine/control.hpp"

namespace eng {
class Label;
class TextureRect;
}  // namespace eng

namespace game {

class BattleBuffChip : public eng::Control {
public:
    static constexpr eng::Vec2 SIZE{28, 28};
    static constexpr const char* ICON_FOLDER = "UI/SideBar/assets/";

    BattleBuffChip();
    const char* type_name() const override { return "BattleBuffChip"; }

    int stack_count() const { return stack_count_; }
    void set_stack_count(int count);
    // The picture's name under the chips' folder ("condition_bleed").
    const std::string& icon() const { return icon_; }
    void set_icon(std::string name);
    const std::string& flyout_text() const;
    void set_flyout_text(std::string text);
    eng::Control* flyout() const { return flyout_; }

private:
    int stack_count_ = 0;
    std::string icon_;
    eng::TextureRect* icon_rect_ = nullptr;
    eng::Label* count_ = nullptr;
    eng::Control* flyout_ = nullptr;
    eng::Label* flyout_label_ = nullptr;
};

}  // namespace game
