#pragma once
// The progression services speak to one another through small interfaces; these adapters make
// each real service serve the interface the others hold, and the Game wires them.
#include <optional>
#include <string>

#include "core/reward_goals.hpp"
#include "core/unlock_rewards.hpp"

namespace game {

class QuestManager;
class AchievementManager;
class RewardUnlockManager;

// The quests' completed goals, as the reward queue sees them.
class QuestRewardGoals final : public RewardGoals {
public:
    explicit QuestRewardGoals(QuestManager& q) : quests_(q) {}
    bool has_unclaimed() const override;
    std::optional<std::string> take_first_unclaimed() override;
    void claim(const std::string& id) override;

private:
    QuestManager& quests_;
};

class AchievementRewardGoals final : public RewardGoals {
public:
    explicit AchievementRewardGoals(AchievementManager& a) : achievements_(a) {}
    bool has_unclaimed() const override;
    std::optional<std::string> take_first_unclaimed() override;
    void claim(const std::string& id) override;

private:
    AchievementManager& achievements_;
};

// The unlock service, as quest and achievement rewards reach it.
class UnlockRewardsOf final : public UnlockRewards {
public:
    explicit UnlockRewardsOf(RewardUnlockManager& u) : unlocks_(u) {}
    std::string unlock_random_from_pool(const std::string& pool_id) override;
    void unlock_item(const std::string& path) override;
    void unlock_class(const std::string& path) override;
    void unlock_cosmetic(const std::string& path) override;
    bool is_unlocked(const std::string& path) const override;
    bool pool_has_available_items(const std::string& pool_id) const override;

private:
    RewardUnlockManager& unlocks_;
};

}  // namespace game
