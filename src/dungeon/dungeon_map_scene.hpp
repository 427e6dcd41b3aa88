#pragma once
// The floor root scene the main game screen instantiates three times per floor. The default one
// makes the real floor root on the game's floor services; tests give the screen their own.
#include <memory>

#include "floor/hero_body_maker.hpp"

namespace game {

class FloorRoot;
class FloorServices;
class Game;

class DungeonMapScene {
public:
    virtual ~DungeonMapScene() = default;
    // A new floor root, not yet in the tree and with no view flag set.
    virtual std::unique_ptr<FloorRoot> instantiate() = 0;
};

// Its roots' lit views get the hero's map actor.
class DefaultDungeonMap final : public DungeonMapScene, public HeroBodyMaker {
public:
    // Both must outlive every root made.
    DefaultDungeonMap(Game& game, FloorServices& floor) : game_(game), floor_(floor) {}
    std::unique_ptr<FloorRoot> instantiate() override;
    std::unique_ptr<eng::Node2D> make_hero_body() override;

private:
    Game& game_;
    FloorServices& floor_;
};

}  // namespace game
