#pragma once
// What blocks an enemy's step, gathered from the scene groups once per frame for every actor of a
// floor: a hero step sets thirty actors searching in one frame, and each gathering walks three
// groups. The actors' own steps within the frame are written in as they happen, so every search
// sees the others where they stand.
#include <cstdint>

#include "floor/nav_component.hpp"

namespace eng {
class SceneTree;
}

namespace game {

class NavOccupantsCache {
public:
    // The occupants of the tree now: gathered afresh in a new frame or once the tree changed shape.
    const NavOccupants& get(eng::SceneTree& tree);
    // An actor stepped: its entry follows it.
    void actor_moved(NavActor actor, eng::Vec2 to);
    // The next get gathers afresh.
    void forget() { tree_ = nullptr; }

private:
    const eng::SceneTree* tree_ = nullptr;
    std::uint64_t frame_ = 0;
    std::uint64_t version_ = 0;
    NavOccupants occupants_;
};

}  // namespace game
