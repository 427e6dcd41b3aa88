/*
 * Runs a batch of seeded battles on a single headless game and sums them up. The request is
 * checked first, then each fight gets its own seed from the batch's generator, and its result goes
 * both into a record and into the running sums. The sums become means once the last fight is done.
 * A bad request ends the batch with exit code 2 and a message, and the report functions turn
 * finished figures into text or JSON.
 */
#include "battlesim/battle_sim.hpp"

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/enemy_roster.hpp"
#include "core/enum_names.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/torchlight_manager.hpp"
#include "devtools/battle_batch.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace battlesim {

namespace {

// Put in front of each requested item name to form the resource path, and cut off again by its
// length when a message names the item.
constexpr std::string_view ITEM_FOLDER = "Inventory/Items/Imported/";

// Enemies go by the names of their stats records ("goblin", "goblin-shadow", "mage").
std::optional<game::EnemyKind> enemy_kind(const std::string& script_name) {
    for (const auto& info : game::enemy_roster())
        if (info.record == script_name) return info.kind;
    return std::nullopt;
}

// The games' data folder, gone with the batch.
struct TempFolder {
    std::filesystem::path path;
    ~TempFolder() {
        // The overload with an error code doesn't throw for a failed removal; an exception leaving
        // a destructor would end the program.
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

}  // namespace

SimOutcome run_battles(const SimOptions& options) {
    SimOutcome out;
    // A fight count of at least 1 also keeps the means at the end from dividing by zero.
    if (options.fights < 1 || options.floor < 1 || options.item_level < 1) {
        out.exit_code = 2;
        out.error = "--fights, --floor and --level must be at least 1";
        return out;
    }
    const auto kind = enemy_kind(options.enemy);
    if (!kind) {
        out.exit_code = 2;
        out.error = "unknown enemy \"" + options.enemy + "\"";
        return out;
    }
    // The process id keeps two batches with one seed (tests run side by side) out of each other's folder.
    const TempFolder data_dir{std::filesystem::temp_directory_path() /
                              fmt::format("battlesim-{}-{}", ::getpid(), options.seed)};
    game::FightSetup setup{.item_level = options.item_level, .enemy = *kind, .level = options.floor};
    // Built after the data folder and before the game, so destruction runs in the order game,
    // tree, folder, and the files are removed once the game is gone.
    eng::SceneTree tree;
    game::GameOptions game_options;
    game_options.headless = true;
    game_options.data_dir = data_dir.path;
    game_options.services = game::batch_services();
    game::Game game(tree, game_options, std::make_unique<eng::DefaultRng>(options.seed));
    for (const auto& name : options.items) {
        setup.items.push_back(std::string(ITEM_FOLDER) + name);
        if (!game.resources().is_known(setup.items.back())) {
            out.exit_code = 2;
            out.error = "unknown item \"" + name + "\"";
            return out;
        }
    }
    game::InstantBatchRunner runner(game);
    // Each fight's own seed comes from the batch's, so a seed gives the same batch every time.
    eng::DefaultRng seeds(options.seed);
    double rounds = 0, dealt = 0, taken = 0;
    for (int i = 0; i < options.fights; ++i) {
        const std::uint64_t seed = (static_cast<std::uint64_t>(seeds.randi()) << 32) | seeds.randi();
        const game::InstantFight fought = runner.fight(setup, seed);
        // An item can be known and still be left out of the loadout, which is looked up after the
        // fight. The fresh outcome returned here drops the records and counts gathered so far.
        if (!runner.loadout().left_out.empty()) {
            const std::string& path = runner.loadout().left_out.front();
            return SimOutcome{.exit_code = 2,
                              .error = "item \"" + path.substr(ITEM_FOLDER.size()) + "\" cannot be carried"};
        }
        // Any result other than victory or death leaves both flags false and counts as a stalemate
        // below.
        FightRecord record{.enemy = fought.enemy,
                           .won = fought.result == game::BattleManager::Result::VICTORY,
                           .lost = fought.result == game::BattleManager::Result::DEATH,
                           .rounds = fought.rounds,
                           .damage_dealt = fought.damage_dealt,
                           .damage_taken = fought.damage_taken,
                           .light_at_start = fought.light_at_start,
                           .light_at_end = fought.light_at_end};
        if (record.won)
            ++out.report.wins;
        else if (record.lost)
            ++out.report.losses;
        else
            ++out.report.stalemates;
        rounds += record.rounds;
        dealt += record.damage_dealt;
        taken += record.damage_taken;
        out.fights.push_back(std::move(record));
    }
    // Each early exit in the loop returns, so exactly this many fights were summed here.
    out.report.mean_rounds = rounds / options.fights;
    out.report.mean_damage_dealt = dealt / options.fights;
    out.report.mean_damage_taken = taken / options.fights;
    return out;
}

std::string report_text(const SimReport& r) {
    return fmt::format(
        "wins: {}\nlosses: {}\nstalemates: {}\nmean rounds: {:.2f}\nmean damage dealt: {:.2f}\n"
        "mean damage taken: {:.2f}\n",
        r.wins, r.losses, r.stalemates, r.mean_rounds, r.mean_damage_dealt, r.mean_damage_taken);
}

// The ordered type keeps the keys in the order they are set. Means are written unrounded here,
// while the text report rounds them to two decimals.
std::string report_json(const SimReport& r) {
    nlohmann::ordered_json j;
    j["wins"] = r.wins;
    j["losses"] = r.losses;
    j["stalemates"] = r.stalemates;
    j["mean_rounds"] = r.mean_rounds;
    j["mean_damage_dealt"] = r.mean_damage_dealt;
    j["mean_damage_taken"] = r.mean_damage_taken;
    return j.dump() + "\n";
}

}  // namespace battlesim
