#include "battlesim/battle_sim.hpp"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <optional>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/enum_names.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/headless_battle_presenter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/enemy_roster.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace battlesim {

namespace {

constexpr std::string_view ITEM_FOLDER = "Inventory/Items/Imported/";

// Enemies go by the names of their stats records ("goblin", "goblin-shadow", "mage").
std::optional<game::EnemyKind> enemy_kind(const std::string& script_name) {
    for (const auto& info : game::enemy_roster())
        if (info.record == script_name) return info.kind;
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

    const auto data_dir = std::filesystem::temp_directory_path() / fmt::format("battlesim-{}", options.seed);
    eng::SceneTree tree;
    game::GameOptions game_options;
    game_options.headless = true;
    game_options.data_dir = data_dir;
    game::Game game(tree, game_options, std::make_unique<eng::DefaultRng>(options.seed));
    game::GameManager& run = game.game_manager();
    run.is_test_mode = true;  // nothing is saved
    for (const auto& name : options.items)
        if (!game.resources().is_known(std::string(ITEM_FOLDER) + name)) {
            out.exit_code = 2;
            out.error = "unknown item \"" + name + "\"";
            return out;
        }
    game.game_progress().v1_current_floor = options.floor;
    // Every bag slot is open: the batch tries out loadouts, not the unlock progress of a save.
    game.game_progress().v1_disabled_bag_slots = 0;
    tree.input().action_press("instant_battle");
    tree.step(1.0 / 60.0);

    double rounds = 0, dealt = 0, taken = 0;
    for (int fight = 0; fight < options.fights; ++fight) {
        run.set_hero();
        for (const auto& name : options.items) {
            auto item = game::make_item(game.resources(), std::string(ITEM_FOLDER) + name, options.item_level);
            if (!item || !run.hero->inventory->try_add_item(item)) {
                out.exit_code = 2;
                out.error = "item \"" + name + "\" cannot be carried";
                return out;
            }
        }
        run.hero->calc_modified_stats();
        run.enemy = game::make_enemy(game.resources(), *kind);
        run.enemy->calc_modified_stats();
        game::HeadlessBattlePresenter presenter(game);
        game::BattleManager* battle = presenter.open();
        const int hero_start = run.hero->current_battle_stats->current_hp;
        const int enemy_start = run.enemy->current_battle_stats->current_hp;
        for (int frame = 0; frame < 10'000'000 && !presenter.finished(); ++frame) tree.step(1.0 / 60.0);
        (void)battle;
        switch (presenter.result()) {
            case game::BattleManager::Result::VICTORY:
                ++out.report.wins;
                break;
            case game::BattleManager::Result::DEATH:
                ++out.report.losses;
                break;
            default:
                ++out.report.stalemates;
                break;
        }
        rounds += presenter.rounds();
        dealt += std::max(0, enemy_start - run.enemy->current_battle_stats->current_hp);
        taken += std::max(0, hero_start - run.hero->current_battle_stats->current_hp);
        tree.step(1.0 / 60.0);  // a won battle's manager frees itself
        presenter.close();
        tree.step(1.0 / 60.0);
    }
    out.report.mean_rounds = rounds / options.fights;
    out.report.mean_damage_dealt = dealt / options.fights;
    out.report.mean_damage_taken = taken / options.fights;
    std::error_code ignored;
    std::filesystem::remove_all(data_dir, ignored);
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
