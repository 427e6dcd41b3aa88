#pragma once
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string data_dir;  // empty: the per-user data folder
    double run_for = -1;   // seconds of game time; negative: until quit (with a script: after its last line)
    std::string screenshot;  // PNG of the canvas written after the last frame (with --run-for)
    std::string script;      // timed input lines to play (engine/input_script.hpp)
    std::optional<std::uint64_t> seed;  // the gameplay random source's seed; none: randomized
    std::string trace_events;           // file for every bus event by name, one a line
    std::string scene;  // a catalogue scene opened on its own instead of the title (the developers' testers)
};

// Exit codes besides 0 (no error logged) and 1 (errors in the run, or no display).
constexpr int EXIT_BAD_INPUT = 2;  // a script or trace file that cannot be used; nothing started

// Builds the game and runs its frame loop; returns the process exit code.
int run_game(const AppOptions& opts, const std::function<bool()>& keep_running);

}  // namespace app
