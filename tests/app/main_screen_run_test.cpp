// The game as `emberdeep --headless` runs it, in-process: the splash is skipped, New game on the
// title hands over to the main game screen, which plays the first-time introduction and opens on
// the tutorial floor, with no console errors on the way.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "app/app_options.hpp"
#include "engine/console.hpp"
#include "support/temp_data_dir.hpp"

namespace {

std::string run_headless(const testing_support::TempDataDir& dir, double seconds, int& code, std::size_t& errors) {
    app::AppOptions opts;
    opts.headless = true;
    opts.data_dir = (dir.path / "data").string();
    opts.run_for = seconds;
    opts.seed = 7;
    opts.trace_events = (dir.path / "trace.txt").string();
    // Skip the splash, then press the title's focused New game.
    opts.script = (dir.path / "start.txt").string();
    std::ofstream(opts.script) << "0.5 tap interact\n1.5 tap interact\n";
    eng::ConsoleCapture console;
    code = app::run_game(opts, [] { return true; });
    errors = console.count(eng::LogLevel::ERROR);
    std::ifstream in(opts.trace_events);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(MainScreenRun, TheGameRunsHeadlessOnTheMainGameScreenWithoutConsoleErrors) {
    testing_support::TempDataDir dir;
    int code = -1;
    std::size_t errors = 0;
    const std::string trace = run_headless(dir, 10.0, code, errors);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(errors, 0u);
    // The introduction, the tutorial floor behind the wipe, and the wipe open on it.
    for (const char* event :
         {"full_screen_fade_in_finished", "load_dungeon_screen", "circle_wipe_in_finished", "dungeon_generate_complete",
          "dungeon_minimap_setup_complete", "circle_wipe_out_finished"})
        EXPECT_NE(trace.find(event), std::string::npos) << event;
}

}  // namespace
