#pragma once
// The floor camera's pan to a point of interest: a behaviour under the camera of each floor view.
// On pan_to_poi it pans out to the point in 8-pixel steps, holds there, and pans back; all three
// views' cameras do so together, which keeps the views aligned. While it pans, the floor root leaves
// its camera off the hero.
#include <memory>
#include <string_view>

#include "engine/math.hpp"
#include "engine/node.hpp"
#include "engine/task.hpp"

namespace eng {
class Camera2D;
class SceneTree;
class Tween;
}  // namespace eng

namespace game {

class SignalBus;

class FloorCamera final : public eng::Node {
public:
    static constexpr std::string_view GROUP = "floor_camera";
    static constexpr double PAN_LEG = 0.8;   // out, and back again
    static constexpr double PAN_HOLD = 1.2;  // resting on the point
    static constexpr double PAN_SNAP = 8.0;  // pixels
    // The door waiting for the camera opens once it has rested on the point for 0.08 s.
    static constexpr double ARRIVAL_DELAY = 0.88;

    // Pans its parent camera; the bus must outlive it.
    explicit FloorCamera(SignalBus& bus);
    ~FloorCamera() override;
    const char* type_name() const override { return "FloorCamera"; }

    // A world position in pixels.
    void pan_camera_to(eng::Vec2 target_position);

    // From the start of a pan until its end.
    bool camera_panning() const { return camera_panning_; }
    // Some floor camera in the tree is panning (they all pan together).
    static bool any_panning(eng::SceneTree& tree);

    std::string debug_properties() const override;

protected:
    void ready() override;

private:
    eng::Camera2D* camera() const;
    void move_camera(eng::Vec2 at);
    void on_pan_finished();
    eng::Task<> report_arrival();

    SignalBus& bus_;
    std::shared_ptr<eng::Tween> pan_tween_;
    eng::Task<> arrival_;
    eng::Vec2 origin_{};
    bool camera_panning_ = false;
};

}  // namespace game
