// The game binary as a player or a bug report runs it: a missing display, --help, and scripted
// headless play that replays.
#include <SDL_image.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>

#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "support/temp_data_dir.hpp"

extern char** environ;

namespace {

using testing_support::TempDataDir;

struct RunResult {
    int code = -1;
    std::string out, err;
    std::vector<std::string> err_lines() const {
        std::vector<std::string> lines;
        std::istringstream in(err);
        for (std::string line; std::getline(in, line);) lines.push_back(line);
        return lines;
    }
};

std::string read_text(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

void write_text(const std::filesystem::path& p, const std::string& text) {
    std::ofstream(p, std::ios::binary) << text;
}

// The process environment with some variables changed: a value sets one, nullopt removes it.
using EnvChanges = std::map<std::string, std::optional<std::string>>;

struct GameBinary : ::testing::Test {
    TempDataDir dir;

    // LeakSanitizer's own tracer now and then crashes while it stops a windowed game's many threads at
    // exit: a fault of the tool, which reports no leak. Such a run is started once more; a leak it
    // reports still fails the test.
    RunResult run(std::vector<std::string> args, EnvChanges env_changes = {}) {
        RunResult r = run_once(args, env_changes);
        if (r.err.find("LeakSanitizer has encountered a fatal error") != std::string::npos)
            r = run_once(args, env_changes);
        return r;
    }

    RunResult run_once(std::vector<std::string> args, const EnvChanges& env_changes) {
        std::map<std::string, std::string> env;
        for (char** e = environ; *e; ++e) {
            const std::string kv = *e;
            const auto eq = kv.find('=');
            if (eq != std::string::npos) env[kv.substr(0, eq)] = kv.substr(eq + 1);
        }
        // Where libraries would complain that the runtime folder is missing, give them one.
        env["XDG_RUNTIME_DIR"] = dir.path.string();
        // Under the leak checker, its list of suppressions used would add lines to stderr.
        if (const auto lsan = env.find("LSAN_OPTIONS"); lsan != env.end()) lsan->second += ":print_suppressions=0";
        for (const auto& [k, v] : env_changes) {
            if (v)
                env[k] = *v;
            else
                env.erase(k);
        }
        std::vector<std::string> env_strings;
        for (const auto& [k, v] : env) env_strings.push_back(k + "=" + v);
        std::vector<char*> envp;
        for (auto& s : env_strings) envp.push_back(s.data());
        envp.push_back(nullptr);

        args.insert(args.begin(), EMBER_GAME_BINARY);
        args.insert(args.end(), {"--data-dir", (dir.path / "data").string()});
        std::vector<char*> argv;
        for (auto& a : args) argv.push_back(a.data());
        argv.push_back(nullptr);

        const std::string out_file = (dir.path / "stdout").string(), err_file = (dir.path / "stderr").string();
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_addopen(&actions, 1, out_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        posix_spawn_file_actions_addopen(&actions, 2, err_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
        pid_t pid = 0;
        RunResult r;
        const int spawned = posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
        posix_spawn_file_actions_destroy(&actions);
        if (spawned != 0) {
            ADD_FAILURE() << "cannot start " << argv[0];
            return r;
        }
        int status = 0;
        waitpid(pid, &status, 0);
        r.code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
        r.out = read_text(out_file);
        r.err = read_text(err_file);
        return r;
    }
};

const EnvChanges NO_DISPLAY{
    {"DISPLAY", std::nullopt}, {"WAYLAND_DISPLAY", std::nullopt}, {"SDL_VIDEODRIVER", std::nullopt}};

}  // namespace

// Without a display the game does not quietly run unseen: one line says what to do, and it fails.
// SDL's own fallback to a stand-in driver (a DISPLAY nobody answers) counts as no display too.
TEST_F(GameBinary, NoDisplayIsOneClearLineAndAFailure) {
    struct Case {
        const char* name;
        EnvChanges env;
    };
    EnvChanges unanswered = NO_DISPLAY;
    unanswered["DISPLAY"] = ":4242";
    const Case cases[] = {{.name = "no DISPLAY", .env = NO_DISPLAY}, {.name = "DISPLAY unanswered", .env = unanswered}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const RunResult r = run({"--run-for", "0.1"}, c.env);
        EXPECT_NE(r.code, 0);
        ASSERT_EQ(r.err_lines().size(), 1u) << r.err;
        EXPECT_NE(r.err.find("no display found"), std::string::npos) << r.err;
        EXPECT_NE(r.err.find("run with --headless, or set DISPLAY"), std::string::npos) << r.err;
        EXPECT_EQ(r.out, "") << "nothing of the game started";
    }
    const RunResult headless = run({"--headless", "--run-for", "0.5"}, NO_DISPLAY);
    EXPECT_EQ(headless.code, 0) << headless.err;
    EXPECT_NE(headless.out.find("running headless"), std::string::npos);
    EXPECT_NE(headless.out.find("quit after 30 frames"), std::string::npos) << headless.out;
}

// --help is answered before any device is asked for: drivers that cannot work change nothing.
TEST_F(GameBinary, HelpTouchesNoDevice) {
    EnvChanges unusable = NO_DISPLAY;
    unusable["SDL_VIDEODRIVER"] = "bogus";
    unusable["SDL_AUDIODRIVER"] = "bogus";
    const RunResult r = run({"--help"}, unusable);
    EXPECT_EQ(r.code, 0);
    EXPECT_EQ(r.err, "");
    for (const char* option : {"--headless", "--script", "--seed", "--trace-events", "--run-for", "--screenshot"})
        EXPECT_NE(r.out.find(option), std::string::npos) << option;
    // The same drivers without --help: the video one is tried and refused.
    const RunResult tried = run({"--run-for", "0.1"}, unusable);
    EXPECT_NE(tried.code, 0);
    EXPECT_NE(tried.err.find("no display found"), std::string::npos) << tried.err;
}

// A bug report: a script and a seed replay the same session, and the trace of bus events with it.
// The run ends with the frame that handles the script's last line (62 frames: the key goes down at
// 1 s, frame 60, and up in frame 61), or --run-for seconds after its release was handed over.
TEST_F(GameBinary, AScriptWithASeedReplaysTheSameTrace) {
    const auto script = dir.path / "session.txt";
    write_text(script,
               "# swap the language twice, by action and by key\n"
               "0.2 tap language_swap\n"
               "\n"
               "1 key f6\n");
    std::vector<std::string> traces;
    for (int i = 0; i < 2; ++i) {
        const auto trace = dir.path / ("trace" + std::to_string(i) + ".txt");
        const RunResult r = run(
            {"--headless", "--seed", "7", "--script", script.string(), "--trace-events", trace.string()}, NO_DISPLAY);
        ASSERT_EQ(r.code, 0) << r.err;
        const auto es = r.out.find("language set to es"), hu = r.out.find("language set to hu");
        EXPECT_NE(es, std::string::npos) << r.out;
        EXPECT_NE(hu, std::string::npos) << r.out;
        EXPECT_LT(es, hu);
        EXPECT_NE(r.out.find("quit after 62 frames"), std::string::npos) << r.out;
        ASSERT_TRUE(std::filesystem::exists(trace));
        traces.push_back(read_text(trace));
    }
    EXPECT_EQ(traces[0], traces[1]);

    const RunResult longer = run({"--headless", "--script", script.string(), "--run-for", "0.5"}, NO_DISPLAY);
    EXPECT_EQ(longer.code, 0) << longer.err;
    EXPECT_NE(longer.out.find("quit after 91 frames"), std::string::npos) << longer.out;
}

// A script that cannot be used stops the run before the game starts, with exit code 2 and the
// file and line of the fault.
TEST_F(GameBinary, ABadScriptIsRefusedBeforeTheGameStarts) {
    struct Case {
        const char* name;
        std::string text;
        std::string error;
    };
    const auto script = dir.path / "bad.txt";
    const Case cases[] = {
        {.name = "malformed", .text = "0.5 tap interact\n1 jump up\n", .error = script.string() + ":2: unknown step"},
        {.name = "unknown action", .text = "# x\n0 tap fly\n", .error = script.string() + ":2: unknown action \"fly\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        write_text(script, c.text);
        const RunResult r = run({"--headless", "--script", script.string()}, NO_DISPLAY);
        EXPECT_EQ(r.code, 2);
        EXPECT_NE(r.err.find(c.error), std::string::npos) << r.err;
        EXPECT_EQ(r.out.find("running"), std::string::npos) << r.out;
    }
    const RunResult missing = run({"--headless", "--script", (dir.path / "none.txt").string()}, NO_DISPLAY);
    EXPECT_EQ(missing.code, 2);
    EXPECT_NE(missing.err.find("no such script file"), std::string::npos) << missing.err;
}

// With a display, a script plays in the window on the real clock, and the screenshot is the canvas
// (1920x1080) whatever size the window has.
TEST_F(GameBinary, AWindowedScriptedRunSavesTheCanvas) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    const auto script = dir.path / "short.txt";
    write_text(script, "0.1 tap interact\n");
    const auto shot = dir.path / "shot.png";
    const RunResult r = run({"--script", script.string(), "--screenshot", shot.string()});
    ASSERT_EQ(r.code, 0) << r.err;
    SDL_Surface* s = IMG_Load(shot.string().c_str());
    ASSERT_NE(s, nullptr) << IMG_GetError();
    EXPECT_EQ(s->w, 1920);
    EXPECT_EQ(s->h, 1080);
    SDL_FreeSurface(s);
}
