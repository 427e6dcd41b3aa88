#pragma once
// The hook through which the lit view's rooms get their real map objects. A room asks the factory
// for each object of its chunk file; what the factory does not make stays a stand-in marker. The
// dungeon subsystem implements it, the composition root hands it to the floor roots.
#include <memory>

#include "engine/node2d.hpp"
#include "floor/chunk_layout.hpp"

namespace game {

class MapObjectFactory {
public:
    virtual ~MapObjectFactory() = default;
    // The object for `object`, which will stand at `world_position` (its tile's centre); null keeps
    // the stand-in marker.
    virtual std::unique_ptr<eng::Node2D> make_object(const ChunkObject& object, eng::Vec2 world_position) = 0;
};

// What a door made by a factory tells the floor: a jail cell's gate, which no switch counts for.
class FloorDoor {
public:
    virtual ~FloorDoor() = default;
    virtual bool special_door() const = 0;
};

}  // namespace game
