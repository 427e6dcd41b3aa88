// The end-of-demo box and the win screen, placed as a scene would place them: each answers only an
// "interact" pressed after it opened, and the win screen starts the game whatever button has focus.
#include <gtest/gtest.h>

#include "engine/texture_rect.hpp"
#include "title_world.hpp"
#include "ui/scene_catalogue.hpp"
#include "village/menus/end_demo.hpp"

namespace village_test {
namespace {

// Instantiates the scene at `path` under the root, which owns it; the returned pointer is
// borrowed. The cast is unchecked, so T must be the type of the scene's root node.
template <class T>
T* place(TitleWorld& w, const char* path) {
    return static_cast<T*>(w.driver->root()->add_child(w.services.scenes().instantiate(path)));
}

TEST(EndDemo, TheBoxIsNotClosedByThePressThatOpenedItButByTheNextOne) {
    TitleWorld w;
    w.driver->step();
    // Held down before the box exists and let go only after several frames, so neither the held
    // key nor its release may count as an answer.
    w.driver->press("interact");
    w.driver->step();
    auto* box = place<game::EndDemoBox>(w, game::EndDemoBox::SCENE);
    EXPECT_EQ(w.state(), State::MESSAGE);
    w.driver->step(5);
    w.driver->release("interact");
    w.driver->step(2);
    ASSERT_EQ(w.top<game::EndDemoBox>(), box) << "the opening press let go: still open";
    EXPECT_FALSE(w.driver->saw("overlay_message_closed"));
    // A full press that begins while the box is open, which is what closes it.
    w.driver->tap("interact");
    EXPECT_EQ(w.top<game::EndDemoBox>(), nullptr);
    EXPECT_TRUE(w.driver->saw("overlay_message_closed"));
    EXPECT_EQ(w.state(), State::EXPLORE);
}

TEST(EndDemo, TheBoxHidesTheLinksNoSettingNames) {
    TitleWorld w;
    w.driver->step();
    auto* box = place<game::EndDemoBox>(w, game::EndDemoBox::SCENE);
    // Nothing in this test sets a link, so both buttons have to stay hidden.
    EXPECT_FALSE(box->maker_button()->is_visible());
    EXPECT_FALSE(box->store_button()->is_visible());
}

TEST(WinScreen, InteractStartsTheGameEvenWithExitFocusedAndOnlyThatPointerShows) {
    TitleWorld w;
    w.driver->step();
    auto* win = place<game::WinScreen>(w, game::WinScreen::SCENE);
    w.driver->step();
    ASSERT_TRUE(win->start_button()->has_focus());
    // A pointer is hidden by its alpha, so the modulate colour is what tells whether it shows.
    auto shown = [&](eng::Button* b) { return win->sword_of(b)->modulate().a > 0; };
    EXPECT_TRUE(shown(win->start_button()));
    EXPECT_FALSE(shown(win->continue_button()));
    // With Exit focused, an "interact" that simply pressed the focused button would ask to quit.
    // The checks below expect no such request, a game screen in place and the win screen gone.
    win->exit_button()->grab_focus();
    EXPECT_TRUE(shown(win->exit_button()));
    EXPECT_FALSE(shown(win->start_button()));
    w.driver->tap("interact");
    w.driver->step();
    EXPECT_FALSE(w.driver->tree().quit_requested());
    EXPECT_NE(w.screen(), nullptr);
    EXPECT_EQ(w.top<game::WinScreen>(), nullptr);
}

}  // namespace
}  // namespace village_test
