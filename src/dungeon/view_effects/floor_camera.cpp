#include "dungeon/view_effects/floor_camera.hpp"

#include <string>

#include <fmt/format.h>

#include "core/signal_bus.hpp"
#include "engine/canvas.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"

namespace game {

FloorCamera::FloorCamera(SignalBus& bus) : eng::Node("FloorCamera"), bus_(bus) {
    add_to_group(std::string(GROUP));
}

FloorCamera::~FloorCamera() {
    if (pan_tween_) pan_tween_->kill();
}

void FloorCamera::ready() {
    bus_.pan_to_poi.connect([this](eng::Vec2 at) { pan_camera_to(at); }, this);
}

eng::Camera2D* FloorCamera::camera() const {
    return dynamic_cast<eng::Camera2D*>(parent());
}

void FloorCamera::move_camera(eng::Vec2 at) {
    // Only the position: the hero's step offset keeps the value it had.
    if (eng::Camera2D* c = camera()) c->set_global_position(at);
}

void FloorCamera::pan_camera_to(eng::Vec2 target_position) {
    eng::Camera2D* cam = camera();
    if (!cam) return;
    bus_.pan_to_poi_begin.emit();
    // A pan asked for during a pan takes over from where the camera stands, and still returns to
    // the hero's place rather than to a point on the way.
    if (!camera_panning_) origin_ = cam->global_position();
    if (pan_tween_) pan_tween_->kill();
    arrival_.cancel();
    camera_panning_ = true;

    pan_tween_ = eng::create_tween(this);
    auto leg = [this](eng::Vec2 from, eng::Vec2 to) {
        pan_tween_->tween_method<eng::Vec2>([this](eng::Vec2 at) { move_camera(at); }, from, to, PAN_LEG)
            .set_trans(eng::Transition::SINE)
            .set_ease(eng::Easing::IN_OUT)
            .set_snap(PAN_SNAP);
    };
    leg(cam->global_position(), target_position);
    pan_tween_->tween_interval(PAN_HOLD);
    leg(target_position, origin_);
    pan_tween_->finished.connect([this] { on_pan_finished(); }, this);
    arrival_ = report_arrival();
}

eng::Task<> FloorCamera::report_arrival() {
    // Counted on the clock that runs on through a pause, unlike the pan itself.
    co_await eng::wait(ARRIVAL_DELAY);
    bus_.pan_to_poi_arrived_to_destination.emit();
}

void FloorCamera::on_pan_finished() {
    camera_panning_ = false;
    bus_.pan_to_poi_finished.emit();
}

bool FloorCamera::any_panning(eng::SceneTree& tree) {
    for (eng::Node* n : tree.get_nodes_in_group(std::string(GROUP)))
        if (auto* c = dynamic_cast<FloorCamera*>(n); c && c->camera_panning()) return true;
    return false;
}

std::string FloorCamera::debug_properties() const {
    return fmt::format("panning={}", camera_panning_);
}

}  // namespace game
