#pragma once
// The lines a quest board, a quest card or the achievement compendium shows for a reward map, one per
// reward, translated in the current locale.
#include <string>
#include <string_view>
#include <vector>

#include "core/fwd.hpp"
#include "core/quest_record.hpp"

namespace game {

// In the order rewards are paid; keys that pay nothing of their own (game_complete) and values of the
// wrong type give no line. Amounts fill "{amount}" of "reward_<key>".
std::vector<std::string> describe_rewards(const Dict& rewards);

// "quest_type_standard" or "quest_type_main".
std::string_view quest_type_key(QuestType type);

}  // namespace game
