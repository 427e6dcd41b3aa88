#pragma once
// The circle wipe: a circle that closes over the screen and opens again, hiding the moments when the
// game swaps worlds. It answers bus requests only (circle_wipe_in, circle_wipe_out and the minimap's
// dungeon_minimap_setup_complete) and tells when each half begins and ends. This node is the covering
// layer, shown while the wipe works; the sprite inside plays the animations. It starts hidden.
#include <memory>
#include <string_view>

#include "engine/control.hpp"
#include "engine/task.hpp"

namespace eng {
class AnimatedSprite;
}

namespace game {

class SignalBus;
class GameManager;

class CircleWipe final : public eng::Control {
public:
    static constexpr std::string_view SHEET = "UI/Loading/circle_wipe_transition_rect.png";
    static constexpr float SHEET_SCALE = 12;   // one sheet pixel per 12 canvas pixels: 160x90 covers 1920x1080
    static constexpr double OPEN_DELAY = 1.0;  // seconds between an opening request and the animation

    CircleWipe(SignalBus& bus, GameManager& manager);
    const char* type_name() const override { return "CircleWipe"; }

    // The next animation is centred at the bottom of the screen instead of the middle.
    bool location_bottom = false;

    eng::AnimatedSprite& sprite() { return *sprite_; }

protected:
    void ready() override;

private:
    void on_circle_wipe_in();
    eng::Task<void> on_circle_wipe_out();
    void play(std::string_view half);  // "In" or "Out", at the current centre

    SignalBus& bus_;
    GameManager& manager_;
    eng::AnimatedSprite* sprite_;
};

}  // namespace game
