// savetool check, run as the program it is, under a 1 MB stack: the same rows as the loader's own
// table, each with the exit code the checker must give, and nothing ever written next to the file.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "savetool/save_check.hpp"
#include "support/bad_saves.hpp"
#include "support/temp_data_dir.hpp"

namespace fs = std::filesystem;

namespace {

struct ToolRun {
    // Stays at -1 when the shell cannot be started.
    int code = -1;
    std::string out;
};

// Makes one shell word of any text. Inside single quotes only the quote itself is special, so each
// one closes the string, adds an escaped quote and opens it again: it's becomes 'it'\''s'.
std::string shell_quoted(const std::string& text) {
    std::string out = "'";
    for (char c : text) out += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return out + "'";
}

// The real program, with a 1 MB stack, as a child of a shell.
ToolRun run_savetool(const std::vector<std::string>& args) {
    // The limit is given in kilobytes, so 1024 is 1 MB. The tool runs only if the limit could be
    // set, and exec puts it in bash's place, so its exit status comes back directly.
    std::string command = "ulimit -s 1024 && exec " + shell_quoted(SAVETOOL_PATH);
    for (const auto& arg : args) command += " " + shell_quoted(arg);
    // The command is quoted a second time because popen hands it to a shell, which must pass it to
    // bash as one word. Error output is merged into the same pipe.
    command = "bash -c " + shell_quoted(command) + " 2>&1";
    ToolRun run;
    FILE* pipe = ::popen(command.c_str(), "r");
    if (!pipe) return run;
    std::array<char, 4096> buffer{};
    while (std::size_t n = std::fread(buffer.data(), 1, buffer.size(), pipe)) run.out.append(buffer.data(), n);
    const int status = ::pclose(pipe);
    // A death by signal is reported the way shells do it, as 128 plus the signal number: a
    // segmentation fault, signal 11, gives 139.
    run.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
    return run;
}

std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    // Directory order is unspecified, so the names are sorted before two listings are compared.
    std::sort(out.begin(), out.end());
    return out;
}

}  // namespace

TEST(Savetool, AnswersEverySaveInputWithItsExitCodeUnderASmallStack) {
    const game::Json good = testing_support::written_save();
    for (const auto& row : testing_support::save_inputs()) {
        SCOPED_TRACE(row.name);
        testing_support::TempDataDir folder;
        const fs::path file = folder.path / "save_game.json";
        row.make(file, good);
        // Taken after the row has made its input and before the tool runs, so any difference later
        // is the tool's doing.
        const std::vector<std::string> before = listing(folder.path);

        const ToolRun run = run_savetool({"check", file.string()});
        EXPECT_EQ(run.code, row.exit_code) << run.out.substr(0, 4000);
        EXPECT_NE(run.out.find("verdict: "), std::string::npos) << run.out.substr(0, 4000);
        EXPECT_EQ(listing(folder.path), before) << "nothing is written next to the file";
        std::istringstream lines(run.out);
        // Whatever the input holds, no line of output may reach 400 characters.
        for (std::string line; std::getline(lines, line);) EXPECT_LT(line.size(), 400u) << line.substr(0, 200);
        // Only a save that was restored has contents to show; the other rows need just their
        // verdict and exit code.
        if (row.outcome == game::LoadOutcome::RESTORED) {
            for (auto shown : {"version ", "floor 4", "bag ",
                               "ability_research: ", "reward_unlocks: ", "quests: ", "achievements: "})
                EXPECT_NE(run.out.find(shown), std::string::npos) << shown << "\n" << run.out;
        }
    }
}

TEST(Savetool, ShowsWhatAGoodSaveRestored) {
    testing_support::TempDataDir folder;
    const fs::path file = folder.path / "progress.json";
    // Relies on the first row of save_inputs() being the good save.
    testing_support::save_inputs().front().make(file, testing_support::written_save());
    std::ostringstream out, err;
    // Called in-process this time, so normal and error output stay apart.
    ASSERT_EQ(savetool::run({"check", file.string()}, out, err), savetool::GOOD_SAVE) << out.str() << err.str();
    const std::string text = out.str();
    for (auto shown : {"version 9\n", "floor 4\n", "gold 37\n",
                       "bag 2 items: Inventory/Items/Imported/caltrops (level 2) Inventory/Items/Imported/the_knife "
                       "(level 2)\n",
                       "unlocked_items 40", "verdict: good save\n"})
        EXPECT_NE(text.find(shown), std::string::npos) << shown << "\n" << text;
    // The scratch folder it loaded in is gone.
    const std::size_t at = text.find("loaded in ");
    ASSERT_NE(at, std::string::npos);
    // The path runs from behind the ten characters of "loaded in " up to the next comma. With the
    // phrase at 0 and the comma at 16, it is the six characters from 10 to 15.
    const std::string scratch = text.substr(at + 10, text.find(',', at) - at - 10);
    EXPECT_FALSE(fs::exists(scratch)) << scratch;
}

TEST(Savetool, UsageErrorsExitWithTwo) {
    testing_support::TempDataDir folder;
    // In turn: no command, no file, a file that does not exist, one file too many and an unknown
    // command. A missing file thus counts as a usage error and not as a bad save.
    const std::vector<std::vector<std::string>> usages = {
        {},
        {"check"},
        {"check", (folder.path / "missing.json").string()},
        {"check", "a.json", "b.json"},
        {"verify", "a.json"},
    };
    for (const auto& args : usages) {
        std::string shown;
        for (const auto& a : args) shown += a + " ";
        SCOPED_TRACE(shown);
        EXPECT_EQ(run_savetool(args).code, savetool::USAGE);
    }
}
