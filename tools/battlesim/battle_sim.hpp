#pragma once
// Battles run headless on one game through the developers' batch runner: each a new hero with the
// named items against a new enemy of one kind on one floor, in the light a run starts with, and the
// figures of the whole batch. Each fight draws from a seed of its own. The battles are instant, except against a
// boss (never fought instantly), and a boss named in the request is the one fought.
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

// One fight, as fought.
struct FightRecord {
    std::string enemy;  // the stats name of the enemy the battle fought
    bool won = false;
    bool lost = false;
    int rounds = 0;
    int damage_dealt = 0;
    int damage_taken = 0;
    double light_at_start = 0;  // torchlight as the battle opened
    double light_at_end = 0;
};

// Exit code 2 for a request that names an unknown item or enemy, or asks for nothing sensible; the
// message says which.
struct SimOutcome {
    int exit_code = 0;
    std::string error;
    SimReport report;
    std::vector<FightRecord> fights;  // in the order fought
};

SimOutcome run_battles(const SimOptions& options);

std::string report_text(const SimReport& report);
std::string report_json(const SimReport& report);

}  // namespace battlesim
