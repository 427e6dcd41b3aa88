// Touching an enemy on a real floor: the alert, the half-second wait, the new-enemy card at a first
// meeting and the battle it starts, the boss floors, developer mode, and the encounters that must
// not begin (a second one under way, one during a load).
#include <gtest/gtest.h>

#include "core/c_pan.hpp"
#include "core/character_stats.hpp"
#include "enemies_world.hpp"

namespace {

using dungeon_test::EnemiesWorld;
using game::GameState;

struct Meeting {
    const char* name;
    int floor;
    bool seen_before;
    bool expect_card;
    bool expect_boss;
};

class EnemyEncounter : public ::testing::TestWithParam<Meeting> {};

TEST_P(EnemyEncounter, GoesFromTheTouchToTheBattle) {
    const Meeting& row = GetParam();
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    w.game().game_progress().v1_current_floor = row.floor;
    w.manager().generate_boss();
    auto kept = w.keep_actors(1);
    ASSERT_EQ(kept.size(), 1u);
    game::EnemyActor* actor = kept[0];
    const auto opponent = row.expect_boss ? w.manager().current_boss_instance : actor->enemy_instance();
    ASSERT_TRUE(opponent);
    w.game().game_progress().seen_enemy[opponent->enemy_id] = row.seen_before;
    std::vector<game::Character*> fought;
    eng::ScopedConnection c = w.bus().begin_battle_against.connect([&](game::Character* e) { fought.push_back(e); });
    w.driver->clear_events();

    w.put(*actor);
    ASSERT_TRUE(w.driver->run_until([&] { return w.in_state(GameState::State::PRE_BATTLE); }, 0.1));
    EXPECT_TRUE(w.driver->saw("show_combat_popup"));
    EXPECT_EQ(w.sounds("combat_alert"), 1u);
    EXPECT_FALSE(actor->is_visible());
    EXPECT_EQ(w.manager().enemy, opponent);

    w.driver->run_for(0.45);
    EXPECT_TRUE(fought.empty());
    EXPECT_FALSE(w.driver->saw("show_new_enemy_overlay"));
    w.driver->run_for(0.1);
    EXPECT_TRUE(w.game().game_progress().seen_enemy[opponent->enemy_id]);
    if (row.expect_card) {
        EXPECT_TRUE(w.driver->saw("show_new_enemy_overlay"));
        EXPECT_TRUE(fought.empty());
        w.driver->run_for(3.0);  // the card waits for the player
        EXPECT_TRUE(fought.empty());
        EXPECT_TRUE(w.in_state(GameState::State::NEW_ENEMY_OVERLAY));
        w.bus().overlay_message_closed.emit();  // the card closes
        w.driver->step(2);
    } else {
        EXPECT_FALSE(w.driver->saw("show_new_enemy_overlay"));
    }
    ASSERT_EQ(fought.size(), 1u);
    EXPECT_EQ(fought[0], opponent.get());
    EXPECT_TRUE(w.actors().empty());  // the actor removed itself
    // The stand-in battle screen hands the map straight back; nothing else begins.
    w.driver->run_for(1.0);
    EXPECT_EQ(fought.size(), 1u);
}

INSTANTIATE_TEST_SUITE_P(
    Meetings, EnemyEncounter,
    ::testing::Values(
        Meeting{.name = "first", .floor = 1, .seen_before = false, .expect_card = true, .expect_boss = false},
        Meeting{.name = "second", .floor = 1, .seen_before = true, .expect_card = false, .expect_boss = false},
        Meeting{.name = "boss_first", .floor = 5, .seen_before = false, .expect_card = true, .expect_boss = true},
        Meeting{.name = "boss_second", .floor = 5, .seen_before = true, .expect_card = false, .expect_boss = true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(EnemyEncounterLimits, OneEncounterAtATimeAndNoneDuringALoadOrInDeveloperMode) {
    EnemiesWorld w;
    ASSERT_TRUE(w.into_dungeon());
    auto kept = w.keep_actors(2);
    ASSERT_EQ(kept.size(), 2u);
    for (auto* a : kept) w.game().game_progress().seen_enemy[a->enemy_instance()->enemy_id] = true;
    int begun = 0;
    eng::ScopedConnection c = w.bus().begin_battle_against.connect([&](game::Character*) { ++begun; });

    // Developer mode: touching does nothing.
    w.game().c_pan().dev_mode = true;
    w.put(*kept[0]);
    w.driver->run_for(1.0);
    EXPECT_TRUE(w.in_state(GameState::State::EXPLORE));
    w.game().c_pan().dev_mode = false;
    w.put(*kept[0], {0, 6});
    w.driver->step(2);

    // A load under way: the touch waits for play to come back.
    w.manager().state.set_current_state(GameState::State::LOADING);
    w.put(*kept[0]);
    w.driver->run_for(1.0);
    EXPECT_EQ(begun, 0);
    EXPECT_TRUE(w.in_state(GameState::State::LOADING));
    w.manager().state.set_current_state(GameState::State::EXPLORE);
    EXPECT_TRUE(w.in_state(GameState::State::PRE_BATTLE));

    // The battles are fought on the real screen: instantly, against enemies that fall at the first blow.
    for (auto* a : kept) a->enemy_instance()->stats->max_hp = a->enemy_instance()->stats->current_hp = 1;
    w.driver->press("instant_battle");

    // A second actor touching during the wait begins nothing of its own.
    w.driver->step();
    w.driver->clear_events();
    w.put(*kept[1]);
    w.driver->run_for(0.3);
    EXPECT_EQ(w.driver->count("show_combat_popup"), 0u);
    ASSERT_TRUE(w.driver->run_until([&] { return begun == 1; }, 0.5));
    // The first battle over and EXPLORE back, the second encounter begins.
    ASSERT_TRUE(w.driver->run_until([&] { return begun == 2; }, 10.0));
    EXPECT_EQ(w.driver->count("show_combat_popup"), 1u);
    EXPECT_TRUE(w.actors().empty());
}

}  // namespace
