// The splash and the title screen as a player meets them: the splash's timings and its skip, the
// title with and without a save (when Continue may be used, New game's confirmation), and the
// hand-over to the main game screen on both paths.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "audio/audio_manager.hpp"
#include "core/c_pan.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/font_service.hpp"
#include "engine/texture_rect.hpp"
#include "support/temp_data_dir.hpp"
#include "title_world.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/dialog/overlay_message.hpp"

namespace village_test {
namespace {

game::OverlayMessage* dialog_of(TitleWorld& w) {
    eng::Node* canvas = w.driver->tree().get_first_node_in_group(game::TitleScreen::DIALOG_CANVAS_GROUP);
    if (!canvas) return nullptr;
    for (const auto& child : canvas->children())
        if (auto* d = dynamic_cast<game::OverlayMessage*>(child.get()); d && !d->closing()) return d;
    return nullptr;
}

// Presses the dialog's option at `index` once its options can be used.
bool choose(TitleWorld& w, std::size_t index) {
    if (!w.driver->run_until(
            [&] {
                game::OverlayMessage* d = dialog_of(w);
                return d && d->choices_revealed() && d->option_buttons().size() > index &&
                       !d->option_buttons()[index]->is_disabled();
            },
            10.0))
        return false;
    w.press_focused(dialog_of(w)->option_buttons()[index]);
    return true;
}

TEST(SplashScreen, TheLogoFadesInAndOutAndTheTitleFollowsAtFourSeconds) {
    TitleWorld w;
    w.game().start();
    ASSERT_NE(w.splash(), nullptr);
    const int steps = w.game().c_pan().animator_fade_steps;
    struct Sample {
        double at;
        float alpha;
    };
    // Stepped fades: every value a multiple of 1 / steps.
    for (const Sample s : {Sample{0.5, 0.5f}, Sample{2.0, 1.0f}, Sample{3.5, 0.5f}}) {
        SCOPED_TRACE(s.at);
        w.driver->run_until([&] { return w.driver->tree().time() >= s.at; }, 5.0);
        const float a = w.splash()->logo()->modulate().a;
        EXPECT_NEAR(a, s.alpha, 0.5 / steps + 1e-6);
        EXPECT_NEAR(a * steps, std::round(a * steps), 1e-4);
    }
    w.driver->run_until([&] { return w.driver->tree().time() >= 3.95; }, 5.0);
    EXPECT_EQ(w.title(), nullptr) << "no title before 4 s";
    w.driver->run_for(0.1);
    EXPECT_NE(w.title(), nullptr);
    EXPECT_EQ(w.splash(), nullptr);
}

TEST(SplashScreen, InteractOpensTheTitleAtOnceAndOnlyOnce) {
    TitleWorld w;
    w.game().start();
    w.driver->run_for(0.5);
    w.driver->press("interact");
    w.driver->step();
    EXPECT_NE(w.title(), nullptr) << "at once";
    w.driver->release("interact");
    w.driver->run_for(5.0);
    EXPECT_EQ(w.count_top<game::TitleScreen>(), 1);
    EXPECT_EQ(w.count_top<game::SplashScreen>(), 0);
    // The skipping press is not taken for a press of the title's focused button.
    EXPECT_EQ(w.screen(), nullptr);
}

// What the title offers and where each start leads, by the save file found.
TEST(TitleScreen, ContinueIsOfferedOnlyWithASaveWhoseTutorialFloorIsComplete) {
    struct Case {
        const char* name;
        bool save;
        bool tutorial_done;
        bool continue_enabled;
    };
    const Case cases[] = {
        {.name = "no save", .save = false, .tutorial_done = false, .continue_enabled = false},
        {.name = "tutorial not complete", .save = true, .tutorial_done = false, .continue_enabled = false},
        {.name = "tutorial complete", .save = true, .tutorial_done = true, .continue_enabled = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        testing_support::TempDataDir dir;
        if (c.save) TitleWorld(dir.path).write_save(c.tutorial_done);
        TitleWorld w(dir.path);
        game::TitleScreen* title = w.to_title();
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(!title->continue_button()->is_disabled(), c.continue_enabled);
        EXPECT_EQ(title->continue_button()->focus_mode() == eng::FocusMode::ALL, c.continue_enabled);
        EXPECT_TRUE((c.continue_enabled ? title->continue_button() : title->new_game_button())->has_focus());
        EXPECT_EQ(w.manager().current_screen(), game::Screen::TITLE);
        EXPECT_TRUE(w.driver->saw("esc_menu_close_requested")) << "a menu left open from a game closes";
    }
}

// The focus the screen gives on entry is silent; the player's moves sound.
TEST(TitleScreen, FocusStaysAtTheEndsOfTheMenuAndOnlyThePlayersMovesSound) {
    TitleWorld w({}, true);
    game::TitleScreen* title = w.to_title();
    ASSERT_TRUE(title->new_game_button()->has_focus());
    EXPECT_EQ(w.sounds("hover_button"), 0u);
    w.driver->tap("up");
    EXPECT_TRUE(title->new_game_button()->has_focus());
    // Continue is disabled without a save: down goes straight to Exit, and no further.
    w.driver->tap("down");
    EXPECT_TRUE(title->exit_button()->has_focus());
    EXPECT_EQ(w.sounds("hover_button"), 1u);
    w.driver->tap("down");
    EXPECT_TRUE(title->exit_button()->has_focus());
}

TEST(TitleScreen, NewGameWithoutASaveStartsTheIntroductionWithoutAsking) {
    TitleWorld w;
    game::TitleScreen* title = w.to_title();
    w.press_focused(title->new_game_button());
    EXPECT_EQ(dialog_of(w), nullptr);
    EXPECT_TRUE(title->exit_button()->is_disabled()) << "a start cannot begin twice";
    ASSERT_TRUE(w.driver->run_until([&] { return w.screen() != nullptr; }, 2.0));
    EXPECT_TRUE(w.screen()->load_on_first_time_intro);
    w.driver->step();
    EXPECT_EQ(w.title(), nullptr);
}

TEST(TitleScreen, NewGameAsksBeforeDeletingASaveAndCancellingLeavesContinueAsItWas) {
    testing_support::TempDataDir dir;
    TitleWorld(dir.path).write_save(false);
    TitleWorld w(dir.path);
    game::TitleScreen* title = w.to_title();
    w.press_focused(title->new_game_button());
    ASSERT_TRUE(choose(w, 1));  // cancel
    ASSERT_TRUE(w.driver->run_until([&] { return title->new_game_button()->has_focus(); }, 3.0));
    EXPECT_TRUE(title->continue_button()->is_disabled());
    EXPECT_FALSE(title->exit_button()->is_disabled());
    EXPECT_TRUE(TitleWorld::save_exists());

    // Once the dialog has slid away (its slide holds the input back).
    ASSERT_TRUE(w.driver->run_until([&] { return !w.manager().input_locked; }, 3.0));
    w.press_focused(title->new_game_button());
    ASSERT_TRUE(choose(w, 0));  // delete
    EXPECT_TRUE(w.driver->saw("save_game_deleted"));
    EXPECT_FALSE(TitleWorld::save_exists());
    ASSERT_TRUE(w.driver->run_until([&] { return w.screen() != nullptr; }, 3.0));
    EXPECT_TRUE(w.screen()->load_on_first_time_intro);
}

TEST(TitleScreen, ContinueSendsTheSessionAndOpensTheVillageTwoSecondsLaterWithTheMusicFaded) {
    testing_support::TempDataDir dir;
    TitleWorld(dir.path).write_save(true);
    TitleWorld w(dir.path);
    game::TitleScreen* title = w.to_title();
    ASSERT_TRUE(title->continue_button()->has_focus());
    auto& scribe = dynamic_cast<game::RecordingAnalytics&>(w.game().analytics());
    EXPECT_FALSE(scribe.was_called("write_session_start"));
    const double pressed_at = w.driver->tree().time();
    w.driver->tap("interact");
    EXPECT_TRUE(scribe.was_called("write_session_start"));
    ASSERT_TRUE(w.driver->run_until([&] { return w.screen() != nullptr; }, 3.0));
    EXPECT_NEAR(w.driver->tree().time() - pressed_at, 2.0, 0.05);
    EXPECT_TRUE(w.screen()->load_on_village);
    EXPECT_LT(game::AudioManager::of(w.game())->music_cutoff_hz(), game::AudioManager::OPEN_CUTOFF_HZ);
}

// The consent chosen on the title is the one the pause menu shows; it is never saved.
TEST(TitleScreen, TheConsentSwitchIsSharedWithThePauseMenuAndNotSaved) {
    testing_support::TempDataDir dir;
    {
        TitleWorld w(dir.path);
        game::TitleScreen* title = w.to_title();
        ASSERT_TRUE(title->send_analytics()->is_button_pressed()) << "on at every start";
        w.press_focused(title->send_analytics());
        EXPECT_FALSE(w.manager().scribe_ok);
        w.write_save(true);
        ASSERT_TRUE(w.into_village());
        w.bus().esc_menu_open_requested.emit();
        EXPECT_FALSE(w.menu()->send_analytics()->is_button_pressed());
    }
    TitleWorld again(dir.path);
    again.to_title();
    EXPECT_TRUE(again.manager().scribe_ok);
}

// The store page is a setting: without one there is no button; with one it opens in the browser.
TEST(TitleScreen, TheStorePageButtonOpensTheAddressOfTheSettingOrIsHidden) {
    {
        TitleWorld w;
        EXPECT_FALSE(w.to_title()->store_button()->is_visible());
    }
    ::setenv("EMBER_STORE_PAGE_URL", "https://example.org/emberdeep", 1);
    TitleWorld w;
    game::TitleScreen* title = w.to_title();
    ::unsetenv("EMBER_STORE_PAGE_URL");
    ASSERT_TRUE(title->store_button()->is_visible());
    w.press_focused(title->store_button());
    EXPECT_EQ(w.platform().opened(), std::vector<std::string>{"https://example.org/emberdeep"});
}

}  // namespace
}  // namespace village_test
