/*
 * Builds two pieces that dungeon objects are put together from, a picture cut from a sheet and a
 * solid one-tile body.
 */
#include "dungeon/objects/object_parts.hpp"

#include "engine/area.hpp"

namespace game {

std::unique_ptr<eng::Sprite> object_picture(std::string_view sheet, int frame, std::string name) {
    auto sprite = std::make_unique<eng::Sprite>(std::move(name));
    sprite->set_texture(std::string(OBJECT_PICTURES) + std::string(sheet) + ".png");
    // Frames lie side by side in one row: frame 2 starts at x 136.
    sprite->set_region({{static_cast<float>(frame) * OBJECT_FRAME, 0}, {OBJECT_FRAME, OBJECT_FRAME}});
    return sprite;
}

eng::Area2D* add_blocking_body(eng::Node& owner) {
    auto* body = owner.add<eng::Area2D>("StaticBody2D");
    body->set_size({OBJECT_FRAME, OBJECT_FRAME});
    // Half a frame back, -34 on both axes, centres the square on the owner.
    body->set_offset({-OBJECT_FRAME / 2, -OBJECT_FRAME / 2});
    body->set_collision_layer(BLOCKING_LAYER);
    // With no mask and no monitoring the body looks for nothing itself; it is there to be found.
    body->set_collision_mask(0);
    body->set_monitoring(false);
    return body;
}

}  // namespace game
