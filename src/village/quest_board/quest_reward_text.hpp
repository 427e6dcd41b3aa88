#pragma once
// The reward lines the quest board shows for a quest: one translated line per reward the quest
// gives, in a fixed order (gold first), keys it does not know giving none.
#include <string>
#include <string_view>
#include <vector>

#include "core/fwd.hpp"

namespace game {

std::vector<std::string> quest_reward_lines(const Dict& rewards);
// The translation key naming an item pool by its rarity, from the pool's name.
std::string_view item_pool_reward_key(std::string_view pool);

}  // namespace game
