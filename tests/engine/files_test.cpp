/*
 * Exercises the engine's file layer on a real disk: where the data folder lies, atomic writes and
 * copies, reads with and without a size cap, and removal. Fixture tests work below a temporary
 * root and steer the code through two settings that outlive a single call, the data folder
 * override and the write stage hook. Failures are provoked by putting a file where a folder is
 * needed, or by a hook that refuses a stage. Console captures then show whether a failure was
 * logged, and how often.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/files.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A fresh folder per test; the data folder and the write hook go back to their defaults after.
struct FilesTest : ::testing::Test {
    fs::path root;
    void SetUp() override {
        // mkdtemp writes the real name over the X characters in place, so it needs a writable
        // string; tmpl holds the created folder's path afterwards.
        std::string tmpl = (fs::temp_directory_path() / "emberdeep-files-XXXXXX").string();
        ASSERT_NE(::mkdtemp(tmpl.data()), nullptr);
        root = tmpl;
    }
    void TearDown() override {
        // Reset before the folder goes, since a hook left in place would hold references to locals
        // of a finished test and would interfere with the next test's writes.
        set_write_stage_hook({});
        set_data_dir("");
        // With an error code, remove_all reports trouble through ec instead of throwing out of the
        // teardown.
        std::error_code ec;
        fs::remove_all(root, ec);
    }
    // ASSERT_TRUE returns only from put itself, so after a failed write the test is marked as
    // failed but the calling test runs on.
    static void put(const fs::path& p, const std::string& text) { ASSERT_TRUE(write_file_atomic(p.string(), text).ok); }
    // Names the direct entries only. Directory iteration has no defined order, so the names are
    // sorted to make them comparable with a fixed list.
    std::vector<std::string> listing(const fs::path& dir) const {
        std::vector<std::string> out;
        for (const auto& e : fs::directory_iterator(dir)) out.push_back(e.path().filename().string());
        std::sort(out.begin(), out.end());
        return out;
    }
};

// Sets (or, with nullptr, unsets) an environment variable for one scope.
struct EnvVar {
    std::string name;
    // Empty means the variable was unset before, which differs from being set to an empty value;
    // the destructor restores either state.
    std::optional<std::string> old;
    EnvVar(const char* n, const char* value) : name(n) {
        // Copied into a string before the variable changes, because setenv and unsetenv may
        // invalidate the pointer that getenv returned.
        if (const char* v = std::getenv(n)) old = v;
        if (value)
            ::setenv(n, value, 1);
        else
            ::unsetenv(n);
    }
    ~EnvVar() {
        if (old)
            ::setenv(name.c_str(), old->c_str(), 1);
        else
            ::unsetenv(name.c_str());
    }
};

}  // namespace

// Walks the fallback order: an absolute XDG_DATA_HOME wins, with or without a trailing slash, and
// unset, empty or relative values fall back to .local/share below HOME. The second half checks
// that an explicit override beats both.
TEST_F(FilesTest, DataFolderFollowsXdgUnlessOverridden) {
    struct Case {
        const char* xdg;
        const char* home;
        const char* expected;
    };
    const Case cases[] = {
        {"/srv/data", "/home/u", "/srv/data/emberdeep"},
        {"/srv/data/", "/home/u", "/srv/data/emberdeep"},
        {nullptr, "/home/u", "/home/u/.local/share/emberdeep"},
        {"", "/home/u", "/home/u/.local/share/emberdeep"},
        {"relative/data", "/home/u", "/home/u/.local/share/emberdeep"},  // relative values are ignored
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.xdg ? k.xdg : "(unset)");
        // Both guards last for one row. They are destroyed at the end of the iteration, so the
        // next row saves and restores the real environment again.
        EnvVar xdg("XDG_DATA_HOME", k.xdg);
        EnvVar home("HOME", k.home);
        EXPECT_EQ(default_data_dir(), k.expected);
    }

    // This guard lives to the end of the test, so that the last check below can still see the
    // folder under root. The temporary path only has to last for this statement, as setenv copies
    // the value.
    EnvVar xdg("XDG_DATA_HOME", (root / "xdg").c_str());
    EXPECT_EQ(data_dir(), (root / "xdg" / "emberdeep").string());
    set_data_dir((root / "override").string());
    EXPECT_EQ(data_dir(), (root / "override").string());
    EXPECT_EQ(data_path("save_game.json"), (root / "override" / "save_game.json").string());
    // Dropping the override must bring back the folder derived from the environment, so the
    // override may not overwrite that answer for good.
    set_data_dir("");
    EXPECT_EQ(data_dir(), (root / "xdg" / "emberdeep").string());
}

TEST_F(FilesTest, MissingFoldersAreCreated) {
    // Neither a nor b exists yet, so the check below needs both levels to have been created by the
    // time data_dir returns.
    set_data_dir((root / "a" / "b").string());
    EXPECT_TRUE(fs::is_directory(data_dir()));

    // A write into a folder that has gone since is not lost either.
    const fs::path deep = root / "c" / "d" / "save_game.json";
    // Neither c nor d exists, and this path does not go through the data folder: the write itself
    // has to create the parents.
    put(deep, "{}");
    EXPECT_EQ(read_file(deep.string()), "{}");
}

TEST_F(FilesTest, WriteReadReplaceAndRemove) {
    const std::string p = (root / "save_game.json").string();
    EXPECT_FALSE(file_exists(p));
    EXPECT_EQ(read_file(p), std::nullopt);

    // Each text replaces the one before. The empty one shows that nothing of a longer file stays
    // behind and that an empty file reads as an empty string, not as nullopt. The last needs its
    // explicit length of 8, since a plain literal would end at the NUL after three characters.
    const std::string texts[] = {"first", "a longer second text\n\twith tabs", "", std::string("nul\0byte", 8)};
    for (const std::string& t : texts) {
        put(p, t);
        EXPECT_TRUE(file_exists(p));
        EXPECT_EQ(read_file(p), t);
    }
    EXPECT_EQ(listing(root), (std::vector<std::string>{"save_game.json"})) << "no temporary file stays behind";

    // Captures from here on, so the count below covers just the two removals.
    ConsoleCapture capture;
    EXPECT_TRUE(remove_file(p).ok);
    EXPECT_FALSE(file_exists(p));
    FileResult again = remove_file(p);
    EXPECT_FALSE(again.ok);
    EXPECT_EQ(again.error, "no such file");
    EXPECT_EQ(capture.count(LogLevel::ERROR), 0u) << "a missing file is an answer, not an error";
}

// Runs six cases, three stages with and without an old file. In each one the hook refuses the
// write, and the target must look as if no write had been tried.
TEST_F(FilesTest, FailureBeforeTheRenameKeepsTheOldFile) {
    const std::string p = (root / "save_game.json").string();
    for (WriteStage stage : {WriteStage::OPENED, WriteStage::WRITTEN, WriteStage::SYNCED}) {
        for (bool had_old : {true, false}) {
            SCOPED_TRACE(testing::Message() << "stage " << static_cast<int>(stage) << (had_old ? " over old" : " new"));
            std::error_code ec;
            // Clears what the round before left; the error code form also accepts that there is
            // nothing to remove.
            fs::remove(p, ec);
            // Written before the hook is set, or the hook would refuse this write as well.
            if (had_old) put(p, "old content");

            std::string temp_seen;
            std::optional<std::string> temp_content;
            set_write_stage_hook([&](WriteStage s, const std::string& temp) {
                // Stages before the chosen one are let through; returning false at the chosen one
                // makes the write fail there.
                if (s != stage) return true;
                temp_seen = temp;
                // Read inside the hook because the temporary file is gone once the write has
                // returned.
                temp_content = read_file(temp);
                return false;
            });
            ConsoleCapture capture;
            FileResult r = write_file_atomic(p, "new content");
            // The hook refers to locals of this iteration, so it has to go before they do, and
            // before the next round's put.
            set_write_stage_hook({});

            EXPECT_FALSE(r.ok);
            EXPECT_FALSE(r.error.empty());
            EXPECT_TRUE(capture.contains("Files: cannot write '" + p + "'"));
            EXPECT_EQ(capture.count(LogLevel::ERROR), 1u);
            EXPECT_EQ(fs::path(temp_seen).parent_path(), root) << "the temporary file sits beside the target";
            // Content is compared only at the last stage, by which time all of the new text must
            // be in the temporary file. The rename alone is still to come.
            if (stage == WriteStage::SYNCED) {
                EXPECT_EQ(temp_content, "new content");
            }
            // With no old file the target must not exist at all: nullopt, not an empty string.
            EXPECT_EQ(read_file(p), had_old ? std::optional<std::string>("old content") : std::nullopt);
            EXPECT_EQ(listing(root), had_old ? std::vector<std::string>{"save_game.json"} : std::vector<std::string>{});
        }
    }
}

TEST_F(FilesTest, UnusableDataFolderIsReportedAndWritesFail) {
    // A file where the folder should be: no permission trick needed, and it holds for root too.
    put(root / "blocker", "not a folder");
    const fs::path dir = root / "blocker" / "data";
    set_data_dir(dir.string());

    ConsoleCapture capture;
    // The configured path is returned even though it cannot be used, so callers learn of the
    // trouble from the log and from the writes that fail.
    EXPECT_EQ(data_dir(), dir.string());
    EXPECT_TRUE(capture.contains("Files: data folder unusable"));
    data_dir();
    EXPECT_EQ(capture.count(LogLevel::ERROR), 1u) << "reported once, not at every file access";
    // The log line comes once, but asking for the folder explicitly still answers with the
    // failure.
    EXPECT_FALSE(ensure_data_dir().ok);

    // Drops the folder report, so that the message looked for below must come from the write.
    capture.clear();
    FileResult r = write_file_atomic(data_path("save_game.json"), "{}");
    EXPECT_FALSE(r.ok);
    EXPECT_NE(r.error.find("cannot create folder"), std::string::npos) << r.error;
    EXPECT_TRUE(capture.contains("Files: cannot write"));
    EXPECT_FALSE(file_exists(data_path("save_game.json")));
    EXPECT_EQ(read_file(data_path("save_game.json")), std::nullopt);
    // The failed attempts must not have touched the file that stands in the way.
    EXPECT_EQ(read_file((root / "blocker").string()), "not a folder");
}

TEST_F(FilesTest, FoldersAreNeitherReadNorReplaced) {
    const fs::path folder = root / "save_game.json";
    fs::create_directory(folder);
    // Makes the folder non-empty. If it survives, the refused write has neither replaced nor
    // emptied its target.
    fs::create_directory(folder / "inside");
    ConsoleCapture capture;
    EXPECT_FALSE(file_exists(folder.string()));
    EXPECT_EQ(read_file(folder.string()), std::nullopt);
    EXPECT_TRUE(capture.contains("Files: cannot read"));
    EXPECT_FALSE(write_file_atomic(folder.string(), "x").ok);
    EXPECT_TRUE(fs::is_directory(folder / "inside"));
    EXPECT_EQ(listing(root), (std::vector<std::string>{"save_game.json"}));
}

TEST_F(FilesTest, CappedReadsSayWhatTheyFound) {
    put(root / "small", "twelve bytes");
    fs::create_directory(root / "folder");
    struct Case {
        const char* name;
        std::size_t max_bytes;
        ReadStatus status;
        const char* text;
    };
    // The text is 12 bytes long, so a cap of 12 reads it and a cap of 11 refuses it: the cap is
    // inclusive, and a refused read hands back no partial text.
    const Case cases[] = {
        {.name = "small", .max_bytes = 12, .status = ReadStatus::OK, .text = "twelve bytes"},
        {.name = "small", .max_bytes = 11, .status = ReadStatus::TOO_LARGE, .text = ""},
        {.name = "missing", .max_bytes = 100, .status = ReadStatus::MISSING, .text = ""},
        {.name = "folder", .max_bytes = 100, .status = ReadStatus::NOT_A_FILE, .text = ""},
    };
    ConsoleCapture capture;
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.name << " within " << c.max_bytes);
        const TextFile file = read_text_file((root / c.name).string(), c.max_bytes);
        EXPECT_EQ(file.status, c.status);
        EXPECT_EQ(file.text, c.text);
        // Compares two conditions: an error text is present exactly when the status is not OK.
        EXPECT_EQ(file.error.empty(), c.status == ReadStatus::OK) << file.error;
    }
    EXPECT_TRUE(capture.lines().empty()) << "the caller reports: " << capture.text();
}

TEST_F(FilesTest, CopiesAreWholeAndReplaceTheTargetInOneStep) {
    // Larger than one copy block, with every byte value.
    std::string big;
    // 7 is odd, so the low byte of i * 7 takes all 256 values in each run of 256 steps. The
    // largest product, about 2.1 million, fits an int.
    for (int i = 0; i < 300000; ++i) big.push_back(static_cast<char>(i * 7));
    put(root / "source", big);
    put(root / "copy", "older copy");
    EXPECT_TRUE(copy_file_atomic((root / "source").string(), (root / "copy").string()).ok);
    EXPECT_EQ(read_file((root / "copy").string()), big);

    // What cannot be copied leaves the target as it was.
    fs::create_directory(root / "folder");
    ConsoleCapture capture;
    // One source does not exist and the other is a folder. Both must fail before the target is
    // replaced, with one error logged for each, hence the count of 2 below.
    for (const char* from : {"missing", "folder"}) {
        SCOPED_TRACE(from);
        EXPECT_FALSE(copy_file_atomic((root / from).string(), (root / "copy").string()).ok);
        EXPECT_EQ(read_file((root / "copy").string()), big);
    }
    EXPECT_EQ(capture.count(LogLevel::ERROR), 2u);
    EXPECT_EQ(listing(root), (std::vector<std::string>{"copy", "folder", "source"})) << "no temporary file stays";
}
