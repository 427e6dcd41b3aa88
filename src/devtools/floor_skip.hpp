#pragma once
// The developers' way down a floor without stairs (the console's "descend", the debug panel's
// go-down button): the wipe closes, and after its 0.6 s the seed and the floor number grow by one,
// the grid is marked unbuilt and used_stairs asks the main game screen for the next floor.
#include "engine/task.hpp"

namespace eng {
class Object;
}

namespace game {

class Game;
class MasterGridManager;

inline constexpr double FLOOR_SKIP_WAIT = 0.6;

// Owned by `owner`: it stops when the owner goes. Without `close_wipe` no wipe is asked for (one that
// nothing would open again), the rest is the same.
eng::Task<> skip_floor(eng::Object& owner, Game& game, MasterGridManager& grid, bool close_wipe);

}  // namespace game
