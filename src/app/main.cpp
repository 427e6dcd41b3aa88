// Entry point: command line, then the frame loop with a window or headless.
#include <CLI/CLI.hpp>

#include <csignal>
#include <string>

#include "app/app_options.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    app::AppOptions opts;
    CLI::App cli{"Emberdeep"};
    cli.add_flag("--headless", opts.headless, "run with no window on a virtual clock");
    cli.add_option("--data-dir", opts.data_dir, "folder for the save file (default: the per-user data folder)");
    cli.add_option("--run-for", opts.run_for, "quit after this many seconds of game time")->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", opts.screenshot, "save a PNG of the last frame (use with --run-for)");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    return app::run_game(opts, [] { return g_stop == 0; });
}
