/*
 * Reads the hero's position afresh each frame, so the camera keeps no target of its own to update.
 */
#include "dungeon/view_effects/visibility_mask_camera.hpp"

#include "core/game_manager.hpp"

namespace game {

VisibilityMaskCamera::VisibilityMaskCamera(const GameManager& manager)
    : eng::Camera2D("VisibilityMaskCam"), manager_(manager) {}

void VisibilityMaskCamera::process(double) {
    set_global_position(manager_.hero_actor_position);
}

}  // namespace game
