#include "dungeon/dungeon_map_scene.hpp"

#include "floor/floor_root.hpp"

namespace game {

std::unique_ptr<FloorRoot> DefaultDungeonMap::instantiate() {
    return std::make_unique<FloorRoot>(game_, floor_, objects_);
}

}  // namespace game
