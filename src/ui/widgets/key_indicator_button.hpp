#pragma once
// A key hint: a key cap with the name of the key to press on it, shown as it enters the scene.
#include <string>
#include <string_view>

#include "engine/control.hpp"

namespace eng {
class Label;
class NinePatchRect;
}  // namespace eng

namespace game {

class KeyIndicatorButton final : public eng::Control {
public:
    static constexpr eng::Vec2 SIZE{48, 48};
    static constexpr std::string_view CAP_PICTURE = "UI/KeyButton/key_cap.png";
    static constexpr float CAP_MARGIN = 9;
    static constexpr int FONT_SIZE = 24;

    explicit KeyIndicatorButton(std::string key_to_press = {});
    const char* type_name() const override { return "KeyIndicatorButton"; }

    // Shown on the cap when the hint enters the scene.
    std::string key_to_press;

    eng::NinePatchRect* cap() const { return cap_; }
    eng::Label* label() const { return label_; }

protected:
    void enter_tree() override;

private:
    eng::NinePatchRect* cap_ = nullptr;
    eng::Label* label_ = nullptr;
};

}  // namespace game
