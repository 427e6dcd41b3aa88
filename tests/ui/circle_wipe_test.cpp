/*
 * Plays whole closings and openings of the screen wipe on a headless game and compares what comes
 * back, entry by entry. WipeGame puts the wipe and the loading graphic under one root and lets its
 * signal handlers append to one shared log, so a single vector shows how bus events, state changes
 * and animation ends interleave. The first test is table driven: it emits a case's asks by name,
 * waits where an ask names an answer, then compares the log from its first entry. The other two
 * tests check visibility, delay and opacity while time is stepped forward.
 */
#include "ui/circle_wipe.hpp"

#include <gtest/gtest.h>

#include "core/enum_names.hpp"
#include "engine/sprite.hpp"
#include "ui/loading_graphic.hpp"
#include "ui/theme_manager.hpp"
#include "ui_driver.hpp"

using ui_test::UiGame;

namespace {

// One step of the driver in seconds, used as the tolerance for times that can only be observed on
// a frame boundary.
constexpr double FRAME = 1.0 / 60;
using State = game::GameState::State;

// The wipe and the loading graphic on a headless game, with every answer logged in order:
// the wipe's events, each state set ("state:LOADING"), each animation as it ends ("anim:MiddleIn")
// and whether the covering layer still showed when the opening was announced finished.
struct WipeGame : UiGame {
    // Built from the base class's game and declared before the constructor body runs, because the
    // loading graphic created there takes it as an argument.
    game::ThemeManager themes{game().resources()};
    game::CircleWipe* wipe;
    game::LoadingGraphic* loading;
    std::vector<std::string> log;

    // The handlers capture this and write to the log member, so they must be connected before a
    // test emits anything; an event missed here would make the comparison fail.
    WipeGame() {
        wipe = d().root()->add<game::CircleWipe>(bus(), manager());
        loading = d().root()->add<game::LoadingGraphic>(bus(), themes);
        wipe->sprite().animation_finished.connect([this] { log.push_back("anim:" + wipe->sprite().animation()); },
                                                  wipe);
        bus().gamestate_changed.connect([this](State s) { log.push_back("state:" + std::string(game::to_string(s))); },
                                        wipe);
        // The three signals share one type, which lets a single loop connect them. The name is
        // copied into a std::string inside the handler, so the log entry does not depend on the
        // loop variable.
        for (auto [name, signal] : {std::pair{"circle_wipe_in_begins", &bus().circle_wipe_in_begins},
                                    std::pair{"circle_wipe_in_finished", &bus().circle_wipe_in_finished},
                                    std::pair{"circle_wipe_out_begins", &bus().circle_wipe_out_begins}})
            signal->connect([this, name = std::string(name)] { log.push_back(name); }, wipe);
        // The layer must still be visible when the end is announced. If it were already hidden,
        // the plain name would be logged instead of the "layer shown" entry.
        bus().circle_wipe_out_finished.connect(
            [this] { log.push_back(wipe->is_visible() ? "out_finished(layer shown)" : "circle_wipe_out_finished"); },
            wipe);
    }

    // Runs until `event` has been logged (or 5 s pass).
    bool run_until_logged(const std::string& event) {
        // Searches the log from its beginning, so an event that was logged earlier satisfies the
        // wait at once. A test that needs a second occurrence cannot use this.
        return d().run_until([&] { return std::find(log.begin(), log.end(), event) != log.end(); }, 5.0);
    }
};

// A closing from the middle: the state is set before the closing is announced, and the finish
// comes only after the animation has ended. A closing from the bottom differs just in its
// animation name.
const std::vector<std::string> CLOSE_MIDDLE{"state:LOADING", "circle_wipe_in_begins", "anim:MiddleIn",
                                            "circle_wipe_in_finished"};

// Takes the first list by value, so appending to it leaves CLOSE_MIDDLE unchanged for the next
// case.
std::vector<std::string> joined(std::vector<std::string> a, const std::vector<std::string>& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

}  // namespace

// The handshakes the game relies on, as the requester plays them: what it emits, and at which of
// the wipe's answers it goes on.
TEST(CircleWipe, AnswersEachRequestersHandshakeInOrder) {
    struct Ask {
        std::string emit;        // a bus request, or "state:NAME" to set the top-level state
        std::string then_await;  // a logged answer to wait for before the next ask ("" to go on)
    };
    struct Case {
        const char* name;
        std::vector<Ask> asks;
        std::vector<std::string> answers;
        State final_state;
    };
    // The expected end of a case that opens from the middle and lands in EXPLORE. The state
    // changes after the animation and before the finish is announced.
    const std::vector<std::string> open_middle{"circle_wipe_out_begins", "anim:MiddleOut", "state:EXPLORE",
                                               "circle_wipe_out_finished"};
    // The opening request decides the centre: after a bottom closing,
    // dungeon_minimap_setup_complete expects MiddleOut but circle_wipe_out expects BottomOut. The
    // state decides the rest: with MESSAGE or DEAD current there is no state:EXPLORE entry, while
    // VILLAGE gets one.
    const Case cases[] = {
        {.name = "leave for a new dungeon floor",
         .asks = {{"circle_wipe_in", "circle_wipe_in_finished"}, {"dungeon_minimap_setup_complete", ""}},
         .answers = joined(CLOSE_MIDDLE, open_middle),
         .final_state = State::EXPLORE},
        {.name = "return to a floor that still exists",
         .asks = {{"circle_wipe_in", "circle_wipe_in_finished"}, {"circle_wipe_out", ""}},
         .answers = joined(CLOSE_MIDDLE, open_middle),
         .final_state = State::EXPLORE},
        {.name = "village exit",
         .asks = {{"set_circle_wipe_bottom", ""},
                  {"circle_wipe_in", "circle_wipe_in_finished"},
                  {"set_circle_wipe_middle", ""},
                  {"dungeon_minimap_setup_complete", ""}},
         .answers = joined({"state:LOADING", "circle_wipe_in_begins", "anim:BottomIn", "circle_wipe_in_finished"},
                           open_middle),
         .final_state = State::EXPLORE},
        {.name = "a minimap opening after a bottom closing opens in the middle",
         .asks = {{"set_circle_wipe_bottom", ""},
                  {"circle_wipe_in", "circle_wipe_in_finished"},
                  {"dungeon_minimap_setup_complete", ""}},
         .answers = joined({"state:LOADING", "circle_wipe_in_begins", "anim:BottomIn", "circle_wipe_in_finished"},
                           open_middle),
         .final_state = State::EXPLORE},
        {.name = "a bottom centre stays for the opening it is not reset for",
         .asks = {{"set_circle_wipe_bottom", ""},
                  {"circle_wipe_in", "circle_wipe_in_finished"},
                  {"circle_wipe_out", ""}},
         .answers = {"state:LOADING", "circle_wipe_in_begins", "anim:BottomIn", "circle_wipe_in_finished",
                     "circle_wipe_out_begins", "anim:BottomOut", "state:EXPLORE", "circle_wipe_out_finished"},
         .final_state = State::EXPLORE},
        {.name = "stairs down",
         .asks = {{"set_circle_wipe_bottom", ""},
                  {"set_circle_wipe_middle", ""},
                  {"circle_wipe_in", "circle_wipe_in_finished"},
                  {"dungeon_minimap_setup_complete", ""}},
         .answers = joined(CLOSE_MIDDLE, open_middle),
         .final_state = State::EXPLORE},
        {.name = "start of a new run in the village",
         .asks = {{"circle_wipe_out", ""}},
         .answers = open_middle,
         .final_state = State::EXPLORE},
        {.name = "a dialog opened while covered keeps MESSAGE",
         .asks = {{"circle_wipe_in", "circle_wipe_in_finished"}, {"state:MESSAGE", ""}, {"circle_wipe_out", ""}},
         .answers = joined(CLOSE_MIDDLE,
                           {"state:MESSAGE", "circle_wipe_out_begins", "anim:MiddleOut", "circle_wipe_out_finished"}),
         .final_state = State::MESSAGE},
        {.name = "a death keeps DEAD",
         .asks = {{"circle_wipe_in", "circle_wipe_in_finished"}, {"state:DEAD", ""}, {"circle_wipe_out", ""}},
         .answers = joined(CLOSE_MIDDLE,
                           {"state:DEAD", "circle_wipe_out_begins", "anim:MiddleOut", "circle_wipe_out_finished"}),
         .final_state = State::DEAD},
        {.name = "any other state becomes EXPLORE",
         .asks = {{"circle_wipe_in", "circle_wipe_in_finished"}, {"state:VILLAGE", ""}, {"circle_wipe_out", ""}},
         .answers = joined(CLOSE_MIDDLE, {"state:VILLAGE", "circle_wipe_out_begins", "anim:MiddleOut", "state:EXPLORE",
                                          "circle_wipe_out_finished"}),
         .final_state = State::EXPLORE},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new game per case, because the log, the wipe's centre and the current state would
        // otherwise carry over into the next one.
        WipeGame g;
        for (const Ask& a : c.asks) {
            if (a.emit.starts_with("state:")) {
                // The prefix "state:" is six characters long, so "state:DEAD" leaves "DEAD" to be
                // parsed. An unknown name gives an empty optional and stops the test before it is
                // dereferenced.
                auto s = game::from_string<State>(a.emit.substr(6));
                ASSERT_TRUE(s.has_value()) << a.emit;
                g.manager().state.set_current_state(*s);
            } else {
                bool found = false;
                g.bus().for_each_event([&](std::string_view name, auto& signal) {
                    // Signals that need arguments have no emit() without them and are dropped at
                    // compile time, since this generic handler is instantiated for different
                    // signal types. A case can therefore name only events without arguments.
                    if constexpr (requires { signal.emit(); })
                        if (name == a.emit) {
                            found = true;
                            signal.emit();
                        }
                });
                // Catches a misspelt event name in the table, which would otherwise emit nothing
                // and show up only as a timeout.
                ASSERT_TRUE(found) << a.emit;
            }
            if (!a.then_await.empty()) {
                ASSERT_TRUE(g.run_until_logged(a.then_await)) << a.then_await;
            }
        }
        EXPECT_TRUE(g.run_until_logged("circle_wipe_out_finished"));
        // Compares the whole log, so an extra, missing or reordered entry fails as well.
        EXPECT_EQ(g.log, c.answers);
        EXPECT_EQ(g.manager().state.current_state(), c.final_state);
        EXPECT_FALSE(g.wipe->is_visible());
    }
}

// The opening waits a second after its request, and the loading graphic shows only while the
// screen is covered.
TEST(CircleWipe, OpensASecondAfterTheRequestAndShowsTheLoadingGraphicOnlyWhileCovered) {
    WipeGame g;
    EXPECT_FALSE(g.wipe->is_visible());
    EXPECT_FALSE(g.loading->is_visible());

    bool covered = false;  // between circle_wipe_in_finished and circle_wipe_out_begins
    g.bus().circle_wipe_in_finished.connect([&] { covered = true; }, g.wipe);
    g.bus().circle_wipe_out_begins.connect([&] { covered = false; }, g.wipe);
    // Compares after every step, so a graphic that shows or hides even one frame away from the
    // covered span is caught. The ASSERT leaves only this lambda, not the test around it.
    auto run_checking = [&](double seconds) {
        const double end = g.now() + seconds;
        while (g.now() < end) {
            g.d().step();
            ASSERT_EQ(g.loading->is_visible(), covered) << "at " << g.now();
        }
    };

    g.bus().circle_wipe_in.emit();
    EXPECT_TRUE(g.wipe->is_visible());
    // One second has to be enough for the closing to finish; the ASSERT on covered below checks
    // that before the opening is requested.
    run_checking(1.0);
    ASSERT_TRUE(covered);
    EXPECT_TRUE(g.wipe->is_visible());

    g.bus().circle_wipe_out.emit();
    const double asked = g.now();
    // Stays at -1 if the opening never begins, which the comparison with OPEN_DELAY then rejects.
    double began = -1;
    g.bus().circle_wipe_out_begins.connect([&] { began = g.now() - asked; }, g.wipe);
    run_checking(2.0);
    // The start is seen on a frame boundary and may be one frame off; the 1e-9 absorbs rounding in
    // the summed times.
    EXPECT_NEAR(began, game::CircleWipe::OPEN_DELAY, FRAME + 1e-9);
    EXPECT_FALSE(g.wipe->is_visible());
    EXPECT_EQ(g.themes.state_of(*g.loading), "active");
    // Both sheets and their animations were found.
    EXPECT_EQ(g.d().console().count(eng::LogLevel::WARN) + g.d().console().count(eng::LogLevel::ERROR), 0u)
        << g.d().console().text();
}

// The loading graphic fades in smoothly once, over half a second, as it enters the scene.
TEST(CircleWipe, TheLoadingGraphicFadesInAsItEnters) {
    WipeGame g;
    EXPECT_FLOAT_EQ(g.loading->modulate().a, 0.f);
    // Halfway through the half second the opacity should be near 0.5, so the bounds 0.3 and 0.7
    // rule out a jump to either end. The next 0.3 s bring the total to 0.55 s, just past the end.
    g.d().run_for(0.25);
    EXPECT_GT(g.loading->modulate().a, 0.3f);
    EXPECT_LT(g.loading->modulate().a, 0.7f);
    g.d().run_for(0.3);
    EXPECT_FLOAT_EQ(g.loading->modulate().a, 1.f);
}
