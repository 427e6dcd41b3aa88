// The main game screen with its own circle wipe, loading graphic and full-screen fade: when a new
// floor's wipe opens, the whole handshake of leaving the village for the dungeon, and the side-bar
// panels that come in once the overlay canvas has answered.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/enum_names.hpp"
#include "engine/label.hpp"
#include "engine/sprite.hpp"
#include "hud/mini_map_panel.hpp"
#include "hud/window_sub_frame.hpp"
#include "screen_world.hpp"
#include "ui/circle_wipe.hpp"
#include "ui/loading_graphic.hpp"

namespace {

using dungeon_test::ScreenWorld;
using State = game::GameState::State;

constexpr double FRAME = 1.0 / 60;

// The handshake as one ordered log: the wipe's and the floor's events, each state set
// ("state:LOADING"), each screen set ("screen:DUNGEON") and each wipe animation as it ends. Made
// before the screen, so that its listeners run first and the log keeps the order of emission.
struct TransitionLog {
    ScreenWorld& w;
    std::vector<std::string> log;
    eng::Object owner;

    explicit TransitionLog(ScreenWorld& world) : w(world) {
        game::SignalBus& bus = w.bus();
        for (auto [name, signal] : {std::pair{"load_dungeon_screen", &bus.load_dungeon_screen},
                                    std::pair{"set_circle_wipe_bottom", &bus.set_circle_wipe_bottom},
                                    std::pair{"set_circle_wipe_middle", &bus.set_circle_wipe_middle},
                                    std::pair{"circle_wipe_in", &bus.circle_wipe_in},
                                    std::pair{"circle_wipe_in_begins", &bus.circle_wipe_in_begins},
                                    std::pair{"circle_wipe_in_finished", &bus.circle_wipe_in_finished},
                                    std::pair{"circle_wipe_out", &bus.circle_wipe_out},
                                    std::pair{"dungeon_minimap_setup_complete", &bus.dungeon_minimap_setup_complete},
                                    std::pair{"circle_wipe_out_begins", &bus.circle_wipe_out_begins},
                                    std::pair{"circle_wipe_out_finished", &bus.circle_wipe_out_finished}})
            signal->connect([this, name = std::string(name)] { log.push_back(name); }, &owner);
        bus.dungeon_generate_complete.connect([this] { log.push_back("dungeon_generate_complete"); }, &owner);
        bus.gamestate_changed.connect([this](State s) { log.push_back("state:" + std::string(game::to_string(s))); },
                                      &owner);
        bus.current_screen_changed.connect(
            [this](game::Screen s) { log.push_back("screen:" + std::string(game::to_string(s))); }, &owner);
    }
    // Once the screen stands.
    void watch_wipe() {
        game::CircleWipe* wipe = w.screen()->wipe();
        wipe->sprite().animation_finished.connect([this, wipe] { log.push_back("anim:" + wipe->sprite().animation()); },
                                                  &owner);
    }
    bool saw(const std::string& name) const { return std::find(log.begin(), log.end(), name) != log.end(); }
};

// The village of a new run with its wipe open (the player can walk to the exit); the log starts
// from there.
void into_village(ScreenWorld& w, TransitionLog& t) {
    w.enter(true);
    t.watch_wipe();
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0));
    ASSERT_TRUE(w.until_explore());
    t.log.clear();
}

game::MiniMapPanel* minimap_panel(ScreenWorld& w) {
    return dynamic_cast<game::MiniMapPanel*>(w.screen()->minimap_dungeon()->child(0));
}

TEST(ScreenTransitions, ANewFloorsWipeOpensOneSecondAfterItsMinimapIsReadyAndNotBefore) {
    ScreenWorld w;
    TransitionLog t(w);
    into_village(w, t);
    game::CircleWipe* wipe = w.screen()->wipe();
    double minimap_ready = -1;
    double opening = -1;
    eng::ScopedConnection ready =
        w.bus().dungeon_minimap_setup_complete.connect([&] { minimap_ready = w.driver->tree().time(); });
    eng::ScopedConnection opens = w.bus().circle_wipe_out_begins.connect([&] { opening = w.driver->tree().time(); });

    w.bus().load_dungeon_screen.emit();
    bool covered_throughout = true;
    ASSERT_TRUE(w.driver->run_until(
        [&] {
            // From the closed circle until the opening begins, the screen stays covered.
            if (t.saw("circle_wipe_in_finished") && opening < 0)
                covered_throughout =
                    covered_throughout && wipe->is_visible() && w.screen()->loading_graphic()->is_visible();
            return t.saw("circle_wipe_out_finished");
        },
        30.0));
    ASSERT_GE(minimap_ready, 0);
    EXPECT_TRUE(covered_throughout);
    EXPECT_GE(opening - minimap_ready, game::CircleWipe::OPEN_DELAY - 1e-9);
    EXPECT_LE(opening - minimap_ready, game::CircleWipe::OPEN_DELAY + FRAME + 1e-9);
    // Nothing but the minimap opens a new floor's wipe.
    EXPECT_FALSE(t.saw("circle_wipe_out"));
    EXPECT_FALSE(wipe->is_visible());
    EXPECT_FALSE(w.screen()->loading_graphic()->is_visible());
    EXPECT_EQ(w.state(), State::EXPLORE);
}

TEST(ScreenTransitions, LeavingTheVillageForTheDungeonRunsTheWholeHandshakeInOrder) {
    ScreenWorld w;
    TransitionLog t(w);
    into_village(w, t);
    // The village exit, six tiles below where the hero arrives.
    for (int i = 0; i < 6; ++i) {
        w.driver->tap("down");
        w.driver->run_for(0.4);
    }
    t.log.clear();
    w.driver->tap("interact");
    ASSERT_TRUE(w.driver->run_until([&] { return t.saw("circle_wipe_out_finished"); }, 30.0));
    const std::vector<std::string> expected{"set_circle_wipe_bottom",
                                            "load_dungeon_screen",
                                            "circle_wipe_in",
                                            "state:LOADING",
                                            "circle_wipe_in_begins",
                                            "anim:BottomIn",
                                            "circle_wipe_in_finished",
                                            "screen:DUNGEON",
                                            "set_circle_wipe_middle",
                                            "dungeon_generate_complete",
                                            "dungeon_minimap_setup_complete",
                                            "circle_wipe_out_begins",
                                            "anim:MiddleOut",
                                            "state:EXPLORE",
                                            "circle_wipe_out_finished"};
    EXPECT_EQ(t.log, expected);
    EXPECT_EQ(w.manager().current_screen(), game::Screen::DUNGEON);
    EXPECT_EQ(w.screen()->village_container()->child_count(), 0u);
    EXPECT_TRUE(w.screen()->dungeon_title()->is_visible());
    EXPECT_TRUE(w.screen()->minimap_dungeon()->is_visible());
    EXPECT_EQ(w.audio().current_track(), game::MusicTrack::Id::DUNGEON);
    EXPECT_EQ(w.driver->console().count(eng::LogLevel::WARN), 0u) << w.driver->console().text();
}

// The panel hides its frames as the screen starts; they come in once the class of a new run is
// chosen, or once the first floor's introduction, opened after the wipe, is answered.
TEST(ScreenTransitions, TheMinimapPanelComesInOnceTheOverlayCanvasHasAnswered) {
    for (const bool tutorial_done : {true, false}) {
        SCOPED_TRACE(tutorial_done ? "a new run from the village" : "the tutorial floor");
        ScreenWorld w;
        w.enter(tutorial_done);
        game::MiniMapPanel* panel = minimap_panel(w);
        ASSERT_NE(panel, nullptr);
        EXPECT_FALSE(panel->minimap_container()->is_visible());
        if (tutorial_done) {
            ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("show_message_new_legend_steps"); }, 10.0));
            w.driver->clear_events();
            w.bus().load_dungeon_screen.emit();
        } else {
            ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("dungeon_intro_first_time"); }, 30.0));
            EXPECT_FALSE(panel->minimap_container()->is_visible()) << "not before the wipe has opened";
        }
        ASSERT_TRUE(
            w.driver->run_until([&] { return w.driver->saw("circle_wipe_out_finished") && w.lit_floor(); }, 30.0));
        w.driver->run_for(0.6);
        if (!tutorial_done) {
            EXPECT_FALSE(panel->minimap_container()->is_visible()) << "not before the introduction is answered";
            ASSERT_TRUE(w.until_explore());
            w.driver->run_for(0.6);
        }
        for (game::WindowSubFrame* frame : {panel->floor_container(), panel->minimap_container()}) {
            EXPECT_TRUE(frame->is_visible_in_tree());
            EXPECT_FLOAT_EQ(frame->modulate().a, 1.0f);
        }
    }
}

}  // namespace
