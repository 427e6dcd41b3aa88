// Entry point: command line, then the frame loop with a window or headless. Nothing opens a device
// (video, audio) before the command line is parsed, so --help and bad options touch none.
#include <CLI/CLI.hpp>

#include <csignal>
#include <string>

#include "app/app_options.hpp"

namespace {
volatile std::sig_atomic_t g_stop = 0;
void on_signal(int) { g_stop = 1; }
}  // namespace

int main(int argc, char** argv) {
    app::AppOptions opts;
    std::uint64_t seed = 0;
    CLI::App cli{"Emberdeep"};
    cli.add_flag("--headless", opts.headless, "run with no window on a virtual clock");
    cli.add_option("--data-dir", opts.data_dir, "folder for the save file (default: the per-user data folder)");
    cli.add_option("--run-for", opts.run_for,
                   "quit after this many seconds of game time (with --script: this long after its last line)")
        ->check(CLI::NonNegativeNumber);
    cli.add_option("--screenshot", opts.screenshot, "save a PNG of the last frame's canvas (use with --run-for)");
    cli.add_option("--script", opts.script, "play the timed input lines of FILE, then quit")->type_name("FILE");
    CLI::Option* seed_option = cli.add_option("--seed", seed, "seed the gameplay random source (replays a script)");
    cli.add_option("--trace-events", opts.trace_events, "write every bus event by name to FILE, one a line")
        ->type_name("FILE");
    cli.add_option("--scene", opts.scene, "open this scene on its own instead of the title (a developer tester)")
        ->type_name("PATH");
    try {
        cli.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        return cli.exit(e);
    }
    if (seed_option->count() > 0) opts.seed = seed;

    std::signal(SIGINT, on_signal);
    std::signal(SIGTERM, on_signal);
    return app::run_game(opts, [] { return g_stop == 0; });
}
