#include "dungeon/view_effects/screen_shake.hpp"

#include <string>

#include "core/signal_bus.hpp"
#include "engine/canvas.hpp"
#include "engine/control.hpp"
#include "engine/node2d.hpp"
#include "engine/scene_tree.hpp"
#include "engine/tween.hpp"

namespace game {

ScreenShake::ScreenShake(SignalBus& bus, eng::SceneTree& tree) : tree_(tree) {
    bus.shake_screen.connect([this](double lr, double ud, int shakes) { shake_it(lr, ud, shakes); }, this);
}

ScreenShake::~ScreenShake() {
    if (shake_tween_) shake_tween_->kill();
}

void ScreenShake::shake_it(double lr, double ud, int shakes) {
    // A new shake starts from rest; after a finished one this moves nothing.
    if (shake_tween_) {
        shake_tween_->kill();
        apply_offset({});
    }
    // Bound to no node: the shake outlives every screen, and stops while the game is paused.
    shake_tween_ = eng::create_tween(nullptr);
    const eng::Vec2 swing{static_cast<float>(lr), static_cast<float>(ud)};
    eng::Vec2 from{};
    auto move = [this, &from](eng::Vec2 to) {
        shake_tween_->tween_method<eng::Vec2>([this](eng::Vec2 v) { apply_offset(v); }, from, to, HALF_SHAKE_DURATION)
            .set_snap(SHAKE_SNAP);
        from = to;
    };
    for (int i = 0; i < 2 * shakes; ++i) move(i % 2 == 0 ? swing : eng::Vec2{} - swing);
    move({});
}

void ScreenShake::apply_offset(eng::Vec2 offset) {
    const eng::Vec2 delta = offset - current_offset_;
    current_offset_ = offset;
    if (delta.x == 0 && delta.y == 0) return;
    for (eng::Node* n : tree_.get_nodes_in_group(std::string(SHAKEABLE_GROUP))) {
        if (auto* layer = dynamic_cast<eng::CanvasLayer*>(n)) {
            layer->set_offset(layer->offset() + delta);
        } else if (auto* node = dynamic_cast<eng::Node2D*>(n)) {
            node->set_position(node->position() + delta);
        } else if (auto* control = dynamic_cast<eng::Control*>(n)) {
            control->set_position(control->position() + delta);
        }
        // Any other kind of member has no place to shake.
    }
}

}  // namespace game
