// A new player's first minutes, played by input actions only on a fixed seed: the splash skipped,
// New game on the title, the introduction answered into the tutorial floor, Escape and the pause
// menu's Main menu back to the title with the progress saved, and a second launch that finds the
// save (Continue waits for the tutorial floor; New game asks before deleting).
#include <gtest/gtest.h>

#include "floor/floor_root.hpp"
#include "support/temp_data_dir.hpp"
#include "title_world.hpp"

namespace village_test {
namespace {

bool floor_in_play(TitleWorld& w) {
    game::MainGameScreen* screen = w.screen();
    if (!screen || w.state() != State::EXPLORE) return false;
    for (const auto& child : screen->lit_container()->children())
        if (auto* floor = dynamic_cast<game::FloorRoot*>(child.get()); floor && floor->floor_complete()) return true;
    return false;
}

TEST(Playthrough, FromTheSplashIntoTheTutorialFloorAndBackToTheTitleAcrossARestart) {
    testing_support::TempDataDir dir;
    {
        TitleWorld w(dir.path);
        w.game().start();
        w.driver->run_for(0.5);
        w.driver->tap("interact");  // the splash
        ASSERT_TRUE(w.driver->run_until([&] { return w.title() && w.title()->new_game_button()->has_focus(); }, 2.0));
        w.driver->tap("interact");  // New game: no save yet, so no question
        ASSERT_TRUE(w.play_until([&] { return floor_in_play(w); }, 60.0)) << "the tutorial floor in play";
        EXPECT_FALSE(w.progress().tutorial_floor_complete);

        w.driver->tap("esc_menu");
        ASSERT_TRUE(w.menu()->is_open());
        ASSERT_TRUE(w.menu()->resume_button()->has_focus());
        w.driver->tap("down");
        ASSERT_TRUE(w.menu()->main_menu_button()->has_focus());
        w.driver->tap("interact");
        ASSERT_TRUE(w.driver->run_until([&] { return w.title() != nullptr; }, 10.0));
        w.driver->step(2);
        EXPECT_EQ(w.screen(), nullptr);
        EXPECT_TRUE(TitleWorld::save_exists());
        EXPECT_TRUE(w.title()->continue_button()->is_disabled()) << "the tutorial floor is not done";
    }
    TitleWorld again(dir.path);
    game::TitleScreen* title = again.to_title();
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(title->continue_button()->is_disabled());
    ASSERT_TRUE(title->new_game_button()->has_focus());
    again.driver->tap("interact");
    EXPECT_TRUE(again.driver->run_until([&] { return again.dialog_waiting(); }, 5.0)) << "asks before deleting";
    EXPECT_TRUE(TitleWorld::save_exists());
}

}  // namespace
}  // namespace village_test
