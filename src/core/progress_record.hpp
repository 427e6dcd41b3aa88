#pragma once
// The progress record as the run holder, the purse and the Game see it.
#include "core/game_progress.hpp"

namespace game {

using ProgressRecord = GameProgress;

}  // namespace game
