/*
 * Checks how a room's exits are read from its file name and how the catalogue orders, numbers and
 * groups the rooms. A chunk id is the room's place in available_chunks, and each category is one
 * unbroken run of ids, so the tests pin positions and counts as well as content. load_chunks()
 * comes before the lookups in each catalogue test, and calling it again empties the cache of
 * exits. Paths the catalogue does not list still get an id and exits, numbered after the listed
 * rooms.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "floor/chunk_catalogue.hpp"
#include "floor/chunk_exits.hpp"

using namespace game;

namespace {

struct ExitCase {
    const char* path;
    ChunkExits expected;  // up, down, left, right
};

}  // namespace

// The letters stand for sides: n is up, s is down, w is left and e is right. In "chunk4nnsx_0" the
// second n repeats, x is ignored, and up and down remain, whatever the 4 says.
TEST(ChunkExits, ComeFromTheLettersOfTheFileName) {
    const std::vector<ExitCase> cases{
        {"Dungeons/MapChunks/set1/chunk3nws_0", {true, true, true, false}},
        {"Dungeons/MapChunks/set2/chunk3sew_0", {false, true, true, true}},
        {"Dungeons/MapChunks/set1/chunk4nsew_0", {true, true, true, true}},
        {"Dungeons/MapChunks/set2/chunk1e_0", {false, false, false, true}},
        // The number is never read: the letters decide.
        {"Dungeons/MapChunks/set1/chunk2n_0", {true, false, false, false}},
        {"Dungeons/MapChunks/set1/room_0", {}},
        // Folders and extension do not matter; a tutorial room reads like the catalogue's.
        {"Dungeons/MapChunks/TutorialChunks/chunk1n_0", {true, false, false, false}},
        {"Dungeons/MapChunks/chunk4nsew_9/chunk1w_2.chunk", {false, false, true, false}},
        // Repeated and unknown letters change nothing; upper case is not a letter of the pattern.
        {"chunk4nnsx_0", {true, true, false, false}},
        {"CHUNK1N_0", {}},
        // The first "chunk" that has digits and then letters is the one read.
        {"chunk_chunk1e_0", {false, false, false, true}},
        {"chunk9_0", {}},
        {"chunk1s", {false, true, false, false}},
        {"old_chunk1w_0.chunk", {false, false, true, false}},  // the first match anywhere in the name
        {"chunk_1n_0", {}},                                    // no digits right after the word
        {"Dungeons/MapChunks/chunk1s_0/room_0", {}},           // a folder's name never counts
    };
    for (const ExitCase& c : cases) {
        EXPECT_EQ(parse_chunk_exits(c.path), c.expected) << c.path;
    }
}

// A name that is no direction gives an empty string back instead of failing. The loop checks that
// direction_name and direction_from_name undo each other for the listed directions.
TEST(ChunkExits, DirectionNamesAndOpposites) {
    EXPECT_EQ(get_opposite_direction("up"), "down");
    EXPECT_EQ(get_opposite_direction("down"), "up");
    EXPECT_EQ(get_opposite_direction("left"), "right");
    EXPECT_EQ(get_opposite_direction("right"), "left");
    EXPECT_EQ(get_opposite_direction("north"), "");
    EXPECT_EQ(get_opposite_direction(""), "");
    for (Direction d : DIRECTIONS) EXPECT_EQ(direction_from_name(direction_name(d)), d);
}

TEST(ChunkCatalogue, CachedExitsAreTheSameRecordUntilTheCatalogueIsReloaded) {
    ChunkCatalogue cat;
    cat.load_chunks();
    const std::string path = "Dungeons/MapChunks/set1/room_0";
    const ChunkExits& first = cat.get_chunk_connections(path);
    EXPECT_EQ(first, ChunkExits{});
    // Comparing addresses shows that the second call returns the stored record and does not build
    // an equal one. The path is in no category list, yet it is cached all the same.
    EXPECT_EQ(&cat.get_chunk_connections(path), &first);
    EXPECT_EQ(cat.get_chunk_connections("Dungeons/MapChunks/set8/chunk2ne_0"), (ChunkExits{true, false, false, true}));
    EXPECT_EQ(cat.cached_connections(), 2u);

    // Reloading drops the cached records, so the reference taken above must not be read from here
    // on.
    cat.load_chunks();
    EXPECT_EQ(cat.cached_connections(), 0u);
    EXPECT_EQ(cat.available_chunks().size(), CATALOGUE_SIZE);
}

// Ids follow this order, so moving or inserting a room changes the id of the rooms after it. The
// checked places are the edges of the runs: 59 normal rooms fill 0 to 58, 8 vendor rooms 59 to 66,
// 31 jail rooms 67 to 97, 15 portal rooms 98 to 112 and 10 stair rooms 113 to 122.
TEST(ChunkCatalogue, HoldsTheRoomsInTheirFixedOrder) {
    ChunkCatalogue cat;
    cat.load_chunks();
    const auto& all = cat.available_chunks();
    ASSERT_EQ(all.size(), 123u);
    EXPECT_EQ(std::set<std::string>(all.begin(), all.end()).size(), 123u) << "a path is listed twice";

    EXPECT_EQ(all[0], "Dungeons/MapChunks/set1/chunk1n_0");
    EXPECT_EQ(all[58], "Dungeons/MapChunks/set4/chunk4nsew_0");
    EXPECT_EQ(all[59], "Dungeons/MapChunks/set5/chunk1e_0");
    EXPECT_EQ(all[67], "Dungeons/MapChunks/set6/chunk1e_0");
    EXPECT_EQ(all[82], "Dungeons/MapChunks/set6/chunk1e_1");
    EXPECT_EQ(all[97], "Dungeons/MapChunks/set6/chunk4nsew_2");
    EXPECT_EQ(all[98], "Dungeons/MapChunks/set7/chunk1e_0");
    EXPECT_EQ(all[113], "Dungeons/MapChunks/set8/chunk2ew_0");
    EXPECT_EQ(all[122], "Dungeons/MapChunks/set8/chunk3sew_0");

    // The category ranges cut available_chunks into the five lists, in their order.
    std::vector<std::string> joined;
    for (ChunkCategory c : {ChunkCategory::NORMAL, ChunkCategory::VENDOR, ChunkCategory::JAIL, ChunkCategory::PORTAL,
                            ChunkCategory::STAIR}) {
        // The range is half open: end is the first id after the category. Subtracting begin turns
        // an id into an index of the category's own list.
        const ChunkIdRange r = cat.ids(c);
        ASSERT_EQ(static_cast<std::size_t>(r.size()), cat.chunks(c).size());
        for (ChunkId id = r.begin; id < r.end; ++id) {
            EXPECT_EQ(cat.path_of(id), cat.chunks(c)[static_cast<std::size_t>(id - r.begin)]);
            joined.push_back(cat.path_of(id));
        }
    }
    EXPECT_EQ(joined, all);

    // Every category but the jail is in plain text order; the jail is grouped by variant.
    for (const CatalogueCategory& c : CHUNK_PATHS) {
        const bool sorted = std::is_sorted(c.paths.begin(), c.paths.end());
        // The check works both ways, so sorting the jail list fails too. There the first variant
        // ends before chunk1e_1 follows at place 82, and plain sorting would shift those ids.
        EXPECT_EQ(sorted, c.category != ChunkCategory::JAIL) << c.key;
    }
}

TEST(ChunkCatalogue, CategoriesHoldTheirRoomsByExitCount) {
    // category -> rooms with 1, 2, 3, 4 exits
    const std::map<std::string, std::vector<int>> expected{
        {"normal", {15, 24, 16, 4}}, {"vendor", {4, 4, 0, 0}}, {"jail", {8, 12, 8, 3}},
        {"portal", {4, 6, 4, 1}},    {"stair", {0, 6, 4, 0}},
    };
    // Normal rooms are missing here because they spread over four folders; the loop tests them
    // separately and so never asks at() for a key that is not there.
    const std::map<ChunkCategory, std::string> folders_of{{ChunkCategory::VENDOR, "set5"},
                                                          {ChunkCategory::JAIL, "set6"},
                                                          {ChunkCategory::PORTAL, "set7"},
                                                          {ChunkCategory::STAIR, "set8"}};
    ASSERT_EQ(CHUNK_PATHS.size(), 5u);
    const std::vector<std::string> keys{"normal", "vendor", "jail", "portal", "stair"};
    for (std::size_t i = 0; i < CHUNK_PATHS.size(); ++i) {
        const CatalogueCategory& c = CHUNK_PATHS[i];
        EXPECT_EQ(c.key, keys[i]);
        std::vector<int> by_exits(4, 0);
        for (std::string_view p : c.paths) {
            const int n = parse_chunk_exits(p).count();
            // A name without exits would make the index below n-1 = -1, so the test stops first.
            ASSERT_GE(n, 1) << p;
            ++by_exits[static_cast<std::size_t>(n - 1)];
            // The folder decides the category; a placed room is a stair room by its folder.
            const std::string folder(p.substr(CHUNKS_FOLDER.size(), 4));
            if (c.category == ChunkCategory::NORMAL)
                EXPECT_TRUE(folder == "set1" || folder == "set2" || folder == "set3" || folder == "set4") << p;
            else
                EXPECT_EQ(folder, folders_of.at(c.category)) << p;
            // Tested in both directions: stair rooms must carry the mark, and a room of another
            // category must not.
            EXPECT_EQ(p.find(STAIR_SET_MARK) != std::string_view::npos, c.category == ChunkCategory::STAIR) << p;
        }
        EXPECT_EQ(by_exits, expected.at(std::string(c.key))) << c.key;
    }
}

TEST(ChunkCatalogue, PathsOutsideTheCatalogueGetIdsAfterIt) {
    ChunkCatalogue cat;
    cat.load_chunks();
    EXPECT_EQ(cat.id_of("Dungeons/MapChunks/set1/chunk1n_0"), 0);
    const ChunkId tut = cat.id_of("Dungeons/MapChunks/TutorialChunks/chunk1n_0");
    // The catalogue uses ids 0 to CATALOGUE_SIZE-1, so the first path from outside gets
    // CATALOGUE_SIZE itself. Asking again returns the same id and does not use up another.
    EXPECT_EQ(tut, static_cast<ChunkId>(CATALOGUE_SIZE));
    EXPECT_EQ(cat.id_of("Dungeons/MapChunks/TutorialChunks/chunk1n_0"), tut);
    // Both names end in the same letter n, and the mask depends on the name alone, not on the
    // folder.
    EXPECT_EQ(cat.exit_mask(tut), cat.exit_mask(0));
    EXPECT_FALSE(cat.is_stair_room(tut));
    EXPECT_TRUE(cat.is_stair_room(cat.ids(ChunkCategory::STAIR).begin));
    // Ids that belong to no room give empty answers, no path and no exits, instead of an error.
    EXPECT_EQ(cat.path_of(NO_CHUNK), "");
    EXPECT_EQ(cat.exit_mask(9999), 0);
}
