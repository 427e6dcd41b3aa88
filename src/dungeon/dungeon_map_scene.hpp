#pragma once
// The floor root scene the main game screen instantiates three times per floor. The default one
// makes the real floor root on the game's floor services; tests give the screen their own.
#include <memory>

#include "dungeon/enemies/actor_scenes.hpp"
#include "dungeon/enemies/occupants_cache.hpp"
#include "floor/actor_maker.hpp"
#include "floor/hero_body_maker.hpp"

namespace game {

class FloorEventManager;
class FloorRoot;
class FloorServices;
class Game;
class MapObjectFactory;
class ThemeManager;

class DungeonMapScene {
public:
    virtual ~DungeonMapScene() = default;
    // A new floor root, not yet in the tree and with no view flag set.
    virtual std::unique_ptr<FloorRoot> instantiate() = 0;
};

// Its roots' lit views get the hero's map actor, the real actor spawners and the boss room's actor,
// and their cameras the on-screen region the enemies wander in.
class DefaultDungeonMap final : public DungeonMapScene, public HeroBodyMaker, public ActorMaker {
public:
    // All must outlive every root made; the lit view's rooms take their objects from `objects`
    // (stand-in markers without one), and the spawners the pool of `floor_events`' configuration.
    DefaultDungeonMap(Game& game, FloorServices& floor, ThemeManager& theme, MapObjectFactory* objects = nullptr,
                      const FloorEventManager* floor_events = nullptr);
    std::unique_ptr<FloorRoot> instantiate() override;
    std::unique_ptr<eng::Node2D> make_hero_body() override;
    std::unique_ptr<eng::Node2D> make_actor_spawner(const ChunkObject& object) override;
    std::unique_ptr<eng::Node2D> make_boss_actor() override;

private:
    Game& game_;
    FloorServices& floor_;
    MapObjectFactory* objects_;
    NavOccupantsCache occupants_;
    ActorSceneServices actors_;
};

}  // namespace game
