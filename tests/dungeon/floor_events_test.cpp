// The flavoured floors as the stairs, the main game screen and the floor see them: which
// configuration a roll puts in force and with which draws, the tutorial floor's configuration,
// the size override reaching the generator, and a new run starting from the default.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"

#include "dungeon/enemies/actor_scenes.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;
using game::FloorEventManager;
using Kind = eng::ScriptedRng::Kind;

// Most tests here script the random generator, let the floor event manager roll or load a
// configuration, and then compare the active path, the draws spent and the events sent. Roll holds
// a world in which no screen has been entered, while the two tests that build floors drive a
// ScreenWorld into the dungeon and wait for generation over simulated frames. Loading a save
// section is the shortcut that puts a named configuration in force, so that the action under test
// has something to replace, keep or reset. The closing test leaves the manager out and loads the
// records on disk through a resource cache of its own.
constexpr std::string_view CONFIGS = "FlavoredFloors/Configs/";

// Joins the folder and a bare name into the extensionless path that the manager saves and reports:
// "tutorial_floor" becomes "FlavoredFloors/Configs/tutorial_floor".
std::string config_path(std::string_view name) {
    return std::string(CONFIGS) + std::string(name);
}

// Counts the recorded calls of one kind. The comparison adds 0 or 1, and the record starts at the
// last clear_calls.
std::size_t draws_of(const eng::ScriptedRng& rng, Kind kind) {
    std::size_t n = 0;
    for (const auto& c : rng.calls()) n += c.kind == kind;
    return n;
}

// A Game with its flavours loaded and no screen, the tutorial done unless a row says otherwise.
struct Roll {
    ScreenWorld w;
    FloorEventManager& manager() { return *w.services.floor_events(); }
    // Sets the two progress values a roll depends on, then empties the call and event records.
    // Call it after any setup and before the roll, or draws and events from the setup are counted
    // as the roll's.
    void at_floor(int floor, bool tutorial_done = true) {
        w.progress().v1_current_floor = floor;
        w.progress().tutorial_floor_complete = tutorial_done;
        w.driver->rng().clear_calls();
        w.driver->clear_events();
    }
};

TEST(FloorEvents, EveryFlavourIsAuthoredWithAConfiguration) {
    Roll r;
    // Without this size check, a flavour that failed to load would simply be absent from the loop
    // and go unnoticed.
    ASSERT_EQ(r.manager().all_choices().size(), FloorEventManager::ALL_CHOICES.size());
    for (const auto& choice : r.manager().all_choices()) {
        SCOPED_TRACE(choice->label);
        // This has to stop the test, because the next lines read through the pointer.
        ASSERT_NE(choice->config, nullptr);
        // An override of 0 is what the default configuration reports, so a flavour has to carry a
        // positive size.
        EXPECT_GT(choice->config->map_size_override, 0);
        EXPECT_GT(choice->min_floor, 0);
        EXPECT_NE(choice->config->debug_id, game::FloorConfig::DEFAULT_DEBUG_ID);
    }
    ASSERT_NE(r.manager().tutorial_floor(), nullptr);
    EXPECT_NE(r.manager().tutorial_floor()->config, nullptr);
    EXPECT_NE(r.manager().event_pool(), nullptr);
    // A fresh manager holds the default.
    EXPECT_EQ(r.manager().active_config_path(), "");
    EXPECT_EQ(r.manager().active_floor_config().debug_id, "debug id not set");
}

TEST(FloorEvents, ARollTakesTheFirstShuffledFlavourThatWinsItsOwnDraw) {
    // The shuffle draws j for i = 4, 3, 2, 1: {4, 3, 2, 1} keeps the authored order
    // (goblin 12% from 2, treasure 8% from 3, skeleton 12% from 3, mimic 8% from 6, huge 5% from 11);
    // {0, 3, 2, 1} puts the huge floor first and the goblins last.
    const std::vector<int> AUTHORED = {4, 3, 2, 1};
    // With j = 0 at i = 4 the first and last entries swap, and the later draws j = i leave each
    // entry where it is. The order becomes huge, treasure, skeleton, mimic, goblin.
    const std::vector<int> HUGE_FIRST = {0, 3, 2, 1};
    struct Row {
        const char* name;
        int floor;
        bool tutorial_done = true;
        std::vector<int> shuffle;
        std::vector<double> draws;  // in [0, 1): the default draw, then one per flavour that may win
        std::string expect;         // the configuration's name; "" for the default
        // One for the default draw, plus one for each flavour reached whose minimum floor is met,
        // up to and including the winner. The tutorial row expects 0.
        std::size_t expect_randf;
    };
    // A draw has to be strictly below the chance to win: 0.1199 wins against 12% and 0.12 loses.
    // On floor 3 in authored order, 0.5 passes the default, 0.9 loses for the goblins, 0.08 just
    // loses against the treasure's 8%, and 0.05 wins for the skeletons, which makes four draws.
    const Row rows[] = {
        {.name = "tutorial: its configuration, no draw at all",
         .floor = 4,
         .tutorial_done = false,
         .expect = "tutorial_floor",
         .expect_randf = 0},
        {.name = "below 5: the default, nothing shuffled",
         .floor = 9,
         .draws = {0.0499},
         .expect = "",
         .expect_randf = 1},
        {.name = "floor 1: no flavour may win yet",
         .floor = 1,
         .shuffle = AUTHORED,
         .draws = {0.05},
         .expect = "",
         .expect_randf = 1},
        {.name = "floor 2: the goblins win below 12",
         .floor = 2,
         .shuffle = AUTHORED,
         .draws = {0.5, 0.1199},
         .expect = "small_goblin_floor",
         .expect_randf = 2},
        {.name = "floor 2: the goblins lose, the rest wait for later floors",
         .floor = 2,
         .shuffle = AUTHORED,
         .draws = {0.5, 0.12},
         .expect = "",
         .expect_randf = 2},
        {.name = "floor 3: treasure loses, the skeletons win",
         .floor = 3,
         .shuffle = AUTHORED,
         .draws = {0.5, 0.9, 0.08, 0.05},
         .expect = "small_skeleton_floor",
         .expect_randf = 4},
        {.name = "floor 3: the huge floor comes first and costs no draw",
         .floor = 3,
         .shuffle = HUGE_FIRST,
         .draws = {0.5, 0.99, 0.01},
         .expect = "small_skeleton_floor",
         .expect_randf = 3},
        {.name = "floor 11: the huge floor may win first",
         .floor = 11,
         .shuffle = HUGE_FIRST,
         .draws = {0.5, 0.04},
         .expect = "huge_floor_shadows_only",
         .expect_randf = 2},
        {.name = "nothing wins: the default",
         .floor = 11,
         .shuffle = AUTHORED,
         .draws = {0.5, 0.99, 0.99, 0.99, 0.99, 0.99},
         .expect = "",
         .expect_randf = 6},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        Roll r;
        // Starts from a flavour that no row expects. Otherwise the rows that expect the default
        // would pass even if the roll changed nothing.
        r.manager().load_save_data({{"config_path", config_path("medium_mimic_floor")}});
        r.at_floor(row.floor, row.tutorial_done);
        // Draws are queued by kind, not in the order they are used: a roll takes its default draw
        // first, then the four shuffle draws, then the flavour draws.
        for (double d : row.draws) r.w.driver->rng().queue_randf({d});
        for (int j : row.shuffle) r.w.driver->rng().queue_randi_range({j});
        r.manager().roll_floor_config();

        EXPECT_EQ(r.manager().active_config_path(), row.expect.empty() ? "" : config_path(row.expect));
        EXPECT_EQ(draws_of(r.w.driver->rng(), Kind::RANDF), row.expect_randf);
        // Five flavours take four shuffle draws. The shuffle runs in full even on floor 1, where
        // no flavour may win, and is skipped for the tutorial and for an early default.
        EXPECT_EQ(draws_of(r.w.driver->rng(), Kind::RANDI_RANGE), row.shuffle.empty() ? 0u : 4u);
        // Nothing scripted may be left over; a roll that stopped early would otherwise pass on its
        // result alone.
        EXPECT_EQ(r.w.driver->rng().pending(), 0u);
        // A roll announces itself exactly once, also when it ends on the default.
        EXPECT_EQ(r.w.driver->count("floor_config_changed"), 1u);
        if (row.expect.empty()) {
            EXPECT_EQ(r.manager().active_floor_config().debug_id, "debug id not set");
            EXPECT_EQ(r.manager().active_floor_config().map_size_override, 0);
        }
    }
}

TEST(FloorEvents, ARollWritesWhatItConsideredAndWhatItApplied) {
    Roll r;
    r.at_floor(3);
    // 0.5 passes the default, 0.99 loses for the goblins, and 0.07 wins against the treasure's 8%.
    // The skeletons are next in order but are never looked at, so no line about them may appear.
    r.w.driver->rng().queue_randf({0.5, 0.99, 0.07});
    r.w.driver->rng().queue_randi_range({4, 3, 2, 1});
    r.manager().roll_floor_config();
    auto& console = r.w.driver->console();
    EXPECT_TRUE(console.contains("  considering Small goblin floor min_floor=2 cur=3 chance=12"));
    EXPECT_TRUE(console.contains("  considering Small floor, lots of treasure min_floor=3 cur=3 chance=8"));
    EXPECT_TRUE(
        console.contains("[FLOOR CONFIG] applying: FlavoredFloors/Configs/small_room_lots_of_treasure override=3"));
    EXPECT_FALSE(console.contains("considering Small skeleton floor"));

    // The default's line has an empty path: two blanks between the colon and the word.
    r.at_floor(3);
    // 0.0 is below the default's 5%, so the roll ends before the shuffle and needs no integer
    // draws.
    r.w.driver->rng().queue_randf({0.0});
    r.manager().roll_floor_config();
    EXPECT_TRUE(console.contains("[FLOOR CONFIG] applying:  override=0"));
}

TEST(FloorEvents, AResetPutsTheDefaultBackSilently) {
    Roll r;
    r.manager().load_save_data({{"config_path", config_path("small_goblin_floor")}});
    // Makes sure a flavour really is in force, or the reset would have nothing to undo.
    ASSERT_EQ(r.manager().active_floor_config().debug_id, "small goblin floor");
    // Drops whatever the load announced, so the last check sees only the reset.
    r.w.driver->clear_events();
    r.manager().reset_to_default();
    EXPECT_EQ(r.manager().active_config_path(), "");
    EXPECT_EQ(r.manager().active_floor_config().map_size_override, 0);
    EXPECT_FALSE(r.w.driver->saw("floor_config_changed"));
}

TEST(FloorEvents, TheSaveSectionNamesTheConfigurationAndTakesOnlyKnownOnes) {
    Roll r;
    r.manager().load_save_data({{"config_path", config_path("medium_mimic_floor")}});
    // What was loaded comes back unchanged, so saving and loading again keeps the floor's
    // configuration.
    EXPECT_EQ(r.manager().get_save_data(), game::Json({{"config_path", config_path("medium_mimic_floor")}}));
    EXPECT_EQ(r.manager().active_floor_config().map_size_override, 5);
    // The cases are a path outside the folder, a path in the right form with no record behind it,
    // a number in place of a string, an array in place of an object, and a value without the key.
    for (const game::Json& bad : {game::Json({{"config_path", "../../etc/passwd"}}),
                                  game::Json({{"config_path", "FlavoredFloors/Configs/none_such"}}),
                                  game::Json({{"config_path", 7}}), game::Json::array(), game::Json({})}) {
        SCOPED_TRACE(bad.dump());
        // Puts a known flavour back before each case. An empty path afterwards shows that bad data
        // falls back to the default and does not keep the earlier choice.
        r.manager().load_save_data({{"config_path", config_path("medium_mimic_floor")}});
        r.manager().load_save_data(bad);
        EXPECT_EQ(r.manager().active_config_path(), "");
        EXPECT_EQ(r.manager().get_save_data(), game::Json({{"config_path", ""}}));
    }
}

TEST(FloorEvents, ANewRunStartsFromTheDefault) {
    // A late flavour in force when a run ends must not build the next run's first floor.
    Roll r;
    // While this flag is false a roll gives the tutorial configuration, which would hide the
    // default expected here.
    r.w.progress().tutorial_floor_complete = true;
    r.w.manager().set_hero();
    r.manager().load_save_data({{"config_path", config_path("huge_floor_shadows_only")}});
    r.w.manager().new_run();
    EXPECT_EQ(r.manager().active_config_path(), "");

    // After a death: the run reset on the way back to the village.
    r.manager().load_save_data({{"config_path", config_path("huge_floor_shadows_only")}});
    // Moves the run away from floor 1, so the return to 1 below is a visible change.
    r.w.progress().v1_current_floor = 12;
    // The reset finishes over several frames, so the driver has to run until its handle reports
    // done before any value is read.
    auto reset = r.w.manager().game_over_reset();
    ASSERT_TRUE(r.w.driver->run_until([&] { return reset.is_done(); }, 5.0));
    EXPECT_EQ(r.w.progress().v1_current_floor, 1);
    EXPECT_EQ(r.manager().active_config_path(), "");
    // The size the dungeon screens hand on must be cleared as well, not only the manager's path.
    EXPECT_EQ(r.w.game().dungeon_screens().map_size_override(), 0);
}

TEST(FloorEvents, TheSizeOverrideBuildsTheFloorAndTheTutorialKeepsItsLayout) {
    // The screen keeps its own choice in the run holder; the generator and the chest limit take
    // the override.
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::MainGameScreen* screen = w.screen();
    // Loaded once ahead of the loop, so both floors have to be built while it stays in force.
    w.services.floor_events()->load_save_data({{"config_path", config_path("huge_floor_shadows_only")}});
    for (int floor : {1, 2}) {
        SCOPED_TRACE(floor);
        screen->prepare_new_dungeon(floor);
        screen->load_dungeon_map();
        // The floor is built over frames and may not exist yet, hence the null test before asking
        // whether it is complete.
        ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() && w.lit_floor()->floor_complete(); }, 60.0));
        // The screen's own choice is 3 on floor 1 and 5 on floor 2, yet the grid is 7 on both. The
        // chest limit has to follow the 7 too.
        EXPECT_EQ(w.manager().current_map_size, floor == 1 ? 3 : 5);
        EXPECT_EQ(w.lit_floor()->generator().grid_size(), 7);
        EXPECT_EQ(w.lit_floor()->max_chests, game::FloorRoot::chest_limit(7));
    }
}

TEST(FloorEvents, TheIntroductionBuildsTheTutorialFloorUnderItsConfiguration) {
    ScreenWorld w;
    // A different flavour is in force beforehand, so finding the tutorial path later shows that
    // entering replaced it.
    w.services.floor_events()->load_save_data({{"config_path", config_path("huge_floor_shadows_only")}});
    w.enter(false);
    ASSERT_TRUE(w.until_explore());
    // The configuration has to change before the dungeon screen loads; any later and the floor
    // would be generated under the old one.
    EXPECT_TRUE(w.driver->saw_in_order(
        {"full_screen_fade_in_finished", "floor_config_changed", "load_dungeon_screen", "dungeon_generate_complete"}));
    EXPECT_EQ(w.services.floor_events()->active_config_path(), config_path("tutorial_floor"));
    EXPECT_EQ(w.services.floor_events()->active_floor_config().torch_remove_chance, 0.0);
}

}  // namespace

namespace {

TEST(FloorEvents, EveryFlavourRecordLoadsWithoutAFault) {
    namespace fs = std::filesystem;
    const fs::path root = game::ResourceCache::default_res_root();
    game::ResourceCache cache;
    int checked = 0;
    for (const char* folder : {"FlavoredFloors", "Dungeons/Actors/ActorPools"}) {
        for (const auto& entry : fs::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            // Turns the file into the cache's form of path: relative to the resource root, no
            // extension, forward slashes on every platform.
            std::string path = fs::relative(entry.path(), root).replace_extension().generic_string();
            SCOPED_TRACE(path);
            // A new capture for each record, opened before the load, so that the counts below
            // belong to this record alone.
            eng::ConsoleCapture console;
            const auto kind = game::Json::parse(std::ifstream(entry.path()), nullptr, false).value("record", "");
            // Stays false for a kind that none of the branches knows, so such a record fails below
            // under its own path.
            bool loaded = false;
            if (kind == game::FloorConfig::RECORD_KIND) loaded = cache.get<game::FloorConfig>(path) != nullptr;
            if (kind == game::FloorEventChoice::RECORD_KIND)
                loaded = cache.get<game::FloorEventChoice>(path) != nullptr;
            if (kind == game::FloorEvent::RECORD_KIND) loaded = cache.get<game::FloorEvent>(path) != nullptr;
            if (kind == game::ActorPool::RECORD_KIND) {
                auto pool = cache.get<game::ActorPool>(path);
                // A pool that loads without any actors counts as a failure too.
                loaded = pool && !pool->actors.empty();
                // A scene no spawner can make would spawn nothing on a flavoured floor.
                if (pool) {
                    for (const auto& [scene, weight] : pool->actors)
                        EXPECT_NE(game::find_actor_scene(scene), nullptr) << scene;
                }
            }
            EXPECT_TRUE(loaded) << kind;
            // A record can load and still log a complaint, so a non-null result is not enough.
            EXPECT_EQ(console.count(eng::LogLevel::WARN) + console.count(eng::LogLevel::ERROR), 0u) << console.text();
            ++checked;
        }
    }
    // Guards against passing without having looked at a single record.
    EXPECT_GT(checked, 0);
}

}  // namespace
