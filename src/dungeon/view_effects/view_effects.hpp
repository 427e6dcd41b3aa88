#pragma once
// Where the dungeon view effects sit in the main game screen's scenes: the darkness over the lit
// view's world, the dimming on the lit view's picture, the hero's light and the mask camera in the
// visibility-mask view, and the pan behaviour under each floor view's camera.
namespace eng {
class CanvasItem;
class Viewport;
}  // namespace eng

namespace game {

class FloorRoot;
class Game;

struct ScreenViews {
    eng::Viewport& lit_view;
    eng::CanvasItem& lit_picture;  // the sprite showing the lit view
    eng::Viewport& visibility_view;
};

// The Game must outlive the views.
void add_view_effects(Game& game, const ScreenViews& views);
void add_floor_camera(Game& game, FloorRoot& root);

}  // namespace game
