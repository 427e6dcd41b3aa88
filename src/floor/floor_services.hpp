#pragma once
// The floor subsystem's lasting services: the world navigation grid (MasterGridManager) and the
// chunk library every floor view builds from. Created once at start-up next to the Game; the rooms
// of the floor views register with its grid and unregister when they leave, so it outlives them
// (a room leaving after it is gone finds it gone and does nothing).
#include <filesystem>

#include "engine/object.hpp"
#include "floor/chunk_library.hpp"
#include "floor/master_grid_manager.hpp"

namespace game {

class FloorServices : public eng::Object {
public:
    explicit FloorServices(std::filesystem::path resource_root) : chunks(std::move(resource_root)) {}

    MasterGridManager master_grid_manager;
    ChunkLibrary chunks;
};

}  // namespace game
