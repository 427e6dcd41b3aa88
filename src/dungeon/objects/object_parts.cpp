#include "dungeon/objects/object_parts.hpp"

namespace game {

std::unique_ptr<eng::Sprite> object_picture(std::string_view sheet, int frame, std::string name) {
    auto sprite = std::make_unique<eng::Sprite>(std::move(name));
    sprite->set_texture(std::string(OBJECT_PICTURES) + std::string(sheet) + ".png");
    sprite->set_region({{static_cast<float>(frame) * OBJECT_FRAME, 0}, {OBJECT_FRAME, OBJECT_FRAME}});
    return sprite;
}

}  // namespace game
