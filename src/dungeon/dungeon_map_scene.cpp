#include "dungeon/dungeon_map_scene.hpp"

#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/view_effects/view_effects.hpp"
#include "floor/floor_root.hpp"
#include "floor/floor_services.hpp"

namespace game {

std::unique_ptr<FloorRoot> DefaultDungeonMap::instantiate() {
    auto root = std::make_unique<FloorRoot>(game_, floor_, this);
    add_floor_camera(game_, *root);
    return root;
}

std::unique_ptr<eng::Node2D> DefaultDungeonMap::make_hero_body() {
    return std::make_unique<HeroActor>(game_, floor_.master_grid_manager);
}

}  // namespace game
