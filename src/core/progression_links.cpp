/*
 * Forwards reward and unlock calls to the managers held by reference, which must therefore outlive
 * these adapters. The unclaimed lists stay inside the managers: taking an id removes it there, and
 * claiming is a separate call made with the id that was taken.
 */
#include "core/progression_links.hpp"

#include <algorithm>

#include "core/achievement_manager.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_unlock_manager.hpp"

namespace game {

namespace {
// Takes the oldest entry and keeps the rest in order. The id is copied out before the erase, which
// would destroy it; an empty list gives nullopt.
std::optional<std::string> take_first(std::vector<std::string>& ids) {
    if (ids.empty()) return std::nullopt;
    std::string id = ids.front();
    ids.erase(ids.begin());
    return id;
}
}  // namespace

bool QuestRewardGoals::has_unclaimed() const { return !quests_.unclaimed_quests.empty(); }
std::optional<std::string> QuestRewardGoals::take_first_unclaimed() { return take_first(quests_.unclaimed_quests); }
// claim_quest leaves unclaimed_quests alone, so an id not taken first would stay queued.
void QuestRewardGoals::claim(const std::string& id) { quests_.claim_quest(id); }

bool AchievementRewardGoals::has_unclaimed() const { return !achievements_.unclaimed_achievements.empty(); }
std::optional<std::string> AchievementRewardGoals::take_first_unclaimed() {
    return take_first(achievements_.unclaimed_achievements);
}
void AchievementRewardGoals::claim(const std::string& id) { achievements_.claim_achievement(id); }

std::string UnlockRewardsOf::unlock_random_from_pool(const std::string& pool_id) {
    return unlocks_.unlock_random_from_pool(pool_id);
}
void UnlockRewardsOf::unlock_item(const std::string& path) { unlocks_.unlock_item(path); }
void UnlockRewardsOf::unlock_class(const std::string& path) { unlocks_.unlock_class(path); }
void UnlockRewardsOf::unlock_cosmetic(const std::string& path) { unlocks_.unlock_cosmetic(path); }
bool UnlockRewardsOf::is_unlocked(const std::string& path) const { return unlocks_.is_unlocked(path); }
bool UnlockRewardsOf::pool_has_available_items(const std::string& pool_id) const {
    return unlocks_.pool_has_available_items(pool_id);
}

}  // namespace game
