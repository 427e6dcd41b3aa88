/*
 * Applies the by-name rules to lists that the callers own and keeps no state itself. The adders
 * look for a clash before appending and leave the list untouched when they refuse.
 */
#include "core/buff.hpp"

#include <algorithm>

namespace game {

bool try_add_buff(std::vector<Buff>& held, const Buff& new_buff) {
    // Only the newcomer's flag is read, so a held unique buff does not keep out a non-unique one
    // of its name.
    if (new_buff.buff_stats.unique) {
        for (const auto& buff : held)
            if (buff.buff_stats.name == new_buff.buff_stats.name) return false;
    }
    held.push_back(new_buff);
    return true;
}

void remove_buffs_named(std::vector<Buff>& held, std::string_view name) {
    // Without a match the list stays as it was.
    std::erase_if(held, [&](const Buff& buff) { return buff.buff_stats.name == name; });
}

bool try_add_battle_buff(std::vector<BattleBuff>& held, const BattleBuff& buff) {
    if (buff.unique && holds_battle_buff(held, buff.buff_name)) return false;
    held.push_back(buff);
    return true;
}

void remove_battle_buffs_named(std::vector<BattleBuff>& held, std::string_view name) {
    std::erase_if(held, [&](const BattleBuff& buff) { return buff.buff_name == name; });
}

bool holds_battle_buff(const std::vector<BattleBuff>& held, std::string_view name) {
    return std::any_of(held.begin(), held.end(), [&](const BattleBuff& buff) { return buff.buff_name == name; });
}

}  // namespace game
