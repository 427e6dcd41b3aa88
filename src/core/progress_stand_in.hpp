#pragma once
// STAND-IN for the progress record (GameProgress), holding only the current-run figures the run
// holder and the purse read and write, under the record's own names. It goes when GameProgress is
// wired in through progress_record.hpp.
#include <cstdint>
#include <vector>

#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

class ProgressStandIn : public eng::Object {
public:
    std::int64_t v1_current_floor = 1;
    std::int64_t v1_gold = 0;
    std::int64_t v1_xp = 0;
    std::int64_t v1_sp = 0;

    // What a save would have written of these figures, one entry per save request.
    struct SavedFigures {
        std::int64_t v1_current_floor, v1_gold, v1_xp, v1_sp;
    };
    std::vector<SavedFigures> saves;
    // How long a save keeps its caller waiting (the real record holds it 0.5 s); 0 finishes at once.
    double save_duration = 0.0;

    // Records the figures at once, then waits save_duration.
    eng::Task<void> save_game();
    // The run-level reset, on the figures held here.
    void reset_run_level_stats();
};

}  // namespace game
