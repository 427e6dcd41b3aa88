#pragma once
// A label that shows a signed change for a moment: it fades in over 0.25 s, holds 2 s and fades
// out over 0.25 s. A new change while one shows restarts it with the new text.
#include <memory>
#include <string>

#include "ui/q_control.hpp"

namespace eng {
class Tween;
}

namespace game {

class ChangeLabel : public QLabel {
public:
    static constexpr double FADE_IN = 0.25;
    static constexpr double HOLD = 2.0;
    static constexpr double FADE_OUT = 0.25;

    explicit ChangeLabel(std::string name);
    const char* type_name() const override { return "ChangeLabel"; }

    // "+n" for a gain, "-n" for a loss.
    void show_change(int amount, bool gain);

private:
    std::shared_ptr<eng::Tween> tween_;
};

}  // namespace game
