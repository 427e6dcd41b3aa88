#pragma once
// The screen shake: the one service that shakes every member of the group "shakeable" when the bus
// asks for it with shake_screen(lr, ud, shakes). A shake swings to (lr, ud) and (-lr, -ud) `shakes`
// times and back to rest, in 4-pixel steps. The nodes are moved by differences, never set, so
// whatever else moves them meanwhile stays in effect. The scene loader holds the one copy for as long
// as the game runs (a second copy would double every shake).
#include <memory>
#include <string_view>

#include "engine/math.hpp"
#include "engine/object.hpp"

namespace eng {
class SceneTree;
class Tween;
}  // namespace eng

namespace game {

class SignalBus;

class ScreenShake final : public eng::Object {
public:
    static constexpr std::string_view SHAKEABLE_GROUP = "shakeable";
    static constexpr double HALF_SHAKE_DURATION = 0.08;  // each move of a shake
    static constexpr double SHAKE_SNAP = 4.0;            // pixels

    // Both must outlive the service.
    ScreenShake(SignalBus& bus, eng::SceneTree& tree);
    ~ScreenShake() override;

    // lr, ud: the amplitudes in pixels; shakes: whole back-and-forth swings (0 only brings a running
    // shake's nodes back to rest).
    void shake_it(double lr, double ud, int shakes);

    // The rounded offset now added to the shaken nodes.
    eng::Vec2 current_offset() const { return current_offset_; }

private:
    void apply_offset(eng::Vec2 offset);

    eng::SceneTree& tree_;
    std::shared_ptr<eng::Tween> shake_tween_;
    eng::Vec2 current_offset_{};
};

}  // namespace game
