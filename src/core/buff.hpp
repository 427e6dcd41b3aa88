#pragma once
// Stat changes that outlast a blow: a run-long Buff on the hero (abilities, origins, rewards, events)
// and a BattleBuff on one fighter for at most one battle. Both are identified by name. The list rules
// below are the whole of their uniqueness logic; the character wraps them with its recalculation and
// events.
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct Buff {
    struct Stats {
        std::string name;                  // identity: uniqueness and removal go by it
        std::string display_name = "???";  // text or translation key shown in the hero's buff fly-out
        int max_hp = 0;
        int min_attack = 0;
        int max_attack = 0;
        int max_armor = 0;  // run-long armor comes as max armor; the modified armor follows it
        int speed = 0;
        bool unique = false;  // refused while a buff of the same name is held
    };
    Stats buff_stats;
};

struct BattleBuff {
    std::string buff_name;  // identity: uniqueness and removal go by it
    bool unique = false;    // ignored while one of the same name is held
    int max_hp = 0;
    int min_attack = 0;
    int max_attack = 0;
    int armor = 0;  // added to the live battle armor at every recalculation
    int max_armor = 0;
    int speed = 0;
    int strikes = 0;  // extra strikes per turn
};

// A unique newcomer is refused while any buff of its name is held, whatever the held one's own flag;
// anything else is appended, so non-unique buffs of one name stack. Returns whether it was added.
bool try_add_buff(std::vector<Buff>& held, const Buff& new_buff);
// Drops every held buff of that name.
void remove_buffs_named(std::vector<Buff>& held, std::string_view name);

// The same rule for a fighter's battle buffs, by buff_name.
bool try_add_battle_buff(std::vector<BattleBuff>& held, const BattleBuff& buff);
void remove_battle_buffs_named(std::vector<BattleBuff>& held, std::string_view name);
bool holds_battle_buff(const std::vector<BattleBuff>& held, std::string_view name);

}  // namespace game
