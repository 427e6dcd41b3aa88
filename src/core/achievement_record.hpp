#pragma once
// One achievement of the achievement table: what it measures, how far it must go, where it stands
// and what it pays. Statuses outlive runs; only a new game starts them again.
#include <string>

#include <nlohmann/json.hpp>

#include "core/enum_names.hpp"
#include "core/fwd.hpp"

#define EMBER_ACHIEVEMENT_STATUS_VALUES(X) X(LOCKED, 0) X(IN_PROGRESS, 1) X(COMPLETED, 2) X(CLAIMED, 3)

namespace game {

// The save file stores the number.
EMBER_DECLARE_ENUM(AchievementStatus, EMBER_ACHIEVEMENT_STATUS_VALUES);
EMBER_ENUM_TRAITS(AchievementStatus, EMBER_ACHIEVEMENT_STATUS_VALUES);

struct AchievementRecord {
    std::string id;
    std::string title;        // translation key
    std::string description;  // translation key
    bool hidden = false;      // a hidden one is listed only once it is no longer LOCKED
    // The lifetime statistic it measures, or "" for one completed by a check.
    std::string stat;
    int target_value = 1;
    AchievementStatus status = AchievementStatus::IN_PROGRESS;
    Dict rewards = Dict::object();  // reward_key -> value

    bool is_done() const { return status == AchievementStatus::COMPLETED || status == AchievementStatus::CLAIMED; }
};

}  // namespace game

#undef EMBER_ACHIEVEMENT_STATUS_VALUES
