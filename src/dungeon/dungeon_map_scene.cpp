#include "dungeon/dungeon_map_scene.hpp"

#include "dungeon/view_effects/view_effects.hpp"
#include "floor/floor_root.hpp"

namespace game {

std::unique_ptr<FloorRoot> DefaultDungeonMap::instantiate() {
    auto root = std::make_unique<FloorRoot>(game_, floor_);
    add_floor_camera(game_, *root);
    return root;
}

}  // namespace game
