#pragma once
// One quest of the quest table: its texts, its goal, where it stands in this run and what it pays.
// The table is live state: statuses, progress and even rewards change in place while the game runs.
#include <optional>
#include <string>

#include "core/enum_names.hpp"
#include "core/fwd.hpp"

#include <nlohmann/json.hpp>

// clang-format off
#define EMBER_QUEST_STATUS_VALUES(X) X(LOCKED, 0) X(AVAILABLE, 1) X(ACTIVE, 2) X(COMPLETED, 3) X(CLAIMED, 4)
#define EMBER_QUEST_TYPE_VALUES(X) X(STANDARD, 0) X(MAIN, 1)
// clang-format on

namespace game {

// The save file stores the number.
EMBER_DECLARE_ENUM(QuestStatus, EMBER_QUEST_STATUS_VALUES);
EMBER_ENUM_TRAITS(QuestStatus, EMBER_QUEST_STATUS_VALUES);

// Standard quests are offered at the quest board; main quests (the tutorial rescue and the bosses) are
// handed out by the chains.
EMBER_DECLARE_ENUM(QuestType, EMBER_QUEST_TYPE_VALUES);
EMBER_ENUM_TRAITS(QuestType, EMBER_QUEST_TYPE_VALUES);

struct QuestRecord {
    std::string id;
    // Translation keys.
    std::string title;
    std::string description_title;
    std::string description;
    QuestType quest_type = QuestType::STANDARD;
    int target_value = 1;
    QuestStatus status = QuestStatus::LOCKED;
    int progress = 0;  // may pass the target (98 + 5 is 103 of 100)
    // After its claim the quest is AVAILABLE again (true) or stays CLAIMED until the next run (false).
    bool repeatable = false;
    Dict rewards = Dict::object();  // reward_key -> value
    bool tutorial = false;          // kept out of the run's offer and the stair unlocks
    // Generated boss quests only: the boss's name key and the boss's floor.
    std::optional<std::string> boss_name;
    int boss_floor = 0;

    bool is_boss_quest() const { return boss_name.has_value(); }
    bool is_main() const { return quest_type == QuestType::MAIN; }
};

}  // namespace game

#undef EMBER_QUEST_STATUS_VALUES
#undef EMBER_QUEST_TYPE_VALUES
