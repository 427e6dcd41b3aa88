#pragma once
// The floor root scene the main game screen instantiates three times per floor. The default one
// makes the real floor root on the game's floor services; tests give the screen their own.
#include <memory>

namespace game {

class FloorRoot;
class FloorServices;
class Game;
class MapObjectFactory;

class DungeonMapScene {
public:
    virtual ~DungeonMapScene() = default;
    // A new floor root, not yet in the tree and with no view flag set.
    virtual std::unique_ptr<FloorRoot> instantiate() = 0;
};

class DefaultDungeonMap final : public DungeonMapScene {
public:
    // All three must outlive every root made; the lit view's rooms take their objects from
    // `objects` (stand-in markers without one).
    DefaultDungeonMap(Game& game, FloorServices& floor, MapObjectFactory* objects = nullptr)
        : game_(game), floor_(floor), objects_(objects) {}
    std::unique_ptr<FloorRoot> instantiate() override;

private:
    Game& game_;
    FloorServices& floor_;
    MapObjectFactory* objects_;
};

}  // namespace game
