// Ten thousand battles with random loadouts, enemies, floors and seeds, run to their end on a
// headless game: every battle ends, nothing raises a fighter's health past its maximum, no
// condition's stacks go below zero, and the run's gold and experience grow only when the hero wins.
// (Health may stand above a maximum that a battle buff lowered: the stat rules keep live health as
// it is, so the check is that it never grows while above.)
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "core/battle_manager.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/condition.hpp"
#include "core/enemy_roster.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/reward_unlock_manager.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "support/temp_data_dir.hpp"

using namespace game;

namespace {

constexpr double FRAME = 1.0 / 60.0;
constexpr int GAMES = 10;
constexpr int BATTLES_PER_GAME = 1000;
// An instant battle takes a few dozen frames and a boss fight at the slow speed a few thousand.
constexpr int FRAME_CAP = 200'000;

// The fighter's state after a frame, given its health after the frame before.
bool holds(const Character& c, int previous_hp) {
    const CharacterStats& s = *c.current_battle_stats;
    if (s.current_hp > s.max_hp && s.current_hp > previous_hp) return false;
    for (const auto& condition : c.conditions)
        if (condition && condition->stacks < 0) return false;
    return true;
}

TEST(BattleInvariants, TenThousandRandomBattles) {
    eng::ConsoleCapture quiet;  // the battles' log lines are not this test's subject
    eng::set_console_quiet(true);
    std::vector<std::string> items;
    for (auto path : RewardUnlockManager::DEFAULT_UNLOCKS) items.emplace_back(path);
    for (auto path : RewardUnlockManager::COMMON_ITEMS) items.emplace_back(path);
    const auto kinds = enemy_roster();
    int victories = 0, deaths = 0, others = 0;

    for (int g = 0; g < GAMES; ++g) {
        const std::uint64_t seed = 1000 + static_cast<std::uint64_t>(g);
        SCOPED_TRACE("game seed " + std::to_string(seed));
        testing_support::TempDataDir data;
        eng::SceneTree tree;
        GameOptions options;
        options.headless = true;
        options.data_dir = data.path;
        Game game(tree, options, std::make_unique<eng::DefaultRng>(seed));
        GameManager& run = game.game_manager();
        run.is_test_mode = true;
        GameProgress& progress = game.game_progress();
        progress.v1_disabled_bag_slots = 0;
        tree.input().action_press("instant_battle");
        tree.step(FRAME);
        eng::DefaultRng pick(seed * 7919);

        for (int b = 0; b < BATTLES_PER_GAME; ++b) {
            const int floor = pick.randi_range(1, 20);
            // Bosses are fought at the slow speed and take far longer: one battle in fifty.
            const EnemyKindInfo* kind = nullptr;
            do {
                kind = &kinds[static_cast<std::size_t>(pick.randi_range(0, static_cast<int>(kinds.size()) - 1))];
            } while (kind->boss && pick.randi_range(1, 50) != 1);
            progress.v1_current_floor = floor;
            run.set_hero();
            const int item_count = pick.randi_range(0, 8);
            std::string loadout;
            for (int i = 0; i < item_count; ++i) {
                const auto& path = items[static_cast<std::size_t>(pick.randi_range(0, static_cast<int>(items.size()) - 1))];
                auto item = make_item(game.resources(), path, pick.randi_range(1, 10));
                ASSERT_NE(item, nullptr) << path;
                if (run.hero->inventory->try_add_item(item)) loadout += path.substr(path.rfind('/') + 1) + " ";
            }
            SCOPED_TRACE("battle " + std::to_string(b) + " on floor " + std::to_string(floor) + " against " +
                         std::string(kind->record) + " with " + loadout);
            run.hero->calc_modified_stats();
            run.enemy = make_enemy(game.resources(), kind->kind);
            run.enemy->calc_modified_stats();
            const auto gold = progress.gold_collected_this_run;
            const auto xp = progress.v1_xp;

            HeadlessBattlePresenter presenter(game);
            presenter.open();
            int frames = 0;
            int hero_hp = run.hero->current_battle_stats->current_hp;
            int enemy_hp = run.enemy->current_battle_stats->current_hp;
            for (; frames < FRAME_CAP && !presenter.finished(); ++frames) {
                tree.step(FRAME);
                ASSERT_TRUE(holds(*run.hero, hero_hp)) << "the hero, frame " << frames;
                hero_hp = run.hero->current_battle_stats->current_hp;
                if (run.enemy) {
                    ASSERT_TRUE(holds(*run.enemy, enemy_hp)) << "the enemy, frame " << frames;
                    enemy_hp = run.enemy->current_battle_stats->current_hp;
                }
            }
            ASSERT_TRUE(presenter.finished()) << "the battle did not end";
            const bool won = presenter.result() == BattleManager::Result::VICTORY;
            victories += won;
            deaths += presenter.result() == BattleManager::Result::DEATH;
            others += !won && presenter.result() != BattleManager::Result::DEATH;
            EXPECT_EQ(progress.gold_collected_this_run > gold, won);
            EXPECT_EQ(progress.v1_xp > xp, won);
            EXPECT_GE(progress.gold_collected_this_run, gold);
            EXPECT_GE(progress.v1_xp, xp);
            tree.step(FRAME);
            presenter.close();
            tree.step(FRAME);
        }
    }
    eng::set_console_quiet(false);
    // Both ends of a battle are reached, so the loadouts and floors really vary.
    EXPECT_GT(victories, 0);
    EXPECT_GT(deaths, 0);
    RecordProperty("victories", victories);
    RecordProperty("deaths", deaths);
    RecordProperty("stalemates", others);
}

}  // namespace
