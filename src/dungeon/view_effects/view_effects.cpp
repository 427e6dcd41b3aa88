/*
 * Builds the effect nodes and hangs each under the view, picture or camera it works on, passing in
 * the parts of Game it reads or listens to.
 */
#include "dungeon/view_effects/view_effects.hpp"

#include "core/game.hpp"
#include "dungeon/view_effects/darkness_tint.hpp"
#include "dungeon/view_effects/floor_camera.hpp"
#include "dungeon/view_effects/hero_light.hpp"
#include "dungeon/view_effects/lit_view_dim.hpp"
#include "dungeon/view_effects/visibility_mask_camera.hpp"
#include "engine/viewport.hpp"
#include "floor/floor_root.hpp"

namespace game {

void add_view_effects(Game& game, const ScreenViews& views) {
    views.lit_view.add<DarknessTint>(game.torchlight());
    // The picture is passed twice over, as parent and as the sprite whose material is faded.
    views.lit_picture.add<LitViewDim>(views.lit_picture, game.signal_bus(), game.c_pan());
    views.visibility_view.add<HeroLight>(game.game_manager(), game.torchlight());
    views.visibility_view.add<VisibilityMaskCamera>(game.game_manager());
}

void add_floor_camera(Game& game, FloorRoot& root) {
    // A root without a camera gets no pan behaviour.
    if (eng::Camera2D* camera = root.camera()) camera->add<FloorCamera>(game.signal_bus());
}

}  // namespace game
