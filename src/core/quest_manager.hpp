#pragma once
// The quests of a run. The service owns the quest table, the run's offer of standard quests, the
// active and unclaimed lists and the "quests" section of the save file. Every run starts with all
// quests reset, four of the eight standard quests drawn as the offer and, once the tutorial floor is
// done, the first boss quest accepted; each stair descent can add one more standard quest to the
// offer. Progress comes from bus events. A completed quest pays at once (gold, consumables, run buffs,
// bag slots), except an item unlock, which waits in `unclaimed_quests` for the reward reveal.
//
// Two chains run beside the offer: the tutorial chain (rescue, torch, key, goblin, mirror knight) and
// the boss quests, one per boss, generated when first needed and kept until the program ends.
#include <deque>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "core/buff.hpp"
#include "core/global_enums.hpp"
#include "core/quest_record.hpp"
#include "core/save_section.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace eng {
class Rng;
}

namespace game {

class GameProgress;
class SignalBus;
class UnlockRewards;
class Wallet;

// A quest's texts, translated for display.
struct QuestStrings {
    std::string title;
    std::string description_title;
    std::string description;
};

class QuestManager final : public eng::Object, public SaveSection {
public:
    using QuestStatus = game::QuestStatus;

    static constexpr int MAX_ACTIVE_QUESTS = 5;
    // Standard quests the board can offer at once; a descent tops the offer up to this.
    static constexpr int OFFER_SIZE = 4;
    static constexpr double CONSUMABLE_DELAY = 0.2;      // before each consumable of a reward
    static constexpr double TUTORIAL_ARROW_DELAY = 2.0;  // after the goblin step of the tutorial
    static constexpr int TUTORIAL_ARROW_SECONDS = 5;
    static constexpr double NEXT_BOSS_QUEST_DELAY = 0.5;  // after a boss win, so the new boss is rolled
    static constexpr int BOSS_FLOOR_STEP = 5;
    static constexpr int BOSS_QUEST_GOLD = 300;
    static constexpr std::string_view BOSS_QUEST_PREFIX = "defeat_boss_";
    static constexpr std::string_view FINAL_BOSS_QUEST = "defeat_final_boss";
    static constexpr std::string_view TUTORIAL_RESCUE_QUEST = "rescue_tutorial";
    static constexpr std::string_view QUEST_COMPLETE_NOTIFICATION = "[color=Yellow]Quest complete![/color]";
    // Shown when a consumable reward finds its kind at the limit; {consumable} names the kind.
    static constexpr std::string_view CONSUMABLE_REWARD_FULL_NOTIFICATION = "notif_consumable_reward_full";

    // How rewards reach the hero and the boss's name is read. An empty hook skips its step with a
    // warning (a consumable is still announced).
    struct Hooks {
        std::function<std::string()> current_boss_name;                    // the run holder's boss name key
        std::function<bool(GlobalEnums::ConsumableItem)> give_consumable;  // into the hero's consumables
        std::function<bool(const Buff&)> give_buff;                        // the hero's run buffs
    };

    // Builds the table and listens to the bus. The services must outlive the manager.
    QuestManager(SignalBus& bus, Wallet& wallet, const GameProgress& progress, eng::Rng& rng, Hooks hooks = {});
    ~QuestManager() override;
    QuestManager(const QuestManager&) = delete;
    QuestManager& operator=(const QuestManager&) = delete;

    Hooks hooks;
    // The unlock service; without one, unlock rewards wait to be claimed and a claim unlocks nothing.
    void set_unlock_rewards(UnlockRewards* unlocks) { unlocks_ = unlocks; }

    // Completed quests whose item unlock waits for the reward reveal, oldest first. The reveal takes ids
    // off the front and claims them; New game empties it; runs leave it alone.
    std::vector<std::string> unclaimed_quests;

    // ---- the table, in insertion order: the fixed quests, then boss quests as they were generated
    const std::deque<QuestRecord>& quests() const { return quests_; }
    QuestRecord* find_quest(std::string_view quest_id);
    const QuestRecord* find_quest(std::string_view quest_id) const;
    // The run's offer: the standard quests the board may show in this run.
    const std::vector<std::string>& unlocked_standard_quests() const { return unlocked_standard_quests_; }
    int current_boss_index() const { return current_boss_index_; }

    // ---- operations
    // Refused, with a log line and no change: an unknown id, a full active list (tested first), a
    // quest that is not AVAILABLE. Otherwise ACTIVE, appended to the active list, quest_accepted.
    bool accept_quest(std::string_view quest_id);
    // Makes the quest AVAILABLE again (repeatable) or CLAIMED, starts its rewards (consumables arrive
    // later; the rest is applied before this returns unless it follows a consumable), announces
    // quest_claimed, frees LOCKED quests and runs the chains. An unknown id does nothing.
    void claim_quest(std::string_view quest_id);
    // Every quest AVAILABLE with no progress, no active quest, boss index 0, quests_cleared, a new
    // offer, the tutorial rescue or the next boss quest. The unclaimed list is kept.
    void new_run();
    void initialize_run_quests();
    // The next boss quest, once the tutorial floor is done and no main quest is active.
    void initialize_main_quests();
    // Adds one standard quest to the offer while fewer than OFFER_SIZE are available; the id, or "".
    std::string unlock_random_quest();
    // Accepts, or first creates, the boss quest of the current boss index.
    void generate_next_boss_quest();
    // The boss quest id for a boss index: defeat_boss_1, defeat_boss_2, defeat_final_boss, then
    // defeat_boss_4 and on.
    static std::string boss_quest_id(int boss_index);

    // The offer's ids that are AVAILABLE and not main quests: what the board shows.
    std::vector<std::string> get_available_quests() const;
    std::vector<std::string> get_active_quests() const { return active_quests_; }
    std::vector<std::string> get_completed_quests() const;
    // Translated texts; a boss quest fills in its boss (and its floor in the description). An unknown
    // id gives empty texts and a warning.
    QuestStrings get_quest_strings(std::string_view quest_id) const;
    // Empties the unclaimed list (the title screen's New game).
    void clear_unclaimed_quests() { unclaimed_quests.clear(); }

    // ---- save section "quests"
    Dict get_save_data() override;
    // Each key only when present. A value of the wrong type, a status or progress out of range and an
    // id the table does not hold are reported and skipped: the state they would have set keeps its
    // value, and nothing is ever added to the table.
    void load_save_data(const Dict& data) override;
    void reset_for_new_game() override { new_run(); }

private:
    void connect_bus();
    bool is_active(std::string_view quest_id) const;
    // Adds progress to an active quest and completes it at its target.
    void track_progress(std::string_view quest_id, int amount = 1);
    void track_if_active(std::string_view quest_id, int amount = 1);
    void complete(QuestRecord& quest);
    // Replaces an undeliverable unlock with the fallback gold and claims at once.
    void fall_back_to_gold(QuestRecord& quest);
    eng::Task<> apply_rewards(Dict rewards);
    void apply_buff_reward(std::string_view buff_name, int amount, int Buff::Stats::*stat);
    void check_quest_unlocks();
    void run_chain_after_claim(std::string_view quest_id);
    void accept_next_tutorial_step(std::string_view quest_id);
    eng::Task<> point_tutorial_arrow();
    void on_villager_rescued();
    void on_enemy_killed(GlobalEnums::EnemyID enemy_id);
    eng::Task<> on_boss_defeated();
    // Keeps the active boss quest on the boss of the run, whichever order the run's reset and the boss
    // roll come in.
    void on_new_boss_generated();
    std::vector<std::string> standard_candidates() const;
    std::string boss_name() const;

    SignalBus& bus_;
    Wallet& wallet_;
    const GameProgress& progress_;
    eng::Rng& rng_;
    UnlockRewards* unlocks_ = nullptr;

    std::deque<QuestRecord> quests_;  // a deque: references stay valid as boss quests are added
    std::vector<std::string> active_quests_;
    std::vector<std::string> unlocked_standard_quests_;
    int current_boss_index_ = 0;
};

}  // namespace game
