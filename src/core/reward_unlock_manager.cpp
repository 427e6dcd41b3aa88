/*
 * Keeps the lists of unlocked items, classes and cosmetics, draws random unlocks from pools, and
 * steps through the rewards that wait at the end of a run. The signal claim_another_quest starts
 * one step: while a goal waits, a reveal is added to the scene tree, and `reward_reveal_closed`
 * emits the signal again until nothing waits and `finish_delivery` moves on to the next screen.
 * For each reward, `take_next_reward` must come before `claim_reward`. The claim runs in the
 * goal's own service, and an item unlocked on the way comes back through `latest_item_unlocked_`,
 * which is therefore cleared before each claim.
 */
#include "core/reward_unlock_manager.hpp"

#include <algorithm>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/hero_class.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_goals.hpp"
#include "core/save_values.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/dungeon_screen_service.hpp"
#include "core/services/run_screens_service.hpp"
#include "core/signal_bus.hpp"
#include "engine/canvas_item.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "RewardUnlockManager";
constexpr std::string_view SECTION = "reward_unlocks";

bool holds(const std::vector<std::string>& list, std::string_view path) {
    return std::find(list.begin(), list.end(), path) != list.end();
}

std::string_view kind_name(RewardUnlockManager::UnlockKind kind) {
    switch (kind) {
        case RewardUnlockManager::UnlockKind::ITEM:
            return "item";
        case RewardUnlockManager::UnlockKind::CLASS:
            return "class";
        case RewardUnlockManager::UnlockKind::COSMETIC:
            return "cosmetic";
        case RewardUnlockManager::UnlockKind::NONE:
            break;
    }
    return "unknown";
}

}  // namespace

// The kind is read from the folder name alone, without touching the file. Both slashes count:
// "Characters/Classes/knight" is a CLASS, while a path that starts with "Items/" has no slash
// before it and gives NONE.
RewardUnlockManager::UnlockKind RewardUnlockManager::kind_of(std::string_view path) {
    if (path.find("/Items/") != std::string_view::npos) return UnlockKind::ITEM;
    if (path.find("/Classes/") != std::string_view::npos) return UnlockKind::CLASS;
    if (path.find("/Cosmetics/") != std::string_view::npos) return UnlockKind::COSMETIC;
    return UnlockKind::NONE;
}

RewardUnlockManager::RewardUnlockManager(Game& game) : game_(game) {
    unlock_pools_[std::string(COMMON_POOL)] = {COMMON_ITEMS.begin(), COMMON_ITEMS.end()};
    // Registered although empty, so that a draw from it ends as "already unlocked" rather than
    // "Pool not found".
    unlock_pools_[std::string(RARE_POOL)] = {};
    game_.signal_bus().claim_another_quest.connect([this] { start_reward_queue_delivery(); }, this);
    game_.game_progress().set_section_owner(SaveSectionId::REWARD_UNLOCKS, this);
}

RewardUnlockManager::~RewardUnlockManager() {
    // The progress service holds a plain pointer to this section, so it is withdrawn before the
    // object goes away.
    game_.game_progress().set_section_owner(SaveSectionId::REWARD_UNLOCKS, nullptr);
}

// ---- unlocking ---------------------------------------------------------------------------------

void RewardUnlockManager::unlock_item(std::string_view item_path) {
    // A repeated unlock sends no signal and leaves `latest_item_unlocked_` as it was.
    // `claim_reward` and `unlock_random_from_pool` clear it beforehand, so a repeat on their way
    // shows no item.
    if (holds(unlocked_items_, item_path)) return;
    std::shared_ptr<Item> item =
        kind_of(item_path) == UnlockKind::ITEM ? make_item(game_.resources(), item_path, 1) : nullptr;
    if (!item) {
        // Showing the previous unlock now would present it as this one's.
        latest_item_unlocked_.reset();
        eng::log_warn(LOG, fmt::format("no item record at \"{}\"; nothing is unlocked", item_path));
        return;
    }
    const std::string path(item_path);
    unlocked_items_.push_back(path);
    // The path is already in the list when listeners run, so `is_unlocked` answers true for them.
    // `latest_item_unlocked_` is set only afterwards and must not be read from a listener.
    game_.signal_bus().item_unlocked.emit(path);
    latest_item_unlocked_ = std::move(item);
    eng::log_info(LOG, "Item unlocked: " + path);
}

// Shared by classes and cosmetics. `list` and `kind` must belong together, since any kind other
// than CLASS is announced as a cosmetic. Unlike `unlock_item` it never touches
// `latest_item_unlocked_`, so a claim that unlocks a class returns no item to show.
void RewardUnlockManager::unlock_other(std::vector<std::string>& list, std::string_view path, UnlockKind kind) {
    if (holds(list, path)) return;
    if (kind_of(path) != kind || !unlockable(path)) {
        eng::log_warn(LOG, fmt::format("no {} record at \"{}\"; nothing is unlocked", kind_name(kind), path));
        return;
    }
    const std::string text(path);
    list.push_back(text);
    if (kind == UnlockKind::CLASS) {
        game_.signal_bus().class_unlocked.emit(text);
        eng::log_info(LOG, "Class unlocked: " + text);
    } else {
        game_.signal_bus().cosmetic_unlocked.emit(text);
        eng::log_info(LOG, "Cosmetic unlocked: " + text);
    }
}

void RewardUnlockManager::unlock_class(std::string_view class_path) {
    unlock_other(unlocked_classes_, class_path, UnlockKind::CLASS);
}

void RewardUnlockManager::unlock_cosmetic(std::string_view cosmetic_path) {
    unlock_other(unlocked_cosmetics_, cosmetic_path, UnlockKind::COSMETIC);
}

// `is_known` is asked first because it is silent, while `get` logs a warning for an unknown path.
// For items and classes `get` then loads the record, which also rules out a file that declares
// another kind; the loaded record stays in the cache for later use.
bool RewardUnlockManager::unlockable(std::string_view path) const {
    ResourceCache& resources = game_.resources();
    switch (kind_of(path)) {
        case UnlockKind::ITEM:
            return resources.is_known(path) && resources.get<Item>(path) != nullptr;
        case UnlockKind::CLASS:
            return resources.is_known(path) && resources.get<HeroClass>(path) != nullptr;
        case UnlockKind::COSMETIC:
            // Cosmetics have no record kind of their own yet; an authored file is enough.
            return resources.is_known(path);
        case UnlockKind::NONE:
            break;
    }
    return false;
}

// The part of a pool that a draw can still give, in pool order. A pool of three paths with one
// already unlocked and one without a record yields a single candidate.
std::vector<std::string> RewardUnlockManager::candidates(const std::vector<std::string>& pool) const {
    std::vector<std::string> out;
    for (const auto& path : pool) {
        if (is_unlocked(path)) continue;
        // A pool entry that cannot be unlocked would be drawn, give nothing and keep the pool from ever
        // running dry; it is left out and reported.
        if (!unlockable(path)) {
            // `insert` reports true only the first time, so each bad entry is logged once although
            // this runs for every draw and every availability check.
            if (reported_entries_.insert(path).second)
                eng::log_warn(LOG, fmt::format("pool entry \"{}\" leads to no {} record; it is never drawn", path,
                                               kind_name(kind_of(path))));
            continue;
        }
        out.push_back(path);
    }
    return out;
}

// Returns the path that was drawn, or an empty string when the pool is unknown or has nothing left
// to give. For a class or a cosmetic the path is the only result, as no item is set.
std::string RewardUnlockManager::unlock_random_from_pool(std::string_view pool_id) {
    // Whatever this gives, the item shown next must be the one it gave, or none.
    latest_item_unlocked_.reset();
    auto pool = unlock_pools_.find(pool_id);
    if (pool == unlock_pools_.end()) {
        eng::log_warn(LOG, fmt::format("Pool not found: {}", pool_id));
        return {};
    }
    const std::vector<std::string> open = candidates(pool->second);
    // `chosen` points into `open`, which has to stay alive until the path is copied below.
    const std::string* chosen = game_.rng().pick(open);
    if (!chosen) {
        eng::log_info(LOG, fmt::format("All items in pool {} already unlocked", pool_id));
        return {};
    }
    const std::string path = *chosen;
    switch (kind_of(path)) {
        case UnlockKind::ITEM:
            unlock_item(path);
            break;
        case UnlockKind::CLASS:
            unlock_class(path);
            break;
        case UnlockKind::COSMETIC:
            unlock_cosmetic(path);
            break;
        case UnlockKind::NONE:
            break;  // never a candidate
    }
    return path;
}

bool RewardUnlockManager::is_unlocked(std::string_view path) const {
    return holds(unlocked_items_, path) || holds(unlocked_classes_, path) || holds(unlocked_cosmetics_, path);
}

// Asks the same `candidates` as the draw does, so entries that could never be drawn do not make a
// pool look available. An unknown pool counts as empty.
bool RewardUnlockManager::pool_has_available_items(std::string_view pool_id) const {
    auto pool = unlock_pools_.find(pool_id);
    return pool != unlock_pools_.end() && !candidates(pool->second).empty();
}

std::vector<std::string> RewardUnlockManager::get_tutorial_items() const {
    return {TUTORIAL_ITEMS.begin(), TUTORIAL_ITEMS.end()};
}

RewardUnlockManager::UnlockProgress RewardUnlockManager::get_item_unlock_progress() const {
    UnlockProgress progress;
    for (const auto& [id, paths] : unlock_pools_) {
        for (const auto& path : paths) {
            // Default unlocks are left out of both numbers, so a new game starts at zero. With ten
            // entries, four of them defaults and two of the others unlocked, the result is 2 of 6.
            if (std::find(DEFAULT_UNLOCKS.begin(), DEFAULT_UNLOCKS.end(), path) != DEFAULT_UNLOCKS.end()) continue;
            ++progress.total;
            if (is_unlocked(path)) ++progress.unlocked;
        }
    }
    return progress;
}

// ---- the reward queue --------------------------------------------------------------------------

void RewardUnlockManager::set_reward_goals(RewardGoals* quests, RewardGoals* achievements) {
    // Either pointer may be null, which counts as nothing waiting. The services are not owned
    // here, so they have to outlive their use or be replaced by null first.
    quests_ = quests;
    achievements_ = achievements;
}

bool RewardUnlockManager::has_waiting_rewards() const {
    return (quests_ && quests_->has_unclaimed()) || (achievements_ && achievements_->has_unclaimed());
}

RewardGoals* RewardUnlockManager::source_of(GoalKind kind) const {
    return kind == GoalKind::QUEST ? quests_ : achievements_;
}

// Shows at most one reveal per call. A run without rewards and the end of a long queue take the
// same way out, through `finish_delivery`.
void RewardUnlockManager::start_reward_queue_delivery() {
    if (!has_waiting_rewards()) {
        finish_delivery();
        return;
    }
    std::unique_ptr<eng::CanvasItem> made = game_.run_screens().make_reward_reveal();
    if (!made) {
        // The goals stay on their lists (and in the save file) for the next run's end.
        eng::log_error(LOG, "the in-run screens made no reward reveal; the waiting rewards keep for the next run");
        finish_delivery();
        return;
    }
    eng::SceneTree& tree = game_.tree();
    eng::Node* layer = tree.get_first_node_in_group(std::string(OVERLAY_LAYER_GROUP));
    if (!layer) {
        eng::log_warn(LOG, "no overlay layer is shown; the reward reveal opens at the root of the scene tree");
        layer = tree.root();
    }
    // The tree takes ownership, and the plain pointer is kept only for the animation. The cast
    // holds because the node just handed over was a CanvasItem. The reveal may already be queued
    // for deletion once it has been added, and then no animation is started on it.
    auto* reveal = static_cast<eng::CanvasItem*>(layer->add_child(std::move(made)));
    // Started, not waited for: the reveal carries the queue on when it closes.
    if (!reveal->is_queued_for_deletion()) (void)game_.animator().overlay_woosh(reveal);
}

// Reached when nothing waits and also when no reveal could be made, so the player always gets a
// next screen. Until the tutorial floor is complete that is the main game screen with the default
// dungeon map; afterwards it is the village, loaded for a new run.
void RewardUnlockManager::finish_delivery() {
    SignalBus& bus = game_.signal_bus();
    bus.reward_delivery_finished.emit();
    if (!game_.game_progress().tutorial_floor_complete) {
        game_.dungeon_screens().load_main_with_dungeon_map(MAIN_GAME_SCREEN, GameManager::DEFAULT_DUNGEON_MAP);
    } else {
        bus.load_village_screen.emit(GlobalEnums::VillageLoadState::NEW_RUN);
    }
    game_.audio().music_fade_in();
    bus.full_screen_fade_out_requested.emit(DELIVERY_FADE_SECONDS);
}

// Quests go before achievements: with two quests and one achievement waiting, three calls give the
// older quest, the newer quest and then the achievement. The id has left its waiting list when
// this returns, so the caller must pass it to `claim_reward` or the reward is not paid.
std::optional<RewardUnlockManager::PendingReward> RewardUnlockManager::take_next_reward() {
    for (GoalKind kind : {GoalKind::QUEST, GoalKind::ACHIEVEMENT}) {
        RewardGoals* source = source_of(kind);
        if (!source || !source->has_unclaimed()) continue;
        if (auto id = source->take_first_unclaimed()) return PendingReward{kind, std::move(*id)};
    }
    return std::nullopt;
}

std::shared_ptr<Item> RewardUnlockManager::claim_reward(const PendingReward& reward) {
    // Cleared first, so a claim that unlocks no item cannot leave an earlier unlock on show.
    latest_item_unlocked_.reset();
    RewardGoals* source = source_of(reward.kind);
    if (!source) {
        eng::log_warn(LOG, fmt::format("no service claims \"{}\"; the reveal shows no item", reward.id));
        return nullptr;
    }
    // RewardGoals promises that an unlock which needs no waiting is applied before `claim`
    // returns, which is why the item can be read on the next line. A null result is normal for a
    // reward that unlocks no item, such as gold.
    source->claim(reward.id);
    return latest_item_unlocked_;
}

void RewardUnlockManager::reward_reveal_closed() {
    // Tested before the signal goes out, because with an empty queue the signal leads straight to
    // `finish_delivery` and the next screen. While goals still wait the state is left alone for
    // the next reveal.
    if (!has_waiting_rewards()) game_.game_manager().state.set_current_state(GameState::State::EXPLORE);
    // Emitted before the game is saved, so the save is made after the next step of the queue has
    // been started.
    game_.signal_bus().claim_another_quest.emit();
    (void)game_.game_progress().save_game();
}

// ---- new game and the save section -------------------------------------------------------------

void RewardUnlockManager::new_game() {
    unlocked_items_.clear();
    unlocked_classes_.clear();
    unlocked_cosmetics_.clear();
    // The lists have to be empty by now, since `unlock_item` ignores a path it already holds. Each
    // default goes through the full unlock and so sends item_unlocked, and the last one remains in
    // `latest_item_unlocked_` until the next claim or draw clears it.
    for (auto path : DEFAULT_UNLOCKS) unlock_item(path);
    eng::log_info(LOG, fmt::format("NEW_GAME SEEDED, count: {}", unlocked_items_.size()));
}

// Only the three lists are written. The pools are filled again by the constructor, and the waiting
// goals belong to their own services.
Dict RewardUnlockManager::get_save_data() {
    auto array_of = [](const std::vector<std::string>& list) {
        Dict out = Dict::array();
        for (const auto& path : list) out.push_back(path);
        return out;
    };
    Dict data = Dict::object();
    data["unlocked_items"] = array_of(unlocked_items_);
    data["unlocked_classes"] = array_of(unlocked_classes_);
    data["unlocked_cosmetics"] = array_of(unlocked_cosmetics_);
    return data;
}

// Reads one saved list and keeps its order. A missing key gives an empty list without a warning,
// and a bad entry costs only itself: a valid path, a number, the same path again and a second
// valid path come out as the two paths.
std::vector<std::string> RewardUnlockManager::read_list(const Dict& data, std::string_view key, UnlockKind kind) const {
    std::vector<std::string> out;
    auto found = data.find(key);
    if (found == data.end()) return out;
    if (!found->is_array()) {
        eng::log_warn(LOG, fmt::format("{}: \"{}\" should be a list of paths; it starts empty", SECTION, key));
        return out;
    }
    for (std::size_t i = 0; i < found->size(); ++i) {
        const Dict& entry = (*found)[i];
        if (!entry.is_string()) {
            eng::log_warn(LOG, fmt::format("{}: {}[{}] should be a path; it is left out", SECTION, key, i));
            continue;
        }
        const std::string& path = entry.get_ref<const std::string&>();
        if (holds(out, path)) {
            eng::log_warn(
                LOG, fmt::format("{}: {} is listed twice in \"{}\"; once is kept", SECTION, shown_text(path), key));
            continue;
        }
        // Applies the same test as a fresh unlock, so a class path saved among the items, or a
        // path whose record no longer exists, does not enter the list.
        if (kind_of(path) != kind || !unlockable(path)) {
            eng::log_warn(LOG, fmt::format("{}: {} in \"{}\" is no known {}; it is left out", SECTION, shown_text(path),
                                           key, kind_name(kind)));
            continue;
        }
        out.push_back(path);
    }
    return out;
}

// Replaces all three lists, so nothing from the game played before remains. Saved paths come in
// without signals; a default that the save lacks is added through `unlock_item` and does send
// item_unlocked. A section without "unlocked_items" therefore ends up with the defaults alone.
void RewardUnlockManager::load_save_data(const Dict& data) {
    unlocked_items_ = read_list(data, "unlocked_items", UnlockKind::ITEM);
    unlocked_classes_ = read_list(data, "unlocked_classes", UnlockKind::CLASS);
    unlocked_cosmetics_ = read_list(data, "unlocked_cosmetics", UnlockKind::COSMETIC);
    // A loaded game always holds every default unlock.
    for (auto path : DEFAULT_UNLOCKS)
        if (!holds(unlocked_items_, path)) unlock_item(path);
}

}  // namespace game
