// The pause menu and the escape dispatcher in the running game: what Escape does in each state,
// the menu's pause and its close, the compendiums, the settings that last (the CRT filter) and
// those that do not (the volumes), and the return to the title.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "core/services/font_service.hpp"
#include "engine/gui.hpp"
#include "engine/media/audio/audio_mixer.hpp"
#include "engine/slider.hpp"
#include "support/temp_data_dir.hpp"
#include "title_world.hpp"
#include "village/menus/compendium.hpp"

namespace village_test {
namespace {

// Every row: the game in `state` and `esc` (with the menu open for ESC_MENU) on `screen`; one
// Escape; the events it announced, the escape state after it and whether the menu is open.
TEST(EscapeDispatcher, EscapeDoesWhatTheEscapeStateNames) {
    struct Case {
        const char* name;
        State state;
        ESCState esc;
        game::Screen screen;
        std::vector<std::string> events;  // announced, in this order
        ESCState after;
        bool menu_open;
    };
    const Case cases[] = {
        {"nothing open: the menu opens",
         State::EXPLORE,
         ESCState::NONE,
         game::Screen::DUNGEON,
         {"esc_menu_open_requested"},
         ESCState::ESC_MENU,
         true},
        {"menu open: it closes",
         State::EXPLORE,
         ESCState::ESC_MENU,
         game::Screen::DUNGEON,
         {"esc_menu_close_requested"},
         ESCState::NONE,
         false},
        {"side window: the windows close",
         State::EXPLORE,
         ESCState::WINDOW,
         game::Screen::DUNGEON,
         {"close_all_ui_requested", "main_ui_window_focus"},
         ESCState::NONE,
         false},
        {"loot swap: the swap is cancelled",
         State::EXPLORE,
         ESCState::LOOT_SWAP,
         game::Screen::DUNGEON,
         {"item_swap_cancelled"},
         ESCState::NONE,
         false},
        {"title: nothing", State::EXPLORE, ESCState::NONE, game::Screen::TITLE, {}, ESCState::NONE, false},
        {"loading: nothing", State::LOADING, ESCState::NONE, game::Screen::DUNGEON, {}, ESCState::NONE, false},
        {"loading with a window: nothing",
         State::LOADING,
         ESCState::WINDOW,
         game::Screen::DUNGEON,
         {},
         ESCState::WINDOW,
         false},
    };
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    const std::vector<std::string> watched{"esc_menu_open_requested", "esc_menu_close_requested",
                                           "close_all_ui_requested", "main_ui_window_focus", "item_swap_cancelled"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.esc == ESCState::ESC_MENU) w.bus().esc_menu_open_requested.emit();
        w.manager().state.set_current_state(c.esc == ESCState::ESC_MENU ? State::ESC_MENU : c.state);
        w.manager().current_esc_state = c.esc;
        w.manager().set_current_screen(c.screen);
        w.driver->clear_events();
        w.driver->tap("esc_menu");
        std::vector<std::string> seen;
        for (const std::string& e : w.driver->events())
            if (std::find(watched.begin(), watched.end(), e) != watched.end()) seen.push_back(e);
        EXPECT_EQ(seen, c.events);
        EXPECT_EQ(w.manager().current_esc_state, c.after);
        EXPECT_EQ(w.menu()->is_open(), c.menu_open);
        EXPECT_EQ(w.driver->tree().is_paused(), c.menu_open);
        // Back to the game with nothing open for the next row.
        if (w.menu()->is_open()) w.bus().esc_menu_close_requested.emit();
        w.manager().current_esc_state = ESCState::NONE;
        w.manager().state.set_current_state(State::EXPLORE);
    }
}

// Escape twice: the menu opens over a shop and closes back to it, focus and all.
TEST(PauseMenu, ClosingGivesBackTheStateAndTheFocusItFound) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    auto* shop_button = w.driver->root()->add<eng::Button>("ShopButton");
    shop_button->set_focus_mode(eng::FocusMode::ALL);
    shop_button->grab_focus();
    w.manager().state.set_current_state(State::VENDOR);
    w.driver->tap("esc_menu");
    EXPECT_EQ(w.state(), State::ESC_MENU);
    EXPECT_TRUE(w.menu()->resume_button()->has_focus());
    w.driver->tap("esc_menu");
    EXPECT_EQ(w.state(), State::VENDOR);
    EXPECT_TRUE(shop_button->has_focus());
    EXPECT_FALSE(w.driver->tree().is_paused());
}

// Resume closes without announcing the close, so a battle paused by the opening stays paused.
TEST(PauseMenu, ResumeClosesTheMenuWithoutAnnouncingTheClose) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    w.driver->tap("esc_menu");
    ASSERT_TRUE(w.menu()->is_open());
    w.driver->clear_events();
    // A click: the village stand-in would take the release of "interact" for its exit.
    w.menu()->resume_button()->activate();
    EXPECT_FALSE(w.menu()->is_open());
    EXPECT_FALSE(w.driver->saw("esc_menu_close_requested"));
    EXPECT_EQ(w.manager().current_esc_state, ESCState::NONE);
    EXPECT_EQ(w.state(), State::EXPLORE);
    EXPECT_FALSE(w.driver->tree().is_paused());
}

// "interact" presses the focused button once however long it is held, and a switch it presses flips.
TEST(PauseMenu, HoldingInteractPressesTheFocusedButtonOnce) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    w.driver->tap("esc_menu");
    game::PauseMenu* menu = w.menu();
    for (bool shown : {true, false}) {
        SCOPED_TRACE(shown ? "shows" : "hides");
        // The privacy panel's button, reached as a player does, from the switch above it.
        menu->send_analytics()->grab_focus();
        w.driver->tap("down");
        w.driver->press("interact");
        w.driver->run_for(1.0);
        w.driver->release("interact");
        w.driver->step();
        EXPECT_EQ(menu->privacy_info()->is_visible(), shown);
    }
    EXPECT_TRUE(menu->is_open()) << "nothing else was pressed";
}

// Escape in a compendium closes it alone; the menu stays open with Resume focused.
TEST(PauseMenu, ACompendiumClosedWithEscapeGivesTheFocusBackToResume) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    for (bool items : {true, false}) {
        SCOPED_TRACE(items ? "items" : "achievements");
        w.driver->tap("esc_menu");
        game::PauseMenu* menu = w.menu();
        w.press_focused(items ? menu->compendium_button() : menu->achievements_button());
        w.driver->step(2);
        ASSERT_NE(menu->open_compendium(), nullptr);
        EXPECT_TRUE(menu->open_compendium()->is_visible_in_tree());
        w.driver->tap("esc_menu");
        EXPECT_EQ(menu->open_compendium(), nullptr);
        EXPECT_TRUE(menu->is_open());
        EXPECT_TRUE(menu->resume_button()->has_focus());
        w.driver->tap("esc_menu");
        EXPECT_FALSE(menu->is_open());
    }
}

// The CRT switch is saved and comes back with the next launch; the volumes are not.
TEST(PauseMenu, TheCrtSwitchSurvivesARestartAndTheVolumesDoNot) {
    testing_support::TempDataDir dir;
    {
        TitleWorld w(dir.path);
        ASSERT_TRUE(w.into_village());
        w.driver->tap("esc_menu");
        game::PauseMenu* menu = w.menu();
        ASSERT_FALSE(menu->crt_button()->is_button_pressed());
        w.driver->clear_events();
        w.press_focused(menu->crt_button());
        EXPECT_TRUE(menu->crt_button()->is_button_pressed());
        EXPECT_TRUE(w.driver->saw("crt_toggle"));
        menu->music_volume()->set_value(-30);
        menu->sfx_volume()->set_value(-12);
        EXPECT_FLOAT_EQ(w.services.mixer().bus_volume_db("Music"), -30);
        EXPECT_FLOAT_EQ(w.services.mixer().bus_volume_db("SFX"), -12);
        ASSERT_TRUE(w.driver->run_until([&] { return !w.progress().is_saving(); }, 5.0));
    }
    TitleWorld again(dir.path);
    again.to_title();
    EXPECT_TRUE(again.progress().crt_filter_enabled);
    ASSERT_TRUE(again.into_village());
    EXPECT_TRUE(again.menu()->crt_button()->is_button_pressed());
    EXPECT_DOUBLE_EQ(again.menu()->music_volume()->value(), 0);
    EXPECT_DOUBLE_EQ(again.menu()->sfx_volume()->value(), 0);
}

std::string read_file(const std::string& path) {
    std::ifstream in(path);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Main menu: the title replaces the screen and every overlay beside it only once the state of the
// moment is on disk, also when a save was running as it was asked; the menu stays.
TEST(PauseMenu, ReturningToTheTitleWaitsForItsSaveAndLeavesNothingOfTheGameOnScreen) {
    TitleWorld w;
    ASSERT_TRUE(w.into_village());
    eng::Node* shop = w.driver->root()->add<eng::Control>("ShopOverlayBesideTheScreen");
    w.game().fonts().set_locale("en");
    (void)w.progress().save_game();  // busy from here
    w.progress().v1_population = 7;  // after the running save wrote
    std::string on_disk_at_title;
    w.bus().load_title_screen.connect([&] { on_disk_at_title = read_file(game::GameProgress::save_path()); }, w.menu());
    w.driver->tap("esc_menu");
    const std::size_t loads_before = w.driver->count("save_game_loaded");
    w.press_focused(w.menu()->main_menu_button());
    ASSERT_TRUE(w.driver->run_until([&] { return w.title() != nullptr; }, 10.0));
    const nlohmann::json saved = nlohmann::json::parse(on_disk_at_title, nullptr, false);
    ASSERT_TRUE(saved.is_object());
    EXPECT_EQ(saved.value("v1_population", 0), 7);
    w.driver->step();
    EXPECT_EQ(w.screen(), nullptr);
    EXPECT_EQ(w.driver->root()->find_child("ShopOverlayBesideTheScreen", false), nullptr);
    (void)shop;
    ASSERT_NE(w.menu(), nullptr) << "the menu outlives the screens";
    EXPECT_FALSE(w.menu()->is_open());
    EXPECT_FALSE(w.driver->tree().is_paused());
    EXPECT_EQ(w.game().fonts().get_locale(), "cmn");
    EXPECT_EQ(w.driver->count("save_game_loaded"), loads_before) << "the save just written is not read again";
    EXPECT_EQ(w.manager().current_screen(), game::Screen::TITLE);
}

}  // namespace
}  // namespace village_test
