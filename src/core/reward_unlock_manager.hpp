#pragma once
// What the player has unlocked for good: items, hero classes and cosmetics, each a list of resource
// paths in unlock order. A new game starts with the default item unlocks; further items come one at a
// time from the reward pools, as rewards of quests and achievements. The unlocked items are what the
// dungeon's chests draw from.
//
// After a death the service runs the reward queue: one reward reveal per completed goal whose reward
// waits (quests first, then achievements), each opened only when the one before has closed; when none
// is left it hands over to the village, or back to the dungeon before the tutorial floor is complete.
//
// A path's kind is told by its folder: "/Items/" an item, "/Classes/" a hero class, "/Cosmetics/" a
// cosmetic. Only paths of authored records can be unlocked: an item or class path whose record cannot
// be loaded, or a cosmetic path the resource registry does not know, is reported and never stored, so
// neither a chest nor a save file ever holds a path that leads nowhere.
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/save_section.hpp"
#include "engine/object.hpp"

namespace game {

class Game;
class Item;
class RewardGoals;

class RewardUnlockManager final : public eng::Object, public SaveSection {
public:
    // The item unlocks every new game starts with, in unlock order.
    static constexpr std::array<std::string_view, 40> DEFAULT_UNLOCKS{
        "Inventory/Items/Imported/flame_oil",
        "Inventory/Items/Imported/two_halves_coin",
        "Inventory/Items/Imported/personal_treasure",
        "Inventory/Items/Imported/power_cell_stompers",
        "Inventory/Items/Imported/caltrops",
        "Inventory/Items/Imported/strange_liquid",
        "Inventory/Items/Imported/chronomancers_timekeeper",
        "Inventory/Items/Imported/material_converter",
        "Inventory/Items/Imported/tome_of_swift_passage",
        "Inventory/Items/Imported/endurance_kit",
        "Inventory/Items/Imported/battle_hymn",
        "Inventory/Items/Imported/pocket_rat",
        "Inventory/Items/Imported/warg_venom",
        "Inventory/Items/Imported/warrior_skull",
        "Inventory/Items/Imported/withered_frond",
        "Inventory/Items/Imported/physicians_pipe",
        "Inventory/Items/Imported/brawlers_manual",
        "Inventory/Items/Imported/exemplar_codex",
        "Inventory/Items/Imported/a_pebble",
        "Inventory/Items/Imported/iron_fan",
        "Inventory/Items/Imported/mirror_gauntlets",
        "Inventory/Items/Imported/wirts_boot",
        "Inventory/Items/Imported/elixir_of_life",
        "Inventory/Items/Imported/ring_of_infinite_anger",
        "Inventory/Items/Imported/scrying_orb",
        "Inventory/Items/Imported/gleaming_plate",
        "Inventory/Items/Imported/shrouded_plate",
        "Inventory/Items/Imported/lucky_dice",
        "Inventory/Items/Imported/lucky_coin",
        "Inventory/Items/Imported/forever_map",
        "Inventory/Items/Imported/blooming_bark",
        "Inventory/Items/Imported/ball_and_chain",
        "Inventory/Items/Imported/infused_boots",
        "Inventory/Items/Imported/the_knife",
        "Inventory/Items/Imported/ritual_bowl",
        "Inventory/Items/Imported/very_bright_gem",
        "Inventory/Items/Imported/bottomless_urn",
        "Inventory/Items/Imported/killshot_dice",
        "Inventory/Items/Imported/silent_slippers",
        "Inventory/Items/Imported/soulflame",
    };
    // What the chests offer until the tutorial floor is complete; all four are default unlocks too.
    static constexpr std::array<std::string_view, 4> TUTORIAL_ITEMS{
        "Inventory/Items/Imported/warrior_skull",
        "Inventory/Items/Imported/caltrops",
        "Inventory/Items/Imported/endurance_kit",
        "Inventory/Items/Imported/scrying_orb",
    };
    static constexpr std::string_view COMMON_POOL = "common_items";
    static constexpr std::string_view RARE_POOL = "rare_items";
    // The "common_items" pool, in pool order; none of them is a default unlock.
    static constexpr std::array<std::string_view, 9> COMMON_ITEMS{
        "Inventory/Items/Imported/brass_knuckles",      "Inventory/Items/Imported/dragon_idol",
        "Inventory/Items/Imported/ring_of_restoration", "Inventory/Items/Imported/the_fork",
        "Inventory/Items/Imported/bankers_abacus",      "Inventory/Items/Imported/scroll_of_living_armor",
        "Inventory/Items/Imported/cultists_mask",       "Inventory/Items/Imported/dawn_tablet",
        "Inventory/Items/Imported/heartwine",
    };
    // The group of the main game screen's overlay layer, under which each reward reveal is added.
    static constexpr std::string_view OVERLAY_LAYER_GROUP = "overlay_message_canvas";
    // The full-screen fade that ends the reward delivery.
    static constexpr double DELIVERY_FADE_SECONDS = 1.0;

    enum class UnlockKind { ITEM, CLASS, COSMETIC, NONE };
    // By the folder in the path; NONE for a path of no known kind.
    static UnlockKind kind_of(std::string_view path);

    using PoolTable = std::map<std::string, std::vector<std::string>, std::less<>>;
    struct UnlockProgress {
        int unlocked = 0;
        int total = 0;
        bool operator==(const UnlockProgress&) const = default;
    };

    // Where a waiting reward comes from.
    enum class GoalKind { QUEST, ACHIEVEMENT };
    struct PendingReward {
        GoalKind kind = GoalKind::QUEST;
        std::string id;
        bool operator==(const PendingReward&) const = default;
    };

    // Registers the "reward_unlocks" section with the progress record and starts listening for
    // claim_another_quest. The lists start empty: nothing is unlocked until a save file is loaded or a
    // new game seeds the defaults.
    explicit RewardUnlockManager(Game& game);
    ~RewardUnlockManager() override;

    // ---- the lists (read by the chests, the compendium, the upgrade shop and the title screen)
    const PoolTable& unlock_pools() const { return unlock_pools_; }
    const std::vector<std::string>& unlocked_items() const { return unlocked_items_; }
    const std::vector<std::string>& unlocked_classes() const { return unlocked_classes_; }
    const std::vector<std::string>& unlocked_cosmetics() const { return unlocked_cosmetics_; }
    // The item made by the latest item unlock, at level 1; null when the latest unlock attempt of a
    // pool gave no item, or after a claim that unlocked no item (see claim_reward).
    const std::shared_ptr<Item>& latest_item_unlocked() const { return latest_item_unlocked_; }

    // ---- unlocking
    // Appends the path and announces item_unlocked(path); the item, at level 1, becomes the latest.
    // An unlocked path changes nothing (the latest item stays). A path without an item record is
    // reported and not unlocked, and then no item is the latest.
    void unlock_item(std::string_view item_path);
    // Append and announce class_unlocked / cosmetic_unlocked; an unlocked path changes nothing, an
    // unknown one is reported and not unlocked.
    void unlock_class(std::string_view class_path);
    void unlock_cosmetic(std::string_view cosmetic_path);
    // Unlocks one of the pool's paths that are still locked and unlockable, picked uniformly from the
    // gameplay random source, by its kind; returns it. "" (and no latest item) for an unknown pool id
    // (a warning) and for a pool with nothing left (a console line). Unlocking a class or cosmetic
    // leaves no latest item either.
    std::string unlock_random_from_pool(std::string_view pool_id);
    // Any of the three lists holds the path.
    bool is_unlocked(std::string_view path) const;
    // The pool still has a path that unlock_random_from_pool could give; false for an unknown id.
    bool pool_has_available_items(std::string_view pool_id) const;

    std::vector<std::string> get_unlocked_items() const { return unlocked_items_; }
    std::vector<std::string> get_tutorial_items() const;
    std::vector<std::string> get_unlocked_classes() const { return unlocked_classes_; }
    std::vector<std::string> get_unlocked_cosmetics() const { return unlocked_cosmetics_; }
    // Over every pool entry that is not a default unlock: how many there are and how many are unlocked.
    UnlockProgress get_item_unlock_progress() const;

    // ---- the reward queue
    // The services whose completed goals wait for the reveal; null for one that does not exist yet
    // (nothing then waits there). The services must outlive this one or be unset first.
    void set_reward_goals(RewardGoals* quests, RewardGoals* achievements);
    bool has_waiting_rewards() const;
    // With a reward waiting: makes a reward reveal through the in-run screens, adds it under the overlay
    // layer (the tree's root, with a warning, when no screen has one) and starts its opening slide
    // without waiting. Otherwise ends the delivery: reward_delivery_finished; a new main game screen
    // before the tutorial floor is complete, else load_village_screen(NEW_RUN); the music filter opens;
    // full_screen_fade_out_requested(1.0). Also run on every claim_another_quest.
    void start_reward_queue_delivery();

    // ---- what a reward reveal calls
    // As it opens: takes the oldest waiting quest, or, with no quest waiting, the oldest waiting
    // achievement, off its list; nullopt when nothing waits (the reveal then frees itself).
    std::optional<PendingReward> take_next_reward();
    // On the first interaction: claims the goal and returns the item that claim really unlocked, which
    // is then latest_item_unlocked. Null when it unlocked no item (its pool was used up since the goal
    // was completed, its item was unlocked already, or it gave a class or cosmetic); the reveal then
    // shows no item and goes on to close as usual.
    std::shared_ptr<Item> claim_reward(const PendingReward& reward);
    // Once the reveal has slid out: the state becomes EXPLORE when nothing waits any more,
    // claim_another_quest is announced (opening the next reveal or ending the delivery) and the game
    // is saved.
    void reward_reveal_closed();

    // ---- new game and the save section
    // Empties the lists and unlocks every default in order.
    void new_game();
    // {"unlocked_items", "unlocked_classes", "unlocked_cosmetics"}: arrays of paths in unlock order.
    Dict get_save_data() override;
    // Each list becomes its saved array (empty when the key is missing); a value that is not an array,
    // and entries that are not texts, are repeated, are of another kind or lead to no record, are
    // reported and left out. Then every default the items lack is unlocked, after the saved paths.
    void load_save_data(const Dict& data) override;
    void reset_for_new_game() override { new_game(); }

private:
    // The pool's entries that unlock_random_from_pool may pick, in pool order.
    std::vector<std::string> candidates(const std::vector<std::string>& pool) const;
    // The record behind the path can be unlocked as its kind.
    bool unlockable(std::string_view path) const;
    void unlock_other(std::vector<std::string>& list, std::string_view path, UnlockKind kind);
    std::vector<std::string> read_list(const Dict& data, std::string_view key, UnlockKind kind) const;
    RewardGoals* source_of(GoalKind kind) const;
    void finish_delivery();

    Game& game_;
    PoolTable unlock_pools_;
    std::vector<std::string> unlocked_items_;
    std::vector<std::string> unlocked_classes_;
    std::vector<std::string> unlocked_cosmetics_;
    std::shared_ptr<Item> latest_item_unlocked_;
    RewardGoals* quests_ = nullptr;
    RewardGoals* achievements_ = nullptr;
    // Pool entries already reported as leading nowhere; each is reported once.
    mutable std::set<std::string, std::less<>> reported_entries_;
};

}  // namespace game
