/*
 * Turns bus signals and battle checks into lifetime counts and achievement payouts. A signal ends
 * in increment_stat, whose check_stat completes the records that reached their target, while the
 * check functions go straight to a record by id. Both routes meet in complete, which either queues
 * the id for a later claim or, when no unlock can be delivered, claims it at once.
 * claim_achievement is the one place that pays. The record's status carries the state between
 * these steps, so it is moved forward before any signal goes out or any reward is paid.
 */
#include "core/achievement_manager.hpp"

#include <algorithm>
#include <climits>
#include <limits>

#include <fmt/format.h>

#include "core/character.hpp"
#include "core/game_progress.hpp"
#include "core/reward_keys.hpp"
#include "core/save_id_list.hpp"
#include "core/save_values.hpp"
#include "core/signal_bus.hpp"
#include "core/unlock_rewards.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "AchievementManager";
constexpr std::string_view REWARD_POOL = "common_items";

// One row of the authored table. An empty stat means that no count can complete the row, only a
// check that names its id; its target then serves just the progress display.
struct AchievementSeed {
    std::string_view id;
    std::string_view stat;
    int target;
};

// Table order. Every achievement pays one item from the common pool.
constexpr std::array<AchievementSeed, 10> SEEDS{{
    {"first_death", "total_deaths", 1},
    {"seasoned_corpse", "total_deaths", 5},
    {"first_boss", "bosses_defeated", 1},
    {"pest_control", "total_enemies_killed", 50},
    {"good_citizen", "quests_completed", 10},
    {"dungeon_deals", "vendor_purchases", 1},
    {"nothing_personal", "", 1},
    {"totally_under_control", "", 1},
    {"not_so_fast", "", 1},
    {"village_hero", "", 3},
}};

// Expands the seeds into full records. The text keys come from the id, so "first_boss" needs the
// translations "first_boss_title" and "first_boss_description". Status and hidden keep the
// record's defaults.
std::vector<AchievementRecord> build_table() {
    std::vector<AchievementRecord> table;
    for (const auto& seed : SEEDS) {
        AchievementRecord record;
        record.id = seed.id;
        record.title = std::string(seed.id) + "_title";
        record.description = std::string(seed.id) + "_description";
        record.stat = seed.stat;
        record.target_value = seed.target;
        record.rewards = Dict{{reward_key::UNLOCK_ITEM_POOL, REWARD_POOL}};
        table.push_back(std::move(record));
    }
    return table;
}

// Shared prefix for the load warnings. It is also handed to read_saved_ids as its reporter, so it
// has to stay callable with a single text.
void warn_section(std::string_view text) {
    eng::log_warn(LOG, fmt::format("save section \"achievements\": {}", text));
}


}  // namespace

AchievementManager::AchievementManager(SignalBus& bus, Wallet& wallet, const GameProgress& progress, Hooks hooks)
    : hooks(std::move(hooks)), bus_(bus), wallet_(wallet), progress_(progress), achievements_(build_table()) {
    // Keeps the rewards by table position before complete can replace any of them. new_game relies
    // on both lists having the same length and order, so the table must not be resorted or resized
    // after this.
    for (const auto& record : achievements_) authored_rewards_.push_back(record.rewards);
    connect_bus();
}

AchievementManager::~AchievementManager() = default;

// Called once, from the constructor; a second call would connect the handlers again and count each
// event twice.
void AchievementManager::connect_bus() {
    bus_.enemy_killed.connect([this](GlobalEnums::EnemyID) { increment_stat("total_enemies_killed"); }, this);
    bus_.hero_died.connect([this] { increment_stat("total_deaths"); }, this);
    bus_.hero_dealt_damage.connect([this](int amount) { increment_stat("total_damage_dealt", amount); }, this);
    bus_.villager_rescued.connect(
        [this] {
            // The population does not count this rescue yet: it rises when the reward message closes.
            if (progress_.v1_population >= VILLAGE_HERO_POPULATION) complete_if_in_progress("village_hero");
        },
        this);
    bus_.boss_defeated.connect([this] { increment_stat("bosses_defeated"); }, this);
    bus_.used_stairs.connect([this] { on_used_stairs(); }, this);
    bus_.gold_gain.connect([this](int amount) { increment_stat("gold_earned", amount); }, this);
    // Counts every completed quest. The quest's id is deliberately not looked at: a quest may share
    // its id with an achievement ("village_hero") and must never stand in for it.
    bus_.quest_completed.connect([this](const std::string&) { increment_stat("quests_completed"); }, this);
    bus_.bought_from_dungeon_vendor.connect([this] { increment_stat("vendor_purchases"); }, this);
    // The ward count is per turn and not a lifetime statistic, so it is neither in the stats array
    // nor in the save.
    bus_.new_turn_started.connect([this] { times_damage_prevented_this_turn_ = 0; }, this);
    bus_.ward_absorbed.connect([this](Character* character, int) { on_ward_absorbed(character); }, this);
}

AchievementRecord* AchievementManager::find_achievement(std::string_view achievement_id) {
    for (auto& record : achievements_)
        if (record.id == achievement_id) return &record;
    return nullptr;
}

const AchievementRecord* AchievementManager::find_achievement(std::string_view achievement_id) const {
    for (const auto& record : achievements_)
        if (record.id == achievement_id) return &record;
    return nullptr;
}

// Gives a writable count, or null for an unknown name. Writing through it does not look at the
// achievements; whoever changes a count during play calls check_stat afterwards, while loading
// leaves that out on purpose of restoring the saved statuses.
std::int64_t* AchievementManager::stat_slot(std::string_view stat) {
    for (std::size_t i = 0; i < STAT_NAMES.size(); ++i)
        if (STAT_NAMES[i] == stat) return &stats_[i];
    return nullptr;
}

std::int64_t AchievementManager::get_stat(std::string_view stat) const {
    for (std::size_t i = 0; i < STAT_NAMES.size(); ++i)
        if (STAT_NAMES[i] == stat) return stats_[i];
    return 0;
}

std::vector<std::pair<std::string_view, std::int64_t>> AchievementManager::lifetime_stats() const {
    std::vector<std::pair<std::string_view, std::int64_t>> out;
    for (std::size_t i = 0; i < STAT_NAMES.size(); ++i) out.emplace_back(STAT_NAMES[i], stats_[i]);
    return out;
}

// ---- statistics and completion ------------------------------------------------------------------

void AchievementManager::increment_stat(std::string_view stat, int amount) {
    std::int64_t* slot = stat_slot(stat);
    if (!slot) {
        eng::log_warn(LOG, fmt::format("AchievementManager: unknown stat '{}'", stat));
        return;
    }
    // The count stops at the limits of the 64-bit range, as signed overflow is undefined. The test
    // subtracts from the limit instead of adding to the count, so it cannot overflow itself: with
    // amount 5, any count above highest - 5 becomes highest.
    constexpr auto highest = std::numeric_limits<std::int64_t>::max();
    constexpr auto lowest = std::numeric_limits<std::int64_t>::min();
    if (amount > 0 && *slot > highest - amount) {
        *slot = highest;
    } else if (amount < 0 && *slot < lowest - amount) {
        *slot = lowest;
    } else {
        *slot += amount;
    }
    check_stat(stat);
}

// Expects a name from STAT_NAMES. Several records may measure one statistic: at the fifth death
// "first_death" is already done and skipped, while "seasoned_corpse" meets its target of 5 and
// completes.
void AchievementManager::check_stat(std::string_view stat) {
    const std::int64_t value = get_stat(stat);
    for (auto& record : achievements_) {
        if (record.stat != stat || record.is_done()) continue;
        // A first change of the statistic opens a locked record, even when the target is still far
        // away. The checks that go through complete_if_in_progress do not open one.
        if (record.status == AchievementStatus::LOCKED) record.status = AchievementStatus::IN_PROGRESS;
        if (value >= record.target_value) complete(record);
    }
}

// Callers make sure the record is not done yet; nothing in here tests it again.
void AchievementManager::complete(AchievementRecord& achievement) {
    const std::string id = achievement.id;
    // Set before the signal, so a listener that raises the same statistic finds the record done
    // and cannot complete it a second time.
    achievement.status = AchievementStatus::COMPLETED;
    eng::log_info(LOG, "Achievement completed: " + id);
    bus_.achievement_completed.emit(id);

    const bool holds_pool = achievement.rewards.contains(reward_key::UNLOCK_ITEM_POOL);
    if (holds_pool || achievement.rewards.contains(reward_key::UNLOCK_ITEM)) {
        // Only a pool can turn out to be used up. A single-item reward, or a pool while no unlock
        // service is set, counts as deliverable and waits in the list.
        bool deliverable = true;
        if (holds_pool && unlocks_) {
            // A pool reward without a readable name yields nothing here and so falls through to
            // gold.
            const auto pool = reward_text(achievement.rewards, reward_key::UNLOCK_ITEM_POOL, LOG);
            deliverable = pool && unlocks_->pool_has_available_items(*pool);
        }
        if (deliverable) {
            unclaimed_achievements.push_back(id);
            // The description is translated first, because it is inserted as finished text into
            // the translated notification.
            const std::string description = eng::tr(achievement.description);
            bus_.show_notification.emit(eng::tr("achievement_complete", {{"description", description}}));
            return;
        }
        eng::log_info(LOG, "Giving a gold reward for an achievement. This should not have happened!");
        // Replaces the reward in the record itself, since claim_achievement reads it from there.
        // The swap lasts until new_game restores the authored reward; the save holds statuses
        // only.
        achievement.rewards = Dict{{reward_key::GOLD, reward_key::FALLBACK_GOLD}};
    }
    claim_achievement(id);
}

// The guard for the check functions: it lets them be called as often as their condition holds, as
// a record that is completed, claimed or locked is left alone.
void AchievementManager::complete_if_in_progress(std::string_view achievement_id) {
    AchievementRecord* record = find_achievement(achievement_id);
    if (record && record->status == AchievementStatus::IN_PROGRESS) complete(*record);
}

// ---- claims -------------------------------------------------------------------------------------

void AchievementManager::claim_achievement(std::string_view achievement_id) {
    AchievementRecord* record = find_achievement(achievement_id);
    if (!record) return;
    if (record->status == AchievementStatus::CLAIMED) {
        // Each achievement pays once per save; a second claim would pay again.
        eng::log_warn(LOG, fmt::format("achievement \"{}\" is already claimed; nothing is paid", achievement_id));
        return;
    }
    // Copied because the argument may be a view of text that changes while the rewards are paid.
    const std::string id = record->id;
    // Marked before paying, so a claim of the same id set off by the payment stops at the test
    // above. The mark stays even if a reward is skipped below.
    record->status = AchievementStatus::CLAIMED;
    const Dict rewards = record->rewards;

    if (auto gold = rewards.find(reward_key::GOLD); gold != rewards.end()) {
        const auto amount = json_whole_number(*gold);
        // The wallet takes an int, so an amount outside that range is refused before the cast
        // could change its value. The other rewards of the achievement are still applied.
        if (amount && *amount >= INT_MIN && *amount <= INT_MAX) {
            wallet_.add_gold(static_cast<int>(*amount));
            eng::log_info(LOG, fmt::format("Achievement rewarded {} gold", *amount));
        } else {
            eng::log_warn(LOG, "reward \"gold\" should be a whole number; it is skipped");
        }
    }
    apply_unlock_rewards(rewards, unlocks_, LOG, "Achievement unlocked from pool", "achievement");

    bus_.achievement_claimed.emit(id, rewards);
    eng::log_info(LOG, "Achievement claimed: " + id);
}

void AchievementManager::claim_pending_achievements() {
    // Takes the list away before the first claim. An achievement that completes while these are
    // being paid lands in the emptied member list and waits there, instead of changing the list
    // under the loop.
    const std::vector<std::string> pending = std::move(unclaimed_achievements);
    unclaimed_achievements.clear();
    for (const auto& id : pending) claim_achievement(id);
}

// ---- checks -------------------------------------------------------------------------------------

void AchievementManager::check_nothing_personal(int hero_strikes_landed) {
    if (hero_strikes_landed == 0) complete_if_in_progress("nothing_personal");
}

void AchievementManager::check_speed_vs_blitzclaw(int hero_speed, int blitzclaw_speed) {
    if (hero_speed > blitzclaw_speed) complete_if_in_progress("not_so_fast");
}

void AchievementManager::check_bleed_stacks(int stacks) {
    if (stacks >= BLEED_STACKS_TARGET) complete_if_in_progress("bleed_10");
}

// Has to run while the hero still carries battle stats; without them nothing completes.
void AchievementManager::check_battle_win(const Character& hero) {
    if (hero.current_battle_stats && hero.current_battle_stats->current_hp == 1)
        complete_if_in_progress("totally_under_control");
}

// A second route to the achievement that the rescue signal can complete as well, here with the
// count of one run. Whichever comes first wins, and the other finds it done.
void AchievementManager::check_village_hero(int villagers_this_run) {
    if (villagers_this_run >= VILLAGE_HERO_POPULATION) complete_if_in_progress("village_hero");
}

void AchievementManager::check_ward_count(int ward_absorbs_this_turn) {
    if (ward_absorbs_this_turn >= WARDS_PER_TURN_TARGET) complete_if_in_progress("ward_twice");
}

// Compares identity, so wards of other characters do not count. Without a hook, or while it gives
// no hero, every absorb is ignored.
void AchievementManager::on_ward_absorbed(Character* character) {
    const Character* hero = hooks.hero ? hooks.hero() : nullptr;
    if (!character || character != hero) return;
    ++times_damage_prevented_this_turn_;
    check_ward_count(times_damage_prevented_this_turn_);
}

eng::Task<> AchievementManager::on_used_stairs() {
    // The stairs raise the floor number after announcing the descent.
    co_await eng::next_frame();
    std::int64_t* reached = stat_slot("floors_reached");
    // This statistic is a record depth and not a sum, which is why it bypasses increment_stat:
    // with 4 reached, floor 3 changes nothing and floor 5 sets it to 5.
    if (progress_.v1_current_floor <= *reached) co_return;
    *reached = progress_.v1_current_floor;
    check_stat("floors_reached");
}

// ---- queries ------------------------------------------------------------------------------------

std::vector<std::string> AchievementManager::get_visible_achievements() const {
    std::vector<std::string> ids;
    for (const auto& record : achievements_)
        if (!record.hidden || record.status != AchievementStatus::LOCKED) ids.push_back(record.id);
    return ids;
}

// A finished record never reads below its target, yet a higher count still shows: "pest_control"
// gives 73 after 73 kills. "village_hero" measures nothing, so it jumps from 0 to 3 on completion.
std::int64_t AchievementManager::get_measured_value(std::string_view achievement_id) const {
    const AchievementRecord* record = find_achievement(achievement_id);
    if (!record) return 0;
    const std::int64_t measured = record->stat.empty() ? 0 : get_stat(record->stat);
    return record->is_done() ? std::max<std::int64_t>(measured, record->target_value) : measured;
}

double AchievementManager::get_progress(std::string_view achievement_id) const {
    const AchievementRecord* record = find_achievement(achievement_id);
    // Also keeps a target of 0 or less out of the division; such a record reads as full once done
    // and empty before.
    if (!record || record->target_value <= 0) return record && record->is_done() ? 1.0 : 0.0;
    const double share =
        static_cast<double>(get_measured_value(achievement_id)) / static_cast<double>(record->target_value);
    // Counts go on rising after completion, so 7 deaths against a target of 5 would give 1.4
    // without the clamp; 3 deaths give 0.6.
    return std::clamp(share, 0.0, 1.0);
}

// ---- save section -------------------------------------------------------------------------------

Dict AchievementManager::get_save_data() {
    Dict stats = Dict::object();
    for (std::size_t i = 0; i < STAT_NAMES.size(); ++i) stats[std::string(STAT_NAMES[i])] = stats_[i];
    Dict statuses = Dict::object();
    // Each status is wrapped in an object, so a completed record is stored as {"status": 2}.
    // load_save_data expects the same shape.
    for (const auto& record : achievements_) statuses[record.id] = Dict{{"status", to_int(record.status)}};
    return Dict{
        {"lifetime_stats", std::move(stats)},
        {"achievement_statuses", std::move(statuses)},
        {"unclaimed_achievements", unclaimed_achievements},
    };
}

// Applies the section on top of the current state and resets nothing first. It raises no signals
// and completes nothing, so a restored count is compared with its targets only when that statistic
// next changes.
void AchievementManager::load_save_data(const Dict& data) {
    if (!data.is_object()) {
        warn_section("should be an object; it is ignored");
        return;
    }
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "lifetime_stats") {
            if (!value.is_object()) {
                warn_section("\"lifetime_stats\" should be an object; the statistics keep their counts");
                continue;
            }
            for (auto entry = value.begin(); entry != value.end(); ++entry) {
                std::int64_t* slot = stat_slot(entry.key());
                if (!slot) {
                    warn_section(fmt::format("unknown statistic {} is skipped", shown_text(entry.key())));
                    continue;
                }
                const auto count = json_whole_number(entry.value());
                if (!count || *count < 0) {
                    warn_section(fmt::format("count {} of \"{}\" should be a whole number from 0; it keeps its count",
                                             shown_value(entry.value()), entry.key()));
                    continue;
                }
                *slot = *count;
            }
        } else if (key == "achievement_statuses") {
            if (!value.is_object()) {
                warn_section("\"achievement_statuses\" should be an object; the achievements keep their statuses");
                continue;
            }
            for (auto entry = value.begin(); entry != value.end(); ++entry) {
                AchievementRecord* record = find_achievement(entry.key());
                if (!record) {
                    warn_section(
                        fmt::format("status of the unknown achievement {} is skipped", shown_text(entry.key())));
                    continue;
                }
                const Json& saved = entry.value();
                // The end iterator stands for "no status" and covers both a value that is no
                // object and an object without the key.
                const auto status = saved.is_object() && saved.contains("status") ? saved.find("status") : saved.end();
                const auto number = status != saved.end() ? json_whole_number(*status) : std::nullopt;
                const auto read = number ? from_int<AchievementStatus>(*number) : std::nullopt;
                if (!read) {
                    warn_section(fmt::format("status {} of \"{}\" is no achievement status; it keeps its status",
                                             shown_value(saved), record->id));
                    continue;
                }
                record->status = *read;
            }
        } else if (key == "unclaimed_achievements") {
            if (!value.is_array()) {
                warn_section("\"unclaimed_achievements\" should be a list of ids; the list is kept as it was");
                continue;
            }
            // Replaces the whole list instead of adding to it, so loading twice does not queue an
            // id twice.
            unclaimed_achievements = read_saved_ids(
                value, key, [this](const std::string& id) { return find_achievement(id) != nullptr; }, warn_section);
        } else {
            warn_section(fmt::format("unknown key {} is ignored", shown_text(key)));
        }
    }
}

void AchievementManager::new_game() {
    stats_.fill(0);
    for (std::size_t i = 0; i < achievements_.size(); ++i) {
        // Records start open, not locked, because the check functions complete nothing else.
        achievements_[i].status = AchievementStatus::IN_PROGRESS;
        // A reward traded for gold because the pool was used up comes back with the fresh pool.
        achievements_[i].rewards = authored_rewards_[i];
    }
    unclaimed_achievements.clear();
    times_damage_prevented_this_turn_ = 0;
}

}  // namespace game
