// The hero's steps on a real floor as the player feels them: when a held or tapped direction steps,
// how each step slides in 17-pixel snaps, walls and the fail sound, what a step announces, and the
// locks that hold the hero still (the village, waits overtaken by a lock, death).
#include <gtest/gtest.h>

#include <vector>

#include "core/c_pan.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/area.hpp"
#include "engine/canvas.hpp"
#include "floor/nav_component.hpp"
#include "hero_world.hpp"

namespace {

using dungeon_test::HeroWorld;
using game::GameState;
using game::HeroActor;

// Frames (from the press) at which the hero stepped while `action` was held for `frames` frames.
std::vector<int> step_frames(HeroWorld& w, const char* action, int frames, int release_at = -1,
                             const std::function<void(int)>& each_frame = {}) {
    std::vector<int> out;
    int frame = 0;
    eng::Connection c = w.bus().player_moved.connect([&] { out.push_back(frame); });
    w.driver->press(action);
    for (frame = 0; frame < frames; ++frame) {
        if (frame == release_at) w.driver->release(action);
        if (each_frame) each_frame(frame);
        w.driver->step();
    }
    w.driver->release(action);
    w.driver->step();
    c.disconnect();
    return out;
}

TEST(HeroSteps, HoldingAndTappingStepByTheMoveLimitTheHoldRepeatAndTheInputBuffer) {
    // At 60 ticks a second with a 0.18 s limit the move timer ends on the 11th tick after a step;
    // a held key then waits the 0.25 s hold-repeat (15 frames) once; a tap waits for the buffer.
    struct Row {
        const char* name;
        double buffer;
        bool dev_mode;
        int release_at;  // -1: held throughout
        int repress_at;  // a second press, held; -1 for none
        std::vector<int> expect;
    };
    const Row rows[] = {
        {.name = "held",
         .buffer = 0.2,
         .dev_mode = false,
         .release_at = -1,
         .repress_at = -1,
         .expect = {0, 26, 37, 48}},
        {.name = "tap, then held: the buffer longer than the limit decides",
         .buffer = 0.3,
         .dev_mode = false,
         .release_at = 1,
         .repress_at = 5,
         .expect = {0, 19, 45}},
        {.name = "developer mode: every tick",
         .buffer = 0.2,
         .dev_mode = true,
         .release_at = -1,
         .repress_at = -1,
         .expect = {0, 1, 2, 3, 4, 5}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        HeroWorld w;
        ASSERT_TRUE(w.into_dungeon());
        const int frames = row.dev_mode ? 6 : 50;
        ASSERT_TRUE(w.place_with_run("right", row.dev_mode ? 7 : 5));
        w.hero()->input_buffer_duration = row.buffer;
        w.game().c_pan().dev_mode = row.dev_mode;
        const eng::Vec2 start = w.hero()->global_position();
        const auto got = step_frames(w, "right", frames, row.release_at, [&](int f) {
            if (f == row.repress_at) w.driver->press("right");
        });
        EXPECT_EQ(got, row.expect);
        EXPECT_EQ(w.hero()->global_position(),
                  start + (eng::Vec2{HeroActor::TILE * static_cast<float>(got.size()), 0}));
    }
}

TEST(HeroSteps, AStepSlidesPictureAndCameraIn17PixelSnapsAndAnnouncesItselfInOrder) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    ASSERT_TRUE(w.place_with_run("left", 2));
    HeroActor* hero = w.hero();
    ASSERT_NE(hero->camera(), nullptr);
    // A reservation left by an enemy is gone before anyone hears the move.
    w.grid().reserve_position({1, 1}, &w);
    bool reservations_at_move = true;
    eng::Connection c =
        w.bus().player_moved.connect([&] { reservations_at_move = !w.grid().reserved_positions().empty(); });
    const int steps_before = w.game().game_progress().steps_taken_this_run;
    const double light_before = w.game().torchlight().current_torchlight();
    w.driver->clear_events();
    const eng::Vec2 start = hero->global_position();

    std::vector<float> picture, camera, pan;
    w.driver->press("left");
    for (int f = 0; f < 12; ++f) {
        w.driver->step();
        picture.push_back(hero->resized()->position().x);
        camera.push_back(hero->camera()->offset().x);
        pan.push_back(w.manager().camera_pan_offset.x);
    }
    w.driver->release("left");
    c.disconnect();

    // The body moved at once; the picture and the camera trail it from a tile behind.
    EXPECT_EQ(hero->global_position(), start - (eng::Vec2{HeroActor::TILE, 0}));
    EXPECT_EQ(w.manager().hero_actor_position, hero->global_position());
    const std::vector<float> snaps{68, 51, 34, 17, 0};
    for (const auto* seen : {&picture, &camera, &pan}) {
        std::vector<float> distinct;
        for (float v : *seen)
            if (distinct.empty() || distinct.back() != v) distinct.push_back(v);
        EXPECT_EQ(distinct, snaps);
    }
    EXPECT_FALSE(reservations_at_move);
    EXPECT_TRUE(w.driver->saw_in_order({"player_global_position", "player_moved"}));
    EXPECT_EQ(w.sounds("hero_move"), 1u);
    EXPECT_EQ(w.game().game_progress().steps_taken_this_run, steps_before + 1);
    EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(),
                     light_before - w.game().c_pan().torchlight_consumed_per_step);
}

TEST(HeroSteps, WallsBlockAPressIntoOneFailsOnceAndAHeldBlockedKeyYieldsToTheNextFreeOne) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    ASSERT_TRUE(w.place_where([](HeroActor& h) {
        return h.probe(HeroWorld::dir("up"))->is_colliding() && !h.probe(HeroWorld::dir("right"))->is_colliding();
    }));
    HeroActor* hero = w.hero();
    const eng::Vec2 start = hero->global_position();
    // The probe agrees with the grid: the tile above is solid, walled off or outside a room.
    const eng::Vec2i above = hero->probe(HeroWorld::dir("up"))->target_tile();
    const game::NavGrid* nav = w.grid().master_astar_grid();
    EXPECT_TRUE(nav->is_point_solid(above) || !nav->room_walls(above) ||
                !game::NavComponent(w.grid(), nullptr)
                     .can_move_between_world_tiles(game::MasterGridManager::world_pos_to_world_tile(start), above));

    // Up alone, held for half a second: no step, one fail sound.
    w.driver->clear_events();
    w.driver->press("up");
    w.driver->run_for(0.5);
    EXPECT_EQ(hero->global_position(), start);
    EXPECT_FALSE(w.driver->saw("player_moved"));
    EXPECT_EQ(w.sounds("hero_move_fail"), 1u);
    // Right too, with up still held: the hero goes right, silently.
    w.driver->press("right");
    w.driver->step();
    EXPECT_EQ(hero->global_position(), start + (eng::Vec2{HeroActor::TILE, 0}));
    EXPECT_EQ(w.sounds("hero_move_fail"), 1u);
    w.driver->release("right");
    w.driver->release("up");
    w.driver->run_for(0.5);

    // A closed door or a blocker on the next tile blocks like a wall.
    ASSERT_TRUE(w.place_with_run("down", 1));
    const eng::Vec2 here = w.hero()->global_position();
    auto* door = w.hero()->parent()->add<eng::Node2D>("TestDoor");
    door->add_to_group("door");
    door->set_global_position(here + eng::Vec2{0, HeroActor::TILE});
    EXPECT_TRUE(w.hero()->probe(HeroWorld::dir("down"))->is_colliding());
    door->remove_from_group("door");
    door->add_to_group("blocker");
    EXPECT_TRUE(w.hero()->probe(HeroWorld::dir("down"))->is_colliding());
    door->remove_from_group("blocker");
    EXPECT_FALSE(w.hero()->probe(HeroWorld::dir("down"))->is_colliding());
}

TEST(HeroLocks, LockEventsHoldTheHeroAndTheirUnlocksFreeHim) {
    struct Row {
        const char* lock;
        const char* unlock;
    };
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    ASSERT_TRUE(w.place_with_run("down", 3));
    auto& bus = w.bus();
    const std::pair<eng::Signal<>*, eng::Signal<>*> pairs[] = {
        {&bus.battle_started, &bus.battle_finished},
        {&bus.console_open, &bus.console_closed},
        {&bus.pan_to_poi_begin, &bus.pan_to_poi_finished},
    };
    for (auto [lock, unlock] : pairs) {
        lock->emit();
        EXPECT_FALSE(w.hero()->can_move());
        EXPECT_FALSE(w.hero()->body()->is_monitorable());
        EXPECT_TRUE(step_frames(w, "down", 5).empty());
        unlock->emit();
        EXPECT_TRUE(w.hero()->can_move());
        EXPECT_TRUE(w.hero()->body()->is_monitorable());
    }
    // Focus on a side window locks, on the map unlocks.
    bus.main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::LOG);
    EXPECT_FALSE(w.hero()->can_move());
    bus.main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::DUNGEON);
    EXPECT_TRUE(w.hero()->can_move());
    // The dead hero stays still whatever unlocks him.
    bus.battle_started.emit();
    w.manager().state.set_current_state(GameState::State::DEAD);
    bus.battle_finished.emit();
    EXPECT_FALSE(w.hero()->can_move());
}

TEST(HeroLocks, ALockDuringTheHoldRepeatOrTheInputBufferWaitOutlastsTheWait) {
    {
        // Held: the move timer ends at frame 10 and the hold-repeat runs to frame 25; a pan starts at 15.
        HeroWorld w;
        ASSERT_TRUE(w.into_dungeon());
        ASSERT_TRUE(w.place_with_run("right", 4));
        const auto got = step_frames(w, "right", 40, -1, [&](int f) {
            if (f == 15) w.bus().pan_to_poi_begin.emit();
        });
        EXPECT_EQ(got, std::vector<int>{0});
        EXPECT_FALSE(w.hero()->can_move());
        w.bus().pan_to_poi_finished.emit();
        EXPECT_EQ(step_frames(w, "right", 2), std::vector<int>{0});
    }
    {
        // Tapped with a 0.3 s buffer: the timer ends at frame 10, the buffer at 18; the console opens at 12.
        HeroWorld w;
        ASSERT_TRUE(w.into_dungeon());
        ASSERT_TRUE(w.place_with_run("right", 4));
        w.hero()->input_buffer_duration = 0.3;
        const auto got = step_frames(w, "right", 30, 1, [&](int f) {
            if (f == 12) w.bus().console_open.emit();
            if (f == 5) w.driver->press("right");
        });
        EXPECT_EQ(got, std::vector<int>{0});
        EXPECT_FALSE(w.hero()->can_move());
        EXPECT_TRUE(w.hero()->input_buffer_finished());
        w.bus().console_closed.emit();
        EXPECT_TRUE(w.hero()->can_move());
    }
}

TEST(HeroLocks, AHeroOnAFloorKeptForTheReturnStaysStillInTheVillage) {
    HeroWorld w;
    ASSERT_TRUE(w.into_dungeon());
    ASSERT_TRUE(w.place_with_run("right", 3));
    game::HeroActor* hero = w.hero();
    const eng::Vec2 start = hero->global_position();
    w.bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::PORTAL);
    ASSERT_TRUE(w.driver->run_until([&] { return w.manager().current_screen() == game::Screen::VILLAGE; }, 10.0));
    w.driver->run_for(2.0);
    ASSERT_EQ(w.hero(), hero) << "the floor stays for the return";
    w.manager().hero_actor_position = {1, 2};
    // Focusing the village's map (or any unlock) must not wake him.
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::DUNGEON);
    w.bus().battle_finished.emit();
    EXPECT_FALSE(hero->can_move());
    EXPECT_FALSE(hero->body()->is_monitorable());
    w.driver->clear_events();
    w.driver->press("right");
    w.driver->run_for(0.5);
    w.driver->release("right");
    EXPECT_EQ(hero->global_position(), start);
    // Only the village's own hero walks, and the light's position is his.
    for (eng::Node* n : w.driver->tree().get_nodes_in_group("hero"))
        if (auto* other = dynamic_cast<game::HeroActor*>(n); other && other != hero) {
            EXPECT_EQ(other->home_screen(), game::Screen::VILLAGE);
            EXPECT_EQ(w.manager().hero_actor_position, other->global_position());
        }
    // Back on the floor he walks again.
    w.bus().load_dungeon_screen.emit();
    ASSERT_TRUE(w.driver->run_until(
        [&] { return w.manager().current_screen() == game::Screen::DUNGEON && w.state() == GameState::State::EXPLORE; },
        10.0));
    EXPECT_TRUE(hero->can_move());
    EXPECT_EQ(step_frames(w, "right", 2), std::vector<int>{0});
}

}  // namespace
