#pragma once
#include <functional>
#include <string>

namespace app {

struct AppOptions {
    bool headless = false;
    std::string data_dir;  // empty: the per-user data folder
    double run_for = -1;   // seconds of game time; negative: until quit
    std::string screenshot;  // PNG written after the last frame (with --run-for)
};

// Builds the game and runs its frame loop; returns the process exit code (0 when no error was logged).
int run_game(const AppOptions& opts, const std::function<bool()>& keep_running);

}  // namespace app
