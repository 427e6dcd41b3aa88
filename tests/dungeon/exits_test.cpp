// The ways between places as the player and the main game screen see them, on real floors: the
// stairs to the next floor, the boss room every fifth floor and the bagman's room in the tutorial;
// the stairs the hero arrived on; the one-use portal there and back keeping the floor; the two
// village exits.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/torchlight_manager.hpp"
#include "dungeon/exits/portal.hpp"
#include "dungeon/exits/stairs.hpp"
#include "dungeon/exits/village_exit.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "dungeon/interaction/interact_component.hpp"
#include "dungeon/interaction/interactable.hpp"
#include "engine/area.hpp"
#include "engine/scene_tree.hpp"
#include "floor/map_markers.hpp"
#include "object_world.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;
using game::Portal;
using game::Stairs;
using game::VillageExit;
using State = game::GameState::State;

// Gathers the live T nodes of a tree group that lie under the lit floor. Being an ancestor's child
// is tested because the group spans the whole tree, and nodes already queued for deletion are
// skipped. With no lit floor the result is empty. The pointers are not owned and go stale once
// that floor is replaced, so a test that loads another floor has to ask again.
template <class T>
std::vector<T*> on_floor(ScreenWorld& w, const char* group) {
    std::vector<T*> out;
    game::FloorRoot* floor = w.lit_floor();
    for (eng::Node* n : w.game().tree().get_nodes_in_group(group))
        if (auto* t = dynamic_cast<T*>(n); t && floor && floor->is_ancestor_of(n) && !n->is_queued_for_deletion())
            out.push_back(t);
    return out;
}

// The stairs the hero did not arrive on.
Stairs* way_down(ScreenWorld& w) {
    // Two kinds of stairs are passed over: the disabled ones the hero arrived on, and those
    // outside the chunk holder, which is where the boss room keeps its own. Reading lit_floor() in
    // the loop needs no null check, since on_floor gives nothing to loop over without a floor.
    for (Stairs* s : on_floor<Stairs>(w, "stairs"))
        if (!s->disabled() && w.lit_floor()->chunk_holder()->is_ancestor_of(s)) return s;
    return nullptr;
}

// The floor number in the save file on disk.
std::int64_t saved_floor() {
    std::ifstream in(game::GameProgress::save_path());
    std::stringstream text;
    text << in.rdbuf();
    // Parsing with exceptions turned off makes an absent or malformed save a discarded value. That
    // is not an object, so the function returns -1, which no expected floor equals, and the test
    // fails on the comparison instead of throwing.
    const auto json = game::Json::parse(text.str(), nullptr, false);
    return json.is_object() && json.contains("v1_current_floor") ? json["v1_current_floor"].get<std::int64_t>() : -1;
}

// One tap of a direction; where the hero stands once the step is over.
eng::Vec2 walk(ScreenWorld& w, const char* action) {
    // The action is held for a single frame so that it counts as one step, and the 0.4 seconds let
    // the move finish before the position is read. A step onto an open tile shifts the result by
    // 68 pixels on one axis.
    w.driver->press(action);
    w.driver->step();
    w.driver->release(action);
    w.driver->run_for(0.4);
    return w.lit_floor()->hero()->global_position();
}

// Each row states the floor being left, so 4 and 9 lead to the boss rooms of 5 and 10. The last
// row has floor 4 with the tutorial unfinished, where both rules could apply, and expects the
// bagman's room to win. Every row builds its own world, so no progress or save state carries over.
TEST(Exits, StairsLeadToTheNextFloorTheBossRoomOrTheBagmansRoom) {
    struct Row {
        const char* name;
        bool tutorial_done;
        int floor;
        const char* expect_warp;  // the event that moves the hero within the floor; "" for a new floor
        bool expect_special_room;
    };
    const Row rows[] = {
        {.name = "floor 4: the boss room as floor 5",
         .tutorial_done = true,
         .floor = 4,
         .expect_warp = "warp_to_boss_room",
         .expect_special_room = true},
        {.name = "floor 9: the boss room as floor 10",
         .tutorial_done = true,
         .floor = 9,
         .expect_warp = "warp_to_boss_room",
         .expect_special_room = true},
        {.name = "floor 5, the boss room: a new floor 6",
         .tutorial_done = true,
         .floor = 5,
         .expect_warp = "",
         .expect_special_room = false},
        {.name = "floor 2: a new floor 3",
         .tutorial_done = true,
         .floor = 2,
         .expect_warp = "",
         .expect_special_room = false},
        {.name = "tutorial: the bagman's room",
         .tutorial_done = false,
         .floor = 1,
         .expect_warp = "warp_to_tutorial_bagman",
         .expect_special_room = true},
        {.name = "tutorial on floor 4: still the bagman's room",
         .tutorial_done = false,
         .floor = 4,
         .expect_warp = "warp_to_tutorial_bagman",
         .expect_special_room = true},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        ScreenWorld w;
        ASSERT_TRUE(w.into_dungeon());
        game::FloorRoot* floor = w.lit_floor();
        Stairs* stairs = way_down(w);
        ASSERT_NE(stairs, nullptr);
        w.progress().tutorial_floor_complete = row.tutorial_done;
        w.progress().v1_current_floor = row.floor;
        // The state starts out opposite to what the row expects: the room flag is inverted, the
        // light is 12 rather than 60, the grid counts as initialized and a flavour is active. The
        // checks further down can then pass only if taking the stairs changed these values.
        w.manager().in_special_room = !row.expect_special_room;
        w.game().torchlight().set_current_torchlight(12);
        w.services.floor().master_grid_manager.grid_initialized = true;
        w.services.floor_events()->load_save_data({{"config_path", "FlavoredFloors/Configs/medium_mimic_floor"}});
        w.driver->run_for(0.6);  // past the save service's busy window
        // Events recorded on the way into the dungeon must go, or an earlier wipe could satisfy
        // the wait for circle_wipe_in_finished at once.
        w.driver->clear_events();
        std::vector<std::string> logged;
        eng::ScopedConnection log = w.bus().log_event.connect([&](const std::string& text) { logged.push_back(text); });
        bool rebuild_marked = false;
        // The flag is sampled inside the signal because the new floor's build sets it again;
        // reading it after the wait could miss the moment. The connections are declared after the
        // variables they write to, so they are cut before those variables go out of scope.
        eng::ScopedConnection mark = w.bus().used_stairs.connect(
            [&] { rebuild_marked = !w.services.floor().master_grid_manager.grid_initialized; });

        // Emitting the signal directly skips reach and input, which the last test covers with the
        // hero standing on the stairs.
        stairs->interact_component()->interacted.emit();
        ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("circle_wipe_in_finished"); }, 5.0));
        // The wait ends as soon as the event is recorded; one more step lets the work behind the
        // closed wipe run before it is checked.
        w.driver->step();
        // Progress in memory and the file on disk differ here on purpose. Leaving floor 4 gives 5
        // in memory and 4 in the save, so the save has to come before the floor number is raised.
        EXPECT_EQ(w.progress().v1_current_floor, row.floor + 1);
        EXPECT_EQ(saved_floor(), row.floor);  // the save holds the floor being left
        EXPECT_EQ(w.manager().in_special_room, row.expect_special_room);
        ASSERT_TRUE(w.driver->saw_in_order(
            {"set_circle_wipe_middle", "circle_wipe_in", "save_game_started", "circle_wipe_in_finished"}));
        if (*row.expect_warp) {
            // The same floor: the hero is moved behind the wipe, and the wipe opens on the room.
            EXPECT_TRUE(w.driver->saw(row.expect_warp));
            EXPECT_FALSE(w.driver->saw("used_stairs"));
            EXPECT_EQ(w.driver->saw("warped_to_special_room"), !row.tutorial_done);
            EXPECT_EQ(w.lit_floor(), floor);
            EXPECT_DOUBLE_EQ(w.game().torchlight().current_torchlight(), 60.0);
            EXPECT_EQ(w.services.floor_events()->active_config_path(), "");
            EXPECT_FALSE(w.driver->saw("floor_config_changed"));
            // The name is turned into a std::string because comparing two C strings with == would
            // compare their addresses, not their text.
            eng::Node2D* room = std::string(row.expect_warp) == "warp_to_boss_room"
                                    ? floor->boss_warp_marker()
                                    : floor->tutorial_floor_spawn_marker();
            EXPECT_EQ(floor->hero()->global_position(), room->global_position());
            if (row.tutorial_done) {
                EXPECT_FALSE(w.services.floor().master_grid_manager.grid_initialized);
            }
            // Inside the room the hero walks.
            ASSERT_TRUE(w.until_explore());
            // Down adds 68 to y and up takes it away again, so the pair proves that the
            // neighbouring tile is open both ways and leaves the hero on the marker.
            EXPECT_EQ(walk(w, "down"), (room->global_position() + eng::Vec2{0, 68}));
            EXPECT_EQ(walk(w, "up"), room->global_position());
        } else {
            // A new floor under a freshly rolled flavour, announced in the log.
            EXPECT_TRUE(w.driver->saw_in_order(
                {"floor_config_changed", "circle_wipe_in", "circle_wipe_in_finished", "log_event", "used_stairs"}));
            EXPECT_FALSE(w.driver->saw("warp_to_boss_room"));
            // The whole list is compared, so a second log line would fail too. Leaving floor 2
            // logs floor 3, while the console line below still carries cur=2, the floor being
            // left.
            EXPECT_EQ(logged, std::vector<std::string>{"Entered [color=#C9D7E1]floor " + std::to_string(row.floor + 1) +
                                                       "[/color]"});
            EXPECT_TRUE(w.driver->console().contains("cur=" + std::to_string(row.floor)));
            // Marked for rebuilding as the next floor is asked for; its first room rebuilds it.
            EXPECT_TRUE(rebuild_marked);
            ASSERT_TRUE(w.until_explore());
            // The old floor may be gone by now, so its pointer is only compared and must not be
            // dereferenced in this branch.
            EXPECT_NE(w.lit_floor(), floor);
            EXPECT_TRUE(w.lit_floor()->floor_complete());
        }
        ASSERT_TRUE(w.until_explore());
    }
}

TEST(Exits, TheArrivalStairsAreSpentAndOnlyArrivalPointsHoldAMarker) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    std::vector<Stairs*> stairs;
    for (Stairs* s : on_floor<Stairs>(w, "stairs"))
        if (w.lit_floor()->chunk_holder()->is_ancestor_of(s)) stairs.push_back(s);
    // At least one staircase to arrive on and another to leave by.
    ASSERT_GE(stairs.size(), 2u);
    int disabled = 0;
    for (Stairs* s : stairs) {
        // Checked in one direction only: stairs that cannot be an arrival point have no marker.
        // Nothing is claimed about the others.
        if (!s->can_spawn_here()) {
            EXPECT_EQ(s->spawn_marker(), nullptr);
        }
        if (!s->disabled()) continue;
        ++disabled;
        EXPECT_EQ(s->interact_component(), nullptr);
        EXPECT_FALSE(s->sprite()->is_visible());
        EXPECT_TRUE(s->used_sprite()->is_visible());
        EXPECT_EQ(w.lit_floor()->hero()->global_position(), s->global_position());
        w.driver->clear_events();
        // With the interact component gone, the method is called directly to show that it refuses
        // by itself on disabled stairs: a full second passes and no wipe begins.
        auto use = s->use_stairs();
        w.driver->run_for(1.0);
        EXPECT_FALSE(w.driver->saw("circle_wipe_in"));
    }
    // The count also guards the loop above, whose checks would be skipped without a sound if no
    // staircase were disabled.
    EXPECT_EQ(disabled, 1);
}

TEST(Exits, APortalTripKeepsTheFloorAndThePortalWorksOnce) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::FloorRoot* floor = w.lit_floor();
    std::vector<Portal*> portals = on_floor<Portal>(w, "portal");
    // Small floors often leave no cell for the portal room: the first large floor that has one.
    for (int seed = 100; portals.empty() && seed < 120; ++seed) {
        // Seeds 100 to 119 are tried, and the loop stops at the first floor with a portal. Each
        // load replaces the floor, which is why the floor pointer is read again afterwards.
        w.screen()->load_dungeon_map_with_seed(seed, 7);
        ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() && w.lit_floor()->floor_complete(); }, 60.0));
        ASSERT_TRUE(w.until_explore());
        portals = on_floor<Portal>(w, "portal");
    }
    ASSERT_FALSE(portals.empty());
    floor = w.lit_floor();
    // The minimap's grid marks the portal's room.
    int portal_rooms = 0;
    const auto& pois = *w.manager().floor_grids.poi_grid;
    for (int x = 0; x < pois.size(); ++x)
        for (int y = 0; y < pois.size(); ++y)
            if (const auto& cell = *pois.get(x, y))
                for (const auto& entry : *cell) portal_rooms += entry.type == "portal" ? entry.count : 0;
    // Summing each entry's count, rather than the entries, keeps the total right when one cell's
    // entry stands for several portals.
    EXPECT_EQ(portal_rooms, static_cast<int>(portals.size()));
    Portal* portal = portals.front();
    // Floor 3 is a value to recognise after the return: the trip must not count as a descent.
    w.progress().v1_current_floor = 3;
    const eng::Vec2 hero_at = portal->global_position();
    floor->hero()->set_global_position(hero_at);
    w.driver->clear_events();

    portal->interact_component()->interacted.emit();
    portal->interact_component()->interacted.emit();  // a second release during the animation
    w.driver->run_for(0.5);
    EXPECT_EQ(w.driver->count("portal_used"), 1u);
    EXPECT_FALSE(w.driver->saw("circle_wipe_in"));  // the hero's animation comes first
    // The test ends the hero's animation itself. Until this signal the portal holds back the wipe,
    // as the half second before it showed.
    w.bus().portal_anim_finished.emit();
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 5.0));
    EXPECT_TRUE(w.driver->saw_in_order({"portal_used", "portal_anim_finished", "circle_wipe_in",
                                        "circle_wipe_in_finished", "load_village_screen", "log_event"}));
    EXPECT_TRUE(w.driver->console().contains("write_portal_use"));
    EXPECT_EQ(w.manager().current_screen(), game::Screen::VILLAGE);
    EXPECT_TRUE(portal->used_sprite()->is_visible());
    EXPECT_FALSE(portal->sprite()->is_visible());
    w.driver->step();
    // The same pointer while the village is shown means the floor was kept, not rebuilt; the
    // checks after the return rely on it.
    EXPECT_EQ(w.lit_floor(), floor);

    // Back through the return exit, once the hero has stepped off it.
    auto* exit = static_cast<VillageExit*>(w.screen()->village_container()->add_child(
        std::make_unique<VillageExit>(w.game(), *w.services.theme(), VillageExit::Kind::RETURN)));
    // A return exit starts out protected and secret, so the first interaction below is ignored.
    // Leaving its area lifts both, and the same interaction then starts the trip back.
    EXPECT_TRUE(exit->spawn_protected());
    EXPECT_TRUE(exit->interact_component()->secret);
    w.driver->clear_events();
    exit->interact_component()->interacted.emit();
    w.driver->run_for(0.5);
    EXPECT_FALSE(w.driver->saw("load_dungeon_screen"));
    exit->area()->area_exited.emit(nullptr);
    EXPECT_FALSE(exit->spawn_protected());
    EXPECT_FALSE(exit->interact_component()->secret);
    // Lets the save service's busy window pass, since the trip back is expected to start a save.
    w.driver->run_for(0.6);
    exit->interact_component()->interacted.emit();
    ASSERT_TRUE(w.until_explore());
    EXPECT_TRUE(
        w.driver->saw_in_order({"save_game_started", "load_dungeon_screen", "log_event", "circle_wipe_in_finished"}));
    EXPECT_EQ(w.manager().current_screen(), game::Screen::DUNGEON);
    EXPECT_EQ(w.lit_floor(), floor);
    EXPECT_EQ(floor->hero()->global_position(), hero_at);
    EXPECT_EQ(w.progress().v1_current_floor, 3);
    EXPECT_FALSE(w.driver->saw("dungeon_generate_complete"));

    // Spent for the life of the floor.
    std::vector<Portal*> after = on_floor<Portal>(w, "portal");
    // Since the floor was kept, the group still yields the very same portal. With no interact
    // component among its children, nothing is left on it to trigger a second trip.
    ASSERT_EQ(after.front(), portal);
    for (const auto& child : portal->children())
        EXPECT_EQ(dynamic_cast<game::InteractComponent*>(child.get()), nullptr);
}

TEST(Exits, TheVillageExitSavesAndClosesTheWipeFromTheBottom) {
    ScreenWorld w;
    w.enter(true);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0));
    auto* exit = static_cast<VillageExit*>(w.screen()->village_container()->add_child(
        std::make_unique<VillageExit>(w.game(), *w.services.theme(), VillageExit::Kind::EMBARK)));
    EXPECT_FALSE(exit->spawn_protected());
    // Hidden and deaf to overlaps by hand, so that enable_embark has to bring back both.
    exit->hide();
    exit->area()->set_monitoring(false);
    w.bus().enable_embark.emit();
    EXPECT_TRUE(exit->is_visible());
    EXPECT_TRUE(exit->area()->is_monitoring());

    w.driver->run_for(0.6);
    w.driver->clear_events();
    exit->interact_component()->interacted.emit();
    ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() && w.lit_floor()->floor_complete(); }, 60.0));
    ASSERT_TRUE(w.until_explore());
    // The screen closes the wipe as it is asked for the dungeon, before the log line.
    EXPECT_TRUE(
        w.driver->saw_in_order({"save_game_started", "set_circle_wipe_bottom", "load_dungeon_screen", "circle_wipe_in",
                                "log_event", "circle_wipe_in_finished", "set_circle_wipe_middle"}));
    EXPECT_EQ(w.manager().current_screen(), game::Screen::DUNGEON);
}

}  // namespace

namespace {

// Goes through two staircases in a row: from floor 4 into the boss room on the same floor, then
// from there to a newly built floor 6.
TEST(Exits, TheBossRoomsStairsLeadPastItToANewFloor) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::FloorRoot* floor = w.lit_floor();
    w.progress().v1_current_floor = 4;
    w.driver->run_for(0.6);
    way_down(w)->interact_component()->interacted.emit();
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("warp_to_boss_room"); }, 5.0));
    ASSERT_TRUE(w.until_explore());
    ASSERT_EQ(w.progress().v1_current_floor, 5);
    // The grid is marked for rebuilding, and the room stays open to the hero's steps.
    EXPECT_FALSE(w.services.floor().master_grid_manager.grid_initialized);
    const eng::Vec2 arrival = floor->boss_warp_marker()->global_position();
    // Four steps round a square of tiles: offsets (0, 68), (-68, 68), (-68, 0) and back to the
    // arrival point. Each leg needs its tile open although the grid is no longer marked as
    // initialized.
    EXPECT_EQ(walk(w, "down"), (arrival + eng::Vec2{0, 68}));
    EXPECT_EQ(walk(w, "left"), (arrival + eng::Vec2{-68, 68}));
    EXPECT_EQ(walk(w, "up"), (arrival + eng::Vec2{-68, 0}));
    EXPECT_EQ(walk(w, "right"), arrival);

    // The boss room's own stairs, behind the boss: a normal descent to floor 6.
    Stairs* boss_stairs = nullptr;
    // The reverse of way_down's test: stairs under the floor but outside the chunk holder belong
    // to the boss room.
    for (Stairs* s : on_floor<Stairs>(w, "stairs"))
        if (!floor->chunk_holder()->is_ancestor_of(s)) boss_stairs = s;
    ASSERT_NE(boss_stairs, nullptr);
    EXPECT_FALSE(boss_stairs->can_spawn_here());
    // Within 9 tiles, or 612 pixels, of where the hero arrives, which ties these stairs to the
    // room.
    EXPECT_LT((boss_stairs->global_position() - floor->boss_warp_marker()->global_position()).length(), 9 * 68.0f);
    w.driver->run_for(0.6);
    w.driver->clear_events();
    boss_stairs->interact_component()->interacted.emit();
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("used_stairs"); }, 5.0));
    EXPECT_FALSE(w.driver->saw("warp_to_boss_room"));
    EXPECT_TRUE(w.driver->saw("floor_config_changed"));
    EXPECT_EQ(saved_floor(), 5);
    EXPECT_EQ(w.progress().v1_current_floor, 6);
    EXPECT_FALSE(w.manager().in_special_room);
    ASSERT_TRUE(w.driver->run_until([&] { return w.lit_floor() != floor && w.lit_floor()->floor_complete(); }, 60.0));
    ASSERT_TRUE(w.until_explore());
}

}  // namespace

namespace {

TEST(Exits, TheDebugRoomIsWalkableAndHoldsALeverAChestAndAFountainOutsideTheThinning) {
    ScreenWorld w;
    ASSERT_TRUE(w.into_dungeon());
    game::FloorRoot* floor = w.lit_floor();
    w.bus().warp_to_debug.emit();
    const eng::Vec2 at = floor->debug_room_warp()->global_position();
    // No frame passes between the signal and this check, so the warp must move the hero while the
    // signal is being emitted.
    ASSERT_EQ(floor->hero()->global_position(), at);
    EXPECT_EQ(walk(w, "right"), (at + eng::Vec2{68, 0}));
    EXPECT_EQ(walk(w, "left"), at);
    // The second warp comes before the count below, which would find two fountains if the room
    // were furnished on every visit.
    w.bus().warp_to_debug.emit();  // furnished once
    std::size_t fountains = 0;
    for (const auto& child : floor->lit_only_objects()->children())
        fountains += child->name() == "DebugHealingFountain";
    EXPECT_EQ(fountains, 1u);
    for (const char* name : {"DebugSwitch", "DebugChest", "DebugHealingFountain"}) {
        SCOPED_TRACE(name);
        auto* object = dynamic_cast<game::Interactable*>(floor->lit_only_objects()->find_child(name, false));
        ASSERT_NE(object, nullptr);
        EXPECT_FALSE(object->is_queued_for_deletion());
        // A removal chance of 0 and absence from the switch and chest groups keep these objects
        // apart from the ones spawned on the floor.
        EXPECT_DOUBLE_EQ(object->base_removal_chance, 0.0);
        EXPECT_FALSE(object->is_in_group("switch") || object->is_in_group("chest"));
        EXPECT_LT((object->global_position() - at).length(), 4 * 68.0f);
    }
}

// Uses the real input path, where the other tests emit the interact signal themselves, so range
// and the current state decide whether the stairs respond.
TEST(Exits, TheHeroTakesTheStairsByStandingOnThemAndPressingInteract) {
    dungeon_test::ObjectWorld w;
    ASSERT_TRUE(w.start());
    game::FloorRoot* floor = w.lit_floor();
    Stairs* stairs = way_down(w);
    ASSERT_NE(stairs, nullptr);
    w.progress().v1_current_floor = 4;

    // Out of reach, the release does nothing; on the stairs it takes them, once.
    w.driver->run_for(0.6);
    w.driver->clear_events();
    w.interact();
    w.driver->run_for(0.5);
    EXPECT_FALSE(w.driver->saw("circle_wipe_in"));
    w.hero_to(stairs->global_position());
    EXPECT_TRUE(stairs->interact_component()->in_range());
    w.interact();
    w.interact();  // the wipe is closing: the state is LOADING
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("warp_to_boss_room"); }, 5.0));
    // Two presses but one wipe and one floor gained: 4 becomes 5, not 6.
    EXPECT_EQ(w.driver->count("circle_wipe_in"), 1u);
    EXPECT_EQ(w.progress().v1_current_floor, 5);
    ASSERT_TRUE(w.until_explore());
    EXPECT_EQ(w.lit_floor(), floor);
}

}  // namespace
