#pragma once
// What passes from attacker to defender: the blow on its way, and what it did on arrival. Plain values;
// the damage rules that fill and read them belong to the character, the effect queue and the battle.
#include <string>

namespace game {

class Character;

struct Attack {
    struct Info {
        std::string name;           // filled by no rule
        int damage = 0;             // delivered before the defender's armor
        int damage_type = 0;        // carried along; no rule reads it
        bool ignore_armor = false;  // skips the defender's armor and its "Exposed" rule
    };
    Info info;
};

struct AttackResult {
    struct Info {
        std::string name;               // filled by no rule
        Character* attacker = nullptr;  // filled by no rule; never owns
        Character* defender = nullptr;  // named by the effect queue for ability damage; never owns
        int incoming_damage = 0;        // the attack's damage as it arrived
        int blocked_damage = 0;         // armor the defender lost to this blow
        int prevented_damage = 0;       // damage the defender's Ward prevented
        int net_damage = 0;             // health lost: damage past armor minus the prevented part
        bool dodged = false;            // set by no rule; a reader that finds it plays a dodge
    };
    Info info;
};

}  // namespace game
