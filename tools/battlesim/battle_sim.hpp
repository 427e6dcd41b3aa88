#pragma once
// Instant battles run headless on a game of their own: a fresh hero with the named items for every
// fight against a new enemy of one kind on one floor, and the figures of the whole batch.
#include <cstdint>
#include <string>
#include <vector>

namespace battlesim {

struct SimOptions {
    std::vector<std::string> items;  // item file names, as in the unlock tables ("caltrops")
    int item_level = 1;
    std::string enemy = "goblin";  // an enemy kind's script name
    int floor = 1;
    int fights = 100;
    std::uint64_t seed = 1;
};

struct SimReport {
    int wins = 0;
    int losses = 0;
    int stalemates = 0;  // battles stopped by the round cap
    double mean_rounds = 0;
    double mean_damage_dealt = 0;  // health the enemy lost
    double mean_damage_taken = 0;  // health the hero lost
};

// Exit code 2 for a request that names an unknown item or enemy, or asks for nothing sensible; the
// message says which.
struct SimOutcome {
    int exit_code = 0;
    std::string error;
    SimReport report;
};

SimOutcome run_battles(const SimOptions& options);

std::string report_text(const SimReport& report);
std::string report_json(const SimReport& report);

}  // namespace battlesim
