#pragma once
// The progress record as the run holder, the purse and the Game see it. Until the real record is
// wired in this names the stand-in; wiring it in is this alias (and the Game's construction of it).
#include "core/progress_stand_in.hpp"

namespace game {

using ProgressRecord = ProgressStandIn;

}  // namespace game
