/*
 * Checks the tile grid that enemies walk on, from turning positions into tiles up to choosing a
 * single step. Rooms are drawn as rows of characters, registered with a MasterGridManager under an
 * id and read back through its NavGrid; a NavComponent then searches that grid on behalf of one
 * actor. Reservations live in the manager and are shared by its actors, while blockers, doors and
 * other enemies are handed in with each query. A step query answers with a tile centre and leaves
 * the component where it is, so "no step" shows up as the actor's own centre. Rooms are registered
 * and the component placed before a step is asked for.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/node2d.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"
#include "floor/master_grid_manager.hpp"
#include "floor/nav_component.hpp"

using namespace game;
using eng::Vec2;
using eng::Vec2i;

namespace {

using Grid = MasterGridManager;

// The origin is in world units while each character is one tile: '.' is open floor, '#' is
// unpainted, and other characters add wall flags.
std::shared_ptr<const NavLayer> layer(Vec2 origin, const std::vector<std::string>& rows) {
    return std::make_shared<NavLayer>(NavLayer::from_rows(origin, rows));
}

// Every tile is painted and has no walls. The default 9 x 9 at origin (680, 680) covers world
// tiles 10 to 18 on both axes.
std::vector<std::string> open_room(int w = 9, int h = 9) {
    return std::vector<std::string>(h, std::string(w, '.'));
}

Vec2 centre(Vec2i t) {
    return Grid::world_tile_to_world_pos(t);
}

// Counts over a rectangle of world tiles rather than over a room, so it also notices tiles left
// open where no room should be.
int walkable_in(const NavGrid& g, Vec2i from, Vec2i size) {
    int n = 0;
    for (int x = from.x; x < from.x + size.x; ++x)
        for (int y = from.y; y < from.y + size.y; ++y) n += !g.is_point_solid({x, y});
    return n;
}

// A 40-of-81 pattern over a 9 x 9 rectangle: a checkerboard (41 cells) less the middle one.
std::vector<std::string> forty_of_eighty_one() {
    std::vector<std::string> rows(9, std::string(9, '#'));
    // Cells with an even x + y are opened, which gives 5 + 4 + 5 + ... = 41 over nine rows. The
    // middle, 4 + 4 = 8, would be one of them and is skipped, leaving 40. The row index is y and
    // the character index is x.
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 9; ++x)
            if ((x + y) % 2 == 0 && !(x == 4 && y == 4))
                rows[static_cast<std::size_t>(y)][static_cast<std::size_t>(x)] = '.';
    return rows;
}

// An actor is known by its address alone, so these ints only supply three distinct addresses;
// their values are not read.
const int ENEMY_A = 1, ENEMY_B = 2, ENEMY_C = 3;
constexpr NavActor A = &ENEMY_A;
constexpr NavActor B = &ENEMY_B;
constexpr NavActor C = &ENEMY_C;

}  // namespace

// A tile is 68 units wide. Division cuts toward zero, so -67.9 and 67.9 both land in tile 0, which
// is therefore twice as wide as the others, and -68 is the first position in tile -1. The way back
// gives the centre: tile 2 is 2 * 68 + 34 = 170.
TEST(WorldTiles, PositionsMapToTilesTowardZeroAndTilesToTheirCentres) {
    struct Case {
        Vec2 pos;
        Vec2i tile;
    };
    const std::vector<Case> cases{
        {{67.9f, 68.0f}, {0, 1}}, {{-1, -1}, {0, 0}},     {{-67.9f, 0}, {0, 0}},   {{-68, 0}, {-1, 0}},
        {{680, 1360}, {10, 20}},  {{67999, 0}, {999, 0}}, {{68000, 0}, {1000, 0}},
    };
    for (const Case& c : cases) EXPECT_EQ(Grid::world_pos_to_world_tile(c.pos), c.tile) << c.pos.x << "," << c.pos.y;
    EXPECT_EQ(Grid::world_tile_to_world_pos({0, 0}), (Vec2{34, 34}));
    EXPECT_EQ(Grid::world_tile_to_world_pos({2, 3}), (Vec2{170, 238}));
    // The layer's origin is 680 / 68 = 10 and 1360 / 68 = 20 tiles in, so local (3, 4) becomes
    // (13, 24).
    EXPECT_EQ(Grid::chunk_local_to_world_tile(NavLayer({680, 1360}), {3, 4}), (Vec2i{13, 24}));

    const float inf = std::numeric_limits<float>::infinity();
    // 1e30 is finite but its tile number does not fit an int, so it has to be caught like NaN and
    // the infinities before the conversion. The capture is made anew for each value, so exactly
    // one warning per bad position is counted.
    for (Vec2 bad : {Vec2{std::nanf(""), 0}, Vec2{0, inf}, Vec2{-inf, 5}, Vec2{1e30f, 0}}) {
        eng::ConsoleCapture console;
        EXPECT_EQ(Grid::world_pos_to_world_tile(bad), Grid::OUTSIDE_WORLD);
        EXPECT_EQ(console.count(eng::LogLevel::WARN), 1u);
    }
}

// Solidity and the room lookup are separate records: opening is done tile by tile, closing by the
// room's whole rectangle, and the lookup answers with the earliest registered room that paints the
// tile.
TEST(NavigationGrid, ARoomOpensItsPaintedTilesAndClosesItsWholeRectangleWhenItLeaves) {
    Grid grid;
    EXPECT_EQ(grid.master_astar_grid(), nullptr) << "no grid before the first room";
    const auto checker = layer({680, 680}, forty_of_eighty_one());
    grid.register_chunk({"checker", checker});
    const NavGrid& g = *grid.master_astar_grid();
    EXPECT_EQ(walkable_in(g, {10, 10}, {9, 9}), 40);
    EXPECT_FALSE(g.is_point_solid({10, 10}));
    EXPECT_TRUE(g.is_point_solid({11, 10}));
    EXPECT_TRUE(g.is_point_solid({14, 14})) << "the erased middle cell";
    EXPECT_TRUE(g.is_point_solid({19, 10})) << "outside the room";
    EXPECT_TRUE(g.is_point_solid({-1, 3})) << "outside the world";

    // A second room painting all 81 tiles opens them; the first room stays the room under its tiles.
    auto full = std::make_shared<NavLayer>(NavLayer::from_rows({680, 680}, open_room()));
    // The wall flag sits on a tile both rooms paint, so the flags read there tell which room
    // answered: 0 for the first, WALL_TOP for this one.
    full->paint({0, 0}, WALL_TOP);
    grid.register_chunk({"full", full});
    EXPECT_EQ(walkable_in(g, {10, 10}, {9, 9}), 81);
    EXPECT_EQ(grid.find_chunk_at_world_pos(centre({10, 10}))->chunk_id, "checker");
    // Local (1, 0) has an odd sum, so the checker room does not paint it and the lookup passes on
    // to the second room.
    EXPECT_EQ(grid.find_chunk_at_world_pos(centre({11, 10}))->chunk_id, "full");
    EXPECT_EQ(g.room_walls({10, 10}), std::optional<std::uint8_t>(0)) << "the first room's tile is read";

    // The first room leaving closes all 81 tiles, also those the other room still paints; the
    // room under a tile is then the other one, with its own wall flags.
    grid.unregister_chunk("checker");
    // All 81 tiles are solid although "full" is still registered, so a tile can have a room under
    // it and yet not be walkable.
    EXPECT_EQ(walkable_in(g, {10, 10}, {9, 9}), 0);
    EXPECT_EQ(grid.find_chunk_at_world_pos(centre({10, 10}))->chunk_id, "full");
    EXPECT_EQ(g.room_walls({10, 10}), std::optional<std::uint8_t>(WALL_TOP));
    EXPECT_EQ(grid.registered_chunks().size(), 1u);
    grid.unregister_chunk("checker");  // not registered: nothing
    grid.unregister_chunk("full");
    EXPECT_EQ(g.room_walls({10, 10}), std::nullopt);
    EXPECT_EQ(grid.find_chunk_at_world_pos(centre({10, 10})), nullptr);
}

// A refused registration returns an empty string and leaves the grid as it was. A missing or empty
// layer is only reported: the room keeps its id and its place in the list.
TEST(NavigationGrid, RegistrationRefusesDoublesAndReportsRoomsWithoutTiles) {
    Grid grid;
    eng::ConsoleCapture console;
    EXPECT_EQ(grid.register_chunk({"a", layer({0, 0}, open_room(2, 2))}), "a");
    EXPECT_EQ(grid.register_chunk({"a", layer({680, 0}, open_room())}), "");
    EXPECT_TRUE(console.contains("Chunk already registered: a"));
    EXPECT_TRUE(grid.master_astar_grid()->is_point_solid({10, 0})) << "the double's tiles stay closed";

    EXPECT_EQ(grid.register_chunk({"bare", nullptr}), "bare");
    EXPECT_TRUE(console.contains("ERROR: No navigation tilemap found!"));
    EXPECT_EQ(grid.register_chunk({"empty", std::make_shared<NavLayer>(NavLayer({0, 0}))}), "empty");
    EXPECT_TRUE(console.contains("WARNING: Tilemap has no used tiles!"));
    EXPECT_EQ(grid.registered_chunks().size(), 3u) << "rooms without tiles are still recorded";
    // Leaving must also work for a room that has no layer, and so no rectangle to close.
    grid.unregister_chunk("bare");

    // Rooms without an id get one of their own.
    const std::string id1 = grid.register_chunk({"", layer({0, 680}, open_room(1, 1))});
    // Both rooms have the same origin and the same tiles, so an id made from those alone would
    // collide.
    const std::string id2 = grid.register_chunk({"", layer({0, 680}, open_room(1, 1))});
    // rfind with start 0 can only match at the very front, so this is a prefix check.
    EXPECT_EQ(id1.rfind("chunk_", 0), 0u);
    EXPECT_NE(id1, id2);
}

// Clearing grid_initialized makes the next registration build the grid afresh before it adds its
// room. Reservations are not part of that grid and survive it.
TEST(NavigationGrid, ARebuildStartsAllSolidWithNoRoomsAndKeepsReservations) {
    Grid grid;
    grid.register_chunk({"old", layer({0, 0}, open_room())});
    ASSERT_TRUE(grid.reserve_position({3, 3}, A));
    grid.grid_initialized = false;
    grid.register_chunk({"new", layer({680, 0}, open_room(2, 2))});
    EXPECT_TRUE(grid.grid_initialized);
    ASSERT_EQ(grid.registered_chunks().size(), 1u);
    EXPECT_EQ(grid.registered_chunks()[0].chunk_id, "new");
    // Fetched after the rebuild, so the checks read the grid now in use.
    const NavGrid& g = *grid.master_astar_grid();
    // The 12 x 9 rectangle spans both rooms: the old one at x 0 to 8 and the new 2 x 2 one at x 10
    // and 11. Only the new room's 4 tiles may be open.
    EXPECT_EQ(walkable_in(g, {0, 0}, {12, 9}), 4);
    EXPECT_TRUE(g.is_point_solid({0, 0}));
    EXPECT_EQ(g.room_walls({0, 0}), std::nullopt) << "the old room is gone from the lookup too";
    EXPECT_TRUE(grid.is_reserved_by({3, 3}, A));
    grid.unregister_chunk("old");  // a room of the old floor leaving late changes nothing
    EXPECT_EQ(walkable_in(g, {0, 0}, {12, 9}), 4);
}

// A false result means the tile was already held, even by the asker, or that no actor was given.
// Callers that only want to know whether they hold a tile use is_reserved_by.
TEST(Reservations, OneHolderPerTileUntilItLeavesOrTheHeroSteps) {
    Grid grid;
    EXPECT_TRUE(grid.reserve_position({5, 5}, A));
    EXPECT_FALSE(grid.reserve_position({5, 5}, A)) << "the same actor twice";
    EXPECT_FALSE(grid.reserve_position({5, 5}, B));
    grid.release_position({5, 5}, B);
    EXPECT_TRUE(grid.is_reserved_by({5, 5}, A)) << "another actor's release leaves it";
    EXPECT_TRUE(grid.reserve_position({6, 5}, B));
    grid.release_position({5, 5}, A);
    EXPECT_FALSE(grid.is_reserved({5, 5}));
    EXPECT_FALSE(grid.reserve_position({7, 7}, nullptr));
    // B still holds (6, 5) here, so the clear has something to remove.
    grid.clear_all_reservations();
    EXPECT_TRUE(grid.reserved_positions().empty());
}

// ---- the step search ------------------------------------------------------------------------------

namespace {

// A row holds everything one search depends on, so cases cannot influence each other. Occupants
// are listed as blockers, doors, then enemies with their actor.
struct StepCase {
    const char* what;
    std::vector<std::string> rows;  // the one room, at the world origin
    Vec2i start;
    Vec2i goal;
    NavOccupants occupants;
    std::vector<Vec2i> reserved;  // by another enemy
    std::optional<Vec2i> step;    // nullopt: no step (the own centre comes back)
};

// Takes the rows by value, so calls can be nested to change several cells while the shared room
// stays as it is.
std::vector<std::string> with(std::vector<std::string> rows, Vec2i cell, char c) {
    rows[static_cast<std::size_t>(cell.y)][static_cast<std::size_t>(cell.x)] = c;
    return rows;
}

}  // namespace

// Among equally short paths the cases fix the choice: up before down, up or down before sideways,
// left before right. A change in the order neighbours are tried shows up here.
TEST(StepSearch, FirstStepTowardAGoal) {
    const auto room = open_room();
    // A wall closes the edge between two tiles from either side: '1' on the start (4, 4) and '2'
    // on the goal (5, 4) block the same move, and both lead to the detour through (4, 3). 'f'
    // closes all four edges. With (5, 3) to (5, 5) unpainted, the ways over the top and underneath
    // both take 6 steps, and the upper one wins.
    const std::vector<StepCase> cases{
        {"diagonal goal: the vertical step comes first", room, {4, 4}, {5, 5}, {}, {}, Vec2i{4, 5}},
        {"diagonal goal up-left", room, {4, 4}, {3, 3}, {}, {}, Vec2i{4, 3}},
        {"straight", room, {4, 4}, {7, 4}, {}, {}, Vec2i{5, 4}},
        {"the own tile", room, {4, 4}, {4, 4}, {}, {}, std::nullopt},
        {"around another enemy", room, {4, 4}, {4, 6}, {{}, {}, {{B, centre({4, 5})}}}, {}, Vec2i{3, 4}},
        {"the own entry among the enemies is no obstacle",
         room,
         {4, 4},
         {4, 6},
         {{}, {}, {{A, centre({4, 5})}}},
         {},
         Vec2i{4, 5}},
        {"a reserved goal", room, {4, 4}, {4, 6}, {}, {{4, 6}}, std::nullopt},
        {"a door on the goal", room, {4, 4}, {4, 6}, {{}, {centre({4, 6})}, {}}, {}, std::nullopt},
        {"a blocker on the goal", room, {4, 4}, {4, 6}, {{centre({4, 6})}, {}, {}}, {}, std::nullopt},
        {"a right wall on the start: around it", with(room, {4, 4}, '1'), {4, 4}, {5, 4}, {}, {}, Vec2i{4, 3}},
        {"a left wall on the goal: around it", with(room, {5, 4}, '2'), {4, 4}, {5, 4}, {}, {}, Vec2i{4, 3}},
        {"walls on every side of the start", with(room, {4, 4}, 'f'), {4, 4}, {5, 4}, {}, {}, std::nullopt},
        {"an unpainted tile is solid",
         with(with(with(room, {5, 3}, '#'), {5, 4}, '#'), {5, 5}, '#'),
         {4, 4},
         {6, 4},
         {},
         {},
         Vec2i{4, 3}},
        {"an unreachable goal",
         with(with(with(with(room, {6, 3}, '#'), {6, 5}, '#'), {5, 4}, '#'), {7, 4}, '#'),
         {4, 4},
         {6, 4},
         {},
         {},
         std::nullopt},
        {"a goal outside the world", room, {4, 4}, {-1, 4}, {}, {}, std::nullopt},
        {"a goal outside every room", room, {4, 4}, {20, 4}, {}, {}, std::nullopt},
    };
    for (const StepCase& c : cases) {
        Grid grid;
        grid.register_chunk({"room", layer({0, 0}, c.rows)});
        // Held by C while A does the walking, since the case is about tiles another actor has
        // taken.
        for (Vec2i t : c.reserved) ASSERT_TRUE(grid.reserve_position(t, C));
        NavComponent nav(grid, A);
        nav.set_global_position(centre(c.start));
        const Vec2 got = nav.move(c.goal, c.occupants);
        // With no step expected, the start's own centre is the answer to compare with.
        EXPECT_EQ(got, centre(c.step.value_or(c.start))) << c.what;
    }
}

TEST(StepSearch, AnOccupiedGoalSaysSoAndTheSearchStopsAfter256Tiles) {
    Grid grid;
    grid.register_chunk({"room", layer({0, 0}, open_room())});
    ASSERT_TRUE(grid.reserve_position({4, 6}, B));
    NavComponent nav(grid, A);
    nav.set_global_position(centre({4, 4}));
    // The setting is not tied to this test's objects, so it is switched back off below. The checks
    // in between are EXPECTs, which carry on after a failure and so still reach that line.
    eng::set_debug_logging(true);
    {
        eng::ConsoleCapture console;
        EXPECT_TRUE(nav.get_wall_aware_path({4, 4}, {4, 6}, {}).empty());
        EXPECT_TRUE(console.contains("Goal tile has object - no path possible"));
    }
    eng::set_debug_logging(false);

    // In a corridor one tile wide each tile is one iteration: a goal 255 tiles on is found, 256 is not.
    Grid corridor;
    corridor.register_chunk({"corridor", layer({0, 0}, {std::string(300, '.')})});
    NavComponent walker(corridor, A);
    walker.set_global_position(centre({0, 0}));
    // Tiles 0 to 255 are 256 iterations, just within the limit. The corridor is 300 tiles long, so
    // goal 256 is open floor too and fails only because it would need a 257th.
    EXPECT_EQ(walker.move({255, 0}, {}), centre({1, 0}));
    // The path includes both the start and the goal, hence 256 entries for 255 steps.
    EXPECT_EQ(walker.get_wall_aware_path({0, 0}, {255, 0}, {}).size(), 256u);
    EXPECT_EQ(walker.move({256, 0}, {}), centre({0, 0}));
}

// The left room covers tiles 0 to 2 and the right one 4 to 6. Tile 3 belongs to neither until the
// hallway paints it, and then the same query finds a way without the component being told of the
// new room.
TEST(StepSearch, PathsCrossBetweenRoomsOnlyWhereBothPaintTheirTiles) {
    Grid grid;
    // Two rooms side by side with an unpainted gap tile between them, joined by a hallway room.
    grid.register_chunk({"left", layer({0, 0}, open_room(3, 1))});
    grid.register_chunk({"right", layer({4 * 68, 0}, open_room(3, 1))});
    NavComponent nav(grid, A);
    nav.set_global_position(centre({2, 0}));
    EXPECT_EQ(nav.move({4, 0}, {}), centre({2, 0}));
    grid.register_chunk({"hallway", layer({3 * 68, 0}, {"."})});
    EXPECT_EQ(nav.move({4, 0}, {}), centre({3, 0}));
    EXPECT_EQ(nav.get_wall_aware_path({2, 0}, {5, 0}, {}), (std::vector<Vec2i>{{2, 0}, {3, 0}, {4, 0}, {5, 0}}));
}

TEST(StepSearch, WanderingTakesTheOnlyFreeNeighbourWhateverTheShuffle) {
    Grid grid;
    // A plus-shaped pocket: only the tile below the start is open, the diagonals are walls.
    grid.register_chunk({"pocket", layer({0, 0}, {"###", "#.#", "#.#"})});
    NavComponent nav(grid, A);
    nav.set_global_position(centre({1, 1}));
    // The seed changes the order in which neighbours are tried; with one open neighbour the result
    // must not depend on it.
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        eng::DefaultRng rng(seed);
        EXPECT_EQ(nav.move_random({}, rng), centre({1, 2})) << seed;
    }
    // With that tile held by a blocker every neighbour is closed: the own centre comes back.
    eng::DefaultRng rng(1);
    EXPECT_EQ(nav.move_random({{centre({1, 2})}, {}, {}}, rng), centre({1, 1}));

    // In the open a wandering step is one orthogonal tile.
    Grid open;
    open.register_chunk({"room", layer({0, 0}, open_room())});
    NavComponent walker(open, A);
    walker.set_global_position(centre({4, 4}));
    for (std::uint64_t seed = 0; seed < 20; ++seed) {
        eng::DefaultRng r(seed);
        const Vec2i to = Grid::world_pos_to_world_tile(walker.move_random({}, r));
        // A distance of 1 rules out both staying put (0) and a diagonal step (2).
        EXPECT_EQ(std::abs(to.x - 4) + std::abs(to.y - 4), 1) << seed;
    }
}

TEST(StepSearch, OccupancyIsReservationsBlockersDoorsAndOtherEnemies) {
    Grid grid;
    grid.register_chunk({"room", layer({0, 0}, open_room())});
    ASSERT_TRUE(grid.reserve_position({1, 1}, B));
    NavComponent nav(grid, A);
    nav.set_global_position(centre({4, 4}));
    // The door stands at (205, 271), near a corner of its tile: 205 / 68 and 271 / 68 both cut
    // down to 3. Occupancy goes by the tile a position falls in, not by matching centres. A's own
    // entry at (4, 4) must not count.
    const NavOccupants occ{
        {centre({2, 2})}, {Vec2{3 * 68 + 1, 3 * 68 + 67}}, {{B, centre({5, 5})}, {A, centre({4, 4})}}};
    struct Case {
        Vec2i tile;
        bool occupied;
    };
    for (const Case& c : std::vector<Case>{
             {{1, 1}, true}, {{2, 2}, true}, {{3, 3}, true}, {{5, 5}, true}, {{4, 4}, false}, {{6, 6}, false}})
        EXPECT_EQ(nav.has_object_at_world_tile(c.tile, occ), c.occupied) << c.tile.x << "," << c.tile.y;
}

// The live floor's occupants come from the scene groups, so an enemy actor built on a node finds the
// same tiles occupied as a caller that lists them, itself left out.
TEST(StepSearch, OccupantsOfTheLiveTreeAreTheGroupMembersStillInPlay) {
    eng::SceneTree tree;
    // The tree owns the node; the returned pointer is only borrowed. The group name doubles as the
    // node name.
    const auto member = [&](const char* group, Vec2i tile) {
        auto* n = tree.root()->add<eng::Node2D>(group);
        n->set_global_position(centre(tile));
        n->add_to_group(group);
        return n;
    };
    member("blocker", {2, 2});
    member("door", {3, 3});
    eng::Node2D* self = member("enemy_actor", {4, 4});
    member("enemy_actor", {5, 5});
    // A node queued for deletion stays in the tree until the deletion is carried out, and no frame
    // runs here, so from_tree has to leave it out itself.
    member("blocker", {6, 6})->queue_free();
    // A group the occupants are not drawn from: its tile must stay free.
    member("chest", {1, 1});

    Grid grid;
    grid.register_chunk({"room", layer({0, 0}, open_room())});
    // Actors are compared by address, so the node is passed as an eng::Node pointer; that identity
    // is what lets the component leave out its own entry at (4, 4).
    NavComponent nav(grid, static_cast<const eng::Node*>(self));
    nav.set_global_position(self->global_position());
    const NavOccupants occ = NavOccupants::from_tree(tree);
    struct Case {
        Vec2i tile;
        bool occupied;
    };
    for (const Case& c : std::vector<Case>{
             {{2, 2}, true}, {{3, 3}, true}, {{5, 5}, true}, {{4, 4}, false}, {{6, 6}, false}, {{1, 1}, false}})
        EXPECT_EQ(nav.has_object_at_world_tile(c.tile, occ), c.occupied) << c.tile.x << "," << c.tile.y;
}

// Choosing a tile and stepping onto it are separated by a wait in which reservations can change,
// so the hold is checked again just before the step.
TEST(StepSearch, AWanderingEnemyStepsOnlyOntoATileStillReservedForIt) {
    Grid grid;
    grid.register_chunk({"room", layer({0, 0}, open_room())});
    NavComponent a(grid, A);
    a.set_global_position(centre({4, 4}));
    eng::DefaultRng rng(9);

    // Undisturbed: the tile stays its own through the wait.
    const std::optional<Vec2i> mine = a.reserve_wander_step({}, rng);
    // An ASSERT, because the value is dereferenced in the lines below.
    ASSERT_TRUE(mine.has_value());
    EXPECT_TRUE(grid.is_reserved_by(*mine, A));
    EXPECT_TRUE(a.may_step_onto(*mine));

    // The hero steps during the wait (every reservation cleared) and another enemy takes the tile.
    grid.clear_all_reservations();
    // Succeeds only because the clear removed A's hold; a held tile refuses a second actor. The
    // floor itself is still open, so ownership alone decides the check that follows.
    ASSERT_TRUE(grid.reserve_position(*mine, B));
    EXPECT_FALSE(a.may_step_onto(*mine));

    // No step at all reserves nothing.
    Grid shut;
    shut.register_chunk({"cell", layer({0, 0}, {"."})});
    NavComponent boxed(shut, A);
    boxed.set_global_position(centre({0, 0}));
    // The single tile has no painted neighbours, so there is nothing to choose. The result is
    // nullopt rather than the own tile, and no hold is left behind.
    EXPECT_EQ(boxed.reserve_wander_step({}, rng), std::nullopt);
    EXPECT_TRUE(shut.reserved_positions().empty());
}
