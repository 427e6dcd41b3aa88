/*
 * Lets a test drive a game and read back, from plain vectors, what its quests and achievements
 * paid out. Rewards arrive by two routes: the managers call the hooks and the one FakeUnlocks they
 * share, while the signal bus reaches the listeners connected in the constructor. Random results
 * are scripted by queueing a draw right before the call that takes it. The game holds pointers
 * into the fixture, so member order and the destructor decide what may still be called during
 * teardown.
 */
#pragma once
// A headless game with the quest and achievement services handed a recording unlock service and
// recording hero hooks, so a test sees every reward as it is paid.
#include <algorithm>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "core/achievement_manager.hpp"
#include "core/buff.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/quest_manager.hpp"
#include "core/signal_bus.hpp"
#include "core/unlock_rewards.hpp"
#include "core/wallet.hpp"
#include "support/game_driver.hpp"

namespace game::test {

// Pools of item paths; unlocks are recorded as "pool:<id>", "item:<path>", "class:<path>", "cosmetic:<path>".
class FakeUnlocks final : public UnlockRewards {
public:
    std::map<std::string, std::vector<std::string>> pools{
        {"common_items", {"Inventory/Items/Imported/brass_knuckles", "Inventory/Items/Imported/dragon_idol"}},
    };
    std::vector<std::string> unlocked;
    std::vector<std::string> calls;

    // Nothing is random here: the first path in list order that is still locked is paid. With the
    // default pool, three calls give brass_knuckles, dragon_idol and then an empty string. The
    // call is recorded before the lookup, so an unknown or used-up pool still shows in `calls`.
    std::string unlock_random_from_pool(const std::string& pool_id) override {
        calls.push_back("pool:" + pool_id);
        auto pool = pools.find(pool_id);
        if (pool == pools.end()) return {};
        for (const auto& path : pool->second) {
            if (is_unlocked(path)) continue;
            unlocked.push_back(path);
            return path;
        }
        return {};
    }
    void unlock_item(const std::string& path) override { record("item:", path); }
    void unlock_class(const std::string& path) override { record("class:", path); }
    void unlock_cosmetic(const std::string& path) override { record("cosmetic:", path); }
    bool is_unlocked(const std::string& path) const override {
        return std::find(unlocked.begin(), unlocked.end(), path) != unlocked.end();
    }
    bool pool_has_available_items(const std::string& pool_id) const override {
        auto pool = pools.find(pool_id);
        if (pool == pools.end()) return false;
        return std::any_of(pool->second.begin(), pool->second.end(),
                           [this](const std::string& path) { return !is_unlocked(path); });
    }
    // Empties a pool for a test without leaving an entry in `calls`. The paths stay in `pools` and
    // are only marked as unlocked; an unknown id gains an empty pool through operator[].
    void use_up(const std::string& pool_id) {
        for (const auto& path : pools[pool_id])
            if (!is_unlocked(path)) unlocked.push_back(path);
    }

private:
    // A repeated unlock is recorded in `calls` each time but enters `unlocked` once, so a test can
    // tell a double payment from a single one.
    void record(const char* kind, const std::string& path) {
        calls.push_back(kind + path);
        if (!is_unlocked(path)) unlocked.push_back(path);
    }
};

struct ProgressionFixture {
    // Boss rolls: below 0.33 a Mage, from 0.66 a Last Queen.
    static constexpr double MAGE_ROLL = 0.1;
    static constexpr double LAST_QUEEN_ROLL = 0.9;

    // Members are initialised in the order of their declaration, not of this list: the references
    // below are bound through `driver`, which must therefore stay declared before them.
    explicit ProgressionFixture(game::GameOptions options = {})
        : driver(testing_support::GameDriver::with_game(std::move(options))),
          game(driver->game()),
          bus(game.signal_bus()),
          progress(game.game_progress()),
          manager(game.game_manager()),
          wallet(game.wallet()),
          quests(game.quest_manager()),
          achievements(game.achievement_manager()) {
        // The origin draw would take the scripted draws meant for the quests' shuffle.
        manager.pending.roll_origin = nullptr;
        quests.hooks.give_consumable = [this](GlobalEnums::ConsumableItem kind) {
            consumables.push_back(kind);
            return true;
        };
        quests.hooks.give_buff = [this](const Buff& buff) {
            buffs.push_back(buff);
            return true;
        };
        // Both managers pay into the same object, so an item unlocked by a quest also counts as
        // unlocked for an achievement.
        quests.set_unlock_rewards(&unlocks);
        achievements.set_unlock_rewards(&unlocks);
        bus.quest_completed.connect([this](const std::string& id) { completed_quests.push_back(id); }, &token);
        bus.quest_claimed.connect(
            [this](const std::string& id, const Dict& rewards) { claims.emplace_back(id, rewards); }, &token);
        bus.achievement_completed.connect([this](const std::string& id) { completed_achievements.push_back(id); },
                                          &token);
        bus.show_notification.connect([this](const std::string& text) { toasts.push_back(text); }, &token);
    }
    // This body runs before any member is destroyed, so both managers drop their pointer while
    // they and `unlocks` still exist.
    ~ProgressionFixture() {
        quests.set_unlock_rewards(nullptr);
        achievements.set_unlock_rewards(nullptr);
    }

    // A run as the title screen's Continue starts it: the hero, the run holder's run (which rolls the
    // boss), then the quests' run.
    void start_run(bool tutorial_floor_complete, double boss_roll = MAGE_ROLL) {
        progress.tutorial_floor_complete = tutorial_floor_complete;
        // A second start_run in one test keeps the hero it already has, along with what that hero
        // carries.
        if (!manager.hero) manager.set_hero();
        driver->rng().queue_randf({boss_roll});
        manager.new_run();
        quests.new_run();
    }
    // The battle's boss roll after a boss win.
    void roll_boss(double roll) {
        driver->rng().queue_randf({roll});
        manager.generate_boss();
    }
    // An unknown id also reads as LOCKED; use find_quest to prove that a quest is absent.
    QuestStatus status(std::string_view quest_id) const {
        const QuestRecord* quest = quests.find_quest(quest_id);
        return quest ? quest->status : QuestStatus::LOCKED;
    }
    // Gives -1 for an unknown id, which keeps it apart from a known quest at 0.
    int quest_progress(std::string_view quest_id) const {
        const QuestRecord* quest = quests.find_quest(quest_id);
        return quest ? quest->progress : -1;
    }
    void run_for(double seconds) { driver->run_for(seconds); }

    // Declared first and so destroyed last, after the driver and the vectors the listeners write
    // to.
    eng::Object token;  // owns the fixture's listeners
    FakeUnlocks unlocks;
    std::unique_ptr<testing_support::GameDriver> driver;
    Game& game;
    SignalBus& bus;
    GameProgress& progress;
    GameManager& manager;
    Wallet& wallet;
    QuestManager& quests;
    AchievementManager& achievements;

    std::vector<GlobalEnums::ConsumableItem> consumables;
    std::vector<Buff> buffs;
    std::vector<std::string> completed_quests;
    std::vector<std::pair<std::string, Dict>> claims;
    std::vector<std::string> completed_achievements;
    std::vector<std::string> toasts;
};

}  // namespace game::test
