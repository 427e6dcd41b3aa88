/*
 * Runs the catalogue writer against throwaway resource folders and checks what it leaves behind:
 * its return value, the saved file, the log and the error text. Rooms are stub files, since these
 * tests depend on names and folders and not on tiles. One test covers a full successful write, and
 * the other two cover failures before and during the save, where no success line may be logged and
 * no temporary file may stay behind.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <string>
#include <vector>

#include "chunkpaths/catalogue_writer.hpp"
#include "core/temp_res.hpp"

namespace fs = std::filesystem;

namespace {

// Binary mode keeps line endings as they are, so comparisons are byte for byte. A file that cannot
// be opened yields an empty string instead of an error, so a missing catalogue shows up as a
// mismatch with the expected text.
std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

TEST(CatalogueWriter, WritesTheSortedCategoriesOfTheRoomFolders) {
    game::test::TempRes res;
    // Seven of these thirteen files count as rooms. Within set1 and set6 the higher name is
    // written first, so the sorted lists expected below do not simply repeat the order of
    // creation.
    for (const char* file : {
             "Dungeons/MapChunks/set1/chunk2ns_0.chunk", "Dungeons/MapChunks/set1/chunk1n_0.chunk",
             "Dungeons/MapChunks/set1/_draft.chunk",            // drafts are left out
             "Dungeons/MapChunks/set1/notes.txt",               // so is anything that is not a room
             "Dungeons/MapChunks/set1/deeper/chunk1s_0.chunk",  // subfolders are not entered
             "Dungeons/MapChunks/set6/chunk1e_1.chunk", "Dungeons/MapChunks/set6/chunk1e_0.chunk",
             "Dungeons/MapChunks/set5/chunk1n_0.chunk", "Dungeons/MapChunks/set8/chunk2ns_0.chunk",
             "Dungeons/MapChunks/TutorialChunks/chunk1n_0.chunk",  // any other folder counts as normal
             "Dungeons/MapChunks/Hallways/horizontal_hallway.chunk", "Dungeons/MapChunks/_old/chunk1n_0.chunk",
             "Dungeons/MapChunks/stray.chunk",  // rooms lie in set folders, not beside them
         }) {
        res.write(file, "tiles:\n");
    }
    std::ostringstream out;
    std::ostringstream err;
    ASSERT_TRUE(chunkpaths::write_catalogue(res.root(), out, err)) << err.str();
    EXPECT_EQ(err.str(), "");

    // Paths are relative to the resource root and lose their .chunk ending. TutorialChunks
    // precedes set1 because an upper-case T sorts before a lower-case s, and a category without
    // rooms, here portal, still gets its empty list.
    const std::string expected =
        "# Generated chunk paths: copy them into the chunk catalogue of the floor generator\n"
        "const CHUNK_PATHS = {\n"
        "\t\"normal\": [\n"
        "\t\t\"Dungeons/MapChunks/TutorialChunks/chunk1n_0\",\n"
        "\t\t\"Dungeons/MapChunks/set1/chunk1n_0\",\n"
        "\t\t\"Dungeons/MapChunks/set1/chunk2ns_0\",\n"
        "\t],\n"
        "\t\"vendor\": [\n"
        "\t\t\"Dungeons/MapChunks/set5/chunk1n_0\",\n"
        "\t],\n"
        "\t\"jail\": [\n"
        "\t\t\"Dungeons/MapChunks/set6/chunk1e_0\",\n"
        "\t\t\"Dungeons/MapChunks/set6/chunk1e_1\",\n"
        "\t],\n"
        "\t\"portal\": [\n"
        "\t],\n"
        "\t\"stair\": [\n"
        "\t\t\"Dungeons/MapChunks/set8/chunk2ns_0\",\n"
        "\t],\n"
        "}\n";
    const fs::path target = res.root() / "chunk_paths_generated.txt";
    EXPECT_EQ(read_file(target), expected);

    const std::string rule(80, '=');
    const std::string log = out.str();
    // Each piece is searched for on its own, so the order in which folders are scanned is left
    // open. The catalogue between its two rules and the total form one piece and must stand
    // together. The total is 1 + 2 + 1 + 2 + 1 = 7.
    for (const std::string& line : {std::string("Skipping folder: Hallways\n"), std::string("Skipping folder: _old\n"),
                                    std::string("Scanned set1: 2 chunks\n"), std::string("Scanned set6: 2 chunks\n"),
                                    std::string("Scanned TutorialChunks: 1 chunks\n"),
                                    rule + "\n" + expected + rule + "\nTotal chunks found: 7\n",
                                    "Saved output to: " + target.generic_string() + "\n"}) {
        EXPECT_NE(log.find(line), std::string::npos) << "missing: " << line << "\nin:\n" << log;
    }
}

// Whatever goes wrong, an earlier catalogue stays exactly as it was.
TEST(CatalogueWriter, LeavesTheCatalogueAloneWhenTheFoldersCannotBeReadOrHoldNoRooms) {
    struct Case {
        std::string what;
        std::function<void(const game::test::TempRes&)> set_up;
        std::string error;
    };
    const std::vector<Case> cases = {
        {"no chunk folder", [](const auto&) {}, "Failed to open: "},
        {"the chunk folder is a file", [](const auto& res) { res.write("Dungeons/MapChunks", "not a folder"); },
         "Failed to open: "},
        {"no room in any folder",
         [](const auto& res) {
             // Each file is left out by a different rule: a skipped folder, an underscore folder
             // and an underscore file. The chunk folder itself can be read, so the error is the
             // one for no rooms and not the one for a failed open.
             res.write("Dungeons/MapChunks/Hallways/vertical_hallway.chunk", "tiles:\n");
             res.write("Dungeons/MapChunks/_old/chunk1n_0.chunk", "tiles:\n");
             res.write("Dungeons/MapChunks/set1/_draft.chunk", "tiles:\n");
         },
         "No chunks found under "},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        game::test::TempRes res;
        // The old catalogue is in place before the case's own set-up, so every case has something
        // to lose.
        res.write("chunk_paths_generated.txt", "the previous catalogue\n");
        c.set_up(res);
        std::ostringstream out;
        std::ostringstream err;
        EXPECT_FALSE(chunkpaths::write_catalogue(res.root(), out, err));
        EXPECT_NE(err.str().find(c.error), std::string::npos) << err.str();
        EXPECT_NE(err.str().find("left as it was"), std::string::npos) << err.str();
        EXPECT_EQ(read_file(res.root() / "chunk_paths_generated.txt"), "the previous catalogue\n");
        EXPECT_FALSE(fs::exists(res.root() / "chunk_paths_generated.txt.tmp"));
        EXPECT_EQ(out.str().find("Saved output to"), std::string::npos);
    }
}

TEST(CatalogueWriter, ReportsACatalogueThatCannotBeSaved) {
    game::test::TempRes res;
    res.write("Dungeons/MapChunks/set1/chunk1n_0.chunk", "tiles:\n");
    // A directory with something in it takes the catalogue's name, so no file can be opened for
    // writing there or renamed onto it. The room above makes sure the run gets as far as saving.
    fs::create_directories(res.root() / "chunk_paths_generated.txt" / "in_the_way");
    std::ostringstream out;
    std::ostringstream err;
    EXPECT_FALSE(chunkpaths::write_catalogue(res.root(), out, err));
    EXPECT_NE(err.str().find("Failed to save to: " + (res.root() / "chunk_paths_generated.txt").generic_string()),
              std::string::npos)
        << err.str();
    EXPECT_EQ(out.str().find("Saved output to"), std::string::npos);
    EXPECT_FALSE(fs::exists(res.root() / "chunk_paths_generated.txt.tmp"));
}

}  // namespace
