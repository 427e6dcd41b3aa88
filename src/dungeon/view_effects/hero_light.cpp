/*
 * Reads the hero's place and the torchlight every frame and turns them into the position and scale
 * of one node. The position is written directly, while a change of scale goes through a tween;
 * target_scale_ holds that tween's goal, not the scale now shown.
 */
#include "dungeon/view_effects/hero_light.hpp"

#include <algorithm>
#include <cmath>
#include <string>

#include <fmt/format.h>

#include "core/game_manager.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/sprite.hpp"
#include "engine/tween.hpp"

namespace game {

HeroLight::HeroLight(const GameManager& manager, const TorchlightManager& torchlight)
    : eng::Node2D("HeroTorch"), manager_(manager), torchlight_(torchlight) {
    add_to_group(std::string(GROUP));
    picture_ = add<eng::Sprite>("LightPicture");
    picture_->set_texture(std::string(PICTURE));
    const auto s = static_cast<float>(max_texture_scale);
    set_scale({s, s});
}

HeroLight::~HeroLight() {
    // The tween's callback captures this, so it must not run once the light is gone.
    if (move_tween_) move_tween_->kill();
}

double HeroLight::target_scale_for(double torchlight) {
    double share = std::ceil(std::max(torchlight, 0.0)) / TorchlightManager::MAX_TORCHLIGHT;
    // At torchlight 0 the share is raised to 0.04 / 0.8 = 0.05; the lerp then gives 0.078, which
    // snaps to 25 steps of 0.003125, or 0.078125.
    share = std::max(share, min_texture_scale / max_texture_scale);
    return eng::snap_to(std::lerp(min_texture_scale, max_texture_scale, share), SCALE_SNAP);
}

void HeroLight::sync_position() {
    set_global_position(manager_.hero_actor_position + manager_.camera_pan_offset);
}

void HeroLight::process(double) {
    sync_position();
    follow_torchlight();
}

void HeroLight::follow_torchlight() {
    const double aim = target_scale_for(torchlight_.current_torchlight());
    // The goal is stored as soon as a tween starts, so later frames stop here instead of
    // restarting it.
    if (aim == target_scale_) return;
    const double start = scale().x;
    target_scale_ = aim;
    if (move_tween_) move_tween_->kill();
    move_tween_ = eng::create_tween(this);
    move_tween_
        ->tween_method<double>(
            [this](double v) {
                const auto s = static_cast<float>(v);
                set_scale({s, s});
            },
            start, target_scale_, SCALE_DURATION)
        .set_snap(SCALE_SNAP);
}

std::string HeroLight::debug_properties() const {
    return fmt::format("{} target_scale={}", eng::Node2D::debug_properties(), target_scale_);
}

}  // namespace game
