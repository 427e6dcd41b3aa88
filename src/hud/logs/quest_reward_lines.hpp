#pragma once
// What the quest log's fly-out says a quest pays: one line per reward kind, the picture of the
// last kind that has one, and whether the note on end-of-run unlocks shows.
#include <string>

#include "core/fwd.hpp"

namespace game {

struct QuestRewardLines {
    std::string text;     // the lines joined by line breaks
    std::string picture;  // empty: the picture is left as it was
    bool unlock_note = false;
};

QuestRewardLines describe_quest_rewards(const Dict& rewards);

}  // namespace game
