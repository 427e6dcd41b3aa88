/*
 * Assembles floor roots and supplies the bodies that go into them. Each root gets this object
 * twice, as its hero body maker and as its actor maker, so it calls back here and the object has
 * to stay alive as long as its roots.
 */
#include "dungeon/dungeon_map_scene.hpp"

#include "dungeon/enemies/actor_spawner.hpp"
#include "dungeon/enemies/enemy_actor.hpp"
#include "dungeon/enemies/on_screen_area.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/view_effects/view_effects.hpp"
#include "floor/floor_root.hpp"
#include "floor/floor_services.hpp"

namespace game {

// actors_ takes the address of occupants_, so the spawners and the boss actor made here work with
// one shared cache.
DefaultDungeonMap::DefaultDungeonMap(Game& game, FloorServices& floor, ThemeManager& theme, MapObjectFactory* objects,
                                     const FloorEventManager* floor_events)
    : game_(game),
      floor_(floor),
      objects_(objects),
      actors_{game, floor.master_grid_manager, theme, floor_events, &occupants_} {}

std::unique_ptr<FloorRoot> DefaultDungeonMap::instantiate() {
    auto root = std::make_unique<FloorRoot>(game_, floor_, this, this, objects_);
    add_floor_camera(game_, *root);
    // Looked up only after add_floor_camera has run; a root without a camera gets no region.
    if (eng::Camera2D* camera = root->camera()) camera->add<OnScreenArea>();
    return root;
}

std::unique_ptr<eng::Node2D> DefaultDungeonMap::make_hero_body() {
    return std::make_unique<HeroActor>(game_, floor_.master_grid_manager);
}

}  // namespace game

namespace game {

std::unique_ptr<eng::Node2D> DefaultDungeonMap::make_actor_spawner(const ChunkObject&) {
    return std::make_unique<ActorSpawner>(actors_);
}

std::unique_ptr<eng::Node2D> DefaultDungeonMap::make_boss_actor() {
    return instantiate_actor(actors_, BOSS_ACTOR_SCENE);
}

}  // namespace game
