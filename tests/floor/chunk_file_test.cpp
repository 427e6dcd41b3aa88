/*
 * Checks the chunk files on disk and the reader that turns their text into room layouts.
 * ChunkFile::parse works on text in memory and takes its rules from the resource path: the letters
 * of the name say which sides must open, the folder says which objects may stand in the room.
 * ChunkFile::load maps such a path to a file under its root, refuses paths of another shape, and
 * keeps the result of the first reading, good or bad. The content tests load the shipped rooms,
 * while the parse tests build small rooms from BASE_ROWS by swapping rows.
 */
#include "floor/chunk_file.hpp"

#include <fmt/format.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/resource_cache.hpp"
#include "core/temp_res.hpp"
#include "engine/console.hpp"

using namespace game;
namespace fs = std::filesystem;
using eng::Vec2i;
using Kind = ChunkObjectKind;

namespace {

// Every resource path the chunk folders must hold: the catalogue rooms in their folders, the tutorial
// rooms and the two hallway pieces.
std::set<std::string> expected_chunk_paths() {
    // The 14 names set1 holds; chunk1e_0 is left out and joins only in the 15 names of set2, which
    // four other folders share.
    const std::vector<std::string> set1 = {"chunk1n_0",   "chunk1s_0",   "chunk1w_0",   "chunk2ew_0",  "chunk2ne_0",
                                           "chunk2ns_0",  "chunk2nw_0",  "chunk2se_0",  "chunk2sw_0",  "chunk3nes_0",
                                           "chunk3new_0", "chunk3nws_0", "chunk3sew_0", "chunk4nsew_0"};
    std::vector<std::string> set2 = {"chunk1e_0"};
    set2.insert(set2.end(), set1.begin(), set1.end());
    std::set<std::string> paths;
    const auto add = [&](const std::string& folder, const std::vector<std::string>& names) {
        for (const auto& name : names) paths.insert(std::string(CHUNK_ROOT) + folder + "/" + name);
    };
    add("set1", set1);
    for (const char* folder : {"set2", "set3", "set4", "set6", "set7"}) add(folder, set2);
    add("set5",
        {"chunk1e_0", "chunk1n_0", "chunk1s_0", "chunk1w_0", "chunk2ne_0", "chunk2nw_0", "chunk2se_0", "chunk2sw_0"});
    std::vector<std::string> jail_second;
    // Swaps the last character, so "chunk1e_0" becomes "chunk1e_1". This relies on the names
    // ending in a one-digit variant.
    for (const auto& name : set2) jail_second.push_back(name.substr(0, name.size() - 1) + "1");
    jail_second.push_back("chunk4nsew_2");
    add("set6", jail_second);
    add("set8", {"chunk2ew_0", "chunk2ne_0", "chunk2ns_0", "chunk2nw_0", "chunk2se_0", "chunk2sw_0", "chunk3nes_0",
                 "chunk3new_0", "chunk3nws_0", "chunk3sew_0"});
    add("TutorialChunks", {"chunk1n_0", "chunk2ns_0", "chunk2ns_1", "chunk2ns_2", "chunk1s_0", "chunk1s_1", "chunk1n_1",
                           "chunk1s_2", "chunk1n_2"});
    add("Hallways", {"horizontal_hallway", "vertical_hallway"});
    return paths;
}

// The resource paths of every chunk file shipped under res/.
std::set<std::string> shipped_chunk_paths() {
    // Walks the folders to any depth, so a chunk file in an unexpected folder turns up too and
    // fails the comparison with the expected list.
    const fs::path root = ResourceCache::default_res_root();
    std::set<std::string> paths;
    for (const auto& entry : fs::recursive_directory_iterator(root / std::string(CHUNK_ROOT))) {
        if (!entry.is_regular_file() || entry.path().extension() != CHUNK_FILE_EXTENSION) continue;
        // Turns a file into the form load() takes: relative to the root, without extension, with
        // forward slashes on any platform. A file set1/chunk1n_0.chunk becomes
        // "Dungeons/MapChunks/set1/chunk1n_0".
        fs::path relative = entry.path().lexically_relative(root);
        relative.replace_extension();
        paths.insert(relative.generic_string());
    }
    return paths;
}

TEST(ChunkContent, EveryShippedChunkLoads) {
    ChunkFile chunks(ResourceCache::default_res_root());
    const std::set<std::string> shipped = shipped_chunk_paths();
    // The sets must match exactly, so adding or removing a room means changing
    // expected_chunk_paths() too. A mismatch does not end the test: the files found are still
    // loaded and their errors shown.
    EXPECT_EQ(shipped, expected_chunk_paths());
    for (const std::string& path : shipped) {
        const ChunkLoadResult& result = chunks.load(path);
        EXPECT_TRUE(result) << result.error;
    }
}

TEST(ChunkContent, NoTwoRoomsShareALayout) {
    ChunkFile chunks(ResourceCache::default_res_root());
    std::map<std::string, std::string> first_with;  // a room's tiles, walls and objects, written out -> its path
    for (const std::string& path : shipped_chunk_paths()) {
        const ChunkLoadResult& result = chunks.load(path);
        ASSERT_TRUE(result) << result.error;
        // The path stays out of the key, since it differs for each room and no two keys could then
        // be equal. Thin walls are part of it because the two hallway pieces have the same single
        // floor tile and differ only in their walls.
        std::string key;
        for (ChunkTile tile : result.layout->tiles) key += std::to_string(to_int(tile));
        for (std::uint8_t edges : result.layout->walls) key += fmt::format("{:x}", edges);
        for (const ChunkObject& o : result.layout->objects) {
            key += fmt::format(" {}@{},{}:{}:{}", to_int(o.kind), o.tile.x, o.tile.y, o.arrival_marker,
                               to_int(o.consumable));
        }
        // emplace leaves an existing entry alone, so on a repeat the iterator points to the
        // earlier room and the message can name both.
        const auto [it, fresh] = first_with.emplace(key, path);
        EXPECT_TRUE(fresh) << path << " repeats " << it->second;
    }
}

// The tutorial floor is walked from its bottom room to its top room: the hero must arrive at the foot
// and the stairs at the head must lead on; the rooms between teach the key and the door.
TEST(ChunkContent, TutorialPassageStartsAtTheFootAndTeachesTheKey) {
    ChunkFile chunks(ResourceCache::default_res_root());
    // Counted by room, so that a marker in the wrong room shows up as an extra entry in the
    // comparison at the end.
    std::map<std::string, int> arrivals;
    int exit_stairs = 0;
    int keys = 0;
    int doors = 0;
    for (const std::string& path : shipped_chunk_paths()) {
        if (chunk_folder_kind(path) != ChunkFolderKind::TUTORIAL) continue;
        const ChunkLoadResult& result = chunks.load(path);
        ASSERT_TRUE(result) << result.error;
        for (const ChunkObject& object : result.layout->objects) {
            if (object.kind == Kind::STAIRS && object.arrival_marker) ++arrivals[path];
            // The room named 1s opens only downwards, which makes it the top of the passage; other
            // tutorial rooms may hold plain stairs without being counted. The bottom room is 1n,
            // which opens only upwards.
            if (object.kind == Kind::STAIRS && !object.arrival_marker && path.ends_with("/chunk1s_0")) ++exit_stairs;
            if (object.kind == Kind::CONSUMABLE_PILE && object.consumable == GlobalEnums::ConsumableItem::BASIC_KEY) {
                ++keys;
            }
            if (object.kind == Kind::DOOR) ++doors;
        }
    }
    EXPECT_EQ(arrivals, (std::map<std::string, int>{{"Dungeons/MapChunks/TutorialChunks/chunk1n_0", 1}}));
    EXPECT_EQ(exit_stairs, 1);
    // At least one key for each door. This alone would also hold with no keys and no doors, so the
    // next line asks for a door.
    EXPECT_GE(keys, doors);
    EXPECT_GE(doors, 1);
}

// A valid room open up and down; each broken case below changes a few of its rows or adds lines.
const std::vector<std::string> BASE_ROWS = {
    "####.####",  // line 3
    "#.......#",  // line 4
    "#.......#",  // line 5
    "#.......#",  // line 6
    "#.......#",  // line 7
    "#.......#",  // line 8
    "#.......#",  // line 9
    "#.......#",  // line 10
    "####.####",  // line 11
};

std::string room_text(const std::map<int, std::string>& changed_rows, const std::string& tail = {}, int drop = 0) {
    std::string text = "; fixture\ntiles:\n";
    for (int y = 0; y + drop < static_cast<int>(BASE_ROWS.size()); ++y) {
        auto changed = changed_rows.find(y);
        text += (changed == changed_rows.end() ? BASE_ROWS[static_cast<std::size_t>(y)] : changed->second) + "\n";
    }
    return text + tail;
}

// The letters n and s match the gaps of BASE_ROWS at (4, 0) and (4, 8), so the unchanged room is
// valid under this name.
constexpr std::string_view NORMAL_NS = "Dungeons/MapChunks/set1/chunk2ns_0";

// One broken text with the error it must give. The line counts from 1 in the whole text, and
// message need only be a part of the error.
struct BrokenCase {
    std::string what;
    std::string_view path;
    std::string text;
    int line;
    std::string message;
};

TEST(ChunkFileParse, RefusesBrokenFilesNamingFileAndLine) {
    const std::vector<BrokenCase> cases = {
        {"ragged row", NORMAL_NS, room_text({{3, "#......#"}}), 6, "row 3 has 8 tiles, the room is 9 wide"},
        {"unknown symbol", NORMAL_NS, room_text({{5, "#..x....#"}}), 8, "unknown symbol 'x' at (3, 5)"},
        {"too few rows", NORMAL_NS, room_text({}, "", 1), 2, "the map has 8 rows, the room is 9 tall"},
        {"too many rows", NORMAL_NS, room_text({}, "#.......#\n"), 12, "more than 9 rows"},
        {"missing opening", NORMAL_NS, room_text({{8, "#########"}}), 11,
         "the name gives an exit down, but the bottom side is closed at its middle tile (4, 8)"},
        {"extra opening", NORMAL_NS, room_text({{4, "........#"}}), 7,
         "the left side opens at its middle tile (0, 4), but the name gives no exit left"},
        {"opening closed by a thin wall", NORMAL_NS, room_text({}, "walls:\n4,0: top\n"), 3,
         "the name gives an exit up, but the top side is closed"},
        {"object on an opening", NORMAL_NS, room_text({{0, "####c####"}}), 3,
         "the opening at (4, 0) must be bare floor, found a chest"},
        {"floor leaking through the border", NORMAL_NS, room_text({{0, "###..####"}}), 3,
         "floor at (3, 0) leads out of the top side away from its middle tile"},
        {"floor meeting empty space", NORMAL_NS, room_text({{2, "#-......#"}}), 4,
         "floor at (1, 1) meets empty space below it"},
        {"unreachable floor", NORMAL_NS, room_text({{1, "#.#.....#"}, {2, "###.....#"}}), 4,
         "floor at (1, 1) cannot be reached from the openings"},
        {"openings not joined", NORMAL_NS, room_text({{4, "#########"}}), 11,
         "the opening at (4, 8) cannot be reached from the opening at (4, 0)"},
        {"torch facing only walls", NORMAL_NS, room_text({{0, "T###.####"}}), 3,
         "the wall torch at (0, 0) faces no floor"},
        {"text before the map", NORMAL_NS, "size: 9x9\ntiles:\n", 1, "expected a comment (\";\") or \"tiles:\""},
        {"no map", NORMAL_NS, "; nothing here\n", 2, "no \"tiles:\" section"},
        {"malformed thin wall", NORMAL_NS, room_text({}, "walls:\n4,4 top\n"), 13, "expected \"x,y: edges\""},
        {"thin wall on a wall tile", NORMAL_NS, room_text({}, "walls:\n0,0: top\n"), 13,
         "thin walls go on floor tiles; (0, 0) is not floor"},
        {"unknown edge", NORMAL_NS, room_text({}, "walls:\n4,4: up\n"), 13, "unknown edge \"up\""},
        {"name without exits", "Dungeons/MapChunks/set1/room_0", room_text({}), 1,
         "the name \"room_0\" gives no exits"},
        {"stair room without stairs", "Dungeons/MapChunks/set8/chunk2ns_0", room_text({}), 3,
         "a stair room needs 1 stairs, found 0"},
        {"stairs without arrival marker in a stair room", "Dungeons/MapChunks/set8/chunk2ns_0",
         room_text({{4, "#...s...#"}}), 7, "the stairs of a stair room carry an arrival marker"},
        {"stairs behind a door", "Dungeons/MapChunks/set8/chunk2ns_0", room_text({{1, "#S#.....#"}, {2, "#D#.....#"}}),
         4, "the stairs at (1, 1) can only be reached through a door"},
        {"stairs in a normal room", NORMAL_NS, room_text({{4, "#...S...#"}}), 7,
         "a normal room holds no stairs; found one at (4, 4)"},
        {"two vendors", "Dungeons/MapChunks/set5/chunk2ns_0", room_text({{2, "#.V...V.#"}}), 5,
         "a vendor room holds at most 1 vendor; another stands at (6, 2)"},
        {"captive outside a cell", "Dungeons/MapChunks/set6/chunk2ns_0", room_text({{6, "#.J.....#"}}), 9,
         "the captive at (2, 6) must be held behind a door or gate"},
        {"object in a hallway", "Dungeons/MapChunks/Hallways/horizontal_hallway", "tiles:\n$\n", 2,
         "a hallway is bare floor; found a gold pile at (0, 0)"},
        {"hallway open on a side it must close", "Dungeons/MapChunks/Hallways/horizontal_hallway", "tiles:\n.\n", 2,
         "the top side opens at its middle tile (0, 0), but the name gives no exit up"},
        {"unknown hallway piece", "Dungeons/MapChunks/Hallways/diagonal_hallway", "tiles:\n.\n", 1,
         "unknown hallway piece \"diagonal_hallway\""},
    };
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The file name given here is used for the error prefix; the text is already in memory, so
        // no such file has to exist.
        const ChunkLoadResult result = ChunkFile::parse(c.text, "broken.chunk", c.path);
        EXPECT_FALSE(result);
        const std::string prefix = "broken.chunk:" + std::to_string(c.line) + ": ";
        EXPECT_TRUE(result.error.starts_with(prefix)) << result.error;
        EXPECT_NE(result.error.find(c.message), std::string::npos) << result.error;
    }
}

TEST(ChunkFileParse, ReadsEverySymbolOfTheLegend) {
    using Item = GlobalEnums::ConsumableItem;
    // Objects are compared as a whole list, so their order counts: row by row from the top and
    // left to right within a row. In row 1, "#,DLcC..#" gives a decal at x 1, a door at 2, a
    // switch at 3, a chest at 4 and a rare chest at 5. The flag in the third field is the arrival
    // marker, set by S and not by s.
    struct Fixture {
        std::string_view path;
        std::map<int, std::string> rows;
        std::vector<ChunkObject> objects;  // in reading order
    };
    // Each folder allows its own special objects, so the legend is spread over four rooms.
    const std::vector<Fixture> fixtures = {
        {"Dungeons/MapChunks/TutorialChunks/chunk2ns_9",
         {{0, "###T.####"}, {1, "#,DLcC..#"}, {2, "#F$kpt..#"}, {3, "#OoE?...#"}, {4, "#...S...#"}, {5, "#...s...#"}},
         {{Kind::WALL_TORCH, {3, 0}},
          {Kind::DECAL, {1, 1}},
          {Kind::DOOR, {2, 1}},
          {Kind::SWITCH, {3, 1}},
          {Kind::CHEST, {4, 1}},
          {Kind::RARE_CHEST, {5, 1}},
          {Kind::FOUNTAIN, {1, 2}},
          {Kind::GOLD_PILE, {2, 2}},
          {Kind::CONSUMABLE_PILE, {3, 2}, false, Item::BASIC_KEY},
          {Kind::CONSUMABLE_PILE, {4, 2}, false, Item::HEALING_POTION},
          {Kind::CONSUMABLE_PILE, {5, 2}, false, Item::EXTRA_TORCH},
          {Kind::BLOCKER, {1, 3}},
          {Kind::BREAKABLE_BLOCKER, {2, 3}},
          {Kind::ACTOR_SPAWNER, {3, 3}},
          {Kind::RANDOM_EVENT, {4, 3}},
          {Kind::STAIRS, {4, 4}, true},
          {Kind::STAIRS, {4, 5}, false}}},
        {"Dungeons/MapChunks/set5/chunk2ns_0", {{4, "#...V...#"}}, {{Kind::VENDOR, {4, 4}}}},
        {"Dungeons/MapChunks/set7/chunk2ns_0", {{4, "#...P...#"}}, {{Kind::PORTAL, {4, 4}}}},
        {"Dungeons/MapChunks/set6/chunk1n_0",
         {{6, "#G#G....#"}, {7, "#J#R#...#"}, {8, "#########"}},
         {{Kind::SPECIAL_DOOR, {1, 6}},
          {Kind::SPECIAL_DOOR, {3, 6}},
          {Kind::CAPTIVE, {1, 7}},
          {Kind::RESEARCHER, {3, 7}}}},
    };
    for (const Fixture& fixture : fixtures) {
        SCOPED_TRACE(fixture.path);
        // The rows must still make a valid room for their path. The jail room is named 1n and so
        // closes its bottom row, and its captive and researcher each stand behind a special door.
        const ChunkLoadResult result = ChunkFile::parse(room_text(fixture.rows), "legend.chunk", fixture.path);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.layout->objects, fixture.objects);
    }
}

// Row 4 is floor from edge to edge, which opens the left and right sides at their middle tiles;
// with the gaps at the top and bottom this gives the four exits of the name. The void and walls in
// the upper left corner keep the floor from touching empty space.
TEST(ChunkFileParse, ReadsTilesThinWallsAndOpenings) {
    const std::string text = room_text({{0, "--##.T###"}, {1, "-##.....#"}, {2, "##......#"}, {4, "........."}},
                                       "walls:\n; a railing\n2,7: top right\n2,7: bottom\n");
    const ChunkLoadResult result = ChunkFile::parse(text, "room.chunk", "Dungeons/MapChunks/set2/chunk4nsew_0");
    ASSERT_TRUE(result) << result.error;
    const ChunkLayout& room = *result.layout;
    EXPECT_EQ(room.width, 9);
    EXPECT_EQ(room.height, 9);
    EXPECT_EQ(room.openings, (ChunkOpenings{true, true, true, true}));
    EXPECT_EQ(room.tile_at({0, 0}), ChunkTile::VOID);
    EXPECT_EQ(room.tile_at({2, 0}), ChunkTile::WALL);
    EXPECT_EQ(room.tile_at({5, 0}), ChunkTile::WALL);  // the torch hangs on a wall
    EXPECT_EQ(room.tile_at({3, 1}), ChunkTile::FLOOR);
    // Coordinates outside the room read as void, even next to the left opening, so callers can
    // look at neighbours without checking the bounds.
    EXPECT_EQ(room.tile_at({-1, 4}), ChunkTile::VOID);
    EXPECT_EQ(room.object_at({5, 0})->kind, Kind::WALL_TORCH);
    EXPECT_EQ(room.object_at({4, 4}), nullptr);
    // Lines for the same tile add up.
    EXPECT_EQ(room.walls_at({2, 7}), WALL_TOP | WALL_RIGHT | WALL_BOTTOM);
    EXPECT_TRUE(room.has_wall({2, 7}, WALL_RIGHT));
    EXPECT_FALSE(room.has_wall({2, 7}, WALL_LEFT));
    // A thin wall is stored on the tile that names it only. The wall on the right of (2, 7) is not
    // repeated as the left wall of (3, 7), so code asking about a border between two tiles has to
    // look at both.
    EXPECT_EQ(room.walls_at({3, 7}), 0);
}

// In a room of one tile, that tile is the middle of all four sides, so bare floor would open each
// of them. The thin walls close the two sides the piece must not open: top and bottom for the
// horizontal one, left and right for the vertical one.
TEST(ChunkFileParse, HallwaysAreOneTileOpenAcrossTheGap) {
    struct Case {
        std::string_view path;
        std::string text;
        ChunkOpenings openings;
        std::uint8_t walls;
    };
    const std::vector<Case> cases = {
        {"Dungeons/MapChunks/Hallways/horizontal_hallway",
         "tiles:\n.\nwalls:\n0,0: top bottom\n",
         {false, false, true, true},
         WALL_TOP | WALL_BOTTOM},
        {"Dungeons/MapChunks/Hallways/vertical_hallway",
         "tiles:\n.\nwalls:\n0,0: left right\n",
         {true, true, false, false},
         WALL_LEFT | WALL_RIGHT},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        const ChunkLoadResult result = ChunkFile::parse(c.text, "hallway.chunk", c.path);
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.layout->width, 1);
        EXPECT_EQ(result.layout->height, 1);
        EXPECT_EQ(result.layout->openings, c.openings);
        EXPECT_EQ(result.layout->walls_at({0, 0}), c.walls);
    }
}

TEST(ChunkFile, RefusesPathsOutsideTheChunkFolders) {
    test::TempRes res;
    res.write("secret.chunk", "tiles:\n", true);
    // This file exists, so the odd spellings of its path below are not turned down merely because
    // nothing is there. Its text is no valid room either, which is why the loop looks for the word
    // "refused": a false result alone could also come from parsing.
    res.write("Dungeons/MapChunks/set1/chunk1n_0.chunk", "tiles:\n");
    ChunkFile chunks(res.root());
    const std::vector<std::string> refused = {
        "",
        "../secret",
        "/etc/passwd",
        "Dungeons/MapChunks/set1/../../../secret",
        "Dungeons/MapChunks/set1/chunk1n_0.chunk",
        "Dungeons/MapChunks/chunk1n_0",
        "Dungeons/MapChunks/set1/deeper/chunk1n_0",
        "Dungeons/Other/set1/chunk1n_0",
        "Dungeons\\MapChunks\\set1\\chunk1n_0",
        "res://Dungeons/MapChunks/set1/chunk1n_0",
    };
    for (const std::string& path : refused) {
        // A new capture for each path, so a message logged for an earlier one cannot satisfy the
        // check.
        eng::ConsoleCapture capture;
        const ChunkLoadResult& result = chunks.load(path);
        EXPECT_FALSE(result) << path;
        EXPECT_NE(result.error.find("refused"), std::string::npos) << result.error;
        EXPECT_TRUE(capture.contains("refused")) << path;
    }

    // A folder that links elsewhere is not followed either.
    fs::create_directories(res.outside() / "elsewhere");
    std::ofstream(res.outside() / "elsewhere" / "chunk1n_0.chunk") << "tiles:\n";
    // The path has the right shape, set9 and a normal room name, but the folder is a link to a
    // place outside the root.
    fs::create_directory_symlink(res.outside() / "elsewhere", res.root() / "Dungeons/MapChunks/set9");
    EXPECT_FALSE(chunks.load("Dungeons/MapChunks/set9/chunk1n_0"));
    // A missing file names itself.
    const ChunkLoadResult& missing = chunks.load("Dungeons/MapChunks/set1/chunk2ns_7");
    EXPECT_FALSE(missing);
    EXPECT_NE(missing.error.find("set1/chunk2ns_7.chunk"), std::string::npos) << missing.error;
}

// Covers both outcomes: a good room and a broken one are each loaded twice. The references
// returned by load() are used again after later calls, so stored results must stay where they are.
TEST(ChunkFile, ReadsEachPathOnceAndSharesTheResult) {
    test::TempRes res;
    const std::string good = room_text({});
    res.write("Dungeons/MapChunks/set1/chunk2ns_0.chunk", good);
    res.write("Dungeons/MapChunks/set1/chunk2ns_1.chunk", room_text({{3, "#..x....#"}}));
    ChunkFile chunks(res.root());

    const ChunkLoadResult& first = chunks.load("Dungeons/MapChunks/set1/chunk2ns_0");
    ASSERT_TRUE(first) << first.error;
    EXPECT_EQ(first.layout->resource_path, "Dungeons/MapChunks/set1/chunk2ns_0");
    // Changing the file afterwards changes nothing: the first reading stands.
    res.write("Dungeons/MapChunks/set1/chunk2ns_0.chunk", "broken");
    EXPECT_EQ(chunks.load("Dungeons/MapChunks/set1/chunk2ns_0").layout, first.layout);

    // The capture starts after the good room was loaded and spans both loads of the broken one.
    // One error in total means that the stored failure is returned without being logged again.
    eng::ConsoleCapture capture;
    const ChunkLoadResult& broken = chunks.load("Dungeons/MapChunks/set1/chunk2ns_1");
    EXPECT_FALSE(broken);
    const std::string file = (res.root() / "Dungeons/MapChunks/set1/chunk2ns_1.chunk").generic_string();
    EXPECT_TRUE(broken.error.starts_with(file + ":6: unknown symbol 'x'")) << broken.error;
    EXPECT_EQ(chunks.load("Dungeons/MapChunks/set1/chunk2ns_1").error, broken.error);
    EXPECT_EQ(capture.count(eng::LogLevel::ERROR), 1u) << capture.text();
}

}  // namespace
