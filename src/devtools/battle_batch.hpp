#pragma once
// The one way the developers' tools fight batches of battles: the batch battle tester (on the live
// battle screen) and the battle simulator (instant battles headless) set each fight up alike (a
// fresh hero carrying the chosen items, the chosen enemy scaled to its floor and at full strength)
// and count the wins of each side alike.
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/battle_manager.hpp"
#include "core/enemy_roster.hpp"
#include "core/game.hpp"

namespace game {

class Game;
class Item;

struct FightSetup {
    std::vector<std::string> items;  // item resource paths; one listed twice is carried twice
    int item_level = 1;
    EnemyKind enemy = EnemyKind::GOBLIN;
    int level = 1;  // the floor fought on: the enemy is scaled to it
};

// Items the bag took and the paths it did not (unknown, or no open slot).
struct FightLoadout {
    int carried = 0;
    std::vector<std::string> left_out;
};

// The stored items of a setup's paths, in its order; nullptr for a path that holds no item. A batch
// looks them up once and makes its fights' items from them.
struct FightItems {
    std::vector<std::string> paths;
    std::vector<std::shared_ptr<const Item>> stored;

    static FightItems look_up(Game& game, const std::vector<std::string>& paths);
};

// A fresh hero (GameManager.set_hero) with the items at their level, and the enemy made, scaled to
// the floor, healed and armoured full. A boss is made the run's boss, so the battle fights the one
// named. The bag's locked slots are the caller's. `items` are the setup's, looked up.
FightLoadout set_up_fight(Game& game, const FightSetup& setup);
FightLoadout set_up_fight(Game& game, const FightSetup& setup, const FightItems& items);

// Wins of each side, and their text: "—" while both are 0, else "Hero 3 / 1 Enemy  |  4 fights".
struct BatchTallies {
    int hero_wins = 0;
    int enemy_wins = 0;

    void count(bool hero_won) { ++(hero_won ? hero_wins : enemy_wins); }
    int fights() const { return hero_wins + enemy_wins; }
    std::string text() const;
};

// The services of a game that only fights batches: a headless game's, with sound that plays nowhere
// and keeps no log (the recording stand-in would note every strike's sound).
ServiceFactories batch_services();

// One instant battle as fought.
struct InstantFight {
    BattleManager::Result result = BattleManager::Result::NONE;
    std::string enemy;  // the stats name of the enemy the battle fought
    int rounds = 0;
    int damage_dealt = 0;  // health the enemy lost
    int damage_taken = 0;  // health the hero lost
    double light_at_start = 0;
    double light_at_end = 0;
};

// Instant battles one after the other on one headless game, each on the game's random source seeded
// afresh, so a seed gives the same fight whatever was fought before. Holds the instant-battle action
// and test mode (no save, no analytics) while it lives.
class InstantBatchRunner {
public:
    static constexpr double FRAME = 1.0 / 60.0;
    static constexpr int MAX_FRAMES = 10'000'000;  // far beyond the round cap's longest battle

    explicit InstantBatchRunner(Game& game);
    ~InstantBatchRunner();
    InstantBatchRunner(const InstantBatchRunner&) = delete;
    InstantBatchRunner& operator=(const InstantBatchRunner&) = delete;

    // Sets a fight up (as set_up_fight, every bag slot open) and fights it to its end. With `fresh`
    // false the hero of the last fight is kept, healed, with its items (the first fight makes one).
    InstantFight fight(const FightSetup& setup, std::uint64_t seed, bool fresh = true);
    // What the last set-up could not carry.
    const FightLoadout& loadout() const { return loadout_; }

private:
    void open_hero_for(const FightSetup& setup, bool fresh);

    Game& game_;
    bool was_test_mode_ = false;
    FightLoadout loadout_;
    FightItems items_;  // the last setup's, kept while its paths stay the same
};

}  // namespace game
