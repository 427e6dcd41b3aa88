/*
 * Grows whole floors inside a FloorWorld, from a seed or from the tutorial layout, and checks what
 * the lit, mask and fog views in one scene tree make of them. The usual path is to set seed, size
 * and progress, add the views, run the driver until complete(v) holds, then read rooms, node
 * groups, grids and recorded events. Settings and completion listeners go in before add_views,
 * because the views start the generation. After that, signals on the bus drive the floor, and the
 * manager's floor_grids is the state the tests read back. Nodes may wait for the end of a frame to
 * be destroyed, so a driver step often stands between a change and its check.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/null_renderer.hpp"
#include "engine/translation.hpp"
#include "engine/viewport.hpp"
#include "floor/chunk_library.hpp"
#include "floor/floor_batch.hpp"
#include "floor/map_markers.hpp"
#include "floor/tutorial_layout.hpp"
#include "floor_world.hpp"

using namespace game;
using floor_test::FloorViews;
using floor_test::FloorWorld;
using floor_test::view_contents;

namespace {

// Every node of a group inside `root`, not queued for destruction.
std::vector<eng::Node*> in_group(const FloorRoot& root, const std::string& group) {
    std::vector<eng::Node*> out;
    // The group lookup spans the whole tree, where several views live side by side, so the
    // ancestor test is what narrows the result to one view. Skipping queued nodes gives the count
    // as it will be after the frame, without a step.
    for (eng::Node* n : root.tree()->get_nodes_in_group(group))
        if (root.is_ancestor_of(n) && !n->is_queued_for_deletion()) out.push_back(n);
    return out;
}

// Hallways are MapChunks in the same holder, so they are in the result too: the tutorial floor
// gives fifteen, nine rooms and six hallways. The pointers belong to the view and go stale when a
// room is removed.
std::vector<MapChunk*> rooms_of(const FloorRoot& root) {
    std::vector<MapChunk*> out;
    for (const auto& child : root.chunk_holder()->children())
        if (auto* room = dynamic_cast<MapChunk*>(child.get()); room && !room->is_queued_for_deletion())
            out.push_back(room);
    return out;
}

}  // namespace

// ---- the three views --------------------------------------------------------------------------------

TEST(FloorViews, TheThreeViewsOfASeedHoldTheSameFloorAndOnlyTheLitOneHoldsObjects) {
    struct Case {
        int seed;
        int size;
    };
    // Small, middle and largest floor: 3 and 7 are the ends of the accepted range.
    for (const Case c : {Case{17, 3}, Case{4242, 5}, Case{901, 7}}) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " size " << c.size);
        FloorWorld w;
        w.seeded(c.seed, c.size);
        const FloorViews v = w.add_views();
        ASSERT_TRUE(w.complete(v));

        // The same rooms and hallways in every view, and the floor the batch builds from the seed.
        const std::vector<std::string> lit = view_contents(*v.lit);
        EXPECT_EQ(view_contents(*v.mask), lit);
        EXPECT_EQ(view_contents(*v.fog), lit);
        const FloorReport batch = generate_floor(c.size, c.seed);
        // The batch builds the floor from size and seed with no views, so an equal hash shows that
        // the scene and its frame waits have no influence on the layout.
        EXPECT_EQ(v.lit->generator().layout_hash(), batch.layout_hash);
        for (int x = 0; x < c.size; ++x)
            for (int y = 0; y < c.size; ++y) {
                const MapChunk* room = v.lit->chunk_at(x, y);
                // Batch cells are indexed column first, [x][y], like chunk_at(x, y). Swapping the
                // two would compare the floor with its mirror image across the diagonal.
                const std::string& want = batch.cells[static_cast<std::size_t>(x)][static_cast<std::size_t>(y)];
                EXPECT_EQ(room ? room->resource_path() : "", want) << x << "," << y;
            }

        for (FloorRoot* root : v.all()) {
            SCOPED_TRACE(root->view_name());
            EXPECT_TRUE(root->floor_complete());
            const bool lit_view = root == v.lit;
            EXPECT_EQ(root->hero() != nullptr, lit_view);
            const auto& tiles = lit_view ? root->lit_tileset : root->fog_tileset;
            for (MapChunk* room : rooms_of(*root)) {
                EXPECT_EQ(room->tile_map_layer()->tileset(), tiles) << room->name();
                // Both sides are booleans: a room has at least one of the four object containers
                // exactly when it is in the lit view and its file lists objects. A lit room with
                // an empty object list must therefore have none of them, just like a room in the
                // hidden views.
                EXPECT_EQ(room->interactables() != nullptr || room->decals() != nullptr ||
                              room->blockers() != nullptr || room->spawners() != nullptr,
                          lit_view && !room->layout().objects.empty())
                    << room->name();
            }
            EXPECT_EQ(root->background()->colour == FloorRoot::FOG_BACKGROUND, !lit_view);
            for (const char* group : {"hero_spawn_marker", "stairs", "door", "chest", "switch", "torch_light_mask",
                                      "enemy_actor", "blocker"})
                if (!lit_view) {
                    // Only the hidden views are checked here. The lit view may lack some of these
                    // groups, since not every layout has a chest or a switch, so it gets its own
                    // checks below for the groups it must have.
                    EXPECT_TRUE(in_group(*root, group).empty()) << group;
                }
        }
        EXPECT_EQ(in_group(*v.lit, "stairs").size(), 2u);
        EXPECT_FALSE(in_group(*v.lit, "enemy_actor").empty()) << "the spawners made their actors";
        // The run holder ends with the lit view's grids.
        EXPECT_EQ(w.manager().floor_grids.player_grid.get(), &v.lit->generator().player_position_grid());
        EXPECT_EQ(w.manager().floor_grids.floor_size(), c.size);
    }
}

// A floor has two stair rooms. The hero arrives on the spawn marker of one, and that one is
// disabled while the other stays usable.
TEST(FloorViews, TheHeroArrivesOnOneStairRoomWhichIsDisabled) {
    FloorWorld w;
    w.seeded(77, 5);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    std::vector<StairsMarker*> disabled;
    for (eng::Node* n : in_group(*v.lit, "stairs"))
        if (auto* s = static_cast<StairsMarker*>(n); s->is_disabled()) disabled.push_back(s);
    // This and the next check are ASSERTs because the lines after them index the list and follow
    // the marker pointer.
    ASSERT_EQ(disabled.size(), 1u);
    ASSERT_NE(disabled[0]->spawn_marker(), nullptr);
    EXPECT_EQ(v.lit->hero()->global_position(), disabled[0]->spawn_marker()->global_position());
    // The order matters as well as the presence: the hero is placed and the position announced
    // before the actors are spawned and the item bag is rebuilt.
    EXPECT_TRUE(w.driver->saw_in_order({"dungeon_generate_complete", "player_moved", "player_global_position",
                                        "spawn_dungeon_actors", "rebuild_item_bag"}));
    // The hero's cell is marked in the grids the run holder keeps.
    const eng::Vec2 at = v.lit->hero()->global_position();
    // A cell is 680 pixels wide and high, so dividing a world position by 680 and dropping the
    // fraction gives its column and row: x = 1500 is 2.2 cells, column 2.
    EXPECT_TRUE(w.manager().floor_grids.has_player(static_cast<int>(at.x / 680), static_cast<int>(at.y / 680)));
}

TEST(FloorViews, TheLitViewsWorkIsDoneOncePerFloor) {
    FloorWorld w;
    w.seeded(31, 5);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    // Events the lit view sends while it finishes a floor. If the hidden views sent them too, the
    // counts below would be 3 instead of 1.
    const std::vector<std::string> once{"player_global_position", "spawn_dungeon_actors", "rebuild_item_bag",
                                        "dungeon_torch_lightmask_reparenting_complete", "player_moved"};
    std::map<std::string, std::size_t> counts;
    for (const std::string& e : once) counts[e] = w.driver->count(e);
    for (const std::string& e : once) EXPECT_EQ(counts[e], 1u) << e;
    // Numbers and position are kept from the first floor, to show later that neither the repeated
    // signal nor the second floor spawned, thinned or moved anything in it.
    const std::size_t enemies = in_group(*v.lit, "enemy_actor").size();
    const std::size_t chests = in_group(*v.lit, "chest").size();
    const eng::Vec2 hero_at = v.lit->hero()->global_position();

    // A second announcement (a stray one, or the next floor's while this one is still in the tree)
    // finds every root done.
    w.bus().dungeon_generate_complete.emit();
    // The first floor's views stay in the tree, so they hear the completion signal of this second
    // set as well.
    const FloorViews next = w.add_views();
    ASSERT_TRUE(w.complete(next));
    w.driver->step();
    // The driver's counts run on across both floors. With one of each event from the first floor,
    // the total must be 2: one more from the new floor, nothing from the stray signal and nothing
    // from the old views.
    for (const std::string& e : once) EXPECT_EQ(w.driver->count(e), 2 * counts[e]) << e << ": once per floor";
    EXPECT_EQ(in_group(*v.lit, "enemy_actor").size(), enemies);
    EXPECT_EQ(in_group(*v.lit, "chest").size(), chests);
    EXPECT_EQ(v.lit->hero()->global_position(), hero_at);
    std::size_t disabled = 0;
    for (eng::Node* n : in_group(*v.lit, "stairs")) disabled += static_cast<StairsMarker*>(n)->is_disabled();
    // Adds up booleans. A result of 2 would mean the old floor placed its hero again and closed
    // the second stair too, leaving no way on.
    EXPECT_EQ(disabled, 1u);
}

TEST(FloorViews, TheTutorialFloorIsLaidOutFiveByFiveAndTheHeroStartsAtItsFoot) {
    // No call to seeded() here: a FloorWorld left as it is builds the tutorial floor.
    FloorWorld w;
    w.manager().current_map_size = 3;  // ignored by the tutorial layout
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    for (FloorRoot* root : v.all()) {
        // The count guards against extra pieces and the loop below against wrong ones; together
        // they fix the rooms exactly.
        EXPECT_EQ(rooms_of(*root).size(), TUTORIAL_ROOMS.size() + 6) << "nine rooms and six hallways";
        for (const TutorialRoom& room : TUTORIAL_ROOMS) {
            ASSERT_NE(root->chunk_at(room.x, room.y), nullptr);
            EXPECT_EQ(root->chunk_at(room.x, room.y)->resource_path(), room.path);
        }
    }
    // The grids, [column][row]: rooms exactly at the nine cells, a list of points of interest at each.
    const FloorGrids& g = w.manager().floor_grids;
    ASSERT_EQ(g.floor_size(), 5);
    for (int x = 0; x < 5; ++x)
        for (int y = 0; y < 5; ++y) {
            const bool room = std::any_of(TUTORIAL_ROOMS.begin(), TUTORIAL_ROOMS.end(),
                                          [&](const TutorialRoom& r) { return r.x == x && r.y == y; });
            EXPECT_EQ(g.has_room(x, y), room) << x << "," << y;
            // A null list means there is no room in the cell. A room with nothing of interest
            // still has a list, which is empty.
            EXPECT_EQ(g.pois(x, y) != nullptr, room) << x << "," << y;
        }
    // The only arrival marker is in the bottom room of the passage.
    const eng::Vec2 at = v.lit->hero()->global_position();
    // Column 2, row 4 means x from 1360 up to 2040 and y from 2720 up to 3400, the middle of the
    // bottom row on a floor of five by five.
    EXPECT_EQ((eng::Vec2i{static_cast<int>(at.x / 680), static_cast<int>(at.y / 680)}), (eng::Vec2i{2, 4}));
    EXPECT_TRUE(g.has_player(2, 4));
    EXPECT_TRUE(w.driver->saw("dungeon_intro_first_time"));
}

TEST(FloorViews, PointsOfInterestComeFromTheLitRoomsFiles) {
    FloorWorld w;
    w.seeded(5150, 7);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    const FloorGrids& g = w.manager().floor_grids;
    int stairs = 0;
    for (int x = 0; x < 7; ++x)
        for (int y = 0; y < 7; ++y) {
            const MapChunk* room = v.lit->chunk_at(x, y);
            if (!room) continue;
            std::vector<PoiEntry> want;
            for (auto [kind, name] : {std::pair{ChunkObjectKind::STAIRS, "stairs"},
                                      {ChunkObjectKind::VENDOR, "vendor"},
                                      {ChunkObjectKind::PORTAL, "portal"}})
                if (const int n = room->layout().count(kind)) want.push_back({name, n});
            ASSERT_NE(g.pois(x, y), nullptr);
            EXPECT_EQ(*g.pois(x, y), want) << room->resource_path();
            // Hidden rooms make no objects and so report nothing. This is why the shared grids
            // have to be filled from the lit view.
            EXPECT_TRUE(v.fog->chunk_at(x, y)->get_pois().empty());
            for (const PoiEntry& e : want) stairs += e.type == "stairs" ? e.count : 0;
        }
    // Sums the counts and not the rooms, so two stairs in one room would pass here as well as one
    // stair in each of two rooms.
    EXPECT_EQ(stairs, 2);
}

// ---- thinning ---------------------------------------------------------------------------------------

TEST(FloorThinning, LimitsFollowTheDoorsAndTheFloorSize) {
    struct SwitchCase {
        int doors;
        std::vector<double> draws;  // scripted randf values
        int limit;
    };
    // From two doors up the limit is half the doors, rounded down: 5 gives 2. A single door is
    // decided by a draw, where 0.5 still gives a switch and 0.51 does not. Zero and negative
    // counts give none.
    for (const SwitchCase& c :
         std::vector<SwitchCase>{{0, {}, 0}, {1, {0.5}, 1}, {1, {0.51}, 0}, {2, {}, 1}, {5, {}, 2}, {-1, {}, 0}}) {
        eng::ScriptedRng rng;
        for (double d : c.draws) rng.queue_randf({d});
        EXPECT_EQ(FloorRoot::switch_limit(c.doors, rng), c.limit) << c.doors;
        // The scripted generator logs its calls. A needless draw would shift the later random
        // numbers of a seeded floor, so the other door counts must not touch it.
        EXPECT_EQ(rng.calls().size(), c.draws.size()) << "only one door draws";
    }
    // Only 5 and 7 raise the limit. The sizes 4, 6 and 0 have no step of their own and get the
    // same 3 as the smallest floor.
    const std::vector<std::pair<int, int>> chests{{3, 3}, {5, 7}, {7, 10}, {4, 3}, {6, 3}, {0, 3}};
    for (auto [size, limit] : chests) EXPECT_EQ(FloorRoot::chest_limit(size), limit) << size;
}

TEST(FloorThinning, AFloorKeepsAtMostItsLimitsOfSwitchesEventsAndChests) {
    struct Case {
        int seed;
        int size;
        int size_override;
        bool tutorial;
    };
    // Three cases use the plain size, one overrides 5 with 4, and the last is the tutorial floor
    // with the map size set to 7.
    for (const Case c : {Case{3, 3, 0, false}, Case{12, 5, 0, false}, Case{12, 7, 0, false}, Case{8, 5, 4, false},
                         Case{0, 7, 0, true}}) {
        SCOPED_TRACE(::testing::Message() << "seed " << c.seed << " size " << c.size << " override " << c.size_override
                                          << (c.tutorial ? " tutorial" : ""));
        FloorWorld w;
        // The tutorial case must not be seeded, since seeding is what leads to a generated floor.
        if (!c.tutorial) w.seeded(c.seed, c.size);
        w.manager().current_map_size = c.size;
        w.dungeon().size_override = c.size_override;
        // Count what the rooms hold before the floor is thinned.
        int doors = 0, switches = 0, chests = 0, events = 0;
        // Connected ahead of add_views, because the numbers are of use only if they are taken
        // before the lit view drops its surplus. Counting over the whole tree is enough: the
        // hidden views have no objects to add.
        w.bus().dungeon_generate_complete.connect([&] {
            doors = switches = chests = events = 0;
            // Special doors do not count towards the switch limit, so they are left out of the
            // number compared with it.
            for (eng::Node* n : w.driver->tree().get_nodes_in_group("door"))
                doors += !static_cast<MapObjectMarker*>(n)->is_special_door;
            switches = static_cast<int>(w.driver->tree().get_nodes_in_group("switch").size());
            chests = static_cast<int>(w.driver->tree().get_nodes_in_group("chest").size());
            events = static_cast<int>(w.driver->tree().get_nodes_in_group("random_event").size());
        });
        const FloorViews v = w.add_views();
        ASSERT_TRUE(w.complete(v));
        // A positive override replaces the map size: with size 5 and override 4 the floor is 4
        // wide and the chest limit is 3, not the 7 of a floor of size 5.
        const int effective = c.size_override > 0 ? c.size_override : c.size;
        // The tutorial floor is five wide whatever the map size says, so the grid size is checked
        // for generated floors only. Its chest limit still follows the map size: 7 gives 10.
        if (!c.tutorial) {
            EXPECT_EQ(w.manager().floor_grids.floor_size(), effective);
        }
        EXPECT_EQ(v.lit->max_chests, FloorRoot::chest_limit(effective));
        // An upper bound and not an equality, because a single door may draw either 0 or 1. With 5
        // doors the bound is 2.
        EXPECT_LE(v.lit->max_switches, std::max(doors / 2, doors == 1 ? 1 : 0));
        // Thinning must take no more than the surplus: with 3 switches and a limit of 2 exactly 2
        // stay, with 1 switch that one stays.
        EXPECT_EQ(static_cast<int>(in_group(*v.lit, "switch").size()), std::min(switches, v.lit->max_switches));
        EXPECT_EQ(static_cast<int>(in_group(*v.lit, "random_event").size()), std::min(events, 2));
        EXPECT_EQ(static_cast<int>(in_group(*v.lit, "chest").size()), std::min(chests, v.lit->max_chests));
        // Up to here surplus nodes may only be queued, and in_group leaves those out. After one
        // step the plain tree lookup, which does not filter, has to give the same number.
        w.driver->step();
        EXPECT_EQ(static_cast<int>(w.driver->tree().get_nodes_in_group("chest").size()),
                  std::min(chests, v.lit->max_chests))
            << "the rest are gone at the end of the frame";
    }
}

// ---- hints ------------------------------------------------------------------------------------------

TEST(FloorHints, BossAndInstantBattleHintsAreShownOncePerSaveAtTheirTimes) {
    struct Case {
        const char* what;
        bool tutorial_complete;
        bool showed_boss;
        bool showed_instant;
        int floor;
        bool window_open;
        std::vector<std::pair<std::string, double>> shown;  // message, seconds after completion
    };
    // The first hint comes 2 seconds after completion and a second one 10 seconds later, at 12.
    // The instant battle hint starts at floor 4 and moves up to 2 seconds when the boss hint was
    // already seen. The open window adds its hint behind the boss hint, but not when both hints
    // were seen before.
    const std::vector<Case> cases{
        {"first floor after the tutorial", true, false, false, 2, false, {{"boss_info", 2.0}}},
        {"a side window open", true, false, false, 2, true, {{"boss_info", 2.0}, {"return_to_dungeon_window", 12.0}}},
        {"floor 4, boss hint first",
         true,
         false,
         false,
         4,
         false,
         {{"boss_info", 2.0}, {"finish_battle_instant", 12.0}}},
        {"floor 4, boss hint seen", true, true, false, 4, false, {{"finish_battle_instant", 2.0}}},
        {"both seen", true, true, true, 6, true, {}},
        {"floor 3", true, true, false, 3, false, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FloorWorld w;
        w.seeded(40, 3);
        w.progress().tutorial_floor_complete = c.tutorial_complete;
        w.progress().showed_boss_info = c.showed_boss;
        w.progress().showed_instant_battle_button = c.showed_instant;
        w.progress().v1_current_floor = c.floor;
        if (c.window_open) w.manager().current_esc_state = GameState::ESCState::WINDOW;
        double completed_at = -1;
        std::vector<std::pair<std::string, double>> shown;
        // Both listeners are connected before the views are added, so that the completion time is
        // known before the first hint is measured against it.
        w.bus().dungeon_generate_complete.connect([&] { completed_at = w.driver->tree().time(); });
        w.bus().show_notification.connect(
            [&](const std::string& m) { shown.emplace_back(m, w.driver->tree().time() - completed_at); });
        const FloorViews v = w.add_views();
        ASSERT_TRUE(w.complete(v));
        // Longer than the last expected hint at 12 seconds, so a surplus hint shortly after it
        // would be recorded too.
        w.driver->run_for(15.0);
        // Must stop the test on a mismatch, because the loop uses the same index in both lists.
        ASSERT_EQ(shown.size(), c.shown.size());
        for (std::size_t i = 0; i < shown.size(); ++i) {
            EXPECT_EQ(shown[i].first, c.shown[i].first);
            // Hints can fire only on a frame, so a frame and a half at 60 per second, 0.025
            // seconds, is allowed either way.
            EXPECT_NEAR(shown[i].second, c.shown[i].second, 1.5 / 60);
            // A key the toast translates, never shown raw.
            EXPECT_TRUE(eng::TranslationService::global().has(shown[i].first));
        }
        EXPECT_TRUE(w.progress().showed_boss_info || !c.tutorial_complete);
        // The flag ends up set if it was set before or if this floor is deep enough to show the
        // hint. On floors 2 and 3 it must stay clear, or the hint would be lost for the save.
        EXPECT_EQ(w.progress().showed_instant_battle_button, c.showed_instant || c.floor >= 4);
    }
}

// ---- lifetimes --------------------------------------------------------------------------------------

TEST(FloorLifetime, AFloorFreedWhileItRunsLeavesNothingRunning) {
    struct Case {
        const char* what;
        double seconds_after_start;  // < 0: this long after completion
    };
    // Minus 1 stops one second after completion, before the first hint at 2 seconds. Minus 5 stops
    // between the first hint and the second one at 12.
    for (const Case c : {Case{"during generation", 0.1}, Case{"during the 2 s hint wait", -1.0},
                         Case{"during the 10 s hint wait", -5.0}}) {
        SCOPED_TRACE(c.what);
        FloorWorld w;
        w.seeded(99, 7);
        // An unseen boss hint and an open window together make the floor go through both waits, so
        // there is a pending hint in each of the late cases.
        w.progress().showed_boss_info = false;
        w.manager().current_esc_state = GameState::ESCState::WINDOW;
        const FloorViews v = w.add_views();
        if (c.seconds_after_start >= 0) {
            w.driver->run_for(c.seconds_after_start);
            // Makes sure the floor is really freed in the middle of its work. Had it finished
            // within 0.1 seconds, the case would test nothing.
            ASSERT_TRUE(v.lit->generator().is_generating());
        } else {
            ASSERT_TRUE(w.complete(v));
            w.driver->run_for(-c.seconds_after_start);
        }
        const std::size_t notes = w.driver->count("show_notification");
        w.free_views(v);
        EXPECT_TRUE(w.driver->tree().get_nodes_in_group("dungeonmap").empty());
        // Well past the 12 seconds at which the last hint would have come, had a wait outlived its
        // floor.
        w.driver->run_for(20.0);
        EXPECT_EQ(w.driver->count("show_notification"), notes) << "no hint from a gone floor";
        if (c.seconds_after_start >= 0) {
            EXPECT_FALSE(w.driver->saw("dungeon_generate_complete"));
        }
        EXPECT_TRUE(w.grid().registered_chunks().empty()) << "every room left the navigation grid";
        // The run holder's grids are shared records: still readable, and no longer marked by anyone.
        const FloorGrids& g = w.manager().floor_grids;
        // Freed during generation, the floor may not have handed over its grids yet, so the
        // pointer is tested before the cell is read.
        const bool marked_before = g.player_grid && g.has_player(0, 0);
        // The position (10, 10) lies in cell (0, 0). A listener left behind by the freed floor
        // would mark that cell, so its state has to be the same before and after.
        w.bus().player_global_position.emit({10, 10});
        EXPECT_EQ(g.player_grid && g.has_player(0, 0), marked_before);
    }
}

// ---- grids and position events ----------------------------------------------------------------------

TEST(FloorGridsOfTheRunHolder, PositionEventsMarkTheHerosCellAndBadOnesChangeNothing) {
    FloorWorld w;
    {
        // Before any floor: no grids, nothing to mark, nothing breaks.
        eng::ConsoleCapture console;
        w.bus().player_global_position.emit({700, 1400});
        const FloorGrids& g = w.manager().floor_grids;
        EXPECT_EQ(g.floor_size(), 0);
        EXPECT_FALSE(g.has_player(1, 2));
        EXPECT_EQ(g.pois(1, 2), nullptr);
    }
    w.seeded(64, 3);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    const FloorGrids& g = w.manager().floor_grids;
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        eng::Vec2 position;
        eng::Vec2i marked;
        bool warned;
    };
    // The cases build on each other. 700 / 680 and 1400 / 680 give cell (1, 2); then -10 / 680 is
    // a fraction just below zero and lands in column 0, which moves the mark to (0, 0). 2100 / 680
    // is column 3 of a floor with columns 0 to 2, so the mark stays, silently. The last two also
    // leave it there but log a warning: neither NaN nor -1e30 / 680 can be turned into an int.
    const std::vector<Case> cases{
        {{700, 1400}, {1, 2}, false}, {{-10, 5}, {0, 0}, false},   {{2100, 0}, {0, 0}, false},  // past the last column
        {{NaN, 0}, {0, 0}, true},     {{0, -1e30f}, {0, 0}, true},
    };
    for (const Case& c : cases) {
        // A fresh capture for each case, so that a warning from one position is not counted for
        // the next.
        eng::ConsoleCapture console;
        w.bus().player_global_position.emit(c.position);
        int marks = 0;
        // Scans two cells beyond the floor on the low side and three on the high side. One mark in
        // total shows that the old cell was cleared and that reads outside the floor do not report
        // the hero.
        for (int x = -2; x < 6; ++x)
            for (int y = -2; y < 6; ++y) marks += g.has_player(x, y);
        EXPECT_EQ(marks, 1) << c.position.x << "," << c.position.y;
        EXPECT_TRUE(g.has_player(c.marked.x, c.marked.y)) << c.position.x << "," << c.position.y;
        EXPECT_EQ(console.count(eng::LogLevel::WARN) > 0, c.warned) << c.position.x << "," << c.position.y;
    }
    // Reads outside the floor's real size find nothing.
    EXPECT_FALSE(g.has_room(3, 0));
    EXPECT_FALSE(g.has_room(0, -1));
    EXPECT_EQ(g.pois(7, 7), nullptr);
}

TEST(FloorViews, SizesOutsideThreeToSevenBuildNothingAndAreLogged) {
    // 2 and 8 are the nearest sizes outside the range; 0 and -5 would break code that sizes its
    // grids without checking first.
    for (int size : {0, 2, 8, -5}) {
        FloorWorld w;
        w.seeded(5, size);
        eng::ConsoleCapture console;
        const FloorViews v = w.add_views();
        // Runs for a fixed time and not until completion, since these floors never complete.
        w.driver->run_for(1.0);
        for (FloorRoot* root : v.all()) {
            EXPECT_TRUE(rooms_of(*root).empty()) << size;
            EXPECT_FALSE(root->floor_complete()) << size;
        }
        EXPECT_FALSE(w.driver->saw("dungeon_generate_complete")) << size;
        EXPECT_TRUE(console.contains("outside 3..7")) << size;
        EXPECT_EQ(w.manager().floor_grids.floor_size(), 0) << size;
    }
}

// ---- warps, the hero's activity and the camera --------------------------------------------------------

TEST(FloorWarps, TheHeroGoesToMarkersThatExistAndOnlyInTheLitView) {
    FloorWorld w;
    w.seeded(21, 3);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    eng::Node2D* hero = v.lit->hero();
    const eng::Vec2 start = hero->global_position();

    eng::ConsoleCapture console;
    // A missing marker and one whose position is not a number must both leave the hero where it
    // stands.
    w.bus().warp_to_marker.emit(nullptr);
    eng::Node2D lost("Lost");
    lost.set_position({std::numeric_limits<float>::quiet_NaN(), 3});
    w.bus().warp_to_marker.emit(&lost);
    EXPECT_EQ(hero->global_position(), start);
    // One warning for each of the two bad markers. The hidden views hear the same signal, and if
    // they warned as well the count would be higher.
    EXPECT_EQ(console.count(eng::LogLevel::WARN), 2u);

    // Starts the event counts from zero, so the numbers below belong to the warps of this test
    // alone.
    w.driver->clear_events();
    w.bus().warp_to_boss_room.emit();
    EXPECT_EQ(hero->global_position(), v.lit->boss_warp_marker()->global_position());
    EXPECT_EQ(w.driver->count("circle_wipe_out"), 1u) << "the hidden views have no hero to move";
    w.bus().warp_to_spawn.emit();
    EXPECT_EQ(hero->global_position(), v.lit->hero_spawn()->global_position());
    EXPECT_FALSE(w.driver->saw("warped_to_special_room"));
    w.driver->tap("debug_room_warp");
    EXPECT_EQ(hero->global_position(), v.lit->debug_room_warp()->global_position());
    EXPECT_EQ(w.driver->count("warped_to_special_room"), 1u);
    w.driver->tap("hero_original_spawn_warp");
    EXPECT_EQ(hero->global_position(), v.lit->hero_spawn()->global_position());

    // The captured villager's room is for the tutorial floor only.
    w.bus().warp_to_tutorial_bagman.emit();
    // The tutorial is complete at this point, so the signal is ignored and the hero stays at the
    // spawn reached by the warp before.
    EXPECT_EQ(hero->global_position(), v.lit->hero_spawn()->global_position());
    w.progress().tutorial_floor_complete = false;
    // Put into another state first, so that EXPLORE below can only come from the warp.
    w.manager().state.set_current_state(GameState::State::LOADING);
    w.bus().warp_to_tutorial_bagman.emit();
    EXPECT_EQ(hero->global_position(), v.lit->tutorial_floor_spawn_marker()->global_position());
    EXPECT_EQ(w.manager().state.current_state(), GameState::State::EXPLORE);
    // Counted since clear_events, so the boss warp's wipe is one of the three. The hero was moved
    // five times in that stretch, which shows that not each warp plays a wipe.
    EXPECT_EQ(w.driver->count("circle_wipe_out"), 3u);

    // The village stops the hero, any other screen lets it go, once per change, from the lit view.
    w.dungeon().clear_calls();
    w.manager().set_current_screen(Screen::VILLAGE);
    w.manager().set_current_screen(Screen::DUNGEON);
    std::vector<std::string> calls;
    for (const ServiceCall& call : w.dungeon().calls()) calls.push_back(call.name);
    // The whole list is compared, so a second call from a hidden view would fail here just as a
    // missing one would.
    EXPECT_EQ(calls, (std::vector<std::string>{"disable_hero_movement", "enable_hero_movement"}));
}

TEST(FloorCamera, EveryViewFollowsTheHeroUnlessPanningAndIgnoresPositionsThatAreNotNumbers) {
    FloorWorld w;
    w.seeded(8, 3);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    w.driver->step();
    const eng::Vec2 hero_at = v.lit->hero()->global_position();
    w.manager().camera_pan_offset = {17, -34};
    // Cameras pick up the hero's position and the pan offset on a frame, so a step is needed after
    // setting either.
    w.driver->step();
    for (FloorRoot* root : v.all()) {
        EXPECT_EQ(root->camera()->global_position(), hero_at) << root->view_name();
        EXPECT_EQ(root->camera()->offset(), (eng::Vec2{17, -34})) << root->view_name();
    }
    w.dungeon().panning = true;
    // The position kept by the manager and the hero node are moved together, so a camera that
    // followed either of them would be caught.
    w.manager().hero_actor_position = {1, 1};
    v.lit->hero()->set_global_position({1, 1});
    w.driver->step();
    EXPECT_EQ(v.fog->camera()->global_position(), hero_at) << "the camera is panning to a point of interest";
    // Setting the offset directly takes effect without a step and even while panning, unlike the
    // following done on each frame.
    v.mask->set_camera_offset({0, 0});
    EXPECT_EQ(v.mask->camera()->global_position(), (eng::Vec2{1, 1})) << "the hero's step moves it at once";

    w.dungeon().panning = false;
    // Brings the three cameras to (1, 1) before the position goes bad, so that there is one known
    // place for them to hold.
    w.driver->step();
    eng::ConsoleCapture console;
    v.lit->hero()->set_global_position({std::numeric_limits<float>::quiet_NaN(), 0});
    // Three frames with three views would give nine warnings if each view logged on each frame;
    // three are expected.
    w.driver->step(3);
    for (FloorRoot* root : v.all()) EXPECT_EQ(root->camera()->global_position(), (eng::Vec2{1, 1}));
    EXPECT_EQ(console.count(eng::LogLevel::WARN), 3u) << "one line per view, not one per frame";
}

TEST(FloorCamera, EachViewInItsOwnViewportIsSeenThroughItsOwnCamera) {
    FloorWorld w;
    w.seeded(8, 3);
    std::vector<std::pair<eng::Viewport*, FloorRoot*>> views;
    for (const char* name : {"mask", "fog", "lit"}) {
        auto* port = w.driver->root()->add<eng::Viewport>(name);
        // The viewport is passed as the place to add the view, so the camera becomes current there
        // and not in the main window.
        views.emplace_back(port, w.add_view(name, true, port));
    }
    for (const auto& [port, root] : views) {
        EXPECT_EQ(port->camera(), root->camera()) << root->view_name();
        EXPECT_TRUE(root->camera()->is_current()) << root->view_name();
    }
    EXPECT_EQ(w.driver->tree().root_camera().get(), nullptr) << "the window's own view keeps no floor camera";
}

TEST(FloorCamera, AViewDrawsOnlyTheTilesItsCameraSees) {
    FloorWorld w;
    w.seeded(901, 7);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    w.driver->step();
    // With the two hidden views out of the drawing, the count below is for the lit view only and
    // not for three floors on top of each other.
    v.mask->hide();
    v.fog->hide();
    eng::NullRenderer r;
    r.set_recording(true);
    eng::Canvas canvas;
    canvas.draw(w.driver->root(), r);
    const eng::Rect2 screen{{0, 0}, {eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H}};
    // Without any drawn texture the loop and the upper limit below would both pass without
    // checking anything.
    ASSERT_FALSE(r.drawn_textures().empty());
    for (const auto& t : r.drawn_textures()) EXPECT_TRUE(t.dst.intersects(screen));
    // A screenful of 68-pixel tiles at most, of a floor of some four thousand.
    EXPECT_LE(r.drawn_textures().size(), 30u * 17u);
}

// ---- torch light masks ------------------------------------------------------------------------------

TEST(FloorTorches, LightMasksMoveIntoTheMaskLayerKeepingTheirPlaceAndGoWithTheirTorch) {
    FloorWorld w;
    w.seeded(2024, 7);
    auto* holder = w.driver->root()->add<eng::Node2D>("VisibilityMaskTorches");
    holder->add_to_group("visibility_mask_torches_parent");
    // Set away from the origin on purpose: a mask moved here with its local position unchanged
    // would stand 100 pixels off in both directions.
    holder->set_position({100, 100});
    // The weak pointer expires when the node is destroyed, so the test can ask about the node
    // later without touching a pointer to freed memory.
    const std::weak_ptr<void> stale = holder->add<eng::Node2D>("LastFloorsMask")->life_token();
    // Where each torch's mask stands in the world, before it moves.
    std::map<int, eng::Vec2> torches;
    // Connected before the views are added, to read the masks while they are still under their
    // torches. They are stored by id, since the id is what ties a mask to its torch after the
    // move.
    w.bus().dungeon_generate_complete.connect([&] {
        for (eng::Node* n : w.driver->tree().get_nodes_in_group("torch_light_mask"))
            torches[static_cast<LightMask*>(n)->id] = static_cast<LightMask*>(n)->global_position();
    });
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    // The node left from the last floor may only be queued until the frame ends, and it would
    // still be counted as a child before this step.
    w.driver->step();
    ASSERT_FALSE(torches.empty());
    EXPECT_TRUE(stale.expired()) << "the last floor's masks are gone";
    // Equal numbers also show that no other kind of node is left in the holder, which the casts to
    // LightMask below rely on.
    ASSERT_EQ(holder->child_count(), torches.size());
    for (const auto& child : holder->children()) {
        auto* mask = static_cast<LightMask*>(child.get());
        EXPECT_EQ(mask->global_position(), torches.at(mask->id));
    }
    const int taken = torches.begin()->first;
    // The signal carries only the torch's id. The mask no longer hangs under its torch, so it
    // would stay lit if it did not listen for this itself or get removed by id.
    w.bus().torch_collected.emit(taken);
    w.driver->step();
    EXPECT_EQ(holder->child_count(), torches.size() - 1);
    for (const auto& child : holder->children()) EXPECT_NE(static_cast<LightMask*>(child.get())->id, taken);
}

// ---- rooms on the navigation grid ---------------------------------------------------------------------

TEST(FloorNavigation, RoomsRegisterAfterTheirFrameWithTheWalkableTilesAndWallsOfTheirFiles) {
    FloorWorld w;
    w.seeded(313, 5);
    const FloorViews v = w.add_views();
    ASSERT_TRUE(w.complete(v));
    // Registration waits for the frame after a room is added, so the grid is complete only after
    // this step.
    w.driver->step();

    // Every room and hallway of every view, and the lit view's three fixed rooms, each under its own id.
    std::size_t pieces = 3;
    for (FloorRoot* root : v.all()) pieces += rooms_of(*root).size();
    ASSERT_EQ(w.grid().registered_chunks().size(), pieces);
    std::set<std::string> ids;
    for (const NavRoom& r : w.grid().registered_chunks()) ids.insert(r.chunk_id);
    // The three views hold the same rooms at the same cells. An id made from cell or path alone
    // would occur three times, and the set would be smaller than the list.
    EXPECT_EQ(ids.size(), pieces);

    const NavGrid* grid = w.grid().master_astar_grid();
    ASSERT_NE(grid, nullptr);
    for (MapChunk* room : rooms_of(*v.lit)) {
        SCOPED_TRACE(room->name());
        ChunkManager* nav = room->chunk_manager();
        ASSERT_TRUE(nav->is_registered());
        const NavLayer& layer = *nav->get_navigation_tilemap();
        EXPECT_EQ(layer.origin(), room->global_position());
        const ChunkLayout& file = room->layout();
        // The room's corner as a tile of the whole grid; tile (x, y) of the room's file is then
        // corner + (x, y).
        const eng::Vec2i corner = MasterGridManager::world_pos_to_world_tile(room->global_position());
        for (int y = 0; y < file.height; ++y)
            for (int x = 0; x < file.width; ++x) {
                const bool floor = file.is_floor({x, y});
                EXPECT_EQ(layer.is_painted({x, y}), floor) << x << "," << y;
                // Other tiles have no walls to compare, and their state in the shared grid is left
                // open here.
                if (!floor) continue;
                EXPECT_EQ(layer.walls_at({x, y}), file.walls_at({x, y})) << x << "," << y;
                EXPECT_FALSE(grid->is_point_solid(corner + eng::Vec2i{x, y})) << x << "," << y;
            }
    }
    // The fixed rooms open inside their walls, where the hero arrives and the boss waits.
    for (eng::Node2D* marker :
         {v.lit->boss_warp_marker(), v.lit->boss(), v.lit->tutorial_floor_spawn_marker(), v.lit->debug_room_warp()}) {
        SCOPED_TRACE(marker->name());
        const eng::Vec2i t = MasterGridManager::world_pos_to_world_tile(marker->global_position());
        EXPECT_FALSE(grid->is_point_solid(t));
        // Being open is not enough: the tile must also have a wall record, which an unregistered
        // place would lack.
        EXPECT_TRUE(grid->room_walls(t).has_value());
    }
    for (const char* name : {"debugRoomNavigation", "bossRoomNavigation", "tutorialRoomNavigation"}) {
        SCOPED_TRACE(name);
        auto* room = dynamic_cast<game::FixedRoomNavigation*>(v.lit->find_child(name));
        ASSERT_NE(room, nullptr);
        EXPECT_TRUE(room->chunk_manager()->is_registered());
        const eng::Vec2i corner = MasterGridManager::world_pos_to_world_tile(room->global_position());
        // Nine by nine tiles. The top row and the right column must be solid, and the diagonal
        // from (1, 1) to (7, 7) open, which crosses the inside from corner to corner.
        for (int i = 0; i < 9; ++i) {
            EXPECT_TRUE(grid->is_point_solid(corner + eng::Vec2i{i, 0}));
            EXPECT_TRUE(grid->is_point_solid(corner + eng::Vec2i{8, i}));
            if (i > 0 && i < 8) {
                EXPECT_FALSE(grid->is_point_solid(corner + eng::Vec2i{i, i}));
            }
        }
    }
    // Thin walls reach the step search: a hallway is closed along its sides.
    for (MapChunk* room : rooms_of(*v.lit)) {
        if (room->resource_path() != VERTICAL_HALLWAY) continue;
        const eng::Vec2i t = MasterGridManager::world_pos_to_world_tile(room->global_position());
        // Compares the exact set of bits: walls on the left and right and none at top or bottom,
        // so a step along the hallway is allowed and a step sideways is not.
        EXPECT_EQ(grid->room_walls(t), std::optional<std::uint8_t>(WALL_LEFT | WALL_RIGHT));
        break;
    }

    // A room taken out of the floor leaves the grid at once; one added registers only after its frame.
    eng::Vec2i cell{-1, -1};
    // The inner break leaves only the loop over y, so the outer loop also stops once cell.x is no
    // longer -1.
    for (int x = 0; x < 5 && cell.x < 0; ++x)
        for (int y = 0; y < 5; ++y)
            if (v.lit->chunk_at(x, y)) {
                cell = {x, y};
                break;
            }
    // Path and id are copied now, because the room they are read from is gone after remove_chunk.
    const std::string path = v.lit->chunk_at(cell.x, cell.y)->resource_path();
    const std::string old_id = v.lit->chunk_at(cell.x, cell.y)->chunk_manager()->chunk_id;
    v.lit->remove_chunk(cell.x, cell.y);
    EXPECT_EQ(v.lit->chunk_at(cell.x, cell.y), nullptr);
    // Checked without a step in between: a path search in the same frame must not lead through a
    // room that is gone.
    EXPECT_EQ(w.grid().registered_chunks().size(), pieces - 1);
    for (const NavRoom& r : w.grid().registered_chunks()) EXPECT_NE(r.chunk_id, old_id);
    ASSERT_TRUE(v.lit->add_chunk(cell.x, cell.y, path, "lit"));
    EXPECT_FALSE(v.lit->chunk_at(cell.x, cell.y)->chunk_manager()->is_registered());
    // Added and gone within one frame: it never registers.
    ASSERT_TRUE(v.fog->add_chunk(6, 6, path, "fog"));
    v.fog->remove_chunk(6, 6);
    w.driver->step();
    EXPECT_TRUE(v.lit->chunk_at(cell.x, cell.y)->chunk_manager()->is_registered());
    // One room was removed and put back, and the fog view's short-lived one left no trace, so the
    // count is the same as at the start.
    EXPECT_EQ(w.grid().registered_chunks().size(), pieces);

    // Refused paths build nothing.
    eng::ConsoleCapture console;
    EXPECT_FALSE(v.lit->can_build("Dungeons/MapChunks/set1/chunk2ns_99"));
    EXPECT_FALSE(v.lit->add_chunk(0, 0, "Dungeons/MapChunks/set1/chunk2ns_99", "lit"));
    // The path is a good one here, so the refusal comes from the column: 6 was accepted above and
    // 7 is not.
    EXPECT_FALSE(v.lit->add_chunk(7, 0, path, "lit"));
    // No value at all, as opposed to an empty list, which would mean a room with nothing of
    // interest.
    EXPECT_EQ(v.lit->chunk_pois(7, 0), std::nullopt);
}
