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
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace battlesim {

namespace {

constexpr std::string_view ITEM_FOLDER = "Inventory/Items/Imported/";
constexpr double FRAME = 1.0 / 60.0;
constexpr int MAX_FRAMES = 10'000'000;  // far beyond the round cap's longest battle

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
        std::error_code ignored;
        std::filesystem::remove_all(path, ignored);
    }
};

// One fight on a game of its own, so nothing of an earlier fight (the light, the run's boss, the
// figures and levels, state kept in shared enemy rings) reaches it. Returns an error text for an item
// that is unknown or cannot be carried.
std::optional<std::string> fight(const SimOptions& options, game::EnemyKind kind, std::uint64_t seed,
                                 const std::filesystem::path& data_dir, FightRecord& record) {
    eng::SceneTree tree;
    game::GameOptions game_options;
    game_options.headless = true;
    game_options.data_dir = data_dir;
    game::Game game(tree, game_options, std::make_unique<eng::DefaultRng>(seed));
    game::GameManager& run = game.game_manager();
    run.is_test_mode = true;  // nothing is saved
    game::GameProgress& progress = game.game_progress();
    progress.v1_current_floor = options.floor;
    // Every bag slot is open: the batch tries out loadouts, not the unlock progress of a save.
    progress.v1_disabled_bag_slots = 0;
    // A run after the tutorial floor: the hero's reset lights the torch to the run's starting light.
    progress.tutorial_floor_complete = true;
    tree.input().action_press("instant_battle");
    tree.step(FRAME);

    run.set_hero();
    for (const auto& name : options.items) {
        if (!game.resources().is_known(std::string(ITEM_FOLDER) + name)) return "unknown item \"" + name + "\"";
        auto item = game::make_item(game.resources(), std::string(ITEM_FOLDER) + name, options.item_level);
        if (!item || !run.hero->inventory->try_add_item(item)) return "item \"" + name + "\" cannot be carried";
    }
    run.hero->calc_modified_stats();
    run.enemy = game::make_enemy(game.resources(), kind);
    // A battle against a boss fights the run's boss: the one asked for is made the run's.
    if (run.enemy->type == "boss") run.current_boss_instance = run.enemy;
    run.enemy->calc_modified_stats();

    game::HeadlessBattlePresenter presenter(game);
    // The figures are taken from the two the battle fights.
    const game::BattleManager* battle = presenter.open();
    const std::shared_ptr<game::Character> hero = battle->hero;
    const std::shared_ptr<game::Character> foe = battle->enemy;
    if (!hero || !foe) return "the battle did not open";
    record.enemy = foe->stats ? foe->stats->name : std::string();
    record.light_at_start = game.torchlight().current_torchlight();
    const int hero_start = hero->current_battle_stats->current_hp;
    const int foe_start = foe->current_battle_stats->current_hp;
    for (int frame = 0; frame < MAX_FRAMES && !presenter.finished(); ++frame) tree.step(FRAME);
    record.won = presenter.result() == game::BattleManager::Result::VICTORY;
    record.lost = presenter.result() == game::BattleManager::Result::DEATH;
    record.rounds = presenter.rounds();
    record.damage_dealt = std::max(0, foe_start - foe->current_battle_stats->current_hp);
    record.damage_taken = std::max(0, hero_start - hero->current_battle_stats->current_hp);
    record.light_at_end = game.torchlight().current_torchlight();
    tree.step(FRAME);  // a won battle's manager frees itself
    presenter.close();
    tree.step(FRAME);
    return std::nullopt;
}

}  // namespace

SimOutcome run_battles(const SimOptions& options) {
    SimOutcome out;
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
    // Each fight's own seed comes from the batch's, so a seed gives the same batch every time.
    eng::DefaultRng seeds(options.seed);
    double rounds = 0, dealt = 0, taken = 0;
    for (int i = 0; i < options.fights; ++i) {
        const std::uint64_t seed = (static_cast<std::uint64_t>(seeds.randi()) << 32) | seeds.randi();
        FightRecord record;
        if (auto error = fight(options, *kind, seed, data_dir.path, record)) {
            return SimOutcome{.exit_code = 2, .error = *error};
        }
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
