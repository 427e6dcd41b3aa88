#pragma once
// Where a floor root gets its hero's map body. The dungeon layer makes the real actor; a root built
// without a maker (floor tools, benchmarks, floor tests) stands a placeholder in its place.
#include <memory>

#include "engine/node2d.hpp"

namespace game {

class HeroBodyMaker {
public:
    virtual ~HeroBodyMaker() = default;
    // A new body named "Hero", not yet in the tree, for the lit view of one floor.
    virtual std::unique_ptr<eng::Node2D> make_hero_body() = 0;
};

}  // namespace game
