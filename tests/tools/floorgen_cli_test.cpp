/*
 * Calls the floor generator's command line in-process with string streams and checks its exit
 * codes, JSON lines, text report and drawn map. Expected values come mostly from calling the
 * game's own generator with the same size and seed, so the tool is held to the floors that play
 * builds. A floor source can be passed in to make a chosen seed fail. The codes seen here are 0
 * for a clean batch, 1 when a floor fails and 2 for bad arguments.
 */
#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/resource_cache.hpp"
#include "floor/chunk_file.hpp"
#include "floorgen/floorgen_cli.hpp"

namespace {

struct ToolRun {
    int code;
    std::string out;
    std::string err;
};

// The source defaults to the game's generator; a test that needs a bad floor passes a wrapper
// around it.
ToolRun run_tool(const std::vector<std::string>& args, const floorgen::FloorSource& source = game::generate_floor) {
    std::ostringstream out, err;
    const int code = floorgen::run(args, out, err, source);
    return {code, out.str(), err.str()};
}

std::vector<nlohmann::json> json_lines(const std::string& text) {
    std::vector<nlohmann::json> out;
    std::istringstream in(text);
    std::string line;
    while (std::getline(in, line)) {
        // With exceptions turned off, a bad line becomes a discarded value and a test failure that
        // shows its text. It is still added to the list, so the indexes keep matching the output
        // lines.
        auto j = nlohmann::json::parse(line, nullptr, false);
        EXPECT_FALSE(j.is_discarded()) << line;
        out.push_back(std::move(j));
    }
    return out;
}

}  // namespace

TEST(FloorgenTool, SeedRanges) {
    struct Case {
        const char* text;
        bool ok;
        std::int64_t first, last;
    };
    // The minus sign serves both as sign and as separator: "-5-3" runs from -5 to 3 and "-5--1"
    // from -5 to -1. A single number is a range of one seed.
    const std::vector<Case> cases{
        {"1-10", true, 1, 10}, {"7", true, 7, 7},    {"-5-3", true, -5, 3}, {"-5--1", true, -5, -1},
        {"1-", false, 0, 0},   {"a-b", false, 0, 0}, {"", false, 0, 0},     {"1-2-3", false, 0, 0},
    };
    for (const Case& c : cases) {
        std::int64_t a = 0, b = 0;
        ASSERT_EQ(floorgen::parse_seed_range(c.text, a, b), c.ok) << c.text;
        if (c.ok) {
            EXPECT_EQ(std::make_pair(a, b), std::make_pair(c.first, c.last)) << c.text;
        }
    }
}

TEST(FloorgenTool, JsonReportsEachFloorAsPlayBuildsItThenTheBatch) {
    const ToolRun r = run_tool({"--size", "5", "--seeds", "1-12", "--json"});
    ASSERT_EQ(r.code, 0) << r.err;
    const auto lines = json_lines(r.out);
    // Twelve floors, one line each, then the line with the batch report.
    ASSERT_EQ(lines.size(), 13u);
    bool saw_retry = false;
    for (std::size_t i = 0; i < 12; ++i) {
        const auto& j = lines[i];
        const auto seed = j["seed"].get<std::int64_t>();
        EXPECT_EQ(seed, static_cast<std::int64_t>(i + 1));
        const game::FloorReport play = game::generate_floor(5, seed);
        EXPECT_EQ(j["seed_used"].get<std::int64_t>(), play.result.seed);
        EXPECT_EQ(j["attempts"].get<int>(), play.result.attempts);
        // Attempt k is built from seed + k - 1, as in play.
        if (!j["fallback"].get<bool>()) {
            EXPECT_EQ(j["seed_used"].get<std::int64_t>(), seed + j["attempts"].get<int>() - 1);
        }
        // If every floor passed at its first attempt, the seed sum above would only be tried with
        // k = 1, where seed_used equals seed. The range must therefore hold at least one floor
        // that took more.
        saw_retry = saw_retry || j["attempts"].get<int>() > 1;
        EXPECT_TRUE(j["passed"].get<bool>());
        EXPECT_EQ(j["stair_rooms"].size(), 2u);
        ASSERT_EQ(j["cells"].size(), 5u);
        for (const auto& column : j["cells"]) EXPECT_EQ(column.size(), 5u);
        // Cells are indexed by column and then row, and a stair room is given as such a pair. The
        // room found there must come from set8, the folder of stair rooms.
        EXPECT_EQ(j["cells"][static_cast<std::size_t>(j["stair_rooms"][0][0].get<int>())]
                   [static_cast<std::size_t>(j["stair_rooms"][0][1].get<int>())]
                          .get<std::string>()
                          .find("/set8/") != std::string::npos,
                  true);
    }
    EXPECT_TRUE(saw_retry) << "pick a range with a floor that needed a retry";
    const auto& report = lines.back()["report"];
    EXPECT_EQ(report["total"], 12);
    EXPECT_EQ(report["failed"], 0);
}

TEST(FloorgenTool, TextBatchEndsWithItsReport) {
    const ToolRun r = run_tool({"--size", "3", "--seeds", "1-3"});
    ASSERT_EQ(r.code, 0);
    for (const char* line : {"BATCH GENERATION TEST - Testing 3 dungeons", "Test 1/3 - Seed: 1", "Test 3/3 - Seed: 3",
                             "✓ PASSED", "BATCH TEST COMPLETE", "Total tests: 3", "Passed: 3", "Failed: 0",
                             "✓ ALL TESTS PASSED!", "Dungeons/MapChunks/set8/"})
        EXPECT_NE(r.out.find(line), std::string::npos) << line;
}

TEST(FloorgenTool, AFloorThatFailsItsTestsFailsTheRun) {
    // A stand-in floor that was announced though its layout has one stair room.
    const auto broken = [](int size, std::int64_t seed) {
        // The floor is a real one; only the report for seed 2 is altered, by cutting its list of
        // stair rooms to a single entry. Seeds 1 and 3 pass through unchanged, so exactly one
        // failure is expected.
        game::FloorReport r = game::generate_floor(size, seed);
        if (seed == 2) {
            r.announced = true;
            r.check.stair_rooms.resize(1);
        }
        return r;
    };
    const ToolRun r = run_tool({"--size", "3", "--seeds", "1-3"}, broken);
    EXPECT_EQ(r.code, 1);
    EXPECT_NE(r.out.find("✗ FAILED - Only 1 stairs after"), std::string::npos);
    EXPECT_NE(r.out.find("STAIR PLACEMENT FAILURES (1):"), std::string::npos);
    EXPECT_NE(r.out.find("Failed seeds: [2]"), std::string::npos);

    const ToolRun j = run_tool({"--size", "3", "--seeds", "1-3", "--json"}, broken);
    EXPECT_EQ(j.code, 1);
    const auto lines = json_lines(j.out);
    // Three floors and the report make four lines, and index 1 is seed 2.
    ASSERT_EQ(lines.size(), 4u);
    EXPECT_FALSE(lines[1]["passed"].get<bool>());
    EXPECT_EQ(lines.back()["report"]["failed_seeds"], nlohmann::json::array({2}));
}

TEST(FloorgenTool, PrintDrawsOneCharacterPerTileFromTheRoomsFiles) {
    const ToolRun r = run_tool({"--size", "7", "--seed", "11", "--print"});
    ASSERT_EQ(r.code, 0);
    std::istringstream in(r.out);
    std::string header, line;
    // The header has to be taken off first, so that rows[0] is the map's top row of tiles.
    std::getline(in, header);
    EXPECT_NE(header.find("Seed 11 (7x7)"), std::string::npos);
    std::vector<std::string> rows;
    while (std::getline(in, line)) rows.push_back(line);
    ASSERT_EQ(rows.size(), 69u) << "seven rooms of nine tiles and six one-tile gaps";
    // A row may be shorter than the map is wide, and anything past its end reads as blank. The row
    // number is not checked here, so the count of 69 rows has to be asserted first.
    const auto at = [&](int x, int y) {
        const std::string& row = rows[static_cast<std::size_t>(y)];
        return static_cast<std::size_t>(x) < row.size() ? row[static_cast<std::size_t>(x)] : ' ';
    };

    // Each room is drawn as its file reads, hallways fill the gaps between joined rooms, and nothing
    // else stands in the gaps.
    const game::FloorReport floor = game::generate_floor(7, 11);
    game::ChunkLibrary chunks(game::ResourceCache::default_res_root());
    int arrivals = 0;
    for (int cx = 0; cx < 7; ++cx)
        for (int cy = 0; cy < 7; ++cy) {
            // An empty path means that the cell has no room, and its 81 tiles must then be blank.
            const std::string& path = floor.cells[static_cast<std::size_t>(cx)][static_cast<std::size_t>(cy)];
            const auto room = path.empty() ? nullptr : chunks.layout(path);
            ASSERT_TRUE(path.empty() || room) << path;
            for (int y = 0; y < 9; ++y)
                for (int x = 0; x < 9; ++x) {
                    const char want = room ? game::chunk_glyph(room->tile_at({x, y}), room->object_at({x, y})) : ' ';
                    // Rooms start every ten tiles, nine for the room and one for the gap: tile 3
                    // of the room in column 2 is drawn at x = 23.
                    ASSERT_EQ(at(cx * 10 + x, cy * 10 + y), want) << path << " tile " << x << "," << y;
                    // Adds one for each S. The expected character is counted, which the line
                    // before has just shown to equal the drawn one.
                    arrivals += want == 'S';
                }
        }
    EXPECT_EQ(arrivals, 2) << "one arrival marker per stair room";
    int gap_tiles = 0;
    // Gap tiles have an x or y of 9, 19 and so on up to 59. Each one drawn must be a floor dot,
    // and their number must match the generator's hallway list, so a missing or surplus tile is
    // noticed.
    for (int y = 0; y < 69; ++y)
        for (int x = 0; x < 69; ++x)
            if ((x % 10 == 9 || y % 10 == 9) && at(x, y) != ' ') {
                EXPECT_EQ(at(x, y), '.') << x << "," << y;
                ++gap_tiles;
            }
    EXPECT_EQ(gap_tiles, static_cast<int>(floor.hallways.size()));
}

TEST(FloorgenTool, UsageErrors) {
    // In turn: a size too large, a size too small, no seeds at all, a range that runs backwards
    // and an unknown option. The last has no second argument, hence the size check in the message.
    for (const std::vector<std::string>& args : std::vector<std::vector<std::string>>{
             {"--size", "9", "--seeds", "1-2"},
             {"--size", "2", "--seed", "1"},
             {"--size", "5"},
             {"--size", "5", "--seeds", "9-1"},
             {"--bogus"},
         }) {
        const ToolRun r = run_tool(args);
        EXPECT_EQ(r.code, 2) << args[0] << " " << (args.size() > 1 ? args[1] : "");
    }
}
