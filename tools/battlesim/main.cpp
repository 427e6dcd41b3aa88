// battlesim --items a,b,c --enemy KIND --floor N --fights K --seed S [--level L] [--json]: K battles
// headless, each on a fresh game with a hero carrying the items, and the batch's figures.
#include <CLI/CLI.hpp>

#include <iostream>

#include "battlesim/battle_sim.hpp"
#include "engine/console.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Runs battles headless and prints their figures"};
    battlesim::SimOptions options;
    bool json = false;
    app.add_option("--items", options.items, "item file names, comma separated")->delimiter(',');
    app.add_option("--level", options.item_level, "the items' level")->capture_default_str();
    app.add_option("--enemy", options.enemy, "the enemy kind's script name")->capture_default_str();
    app.add_option("--floor", options.floor, "the floor fought on")->capture_default_str();
    app.add_option("--fights", options.fights, "battles to run")->capture_default_str();
    app.add_option("--seed", options.seed, "the random seed")->capture_default_str();
    app.add_flag("--json", json, "print one JSON object");
    try {
        app.parse(argc, argv);
    } catch (const CLI::ParseError& e) {
        const int code = app.exit(e);
        return code == 0 ? 0 : 2;
    }
    eng::set_console_quiet(true);  // the game's own lines would bury the figures
    const battlesim::SimOutcome outcome = battlesim::run_battles(options);
    if (outcome.exit_code != 0) {
        std::cerr << "battlesim: " << outcome.error << "\n";
        return outcome.exit_code;
    }
    std::cout << (json ? battlesim::report_json(outcome.report) : battlesim::report_text(outcome.report));
    return 0;
}
