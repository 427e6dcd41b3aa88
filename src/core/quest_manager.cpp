/*
 * Keeps the quest table and moves its records through their states as game events arrive. Bus
 * signals advance active quests; reaching the target completes a quest, which is then claimed at
 * once or queued in unclaimed_quests when it promises an item unlock that may still be obtainable.
 * A claim hands out rewards, opens locked quests and may accept the next tutorial or boss quest,
 * so one kill can run through tracking, completion, claiming and acceptance in a single call
 * chain. quests_ holds the records, while the active, offered and unclaimed lists hold ids that
 * are looked up again when needed.
 */
#include "core/quest_manager.hpp"

#include <algorithm>
#include <array>
#include <climits>
#include <utility>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/game_progress.hpp"
#include "core/reward_keys.hpp"
#include "core/save_id_list.hpp"
#include "core/save_values.hpp"
#include "core/signal_bus.hpp"
#include "core/unlock_rewards.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "QuestManager";

using GlobalEnums::ConsumableItem;
using GlobalEnums::EnemyID;

// The fixed part of the table, in table order. Text keys follow the id, except for the tutorial chain,
// whose records are numbered.
struct QuestSeed {
    std::string_view id;
    QuestType type;
    int target;
    // Decides where a claim leads: back to AVAILABLE with progress 0, or to CLAIMED.
    bool repeatable;
    bool tutorial;
    // Holds only until the first change: new_run makes every quest AVAILABLE, whatever is set
    // here.
    QuestStatus start_status;
    int text_number;  // 0: the id's own keys; otherwise tutorial_quest_<n>_*
    Dict rewards;
};

// Turns the seeds into full records. The deque matters: generate_next_boss_quest appends records
// while callers such as complete still hold a reference to one, and push_back on a deque leaves
// references to its elements valid. A vector could reallocate and leave them dangling.
std::deque<QuestRecord> build_table() {
    using enum QuestType;
    const QuestStatus L = QuestStatus::LOCKED, A = QuestStatus::AVAILABLE;
    namespace k = reward_key;
    const std::vector<QuestSeed> seeds{
        {"goblin_slayer", STANDARD, 5, true, false, L, 0, {{k::CONSUMABLE_POTION, 1}}},
        {"skeleton_bane", STANDARD, 5, true, false, L, 0, {{k::GOLD, 50}}},
        {"blitzclaw_hunter", STANDARD, 3, true, false, L, 0, {{k::BUFF_SPEED, 1}}},
        {"defeat_mirror_knight", MAIN, 1, false, false, A, 0, {{k::UNLOCK_SLOTS, 2}}},
        {"rescue_tutorial", MAIN, 1, false, true, L, 1, {{k::CONSUMABLE_KEY, 2}}},
        {"village_hero", STANDARD, 3, true, false, L, 0, {{k::CONSUMABLE_TORCH, 1}}},
        {"battle_begins", STANDARD, 100, true, false, A, 0, {{k::BUFF_MAX_ATTACK, 1}}},
        {"defeat_final_boss", MAIN, 1, false, false, L, 0, {{k::GOLD, 500}, {k::GAME_COMPLETE, true}}},
        {"shadow_hunter", STANDARD, 3, true, false, L, 0, {{k::BUFF_SPEED, 1}}},
        {"mimic_hunter", STANDARD, 3, true, false, L, 0, {{k::GOLD, 75}}},
        {"gorgon_slayer", STANDARD, 3, true, false, L, 0, {{k::BUFF_MAX_HP, 5}}},
        {"tutorial_quest_torch", STANDARD, 1, false, true, L, 2, {{k::GOLD, 50}}},
        {"tutorial_quest_key", STANDARD, 1, false, true, L, 3, {{k::GOLD, 50}}},
        {"tutorial_quest_goblin", STANDARD, 1, false, true, L, 4, {{k::CONSUMABLE_POTION, 1}}},
        {"tutorial_quest_mirror_knight", STANDARD, 1, false, true, L, 5, {{k::CONSUMABLE_KEY, 1}}},
    };
    std::deque<QuestRecord> table;
    for (const auto& seed : seeds) {
        QuestRecord quest;
        quest.id = seed.id;
        // goblin_slayer has number 0 and gets "goblin_slayer_title"; tutorial_quest_torch has
        // number 2 and gets "tutorial_quest_2_title".
        const std::string stem =
            seed.text_number == 0 ? std::string(seed.id) : fmt::format("tutorial_quest_{}", seed.text_number);
        quest.title = stem + "_title";
        quest.description_title = stem + "_description_title";
        quest.description = stem + "_description";
        quest.quest_type = seed.type;
        quest.target_value = seed.target;
        quest.status = seed.start_status;
        quest.repeatable = seed.repeatable;
        quest.tutorial = seed.tutorial;
        quest.rewards = seed.rewards;
        table.push_back(std::move(quest));
    }
    return table;
}

// Kill quests, in the order a kill is tested against them.
constexpr std::array<std::pair<std::string_view, EnemyID>, 8> KILL_QUESTS{{
    {"goblin_slayer", EnemyID::GOBLIN},
    {"tutorial_quest_goblin", EnemyID::GOBLIN},
    {"skeleton_bane", EnemyID::SKELETON},
    {"blitzclaw_hunter", EnemyID::BLITZCLAW},
    {"shadow_hunter", EnemyID::SHADOW},
    {"mimic_hunter", EnemyID::MIMIC},
    {"gorgon_slayer", EnemyID::GORGON},
    {"tutorial_quest_mirror_knight", EnemyID::MIRROR_KNIGHT},
}};

// Reward consumables, in the order they are handed over.
struct ConsumableReward {
    std::string_view key;
    ConsumableItem kind;
    std::string_view name;  // translation key of the kind's name
};
constexpr std::array<ConsumableReward, 3> CONSUMABLE_REWARDS{{
    {reward_key::CONSUMABLE_KEY, ConsumableItem::BASIC_KEY, "consumable_key_name"},
    {reward_key::CONSUMABLE_POTION, ConsumableItem::HEALING_POTION, "consumable_potion_name"},
    {reward_key::CONSUMABLE_TORCH, ConsumableItem::EXTRA_TORCH, "consumable_torch_name"},
}};

// The tutorial steps that follow a claim.
constexpr std::array<std::pair<std::string_view, std::string_view>, 3> TUTORIAL_NEXT{{
    {"tutorial_quest_torch", "tutorial_quest_key"},
    {"tutorial_quest_key", "tutorial_quest_goblin"},
    {"tutorial_quest_goblin", "tutorial_quest_mirror_knight"},
}};

constexpr std::string_view VILLAGE_HERO_QUEST = "village_hero";
constexpr std::string_view DAMAGE_QUEST = "battle_begins";
constexpr std::string_view TORCH_QUEST = "tutorial_quest_torch";
constexpr std::string_view DOOR_QUEST = "tutorial_quest_key";
// Has to remain a claimed quest in TUTORIAL_NEXT, because run_chain_after_claim compares it only
// inside the loop over that table.
constexpr std::string_view ARROW_QUEST = "tutorial_quest_goblin";

// A reward amount: a whole number (a real from an older writer is cut), or nullopt with a warning.
std::optional<int> reward_amount(const Dict& rewards, std::string_view key) {
    auto found = rewards.find(key);
    // An absent key is the normal case and stays silent; only a value that is present but unusable
    // is reported.
    if (found == rewards.end()) return std::nullopt;
    const auto number = json_whole_number(*found);
    // Tested before the narrowing cast below, so an amount such as 3000000000 is skipped instead
    // of being changed by the conversion.
    if (!number || *number < INT_MIN || *number > INT_MAX) {
        eng::log_warn(LOG, fmt::format("reward \"{}\" should be a whole number; it is skipped", key));
        return std::nullopt;
    }
    return static_cast<int>(*number);
}

std::string join_ids(const std::vector<std::string>& ids) {
    return fmt::format("[{}]", fmt::join(ids, ", "));
}

void warn_section(std::string_view text) {
    eng::log_warn(LOG, fmt::format("save section \"quests\": {}", text));
}

}  // namespace

QuestManager::QuestManager(SignalBus& bus, Wallet& wallet, const GameProgress& progress, eng::Rng& rng, Hooks hooks)
    : hooks(std::move(hooks)), bus_(bus), wallet_(wallet), progress_(progress), rng_(rng), quests_(build_table()) {
    // Connected last, when the table already exists, so a handler can find its records. No quest
    // is active yet at this point.
    connect_bus();
}

QuestManager::~QuestManager() = default;

void QuestManager::connect_bus() {
    bus_.enemy_killed.connect([this](EnemyID enemy_id) { on_enemy_killed(enemy_id); }, this);
    bus_.villager_rescued.connect([this] { on_villager_rescued(); }, this);
    bus_.rescued_tutorial_villager.connect([this] { on_villager_rescued(); }, this);
    // Heard after the rescue itself: the tutorial floor is not marked complete yet, so this only
    // hands out a boss quest for a rescue made after the tutorial.
    bus_.rescued_tutorial_villager.connect([this] { initialize_main_quests(); }, this);
    // The damage dealt is itself the progress, so a hit of 30 moves the quest by 30. The torch
    // signal's number, by contrast, is ignored.
    bus_.hero_dealt_damage.connect([this](int amount) { track_if_active(DAMAGE_QUEST, amount); }, this);
    bus_.torch_collected.connect([this](int) { track_if_active(TORCH_QUEST); }, this);
    bus_.door_unlocked.connect([this] { track_if_active(DOOR_QUEST); }, this);
    // The returned task is not awaited, so the signal does not wait for the delay before the next
    // boss quest.
    bus_.boss_defeated.connect([this] { on_boss_defeated(); }, this);
    bus_.used_stairs.connect([this] { unlock_random_quest(); }, this);
    bus_.new_boss_generated.connect([this] { on_new_boss_generated(); }, this);
}

// Scans the table in order and returns a pointer into quests_, or null for an unknown id. Callers
// have to test it, since ids also arrive from saves and from outside.
QuestRecord* QuestManager::find_quest(std::string_view quest_id) {
    for (auto& quest : quests_)
        if (quest.id == quest_id) return &quest;
    return nullptr;
}

const QuestRecord* QuestManager::find_quest(std::string_view quest_id) const {
    for (const auto& quest : quests_)
        if (quest.id == quest_id) return &quest;
    return nullptr;
}

// Reads the list of active ids, not the record's status. accept_quest and complete change both
// together, while load_save_data fills them from separate save entries.
bool QuestManager::is_active(std::string_view quest_id) const {
    return std::find(active_quests_.begin(), active_quests_.end(), quest_id) != active_quests_.end();
}

// ---- accepting, progress, completion ------------------------------------------------------------

bool QuestManager::accept_quest(std::string_view quest_id) {
    QuestRecord* quest = find_quest(quest_id);
    if (!quest) {
        eng::log_warn(LOG, fmt::format("Quest not found: {}", quest_id));
        return false;
    }
    // The limit is tested before the status, so a full list refuses an AVAILABLE quest too. Each
    // refusal returns before anything is changed.
    if (active_quests_.size() >= static_cast<std::size_t>(MAX_ACTIVE_QUESTS)) {
        eng::log_info(LOG, "Max active quests reached");
        return false;
    }
    if (quest->status != QuestStatus::AVAILABLE) {
        eng::log_info(LOG, fmt::format("Quest not available: {}", quest_id));
        return false;
    }
    // Status and list are both updated before the signal goes out, so a handler that asks about
    // the quest already finds it active.
    quest->status = QuestStatus::ACTIVE;
    active_quests_.push_back(quest->id);
    const std::string id = quest->id;
    bus_.quest_accepted.emit(id);
    return true;
}

// Event handlers go through here so that signals for quests that were not accepted leave their
// progress alone; track_progress itself does not ask whether a quest is active.
void QuestManager::track_if_active(std::string_view quest_id, int amount) {
    if (is_active(quest_id)) track_progress(quest_id, amount);
}

void QuestManager::track_progress(std::string_view quest_id, int amount) {
    QuestRecord* quest = find_quest(quest_id);
    // A COMPLETED quest is waiting for its claim. Stopping here keeps further events from
    // completing it, and queuing or paying its reward, a second time.
    if (!quest || quest->status == QuestStatus::COMPLETED) return;
    // Added in long long and clamped, since the sum of two ints may overflow: 2147483647 plus 1
    // stays at 2147483647.
    const long long sum = static_cast<long long>(quest->progress) + amount;
    quest->progress = static_cast<int>(std::clamp<long long>(sum, INT_MIN, INT_MAX));
    const std::string id = quest->id;
    // Sent before the completion step, because an immediate claim sets a repeatable quest back to
    // 0. Listeners of goblin_slayer thus see 5 of 5 first.
    bus_.quest_progress_updated.emit(id, quest->progress, quest->target_value);
    // Progress may pass the target, and the surplus is not carried over: battle_begins at 95 with
    // a hit of 30 reaches 125 of 100, completes, and starts again from 0 after its claim.
    if (quest->progress >= quest->target_value) complete(*quest);
}

void QuestManager::complete(QuestRecord& quest) {
    const std::string id = quest.id;
    quest.status = QuestStatus::COMPLETED;
    bus_.quest_completed.emit(id);
    eng::log_info(LOG, "Quest completed: " + id);
    // Removed before any claim, because a claim may accept a follow-up quest and accept_quest
    // refuses it while the list is full.
    std::erase(active_quests_, id);

    if (auto pool = reward_text(quest.rewards, reward_key::UNLOCK_ITEM_POOL, LOG)) {
        // Without an unlock service the reward waits; it is never traded for gold on a guess.
        if (!unlocks_ || unlocks_->pool_has_available_items(*pool)) {
            unclaimed_quests.push_back(id);
            eng::log_info(LOG, "Added a quest to the unclaimed quests array: " + id);
        } else {
            fall_back_to_gold(quest);
        }
    } else if (auto path = reward_text(quest.rewards, reward_key::UNLOCK_ITEM, LOG)) {
        // Reached only when the rewards name no pool. The item is queued unless the service
        // reports it as unlocked already, in which case the quest pays gold instead.
        if (!unlocks_ || !unlocks_->is_unlocked(*path)) {
            unclaimed_quests.push_back(id);
            bus_.show_notification.emit(std::string(QUEST_COMPLETE_NOTIFICATION));
        } else {
            fall_back_to_gold(quest);
        }
    } else {
        // With no item or pool to unlock, nothing has to wait for the player, so the claim follows
        // within the same call.
        claim_quest(id);
    }
}

void QuestManager::fall_back_to_gold(QuestRecord& quest) {
    // Swapped before the claim, because claim_quest reads the rewards from the record. The whole
    // dictionary is replaced, so gold is all that this claim pays.
    quest.rewards = Dict{{reward_key::GOLD, reward_key::FALLBACK_GOLD}};
    claim_quest(quest.id);
}

// ---- claims and rewards -------------------------------------------------------------------------

void QuestManager::claim_quest(std::string_view quest_id) {
    QuestRecord* quest = find_quest(quest_id);
    // An unknown id is ignored. The status is not tested, so callers should claim a completed
    // quest just once; each call pays the rewards.
    if (!quest) return;
    const std::string id = quest->id;
    // goblin_slayer becomes AVAILABLE at 0 and can be accepted again, while defeat_mirror_knight
    // ends as CLAIMED, which accept_quest refuses.
    if (quest->repeatable) {
        quest->status = QuestStatus::AVAILABLE;
        quest->progress = 0;
    } else {
        quest->status = QuestStatus::CLAIMED;
    }
    // A copy, so the rewards and the signal both use what the record held at the moment of the
    // claim, whatever handlers do to it later.
    const Dict rewards = quest->rewards;
    // Not awaited: consumables trickle in afterwards, while the claim goes on at once.
    apply_rewards(rewards);
    bus_.quest_claimed.emit(id, rewards);
    // Has to run before the chain: tutorial_quest_key starts LOCKED, and the chain could not
    // accept it until this step has made it AVAILABLE.
    check_quest_unlocks();
    run_chain_after_claim(id);
}

// Takes the rewards by value, since the coroutine may still be running after claim_quest has
// returned and its local copy is gone. Gold is paid before the first wait. Buffs, unlocks and
// slots come after the last consumable, so a reward of two keys delays them by two waits, and a
// reward without consumables delays them not at all.
eng::Task<> QuestManager::apply_rewards(Dict rewards) {
    if (auto gold = reward_amount(rewards, reward_key::GOLD)) wallet_.add_gold(*gold);

    for (const ConsumableReward& reward : CONSUMABLE_REWARDS) {
        // A missing or unusable amount counts as 0, and the loop then does nothing; a negative
        // amount has the same effect.
        const int count = reward_amount(rewards, reward.key).value_or(0);
        for (int i = 0; i < count; ++i) {
            co_await eng::wait(CONSUMABLE_DELAY);
            // Tested inside the loop, after the wait, so each item uses the hook as it stands at
            // that moment. Without one, the loop still goes through the remaining items and warns
            // for each.
            if (!hooks.give_consumable) {
                eng::log_warn(LOG, fmt::format("no hero to receive the reward \"{}\"", reward.key));
                continue;
            }
            if (!hooks.give_consumable(reward.kind)) {
                // A kind at its limit takes nothing more: the player is told, and nothing is
                // announced as if it had been given.
                bus_.show_notification.emit(
                    eng::tr(CONSUMABLE_REWARD_FULL_NOTIFICATION, {{"consumable", eng::tr(reward.name)}}));
                continue;
            }
            bus_.add_consumable.emit();
        }
    }

    if (auto amount = reward_amount(rewards, reward_key::BUFF_MAX_HP))
        apply_buff_reward("Quest_Buff_max_hp", *amount, &Buff::Stats::max_hp);
    if (auto amount = reward_amount(rewards, reward_key::BUFF_SPEED))
        apply_buff_reward("Quest_Buff_speed", *amount, &Buff::Stats::speed);
    if (auto amount = reward_amount(rewards, reward_key::BUFF_MAX_ATTACK))
        apply_buff_reward("Quest_Buff_max_attack", *amount, &Buff::Stats::max_attack);
    if (auto amount = reward_amount(rewards, reward_key::BUFF_MAX_ARMOR))
        apply_buff_reward("Quest_Buff_max_armor", *amount, &Buff::Stats::max_armor);

    apply_unlock_rewards(rewards, unlocks_, LOG, "Unlocked from pool", "quest");

    if (auto slots = reward_amount(rewards, reward_key::UNLOCK_SLOTS)) {
        // One signal stands for one slot: the 2 of defeat_mirror_knight sends it twice.
        for (int i = 0; i < *slots; ++i) bus_.debug_unlock_slots.emit();
        eng::log_info(LOG, fmt::format("Unlocked {} inventory slot(s)", *slots));
    }
}

// The member pointer picks which stat receives the amount, so one method serves all four buffs.
// The other stats keep the defaults of a new Buff.
void QuestManager::apply_buff_reward(std::string_view buff_name, int amount, int Buff::Stats::*stat) {
    Buff buff;
    buff.buff_stats.name = buff_name;
    buff.buff_stats.display_name = "text_quest_reward";
    buff.buff_stats.*stat = amount;
    // Not unique: every claim adds one more, until the hero is reset for the next run.
    if (!hooks.give_buff) {
        eng::log_warn(LOG, fmt::format("no hero to receive the buff \"{}\"", buff_name));
        return;
    }
    hooks.give_buff(buff);
}

// Opens all quests that are still LOCKED, whichever quest was claimed. Quests in another status
// are passed over, so quest_unlocked is sent only for a real change. The offer in
// unlocked_standard_quests_ is not extended here; that is left to unlock_random_quest.
void QuestManager::check_quest_unlocks() {
    for (auto& quest : quests_) {
        if (quest.status != QuestStatus::LOCKED) continue;
        quest.status = QuestStatus::AVAILABLE;
        const std::string id = quest.id;
        bus_.quest_unlocked.emit(id);
        eng::log_info(LOG, "Quest unlocked: " + id);
    }
}

// Starts whatever follows the claimed quest: a boss quest after the rescue, or the next step from
// TUTORIAL_NEXT. An id that matches neither, such as goblin_slayer, has no follow-up.
void QuestManager::run_chain_after_claim(std::string_view quest_id) {
    if (quest_id == TUTORIAL_RESCUE_QUEST) {
        generate_next_boss_quest();
        return;
    }
    for (const auto& [claimed, next] : TUTORIAL_NEXT) {
        if (quest_id != claimed) continue;
        accept_next_tutorial_step(next);
        // Does not depend on the acceptance above, so the arrow is shown even if the next step was
        // refused.
        if (claimed == ARROW_QUEST) point_tutorial_arrow();
        return;
    }
}

void QuestManager::accept_next_tutorial_step(std::string_view quest_id) {
    // A refusal, for instance because the active list is full, is only logged; the step is not
    // tried again from here.
    if (!accept_quest(quest_id)) eng::log_info(LOG, fmt::format("Failed to set next tutorial quest: {}", quest_id));
}

eng::Task<> QuestManager::point_tutorial_arrow() {
    co_await eng::wait(TUTORIAL_ARROW_DELAY);
    bus_.display_tutorial_arrow.emit(std::string("consumable"), TUTORIAL_ARROW_SECONDS);
}

// ---- events -------------------------------------------------------------------------------------

void QuestManager::on_enemy_killed(EnemyID enemy_id) {
    // The loop does not stop at the first match, because GOBLIN is listed twice: one kill advances
    // both goblin_slayer and tutorial_quest_goblin when both are active.
    for (const auto& [quest_id, kind] : KILL_QUESTS)
        if (kind == enemy_id) track_if_active(quest_id);
}

void QuestManager::on_villager_rescued() {
    // The tutorial villager's own rescue comes before the tutorial floor is marked complete, so it
    // never counts for the village quest.
    if (progress_.tutorial_floor_complete) track_if_active(VILLAGE_HERO_QUEST);
    // Runs for both rescue signals, but has no effect once the tutorial quest has left the active
    // list.
    track_if_active(TUTORIAL_RESCUE_QUEST);
}

eng::Task<> QuestManager::on_boss_defeated() {
    // A copy is walked because track_progress may complete the quest, which erases its id from
    // active_quests_ and can add a new one during the loop.
    const std::vector<std::string> active = active_quests_;
    for (const auto& id : active) {
        const QuestRecord* quest = find_quest(id);
        if (!quest || !quest->is_main()) continue;
        track_progress(id);
        // Raised once per win, and only if a main quest was active; the break keeps a second main
        // quest from counting as well. Going from 0 to 1 makes the quest chosen below the second
        // boss quest.
        ++current_boss_index_;
        break;
    }
    // The battle rolls the next boss right after announcing the win; the next quest names that one.
    co_await eng::wait(NEXT_BOSS_QUEST_DELAY);
    generate_next_boss_quest();
}

void QuestManager::on_new_boss_generated() {
    for (const auto& id : active_quests_) {
        QuestRecord* quest = find_quest(id);
        if (!quest || !quest->is_boss_quest()) continue;
        std::string name = boss_name();
        // The same name again needs no refresh, so only a real change is announced.
        if (*quest->boss_name == name) continue;
        quest->boss_name = std::move(name);
        // The quest log refreshes what it shows of the quest on a progress update.
        bus_.quest_progress_updated.emit(id, quest->progress, quest->target_value);
    }
}

// The result is used as a translation key: get_quest_strings passes it through tr before showing
// it.
std::string QuestManager::boss_name() const {
    if (!hooks.current_boss_name) return "NO BOSS INSTANCE";
    return hooks.current_boss_name();
}

// ---- runs and the offer -------------------------------------------------------------------------

void QuestManager::new_run() {
    // Covers locked and claimed quests as well as boss quests added in earlier runs. It has to
    // come before the two initialize calls, because accept_quest takes only AVAILABLE quests.
    for (auto& quest : quests_) {
        quest.progress = 0;
        quest.status = QuestStatus::AVAILABLE;
    }
    current_boss_index_ = 0;
    // Emptied before anything is accepted, or ids from the last run would use up places under
    // MAX_ACTIVE_QUESTS. unclaimed_quests is not touched, so its ids stay queued.
    active_quests_.clear();
    bus_.quests_cleared.emit();
    // The tutorial flag decides which of these two calls accepts a quest: the rescue while the
    // tutorial floor is incomplete, a boss quest afterwards.
    initialize_run_quests();
    initialize_main_quests();
}

// Selects by kind alone and ignores status. In the built table this gives eight ids, from
// goblin_slayer to gorgon_slayer; boss quests added later are MAIN and stay out.
std::vector<std::string> QuestManager::standard_candidates() const {
    std::vector<std::string> ids;
    for (const auto& quest : quests_)
        if (!quest.tutorial && quest.quest_type == QuestType::STANDARD) ids.push_back(quest.id);
    return ids;
}

void QuestManager::initialize_run_quests() {
    unlocked_standard_quests_.clear();
    std::vector<std::string> candidates = standard_candidates();
    // Shuffling and then cutting the list gives a random offer without duplicates. With fewer
    // candidates than OFFER_SIZE, all of them are offered.
    rng_.shuffle(candidates);
    if (candidates.size() > static_cast<std::size_t>(OFFER_SIZE)) candidates.resize(OFFER_SIZE);
    unlocked_standard_quests_ = std::move(candidates);
    if (!progress_.tutorial_floor_complete) accept_quest(TUTORIAL_RESCUE_QUEST);
}

void QuestManager::initialize_main_quests() {
    if (!progress_.tutorial_floor_complete) return;
    // One active main quest is enough to stop here, so repeated calls, such as one after each
    // tutorial rescue signal, do not stack boss quests.
    for (const auto& id : active_quests_) {
        const QuestRecord* quest = find_quest(id);
        if (quest && quest->is_main()) return;
    }
    generate_next_boss_quest();
}

// Adds one random quest to the offer and returns its id, or an empty string when the offer is full
// or no candidate is left. Only AVAILABLE quests count towards the limit, so accepting an offered
// quest makes room for another the next time stairs are used.
std::string QuestManager::unlock_random_quest() {
    if (get_available_quests().size() >= static_cast<std::size_t>(OFFER_SIZE)) return {};
    std::vector<std::string> candidates;
    for (auto& id : standard_candidates())
        if (std::find(unlocked_standard_quests_.begin(), unlocked_standard_quests_.end(), id) ==
            unlocked_standard_quests_.end())
            candidates.push_back(std::move(id));
    if (candidates.empty()) {
        eng::log_info(LOG, "No more quests to unlock!");
        return {};
    }
    // The result of pick is dereferenced without a test, which relies on the empty check above.
    std::string id = *rng_.pick(candidates);
    unlocked_standard_quests_.push_back(id);
    eng::log_info(LOG, "Quest unlocked: " + id);
    bus_.quest_unlocked.emit(id);
    return id;
}

// Maps the boss index, counted from 0, to a quest id: 0 gives number 1, 1 gives number 2, 2 gives
// the final boss quest, and 3 continues with number 4. A negative index is treated as 0.
std::string QuestManager::boss_quest_id(int boss_index) {
    if (boss_index <= 0) return fmt::format("{}1", BOSS_QUEST_PREFIX);
    if (boss_index == 1) return fmt::format("{}2", BOSS_QUEST_PREFIX);
    if (boss_index == 2) return std::string(FINAL_BOSS_QUEST);
    return fmt::format("{}{}", BOSS_QUEST_PREFIX, boss_index + 1);
}

// Accepts the quest for the current boss index, reusing a record that has this id and building one
// only if there is none. Ids in the table therefore stay unique across runs.
void QuestManager::generate_next_boss_quest() {
    const std::string id = boss_quest_id(current_boss_index_);
    if (QuestRecord* quest = find_quest(id)) {
        if (quest->status == QuestStatus::ACTIVE) return;
        // A reused record may still carry the boss name of an earlier run, so it is renewed before
        // the quest is accepted and shown.
        if (quest->is_boss_quest()) quest->boss_name = boss_name();
        accept_quest(id);
        return;
    }
    QuestRecord quest;
    quest.id = id;
    quest.title = "quest_boss_title";
    quest.description_title = "quest_boss_description_title";
    quest.description = "quest_boss_description";
    quest.boss_name = boss_name();
    // Index 0 gives one BOSS_FLOOR_STEP, index 3 gives four.
    quest.boss_floor = (current_boss_index_ + 1) * BOSS_FLOOR_STEP;
    quest.quest_type = QuestType::MAIN;
    quest.target_value = 1;
    quest.status = QuestStatus::AVAILABLE;
    quest.repeatable = false;
    quest.rewards = Dict{{reward_key::GOLD, BOSS_QUEST_GOLD}};
    // Stored before it is accepted, because accept_quest looks the record up by id. The local
    // record is moved from here, so the lines below use the separate id string.
    quests_.push_back(std::move(quest));
    accept_quest(id);
    eng::log_info(LOG, "Generated boss quest: " + id);
}

// ---- queries ------------------------------------------------------------------------------------

std::vector<std::string> QuestManager::get_available_quests() const {
    std::vector<std::string> ids;
    for (const auto& id : unlocked_standard_quests_) {
        const QuestRecord* quest = find_quest(id);
        if (quest && quest->status == QuestStatus::AVAILABLE && !quest->is_main()) ids.push_back(id);
    }
    return ids;
}

// COMPLETED lasts only until the claim, so these are the quests whose target is reached but whose
// reward is still outstanding; CLAIMED ones are not listed.
std::vector<std::string> QuestManager::get_completed_quests() const {
    std::vector<std::string> ids;
    for (const auto& quest : quests_)
        if (quest.status == QuestStatus::COMPLETED) ids.push_back(quest.id);
    return ids;
}

QuestStrings QuestManager::get_quest_strings(std::string_view quest_id) const {
    const QuestRecord* quest = find_quest(quest_id);
    if (!quest) {
        eng::log_warn(LOG, fmt::format("no texts for the unknown quest \"{}\"", quest_id));
        return {};
    }
    if (!quest->is_boss_quest())
        return {eng::tr(quest->title), eng::tr(quest->description_title), eng::tr(quest->description)};
    // The boss name is a key as well, so it is translated first and then inserted into the quest's
    // own texts.
    const std::string boss = eng::tr(*quest->boss_name);
    return {
        eng::tr(quest->title, {{"boss", boss}}),
        eng::tr(quest->description_title, {{"boss", boss}}),
        eng::tr(quest->description, {{"floor", std::to_string(quest->boss_floor)}, {"boss", boss}}),
    };
}

// ---- save section -------------------------------------------------------------------------------

Dict QuestManager::get_save_data() {
    eng::log_debug(LOG, "In get_save_data, unclaimed quests is: " + join_ids(unclaimed_quests));
    Dict progress = Dict::object();
    // Only status and progress are stored for each id. Texts, targets and rewards are not saved;
    // they come from the records in memory.
    for (const auto& quest : quests_)
        progress[quest.id] = Dict{{"status", to_int(quest.status)}, {"progress", quest.progress}};
    return Dict{
        {"quest_progress", std::move(progress)},
        {"active_quests", active_quests_},
        {"unclaimed_quests", unclaimed_quests},
    };
}

// Applies each readable part and warns about the rest, so one bad entry does not discard the
// others, and whatever the section leaves out keeps its current state. Values are set directly: no
// signal is sent and no reward is paid.
void QuestManager::load_save_data(const Dict& data) {
    if (!data.is_object()) {
        warn_section("should be an object; it is ignored");
        return;
    }
    const auto known = [this](const std::string& id) { return find_quest(id) != nullptr; };
    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        const Json& value = it.value();
        if (key == "quest_progress") {
            if (!value.is_object()) {
                warn_section("\"quest_progress\" should be an object; the quests keep their state");
                continue;
            }
            for (auto entry = value.begin(); entry != value.end(); ++entry) {
                QuestRecord* quest = find_quest(entry.key());
                if (!quest) {
                    warn_section(fmt::format("progress of the unknown quest {} is skipped", shown_text(entry.key())));
                    continue;
                }
                if (!entry.value().is_object()) {
                    warn_section(fmt::format("progress of \"{}\" should be an object; it keeps its state", quest->id));
                    continue;
                }
                const Json& saved = entry.value();
                // Status and progress are read independently, so an unusable status still lets a
                // good progress value through, and the other way round.
                if (auto status = saved.find("status"); status != saved.end()) {
                    const auto number = json_whole_number(*status);
                    const auto value_read = number ? from_int<QuestStatus>(*number) : std::nullopt;
                    if (value_read) {
                        quest->status = *value_read;
                    } else {
                        warn_section(fmt::format("status {} of \"{}\" is no quest status; it keeps its status",
                                                 shown_value(*status), quest->id));
                    }
                }
                if (auto saved_progress = saved.find("progress"); saved_progress != saved.end()) {
                    const auto number = json_whole_number(*saved_progress);
                    // The upper bound protects the cast to int. The target is not compared here;
                    // that happens at the next track_progress.
                    if (number && *number >= 0 && *number <= INT_MAX) {
                        quest->progress = static_cast<int>(*number);
                    } else {
                        warn_section(
                            fmt::format("progress {} of \"{}\" should be a whole number from 0; it keeps "
                                        "its progress",
                                        shown_value(*saved_progress), quest->id));
                    }
                }
            }
        } else if (key == "active_quests" || key == "unclaimed_quests") {
            if (!value.is_array()) {
                warn_section(fmt::format("\"{}\" should be a list of quest ids; the list is kept as it was", key));
                continue;
            }
            std::vector<std::string> ids = read_saved_ids(value, key, known, warn_section);
            if (key == "unclaimed_quests") {
                unclaimed_quests = std::move(ids);
                // Only the active list is limited in size, so the unclaimed ids skip the check
                // below.
                continue;
            }
            if (ids.size() > static_cast<std::size_t>(MAX_ACTIVE_QUESTS)) {
                warn_section(fmt::format("\"active_quests\" names more than {} quests; the first {} are kept",
                                         MAX_ACTIVE_QUESTS, MAX_ACTIVE_QUESTS));
                // The surplus is cut from the end. Keeping it would leave the list above the limit
                // that accept_quest relies on.
                ids.resize(MAX_ACTIVE_QUESTS);
            }
            active_quests_ = std::move(ids);
        } else {
            warn_section(fmt::format("unknown key {} is ignored", shown_text(key)));
        }
    }
}

}  // namespace game
