#pragma once
// Lifetime statistics and achievements, kept across every run of a save. An achievement completes
// once: when the statistic it measures reaches its target, when a check called from the battle code
// passes, or on a rescue made while the village is large enough. Its reward, an item from a reward
// pool, waits in `unclaimed_achievements` for the reward reveal at the end of the run; a pool already
// used up pays gold at once instead. The service owns the "achievements" section of the save file.
// Statistics and statuses start again only with a new game.
#include <array>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "core/achievement_record.hpp"
#include "core/save_section.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

class Character;
class GameProgress;
class SignalBus;
class UnlockRewards;
class Wallet;

class AchievementManager final : public eng::Object, public SaveSection {
public:
    // The nine lifetime statistics, in save order.
    static constexpr std::array<std::string_view, 9> STAT_NAMES{
        "total_deaths",   "total_damage_dealt", "total_enemies_killed", "bosses_defeated",  "floors_reached",
        "runs_completed", "gold_earned",        "quests_completed",     "vendor_purchases",
    };
    // Village population from which a rescue earns the village achievement.
    static constexpr std::int64_t VILLAGE_HERO_POPULATION = 10;
    static constexpr int BLEED_STACKS_TARGET = 10;
    static constexpr int WARDS_PER_TURN_TARGET = 2;

    struct Hooks {
        std::function<const Character*()> hero;  // the run holder's hero, or null
    };

    // Builds the table and listens to the bus. The services must outlive the manager.
    AchievementManager(SignalBus& bus, Wallet& wallet, const GameProgress& progress, Hooks hooks = {});
    ~AchievementManager() override;
    AchievementManager(const AchievementManager&) = delete;
    AchievementManager& operator=(const AchievementManager&) = delete;

    Hooks hooks;
    // The unlock service; without one, unlock rewards wait to be claimed and a claim unlocks nothing.
    void set_unlock_rewards(UnlockRewards* unlocks) { unlocks_ = unlocks; }

    // Completed achievements whose reward waits for the reveal, oldest first. The reveal takes ids off
    // the front and claims them.
    std::vector<std::string> unclaimed_achievements;

    // ---- the table and the statistics
    const std::vector<AchievementRecord>& achievements() const { return achievements_; }
    AchievementRecord* find_achievement(std::string_view achievement_id);
    const AchievementRecord* find_achievement(std::string_view achievement_id) const;
    // A statistic's count; 0 for a name that is not one of the nine.
    std::int64_t get_stat(std::string_view stat) const;
    // The nine statistics with their counts, in save order.
    std::vector<std::pair<std::string_view, std::int64_t>> lifetime_stats() const;

    // ---- operations
    // Adds to a statistic and completes the achievements measuring it that reach their target. An
    // unknown name is reported and changes nothing.
    void increment_stat(std::string_view stat, int amount = 1);
    // Marks it claimed and pays its rewards. An unknown id, or one already claimed, does nothing.
    void claim_achievement(std::string_view achievement_id);
    // Empties the unclaimed list and claims each of its ids in order.
    void claim_pending_achievements();

    // ---- checks from the battle and the characters; each completes only an IN_PROGRESS achievement
    // A won battle with no hero strike that did net damage.
    void check_nothing_personal(int hero_strikes_landed);
    // A battle opening against the Blitzclaw, the hero strictly faster.
    void check_speed_vs_blitzclaw(int hero_speed, int blitzclaw_speed);
    void check_bleed_stacks(int stacks);
    // The hero's battle health exactly 1.
    void check_battle_win(const Character& hero);
    void check_village_hero(int villagers_this_run);
    void check_ward_count(int ward_absorbs_this_turn);

    // The ids, in table order, that are not hidden or no longer LOCKED.
    std::vector<std::string> get_visible_achievements() const;
    // How far along an achievement is, as the compendium shows it: its statistic's count (0 when it
    // measures none), and the target itself once it is completed, so a finished check achievement
    // never reads as not started. 0 for an unknown id.
    std::int64_t get_measured_value(std::string_view achievement_id) const;
    // get_measured_value over the target, within 0..1; 0 for an unknown id.
    double get_progress(std::string_view achievement_id) const;

    // ---- save section "achievements"
    Dict get_save_data() override;
    // Each key only when present. A value of the wrong type, a count or status out of range, a
    // statistic or id the tables do not hold are reported and skipped: what they would have set keeps
    // its value, and nothing is ever added to the tables.
    void load_save_data(const Dict& data) override;
    void reset_for_new_game() override { new_game(); }

    // Every statistic 0, every achievement IN_PROGRESS with its own reward again, nothing unclaimed.
    void new_game();

private:
    void connect_bus();
    // Walks the achievements measuring `stat` after it changed.
    void check_stat(std::string_view stat);
    void complete(AchievementRecord& achievement);
    void complete_if_in_progress(std::string_view achievement_id);
    eng::Task<> on_used_stairs();
    void on_ward_absorbed(Character* character);
    std::int64_t* stat_slot(std::string_view stat);

    SignalBus& bus_;
    Wallet& wallet_;
    const GameProgress& progress_;
    UnlockRewards* unlocks_ = nullptr;

    std::array<std::int64_t, STAT_NAMES.size()> stats_{};
    std::vector<AchievementRecord> achievements_;
    std::vector<Dict> authored_rewards_;  // by table position, for a new game
    int times_damage_prevented_this_turn_ = 0;
};

}  // namespace game
