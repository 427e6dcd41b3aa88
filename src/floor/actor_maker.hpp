#pragma once
// Where a floor root gets its enemies. The dungeon layer makes the real actor spawners and the boss
// room's actor; a root built without a maker (floor tools, benchmarks, floor tests) keeps the
// stand-in spawner markers and leaves the boss room empty.
#include <memory>

#include "engine/node2d.hpp"
#include "floor/chunk_layout.hpp"

namespace game {

class ActorMaker {
public:
    virtual ~ActorMaker() = default;
    // A spawner for a room's spawner object of the lit view, not yet in the tree; the room places it
    // on the object's tile.
    virtual std::unique_ptr<eng::Node2D> make_actor_spawner(const ChunkObject& object) = 0;
    // The boss room's actor, not yet in the tree; the root places it.
    virtual std::unique_ptr<eng::Node2D> make_boss_actor() = 0;
};

}  // namespace game
