/*
 * Sets up small floors by hand with HandFloor and asks the generator's placement queries what may
 * stand on a cell, what may be taken away and where stairs go. In room names the digit is the
 * number of exits and the letters are their sides, with y growing downward, so (2, 1) is above (2,
 * 2). Expected lists are compared in order. Where a RecordingBuilder is attached, the tests refuse
 * certain scenes and check that the generator's grid and the builder's record still agree.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console.hpp"
#include "floor_fixtures.hpp"

using namespace game;
using floor_test::chunk;
using floor_test::HandFloor;
using floor_test::RecordingBuilder;

namespace {

// Keeps the order of the given sets, which has to match the order the queries return. The list may
// have any length; one cap case passes three sets.
std::vector<std::string> four_sets(const char* name, std::initializer_list<const char*> sets) {
    std::vector<std::string> out;
    for (const char* s : sets) out.push_back(chunk(std::string(s) + "/" + name));
    return out;
}

}  // namespace

TEST(Placement, HubsAreTheEightFourExitRoomsAndOnlyOnInteriorCells) {
    HandFloor five(5);
    // One hub each comes from set1 to set4 and set7, and three come from set6.
    const std::vector<std::string> hubs{
        chunk("set1/chunk4nsew_0"), chunk("set2/chunk4nsew_0"), chunk("set3/chunk4nsew_0"), chunk("set4/chunk4nsew_0"),
        chunk("set6/chunk4nsew_0"), chunk("set6/chunk4nsew_1"), chunk("set6/chunk4nsew_2"), chunk("set7/chunk4nsew_0"),
    };
    // The floor has no rooms at all here, so a hub needs no neighbour or network to be allowed.
    EXPECT_EQ(five.paths(five.gen.get_hub_compatible_chunks(2, 2)), hubs);
    // On a 5 x 5 floor the interior is 1 to 3 on both axes; each of these cells has a coordinate
    // of 0 or 4.
    for (auto [x, y] : std::vector<std::pair<int, int>>{{0, 2}, {4, 2}, {2, 0}, {2, 4}, {0, 0}})
        EXPECT_TRUE(five.gen.get_hub_compatible_chunks(x, y).empty()) << x << "," << y;

    HandFloor three(3);
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            EXPECT_EQ(three.gen.get_hub_compatible_chunks(x, y).empty(), !(x == 1 && y == 1)) << x << "," << y;
}

TEST(Placement, CandidatesByExitCountFollowTheTwoExitRuleAgreementAndTheNetwork) {
    // A hub below (2, 2); above it a left-right room that does not face (2, 2).
    struct Case {
        // The text is printed when a case fails and is the only thing that tells the cases apart
        // in the output.
        const char* what;
        std::vector<floor_test::Room> rooms;
        int exits;
        std::vector<std::string> expected;
    };
    // Each case asks about the empty cell (2, 2). A candidate must agree with every neighbour:
    // with a closed room above and a hub below, it may not open up and must open down, which
    // leaves chunk1s for one exit and chunk3sew for three.
    const std::vector<Case> cases{
        {"two exits next to a two-exit room are refused, joined or not",
         {{2, 3, "set1/chunk4nsew_0"}, {2, 1, "set1/chunk2ew_0"}},
         2,
         {}},
        {"one exit there is fine",
         {{2, 3, "set1/chunk4nsew_0"}, {2, 1, "set1/chunk2ew_0"}},
         1,
         four_sets("chunk1s_0", {"set1", "set2", "set3", "set4"})},
        {"three exits there are fine",
         {{2, 3, "set1/chunk4nsew_0"}, {2, 1, "set1/chunk2ew_0"}},
         3,
         four_sets("chunk3sew_0", {"set1", "set2", "set3", "set4"})},
        {"without the two-exit room, two exits open down toward the hub",
         {{2, 3, "set1/chunk4nsew_0"}},
         2,
         [] {
             // Any exit besides the one facing down may point at an empty cell, so ns, se and sw
             // all qualify in each of the four sets, twelve rooms in all.
             std::vector<std::string> v;
             for (const char* s : {"set1", "set2", "set3", "set4"})
                 for (const char* n : {"chunk2ns_0", "chunk2se_0", "chunk2sw_0"})
                     v.push_back(chunk(std::string(s) + "/" + n));
             return v;
         }()},
        {"a room joined to nothing that reaches a hub is no network", {{2, 3, "set1/chunk1n_0"}}, 1, {}},
        {"a chain that reaches a hub is",
         {{2, 3, "set1/chunk2ns_0"}, {2, 4, "set1/chunk4nsew_0"}},
         1,
         four_sets("chunk1s_0", {"set1", "set2", "set3", "set4"})},
    };
    // A new floor per case keeps rooms of one case from counting as neighbours in the next.
    for (const Case& c : cases) {
        HandFloor f(5);
        for (const auto& r : c.rooms) f.put(r.x, r.y, r.path);
        EXPECT_EQ(f.paths(f.gen.get_compatible_chunks_with_exits(2, 2, c.exits)), c.expected) << c.what;
    }

    // (2, 4) is a hub on the bottom row (placed by hand); (2, 2) reaches it through (2, 3).
    HandFloor chain(5, {{2, 3, "set1/chunk2ns_0"}, {2, 4, "set1/chunk4nsew_0"}});
    // The exits are passed in for a room that does not stand there yet, so the query can judge a
    // candidate before placing it. The first two flags are up and down.
    EXPECT_TRUE(chain.gen.connects_to_main_network(2, 2, {false, true, false, false}));
    EXPECT_FALSE(chain.gen.connects_to_main_network(2, 2, {true, false, false, false})) << "its exit leads nowhere";
}

TEST(Placement, SpecialRoomsNeedTheNetworkOnlyOnSevenBySevenFloors) {
    // Both floors are empty, so the size alone decides: vendor rooms are offered at 5 and none at
    // 7.
    HandFloor five(5);
    EXPECT_FALSE(five.gen.get_compatible_special_chunks(2, 2, five.gen.catalogue().ids(ChunkCategory::VENDOR)).empty());
    HandFloor seven(7);
    EXPECT_TRUE(
        seven.gen.get_compatible_special_chunks(3, 3, seven.gen.catalogue().ids(ChunkCategory::VENDOR)).empty());
    // This is the cell below (3, 3), so from there only an exit facing down can reach the hub.
    seven.put(3, 4, "set1/chunk4nsew_0");
    // Beside a hub: the vendor rooms that open down onto it.
    EXPECT_EQ(
        seven.paths(seven.gen.get_compatible_special_chunks(3, 3, seven.gen.catalogue().ids(ChunkCategory::VENDOR))),
        (std::vector<std::string>{chunk("set5/chunk1s_0"), chunk("set5/chunk2se_0"), chunk("set5/chunk2sw_0")}));
}

TEST(Placement, CapsAndReplacementsFitExactlyTheNeighboursThatFaceTheCell) {
    struct Case {
        const char* what;
        std::vector<floor_test::Room> rooms;
        // The side is seen from the empty cell, so RIGHT closes off the room at (3, 2), whose own
        // exit points left.
        Direction side;
        std::vector<std::string> expected;
    };
    // A cap has a single exit and can answer only one neighbour. With rooms above and to the right
    // both facing the cell, either cap would leave the other exit open, so the list is empty; a
    // right neighbour that opens up instead does not matter.
    const std::vector<Case> cases{
        {"a cap opening right: only three normal rooms do",
         {{3, 2, "set1/chunk1w_0"}},
         Direction::RIGHT,
         four_sets("chunk1e_0", {"set2", "set3", "set4"})},
        {"a cap opening left",
         {{1, 2, "set2/chunk1e_0"}},
         Direction::LEFT,
         four_sets("chunk1w_0", {"set1", "set2", "set3", "set4"})},
        {"a cap opening up",
         {{2, 1, "set1/chunk1s_0"}},
         Direction::UP,
         four_sets("chunk1n_0", {"set1", "set2", "set3", "set4"})},
        {"no cap when another neighbour faces the cell too",
         {{2, 1, "set1/chunk1s_0"}, {3, 2, "set1/chunk1w_0"}},
         Direction::UP,
         {}},
        {"a closed neighbour is fine",
         {{2, 1, "set1/chunk1s_0"}, {3, 2, "set1/chunk1n_0"}},
         Direction::UP,
         four_sets("chunk1n_0", {"set1", "set2", "set3", "set4"})},
    };
    for (const Case& c : cases) {
        HandFloor f(5);
        for (const auto& r : c.rooms) f.put(r.x, r.y, r.path);
        EXPECT_EQ(f.paths(f.gen.get_dead_end_caps(2, 2, c.side)), c.expected) << c.what;
    }

    // Up and down neighbours face the room; left is empty, right is closed toward it.
    HandFloor f(
        5, {{2, 1, "set1/chunk1s_0"}, {2, 3, "set1/chunk1n_0"}, {3, 2, "set1/chunk1n_0"}, {2, 2, "set1/chunk4nsew_0"}});
    EXPECT_EQ(f.paths(f.gen.get_dangling_replacements(2, 2)),
              four_sets("chunk2ns_0", {"set1", "set2", "set3", "set4"}));
    // The seed is free to change, since all four possible replacements have the same exits and the
    // check looks only at those.
    eng::Pcg32 rng(7);
    ASSERT_TRUE(f.gen.try_replace_chunk_to_fix_dangling(2, 2, rng));
    EXPECT_EQ(f.gen.exits_at(2, 2), (ChunkExits{true, true, false, false}));

    // A room no neighbour faces is left as it is, and nothing is drawn.
    HandFloor alone(5, {{2, 2, "set1/chunk2ew_0"}});
    // Drawing a number for a cell that cannot be fixed would shift each later choice made from the
    // same generator.
    const auto before = alone.gen.draws();
    EXPECT_FALSE(alone.gen.try_replace_chunk_to_fix_dangling(2, 2, rng));
    EXPECT_EQ(alone.gen.draws(), before);
    EXPECT_EQ(alone.gen.chunk_path_at(2, 2), chunk("set1/chunk2ew_0"));
}

TEST(Placement, AReplacementWhoseSceneFailsLeavesTheOldRoom) {
    RecordingBuilder builder;
    // All four replacements that fit between the rooms above and below are named chunk2ns_0, so
    // whichever one is drawn fails to load.
    builder.refuse = [](const std::string& p) { return p.find("chunk2ns_0") != std::string::npos; };
    HandFloor f(5);
    // The builder is attached before the rooms are put down, so that its record contains the old
    // room checked further on.
    f.gen.set_builder(&builder);
    f.put(2, 1, "set1/chunk1s_0");
    f.put(2, 3, "set1/chunk1n_0");
    f.put(2, 2, "set1/chunk4nsew_0");
    eng::ConsoleCapture console;
    eng::Pcg32 rng(1);
    EXPECT_FALSE(f.gen.try_replace_chunk_to_fix_dangling(2, 2, rng));
    // The generator's grid and the builder's record are checked separately; swapping one before
    // the scene has loaded would leave them in disagreement.
    EXPECT_EQ(f.gen.chunk_path_at(2, 2), chunk("set1/chunk4nsew_0"));
    EXPECT_EQ(builder.cell(2, 2), chunk("set1/chunk4nsew_0")) << "the view still holds the old room";
    EXPECT_TRUE(console.contains("Failed to load chunk scene"));
}

TEST(Placement, SafeRemovalKeepsTheRoomsNeighboursJoined) {
    struct Case {
        const char* what;
        std::vector<floor_test::Room> rooms;
        bool safe;
    };
    // The piece in question is always at (2, 1). In the third case it alone joins (1, 1) and (3,
    // 1). On the ring they stay joined through (1, 2), (2, 2) and (3, 2).
    const std::vector<Case> cases{
        {"one joined neighbour", {{1, 1, "set2/chunk1e_0"}, {2, 1, "set1/chunk2ew_0"}}, true},
        {"a dangling exit does not count", {{2, 1, "set1/chunk2ew_0"}}, true},
        {"the only link between two parts",
         {{1, 1, "set2/chunk1e_0"}, {2, 1, "set1/chunk2ew_0"}, {3, 1, "set1/chunk1w_0"}},
         false},
        {"the same piece on a ring",
         {{1, 1, "set1/chunk2se_0"},
          {2, 1, "set1/chunk2ew_0"},
          {3, 1, "set1/chunk2sw_0"},
          {1, 2, "set1/chunk2ne_0"},
          {2, 2, "set1/chunk2ew_0"},
          {3, 2, "set1/chunk2nw_0"}},
         true},
    };
    for (const Case& c : cases) {
        HandFloor f(5);
        for (const auto& r : c.rooms) f.put(r.x, r.y, r.path);
        EXPECT_EQ(f.gen.can_safely_remove_chunk(2, 1), c.safe) << c.what;
        // The query has to leave the floor as it found it, since callers ask it about rooms they
        // may decide to keep.
        EXPECT_TRUE(f.gen.is_occupied(2, 1)) << c.what << ": the test put the room back";
    }
}

TEST(Placement, RoomsAndHallwaysStandOnTheCellPitch) {
    // Cells are 680 apart. A horizontal hallway is offset by (612, 272) from its cell and a
    // vertical one by (272, 612), so {2, 1, true} lands on (1972, 952).
    EXPECT_EQ(chunk_origin(1, 1), (eng::Vec2{680, 680}));
    EXPECT_EQ(hallway_origin({0, 0, true}), (eng::Vec2{612, 272}));
    EXPECT_EQ(hallway_origin({0, 0, false}), (eng::Vec2{272, 612}));
    EXPECT_EQ(hallway_origin({2, 1, true}), (eng::Vec2{680 * 2 + 612, 680 + 272}));
}

TEST(Placement, CellsOutsideTheGridAreNeverRead) {
    eng::ConsoleCapture console;
    HandFloor f(3, {{0, 0, "set1/chunk1s_0"}});
    // Column 3 is the first one past a 3 x 3 floor and -1 the first one before it. Both writes are
    // refused with a message.
    EXPECT_FALSE(f.gen.place_chunk(3, 0, chunk("set1/chunk1n_0")));
    EXPECT_FALSE(f.gen.place_chunk(-1, 2, chunk("set1/chunk1n_0")));
    EXPECT_TRUE(console.contains("outside the 3x3 floor"));
    // Reads outside the grid answer as an empty cell would, so neighbour checks along the border
    // need no special case.
    EXPECT_EQ(f.gen.chunk_at(-1, 0), NO_CHUNK);
    EXPECT_EQ(f.gen.chunk_at(0, 3), NO_CHUNK);
    EXPECT_EQ(f.gen.exits_at(7, 7), ChunkExits{});
    EXPECT_FALSE(f.gen.is_connected_to_hub(5, 5));
    EXPECT_TRUE(f.gen.get_dead_end_caps(3, 1, Direction::LEFT).empty());
    // After a clear the grids are empty until they are made again.
    f.gen.clear_all_chunks();
    EXPECT_FALSE(f.gen.is_occupied(0, 0));
    // The cell (0, 0) lies within the floor's size, so this refusal comes from the missing grids
    // and not from the range check.
    EXPECT_FALSE(f.gen.place_chunk(0, 0, chunk("set1/chunk1n_0")));
    EXPECT_TRUE(f.gen.get_all_reachable_chunks(0, 0).empty());
}

// ---- stairs -------------------------------------------------------------------------------------

TEST(StairScore, CountsEdgeDistanceAndOccupiedNeighbours) {
    struct Case {
        int size;
        int x, y;
        std::vector<floor_test::Room> around;
        double score;
    };
    const char* R = "set1/chunk1n_0";  // any room: neighbours count whether or not they face the cell
    // The scores fit ten points per cell of distance to the nearest edge plus 0, 5, 25, 30 or 20
    // for zero to four neighbours. At (3, 3) on a 7 x 7 floor with three neighbours that is 30 +
    // 30 = 60, and a fourth neighbour lowers it to 30 + 20 = 50.
    const std::vector<Case> cases{
        {7, 3, 3, {{3, 2, R}, {2, 3, R}, {4, 3, R}}, 60},  // the most possible
        {7, 3, 3, {{3, 2, R}, {2, 3, R}, {4, 3, R}, {3, 4, R}}, 50},
        {3, 0, 0, {}, 0},
        {3, 0, 0, {{1, 0, R}}, 5},
        {3, 0, 0, {{1, 0, R}, {0, 1, R}}, 25},
        {3, 1, 0, {{0, 0, R}, {2, 0, R}, {1, 1, R}}, 30},
        {3, 1, 1, {{0, 1, R}, {2, 1, R}, {1, 0, R}, {1, 2, R}}, 30},  // edge distance 1 and four neighbours
        {5, 1, 2, {}, 10},
    };
    for (const Case& c : cases) {
        HandFloor f(c.size);
        for (const auto& r : c.around) f.put(r.x, r.y, r.path);
        EXPECT_EQ(f.gen.calculate_stair_position_score(c.x, c.y), c.score) << c.size << " " << c.x << "," << c.y;
    }
}

TEST(StairPlacement, CandidatesReplaceOnlySafeTwoExitRoomsByTheSameExits) {
    // A ring on a 5 x 5 floor: each corner and edge piece has two exits and can go.
    HandFloor f(5, {{1, 1, "set5/chunk2se_0"},
                    {2, 1, "set1/chunk3sew_0"},
                    {3, 1, "set6/chunk2sw_0"},
                    {1, 2, "set1/chunk2ne_0"},
                    {2, 2, "set1/chunk4nsew_0"},
                    {3, 2, "set1/chunk2nw_0"}});
    std::vector<StairCandidate> cands = f.gen.gather_stair_candidates();
    std::vector<std::pair<eng::Vec2i, bool>> where;
    for (const StairCandidate& c : cands) {
        where.push_back({{c.x, c.y}, c.is_replacement});
        if (c.is_replacement) {
            // Exactly one stair room has each pair of exits, so a replacement offers no choice.
            // The matching exits keep the neighbours joined and leave no exit open.
            ASSERT_EQ(c.compatible_chunks.size(), 1u);
            EXPECT_EQ(ChunkExits::from_mask(f.gen.catalogue().exit_mask(c.compatible_chunks[0])),
                      f.gen.exits_at(c.x, c.y));
            // Replacing costs five points, so an empty cell wins over an otherwise equal room. For
            // (1, 1) the edge distance gives 10 and two neighbours give 25, hence 35 - 5 = 30.
            EXPECT_EQ(c.score, f.gen.calculate_stair_position_score(c.x, c.y) - 5.0);
        }
    }
    // Looks up the cell together with the kind of candidate, because a cell listed as empty ground
    // must not pass for a replacement.
    auto has = [&](eng::Vec2i cell, bool replacement) {
        return std::find(where.begin(), where.end(), std::make_pair(cell, replacement)) != where.end();
    };
    // Removing (1, 1) is allowed because (2, 1) and (1, 2) still meet through the hub at (2, 2).
    EXPECT_TRUE(has({1, 1}, true)) << "a two-exit vendor room is not spared";
    EXPECT_TRUE(has({3, 1}, true)) << "nor a jail room";
    EXPECT_FALSE(has({2, 1}, true)) << "three-exit rooms are never replaced";
    EXPECT_FALSE(has({2, 2}, true)) << "hubs are never replaced";
    EXPECT_TRUE(has({2, 3}, false)) << "the empty cell under the hub";

    HandFloor cap(5, {{2, 2, "set1/chunk1n_0"}, {2, 1, "set1/chunk1s_0"}});
    for (const StairCandidate& c : cap.gen.gather_stair_candidates())
        EXPECT_FALSE(c.is_replacement) << "one-exit rooms have no stair room to take their place";
}

TEST(StairPlacement, FewerThanTwoCandidatesPlaceNothing) {
    // Only the centre can take a stair room (an up-down one); every other cell holds a one-exit room.
    HandFloor f(3);
    // The room at (1, 0) opens down and the one at (1, 2) opens up, both onto the centre. The
    // rooms at the sides open up as well and so do not face it, which leaves only an up-down stair
    // room.
    for (int x = 0; x < 3; ++x)
        for (int y = 0; y < 3; ++y)
            if (!(x == 1 && y == 1)) f.put(x, y, x == 1 && y == 0 ? "set1/chunk1s_0" : "set1/chunk1n_0");
    const auto cands = f.gen.gather_stair_candidates();
    ASSERT_EQ(cands.size(), 1u);
    EXPECT_EQ(f.paths(cands[0].compatible_chunks), std::vector<std::string>{chunk("set8/chunk2ns_0")});
    eng::ConsoleCapture console;
    eng::Pcg32 rng(3);
    // The count is taken before the call to show that it gives up before the shuffle, with no
    // random number used.
    const auto draws = f.gen.draws();
    auto t = f.gen.place_stairs_guaranteed(rng);
    ASSERT_TRUE(t.is_done());
    // The single valid position is left empty too: with fewer than two candidates, nothing is
    // placed.
    EXPECT_EQ(*t.result(), 0);
    EXPECT_EQ(f.gen.draws(), draws);
    EXPECT_FALSE(f.gen.is_occupied(1, 1));
    EXPECT_TRUE(console.contains("CRITICAL: Only found 1 valid stair positions (need 2)!"));
}

TEST(StairPlacement, AStairRoomThatFailsToLoadNeverLeavesAHole) {
    RecordingBuilder builder;
    builder.refuse = [](const std::string& p) { return p.find("/set8/") != std::string::npos; };
    // A ring of two-exit rooms around an empty centre: every piece may be replaced, nothing else fits.
    const std::vector<floor_test::Room> ring{
        {0, 0, "set1/chunk2se_0"}, {1, 0, "set1/chunk2ew_0"}, {2, 0, "set1/chunk2sw_0"}, {0, 1, "set1/chunk2ns_0"},
        {2, 1, "set1/chunk2ns_0"}, {0, 2, "set1/chunk2ne_0"}, {1, 2, "set1/chunk2ew_0"}, {2, 2, "set1/chunk2nw_0"}};
    HandFloor f(3);
    f.gen.set_builder(&builder);
    for (const auto& r : ring) f.put(r.x, r.y, r.path);
    // All eight rooms are candidates, because a ring without one piece is still a connected chain.
    // The centre is not, since no room faces it.
    ASSERT_EQ(f.gen.gather_stair_candidates().size(), ring.size());

    eng::ConsoleCapture console;
    eng::Pcg32 rng(11);
    f.gen.set_frame_waits(false);
    // Every try asks for a set8 room and is refused, so the count stays 0 after the candidates
    // have been tried.
    auto t = f.gen.place_stairs_guaranteed(rng);
    ASSERT_TRUE(t.is_done());
    EXPECT_EQ(*t.result(), 0);
    // Each old room must be in the grid and in the builder's record. Taking a room away before its
    // stair scene had loaded would show up here as a hole.
    for (const auto& r : ring) {
        EXPECT_EQ(f.gen.chunk_path_at(r.x, r.y), chunk(r.path)) << r.x << "," << r.y;
        EXPECT_EQ(builder.cell(r.x, r.y), chunk(r.path)) << r.x << "," << r.y;
    }
    EXPECT_TRUE(console.contains("FAILED to place stair chunk at"));
}

TEST(StairPlacement, PlacesTwoAmongTheBestShuffledAndWaitsAFramePerTry) {
    // A lone hub faces the four empty cells around it, which is enough for the two positions the
    // placement needs.
    HandFloor f(5, {{2, 2, "set1/chunk4nsew_0"}});
    const auto cands = f.gen.gather_stair_candidates();
    ASSERT_GE(cands.size(), 2u);
    eng::Pcg32 rng(5);
    // The counter runs on from whatever came before, so only the difference belongs to the stair
    // placement.
    const auto frames = f.gen.frames_waited();
    f.gen.set_frame_waits(false);
    auto t = f.gen.place_stairs_guaranteed(rng);
    ASSERT_TRUE(t.is_done());
    EXPECT_EQ(*t.result(), 2);
    EXPECT_EQ(f.gen.stair_rooms().size(), 2u);
    // Two successful tries make two wait points, and these are counted although waiting is
    // switched off.
    EXPECT_EQ(f.gen.frames_waited() - frames, 2u);
}
