// The main game screen as the player and its peers see it: how each floor's size and seed are
// drawn, where the screen opens, the return to a floor left standing, the battle and stairs
// connections, the window-focus keys, the death sequence and what lives through a trip to the village.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "dungeon/full_screen_message_layer.hpp"
#include "engine/canvas_item.hpp"
#include "engine/control.hpp"
#include "engine/label.hpp"
#include "engine/texture_rect.hpp"
#include "engine/viewport.hpp"
#include "screen_world.hpp"
#include "ui/full_screen_fade.hpp"
#include "ui/touch/touch_controls.hpp"

namespace {

using dungeon_test::ScreenWorld;
using game::GameState;
using Kind = eng::ScriptedRng::Kind;
using MainUIwindow = game::GlobalEnums::MainUIwindow;
using VillageLoadState = game::GlobalEnums::VillageLoadState;

// The randi_range draws since the calls were cleared, as (from, to) pairs.
std::vector<std::pair<int, int>> range_draws(const eng::ScriptedRng& rng) {
    // Draws of other kinds are skipped and the order of the calls is kept, so index 0 is the first
    // range draw since the last clear.
    std::vector<std::pair<int, int>> out;
    for (const auto& c : rng.calls())
        if (c.kind == Kind::RANDI_RANGE) out.emplace_back(c.a, c.b);
    return out;
}

TEST(MainGameScreen, EachFloorDrawsASizeThenASeedAndTakesItsSizeByFloor) {
    struct Row {
        int floor;
        int size_index;  // the draw from the three sizes
        int seed;
        int expect_size;
    };
    // Floors 1 and 2 have fixed sizes: floor 1 gives 3 in spite of index 2, and floor 2 gives 5 in
    // spite of index 0. On floors 3, 4 and 9 the index counts, with 0, 1 and 2 giving 3, 5 and 7.
    // Seeds 2 and 9999 are the two ends of the allowed range.
    const Row rows[] = {
        {.floor = 1, .size_index = 2, .seed = 2, .expect_size = 3},
        {.floor = 2, .size_index = 0, .seed = 9999, .expect_size = 5},
        {.floor = 3, .size_index = 0, .seed = 17, .expect_size = 3},
        {.floor = 4, .size_index = 1, .seed = 500, .expect_size = 5},
        {.floor = 9, .size_index = 2, .seed = 4242, .expect_size = 7},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.floor);
        ScreenWorld w;
        game::MainGameScreen* screen = w.enter(true);
        ASSERT_NE(screen, nullptr);
        // One frame runs before the calls are cleared, so draws made while the screen opens are
        // not counted as the floor's own.
        w.driver->step();
        w.driver->rng().clear_calls();
        // Queued values are handed out in order, so the size index must stand before the seed.
        // Swapping the two draws in the screen would break the checks below.
        w.driver->rng().queue_randi_range({row.size_index, row.seed});
        screen->prepare_new_dungeon(row.floor);
        screen->load_dungeon_map();
        // One draw among the three sizes, then the seed from 2 to 9999, before anything else draws.
        const auto draws = range_draws(w.driver->rng());
        // Building the floor may draw further ranges, so only a minimum is asked for. It is an
        // assertion because the next lines index the first two entries.
        ASSERT_GE(draws.size(), 2u);
        // The size draw is made on floors 1 and 2 as well, although its result does not change
        // their size. Dropping it there would shift the seed to the first queued value.
        EXPECT_EQ(draws[0], std::make_pair(0, 2));
        EXPECT_EQ(draws[1], std::make_pair(game::MainGameScreen::MIN_SEED, game::MainGameScreen::MAX_SEED));
        EXPECT_EQ(w.manager().current_map_size, row.expect_size);
        EXPECT_EQ(w.manager().current_dungeon_seed, row.seed);
        EXPECT_TRUE(w.driver->console().contains("Loading dungeon map with seed: " + std::to_string(row.seed)));
    }
}

TEST(MainGameScreen, OpensOnTheIntroductionTheVillageOrStraightOnTheDungeon) {
    {
        // Tutorial floor not complete: the introduction, then the tutorial floor.
        ScreenWorld w;
        // The argument tells whether the tutorial floor is complete; the three blocks each build
        // their own world, so no flag or event carries over.
        w.enter(false);
        w.driver->step();
        EXPECT_TRUE(w.screen()->message_layer()->is_visible());
        EXPECT_EQ(w.screen()->message_layer()->label()->text_key(), game::FullScreenMessageLayer::AUTHORED_TEXT);
        ASSERT_TRUE(w.until_explore());
        // The fade covers the introduction before the dungeon is asked for, and the wipe opens
        // only after both the floor and its minimap are ready.
        EXPECT_TRUE(w.driver->saw_in_order({"full_screen_fade_in_requested", "full_screen_fade_in_finished",
                                            "load_dungeon_screen", "circle_wipe_in", "dungeon_generate_complete",
                                            "dungeon_minimap_setup_complete", "circle_wipe_out_finished"}));
        EXPECT_FALSE(w.screen()->message_layer()->is_visible());
        EXPECT_EQ(w.manager().current_screen(), game::Screen::DUNGEON);
        EXPECT_EQ(w.audio().current_track(), game::MusicTrack::Id::DUNGEON);
    }
    {
        // Tutorial complete: the village for a new run, then the class select.
        ScreenWorld w;
        w.enter(true);
        // The class select message is the last step of this opening, so waiting for it means the
        // whole chain checked below has already run.
        ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("show_message_new_legend_steps"); }, 10.0));
        EXPECT_TRUE(w.driver->saw_in_order({"load_village_screen", "village_screen_loaded", "circle_wipe_out",
                                            "circle_wipe_out_finished", "show_message_new_legend_steps"}));
        EXPECT_EQ(w.screen()->village_container()->child_count(), 1u);
        EXPECT_TRUE(w.screen()->village_title()->is_visible());
        EXPECT_FALSE(w.screen()->dungeon_title()->is_visible());
        EXPECT_TRUE(w.screen()->minimap_village()->is_visible());
        EXPECT_EQ(w.audio().current_track(), game::MusicTrack::Id::VILLAGE);
    }
    {
        // Neither flag: straight to the dungeon.
        ScreenWorld w;
        // This case does not go through w.enter, so the hero is set by hand and the screen is
        // built here from the parts the services hold.
        w.manager().set_hero();
        auto screen = std::make_unique<game::MainGameScreen>(w.game(), *w.services.parts(), *w.services.dungeon_map(),
                                                             *w.services.theme(), *w.services.floor_events());
        w.driver->root()->add_child(std::move(screen));
        // No frame has run since add_child, so the wipe must begin while the screen is entering
        // the tree.
        EXPECT_TRUE(w.driver->saw("circle_wipe_in"));
        EXPECT_FALSE(w.driver->saw("load_village_screen"));
        EXPECT_FALSE(w.driver->saw("full_screen_fade_in_requested"));
    }
}

TEST(MainGameScreen, AFloorLeftStandingIsResumedAsItWas) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    // The pointer, the floor number and the room count are kept so the return can be compared with
    // them. The same pointer shows that the floor was not rebuilt, and the same count that nothing
    // was added to it.
    game::FloorRoot* floor = w.lit_floor();
    const std::int64_t floor_number = w.progress().v1_current_floor;
    const std::size_t rooms = floor->chunk_holder()->child_count();

    // As the portal does: the village behind a closed wipe, which then opens on it.
    w.bus().circle_wipe_in.emit();
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("circle_wipe_in_finished"); }, 5.0));
    // The load state decides what happens to the floor: PORTAL keeps the views standing, while
    // DEATH, tested further down, frees them.
    w.bus().load_village_screen.emit(VillageLoadState::PORTAL);
    ASSERT_TRUE(w.until_explore());
    // A portal trip keeps the views for the return.
    EXPECT_EQ(w.lit_floor(), floor);
    EXPECT_EQ(w.screen()->fog_container()->child_count(), 1u);
    EXPECT_EQ(w.screen()->visibility_container()->child_count(), 1u);

    // Set by hand before the return, so the screen has to choose the minimap from this flag and
    // not just from the fact that it shows the dungeon.
    w.manager().in_special_room = true;
    // The first build already reported "dungeon_generate_complete"; without clearing, the check
    // below that it was not seen would fail.
    w.driver->clear_events();
    w.bus().load_dungeon_screen.emit();
    ASSERT_TRUE(w.until_explore());
    EXPECT_EQ(w.lit_floor(), floor) << "builds nothing";
    EXPECT_EQ(floor->chunk_holder()->child_count(), rooms);
    EXPECT_EQ(w.progress().v1_current_floor, floor_number);
    EXPECT_FALSE(w.driver->saw("dungeon_generate_complete"));
    EXPECT_TRUE(w.driver->saw_in_order(
        {"circle_wipe_in", "circle_wipe_in_finished", "current_screen_changed", "circle_wipe_out"}));
    EXPECT_TRUE(w.screen()->minimap_village()->is_visible()) << "the hero is in a special room";
    EXPECT_FALSE(w.screen()->minimap_dungeon()->is_visible());
    // The village's content is taken out of its container on the way back, so the next trip starts
    // from an empty one.
    EXPECT_EQ(w.screen()->village_container()->child_count(), 0u);
}

TEST(MainGameScreen, ASecondPrepareAddsNoSecondBattleOrStairsConnection) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::MainGameScreen* screen = w.screen();
    // Two more prepares on a screen that already stands on a floor. If each call connected its
    // handlers anew, one signal would be answered several times.
    screen->prepare_new_dungeon(3);
    screen->prepare_new_dungeon(3);
    EXPECT_EQ(w.progress().v1_current_floor, 3);

    // The null enemy is enough here, because only the number of battle screens added to the layer
    // is counted.
    w.bus().begin_battle_against.emit(nullptr);
    EXPECT_EQ(screen->battle_layer()->child_count(), 1u) << "one battle screen per battle";

    // Entering the dungeon logged a line with the same text, so the console is emptied to leave
    // only what this descent writes.
    w.driver->console().clear();
    w.bus().used_stairs.emit();
    std::size_t loads = 0;
    // Each floor loaded logs its seed once, so the number of matching lines is the number of
    // floors built by a single use of the stairs.
    for (const auto& line : w.driver->console().lines())
        if (line.text.find("Loading dungeon map with seed") != std::string::npos) ++loads;
    EXPECT_EQ(loads, 1u) << "one floor per descent";
}

TEST(MainGameScreen, WindowFocusKeysActOnlyWhileExploringOrInTheVillage) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    struct Row {
        GameState::State state;
        bool acts;
    };
    const Row rows[] = {
        {.state = GameState::State::EXPLORE, .acts = true},     {.state = GameState::State::VILLAGE, .acts = true},
        {.state = GameState::State::BATTLE, .acts = false},     {.state = GameState::State::MESSAGE, .acts = false},
        {.state = GameState::State::LOADING, .acts = false},    {.state = GameState::State::ESC_MENU, .acts = false},
        {.state = GameState::State::PRE_BATTLE, .acts = false},
    };
    for (const Row& row : rows) {
        for (const auto& key : game::MainGameScreen::FOCUS_KEYS) {
            SCOPED_TRACE(std::string(key.action) + " in " + std::string(game::to_string(row.state)));
            // The state is set again before every key, so a change caused by one tap cannot reach
            // the next.
            w.manager().state.set_current_state(row.state);
            std::vector<MainUIwindow> focused;
            // The connection is declared after the vector it writes to, so it is dropped first at
            // the end of each round and the handler cannot touch a destroyed vector. Making it
            // anew each time also keeps a single listener per tap.
            eng::ScopedConnection listen =
                w.bus().main_ui_window_focus.connect([&](MainUIwindow win) { focused.push_back(win); });
            w.driver->tap(key.action);
            if (row.acts)
                EXPECT_EQ(focused, std::vector<MainUIwindow>{key.window});
            else
                EXPECT_TRUE(focused.empty());
        }
    }
    // Focusing the map closes a side window's escape state; the lit view takes the state named.
    w.manager().state.set_current_state(GameState::State::EXPLORE);
    // The escape state is set without opening a side window. The log key must leave it alone and
    // the dungeon key must reset it to NONE, which shows that only focusing the map clears it.
    w.manager().current_esc_state = GameState::ESCState::WINDOW;
    w.driver->tap("log_window_focus");
    EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::WINDOW);
    EXPECT_EQ(w.services.theme()->state_of(*w.screen()->lit_texture()), "inactive");
    w.driver->tap("dungeon_window_focus");
    EXPECT_EQ(w.manager().current_esc_state, GameState::ESCState::NONE);
    EXPECT_EQ(w.services.theme()->state_of(*w.screen()->lit_texture()), "active");
}

TEST(MainGameScreen, TotalDarknessDimsTheLitView) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    const eng::CanvasItem& lit = *w.screen()->lit_texture();
    w.bus().torchlight_tier_changed.emit(game::TorchlightTier::NONE);
    EXPECT_TRUE(w.services.theme()->is_dimmed(lit));
    for (auto tier : {game::TorchlightTier::LOW, game::TorchlightTier::NORMAL, game::TorchlightTier::HIGH}) {
        // Darkness is restored before each tier, so every tier has to lift the dimming itself.
        // Without this line, NORMAL and HIGH would pass just because LOW had already lifted it.
        w.bus().torchlight_tier_changed.emit(game::TorchlightTier::NONE);
        w.bus().torchlight_tier_changed.emit(tier);
        EXPECT_FALSE(w.services.theme()->is_dimmed(lit));
    }
}

// The death sequence, with the hero's death animation answered the frame after it is asked for
// (and whatever else a test wants done between frames).
struct DeathRun {
    // Declared before the connection, so it is destroyed after it; the handler is cut off while
    // the world and its bus still exist.
    ScreenWorld w;
    eng::ScopedConnection animation;
    // Set by the signal handler and consumed by the polling loop, so the answer is sent later and
    // not from inside the signal that asked for it.
    bool animation_asked = false;
    // May be left empty, in which case the loop skips it. It has to be set before run_to_summary
    // is called.
    std::function<void()> between_frames;
    DeathRun() {
        // The handler holds this object's address, so a DeathRun must stay where it was built.
        animation = w.bus().play_hero_on_map_death_animation.connect([this] { animation_asked = true; });
    }
    // Returns true once the summary has been asked for, and false when the time runs out first.
    // The floor must already stand, so callers go through into_dungeon before this.
    bool run_to_summary(double timeout) {
        // No hero is actually killed: the state and the opening signal are given by hand, as the
        // start of the sequence.
        w.manager().state.set_current_state(GameState::State::DEAD);
        // Cleared before the signal is sent, so the recorded events start with the sequence itself
        // and an older summary cannot end the wait.
        w.driver->clear_events();
        w.bus().begin_player_death_sequence.emit();
        return w.driver->run_until(
            [&] {
                if (animation_asked) {
                    // Reset before the answer is sent, so one request gets one answer, and a
                    // request made in reply would be kept for the next check.
                    animation_asked = false;
                    w.bus().hero_death_animation_finished.emit();
                }
                if (between_frames) between_frames();
                return w.driver->saw("show_overlay_death_summary");
            },
            timeout);
    }
};

TEST(MainGameScreen, TheDeathSequenceRunsInItsOrderAndEndsWithTheViewsGone) {
    DeathRun d;
    ScreenWorld& w = d.w;
    ASSERT_TRUE(w.into_dungeon());
    // The summary opens over the covered screen, in the layer above the fade's.
    bool covered_at_summary = false;
    // The cover is sampled inside the signal, at the moment the summary is asked for. Reading it
    // after the run could miss a cover that was late or had already lifted.
    eng::ScopedConnection summary = w.bus().show_overlay_death_summary.connect([&] {
        const eng::ColorRect& cover = w.screen()->fade()->cover();
        // Both parts are needed: a cover can be visible and still half transparent, or opaque
        // under a hidden parent.
        covered_at_summary = cover.is_visible_in_tree() && cover.modulate().a == 1.0f;
    });
    ASSERT_TRUE(d.run_to_summary(15.0));
    EXPECT_TRUE(covered_at_summary);
    // From top to bottom the layers are overlay, fade and message. The summary can therefore show
    // over the closed cover, while the cover hides the message beneath it.
    EXPECT_GT(w.screen()->overlay_canvas()->layer(), w.screen()->fade_layer()->layer());
    EXPECT_GT(w.screen()->fade_layer()->layer(), w.screen()->message_layer()->layer());
    // The screen is covered twice: once to bring up the death text behind the cover, which then
    // lifts to show it, and once more before the summary opens.
    EXPECT_TRUE(w.driver->saw_in_order({"begin_player_death_sequence", "play_hero_on_map_death_animation",
                                        "hero_death_animation_finished", "full_screen_fade_in_requested",
                                        "full_screen_fade_in_finished", "full_screen_fade_out_requested",
                                        "full_screen_fade_out_finished", "full_screen_fade_in_requested",
                                        "full_screen_fade_in_finished", "show_overlay_death_summary"}));
    EXPECT_EQ(w.audio().current_track(), game::MusicTrack::Id::TITLE);
    EXPECT_FALSE(w.screen()->message_layer()->is_visible());
    EXPECT_EQ(w.screen()->message_layer()->label()->text_key(), game::MainGameScreen::YOU_DIED_TEXT);
    // The views are only queued for deletion when the summary opens, so one frame must pass before
    // the containers are empty.
    w.driver->step();
    EXPECT_EQ(w.lit_floor(), nullptr);
    EXPECT_EQ(w.screen()->fog_container()->child_count(), 0u);
    EXPECT_EQ(w.screen()->visibility_container()->child_count(), 0u);
    // With no other part asking for a fade, the sequence must finish without a single warning; the
    // console text is printed if one appears.
    EXPECT_EQ(w.driver->console().count(eng::LogLevel::WARN), 0u) << w.driver->console().text();
}

TEST(MainGameScreen, AFadeRequestOvertakingOneOfTheDeathSequencesFadesDoesNotHangIt) {
    DeathRun d;
    ScreenWorld& w = d.w;
    ASSERT_TRUE(w.into_dungeon());
    // Another part asks to uncover the screen while the first cover is under way: that fade never
    // reports its end.
    bool asked = false;
    bool interfered = false;
    // Both covers of the sequence raise this flag, but the interfered flag below limits the
    // interference to the first one.
    eng::ScopedConnection overtake = w.bus().full_screen_fade_in_requested.connect([&](double) { asked = true; });
    // The competing request is sent from the polling loop and not from the handler above, so it
    // arrives once the cover has been asked for and not in the middle of that signal.
    d.between_frames = [&] {
        if (!asked || interfered) return;
        interfered = true;
        w.bus().full_screen_fade_out_requested.emit(0.2);
    };
    ASSERT_TRUE(d.run_to_summary(20.0));
    EXPECT_TRUE(interfered);
    // The sequence must both notice the lost fade and carry on; the log line proves the first and
    // reaching the summary the second.
    EXPECT_TRUE(w.driver->console().contains("was overtaken by another fade request"));
    w.driver->step();
    EXPECT_EQ(w.lit_floor(), nullptr);
}

TEST(MainGameScreen, AfterADeathTheViewsAreGoneBeforeTheVillageLoads) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    // Starts as true, so the check below also fails if the village signal does not arrive at all.
    bool views_at_village = true;
    eng::ScopedConnection watch = w.bus().village_screen_loaded.connect([&] {
        // The village enters the tree after the views were freed (they go at the end of the frame).
        views_at_village = false;
        // Views waiting for deletion are still listed as children, so a child counts as present
        // only if it is not queued.
        for (eng::Node* c :
             {w.screen()->lit_container(), w.screen()->fog_container(), w.screen()->visibility_container()})
            for (const auto& child : c->children())
                if (!child->is_queued_for_deletion()) views_at_village = true;
    });
    w.bus().load_village_screen.emit(VillageLoadState::DEATH);
    // Checked without running a frame, so the load signal has to bring the village in before its
    // emit returns.
    EXPECT_FALSE(views_at_village);
    EXPECT_TRUE(w.driver->saw_in_order(
        {"load_village_screen", "current_screen_changed", "village_screen_loaded", "full_screen_fade_out_requested"}));
    // The queued deletions are carried out in this frame; only then does the lit floor read as
    // null.
    w.driver->step();
    EXPECT_EQ(w.lit_floor(), nullptr);
}

}  // namespace

// Both platforms are tried with a new world each, and the starting visibility must equal the
// mobile setting.
TEST(MainGameScreen, TheTouchControlsStandOverTheScreenShownFromTheStartOnlyOnMobile) {
    for (bool mobile : {false, true}) {
        ScreenWorld w({}, {.mobile = mobile});
        game::MainGameScreen* screen = w.enter(true);
        // The controls are in the tree on both platforms and only their visibility differs, so a
        // missing node is a failure on desktop too.
        auto* touch = dynamic_cast<game::TouchControls*>(screen->find_child("TouchControls"));
        ASSERT_NE(touch, nullptr);
        EXPECT_EQ(touch->is_visible(), mobile);
        // The controls must lie above the overlay layer, or an open overlay would cover them.
        EXPECT_GT(touch->layer(), game::MainGameScreen::OVERLAY_LAYER);
        // Asks for the opposite of the starting state, so desktop tests showing the controls and
        // mobile tests hiding them. The signal wins over the platform's default.
        w.bus().toggle_touch_controls.emit(!mobile);
        EXPECT_EQ(touch->is_visible(), !mobile);
    }
}
