/*
 * Loads one save file in a headless game of its own and reports what came of it. The command line
 * leads to a check that links the file into a scratch folder, builds the game on that folder,
 * starts the load and makes the hero it may be waiting for. The captured console lines, the
 * restored state and a verdict are then printed from the live game, and the verdict also decides
 * the exit code.
 */
#include "savetool/save_check.hpp"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

#include <fmt/format.h>
#include <CLI/CLI.hpp>

#include "core/ability_research_manager.hpp"
#include "core/achievement_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/save_values.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "engine/scene_tree.hpp"

namespace savetool {

namespace fs = std::filesystem;

namespace {

// A data folder of the check's own, removed with everything in it when the check ends.
struct ScratchFolder {
    fs::path path;
    ScratchFolder() {
        // mkdtemp writes the name it chose over the X's, so it needs a buffer it may change. On
        // failure the path stays empty, which the caller tests.
        std::string pattern = (fs::temp_directory_path() / "savetool_XXXXXX").string();
        if (::mkdtemp(pattern.data())) path = pattern;
    }
    ~ScratchFolder() {
        eng::set_data_dir("");
        std::error_code ec;
        if (!path.empty()) fs::remove_all(path, ec);  // the link goes, not what it points at
    }
};

// The game's own lines stay off the terminal; the check prints those of the load itself.
struct QuietConsole {
    QuietConsole() { eng::set_console_quiet(true); }
    // Turns quiet off whatever it was before, so two of these must not be nested.
    ~QuietConsole() { eng::set_console_quiet(false); }
};

const char* level_tag(eng::LogLevel level) {
    switch (level) {
        case eng::LogLevel::WARN:
            return "warning: ";
        case eng::LogLevel::ERROR:
            return "error: ";
        default:
            return "";
    }
}

// A section as its service holds it after the load: each key with its count, or its value.
std::string section_text(game::SaveSection& section) {
    const game::Dict data = section.get_save_data();
    std::string out;
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (!out.empty()) out += ", ";
        const game::Json& value = it.value();
        out += it.key() + " " +
               (value.is_array() || value.is_object() ? std::to_string(value.size()) : game::shown_value(value));
    }
    return out.empty() ? "empty" : out;
}

std::string bag_text(const game::Character* hero) {
    // A missing hero, a missing inventory and one without items all read as empty, so callers may
    // pass a null hero.
    if (!hero || !hero->inventory || hero->inventory->items.empty()) return "empty";
    std::string out = fmt::format("{} items:", hero->inventory->items.size());
    for (const auto& item : hero->inventory->items) {
        if (!item) continue;
        const std::string& path = item->info.resource_path;
        out += fmt::format(" {} (level {})", path.empty() ? "blank item" : path, item->info.level);
    }
    return out;
}

const char* outcome_text(const game::SaveLoadResult& result) {
    // RESTORED alone does not mean good: a load that restored the save but is not good leaves the
    // switch by the break and reads as damaged.
    if (result.good()) return "good save";
    switch (result.outcome) {
        case game::LoadOutcome::NO_FILE:
            return "no save file";
        case game::LoadOutcome::RESET:
            return "refused: the game would start its progress afresh";
        case game::LoadOutcome::RESTORED:
            break;
    }
    return "damaged: the game would load it without the values it refused";
}

// Reads the game's services, not the file, so it must run after the load has finished and while
// the game still lives.
void print_restored(game::Game& game, const game::SaveLoadResult& result, std::ostream& out) {
    const game::GameProgress& progress = game.game_progress();
    out << "version " << result.version << "\n";
    out << "floor " << progress.v1_current_floor << "\n";
    out << "gold " << progress.v1_gold << "\n";
    out << "bag " << bag_text(game.game_manager().hero.get()) << "\n";
    out << "ability_research: " << section_text(game.ability_research()) << "\n";
    out << "reward_unlocks: " << section_text(game.reward_unlocks()) << "\n";
    out << "quests: " << section_text(game.quest_manager()) << "\n";
    out << "achievements: " << section_text(game.achievement_manager()) << "\n";
}

}  // namespace

int check_save(const std::string& file, std::ostream& out, std::ostream& err) {
    std::error_code ec;
    // A relative link target is resolved from the link's own folder, so saves/a would be looked
    // for inside the scratch folder. The absolute path avoids that.
    const fs::path source = fs::absolute(file, ec);
    if (ec || !fs::exists(fs::symlink_status(source, ec))) {
        err << "savetool: no such file: " << file << "\n";
        return USAGE;
    }
    // Declared before the game, so it is destroyed after it: the data folder outlives the game
    // that uses it, and early returns remove it too.
    ScratchFolder scratch;
    if (scratch.path.empty()) {
        err << "savetool: no scratch folder could be made in " << fs::temp_directory_path().string() << "\n";
        return BAD_SAVE;
    }
    // The loader reads the file through a link in the scratch folder: it is never copied, and any
    // copy the loader keeps of it goes into the scratch folder too.
    fs::create_symlink(source, scratch.path / game::GameProgress::SAVE_FILE_NAME, ec);
    if (ec) {
        err << "savetool: cannot link " << file << " into the scratch folder: " << ec.message() << "\n";
        // USAGE is kept for a missing file or an unusable command line; trouble in setting up the
        // check counts as BAD_SAVE.
        return BAD_SAVE;
    }

    // Comes before the game is built, so that its start-up lines are kept quiet as well.
    QuietConsole quiet;
    eng::SceneTree tree;
    game::GameOptions options;
    options.data_dir = scratch.path;
    options.headless = true;
    game::Game game(tree, std::move(options));

    // Made after the game and before the load starts, to leave the game's start-up lines out of
    // the report.
    eng::ConsoleCapture capture;
    auto load = game.game_progress().load_game();
    // The title screen's Continue makes the hero, which the saved bag waits for.
    if (!load.is_done()) game.game_manager().set_hero();
    // A load may finish at once, in which case no hero is made. One still pending after the hero
    // exists has no result to read, so the check stops here.
    if (!load.is_done() || !load.result()) {
        err << "savetool: the load did not finish\n";
        return BAD_SAVE;
    }
    const game::SaveLoadResult result = *load.result();

    out << "savetool: " << file << " (loaded in " << scratch.path.string() << ", removed afterwards)\n";
    // The loader's own story, and every warning or error of the load whoever gave it.
    for (const eng::LogLine& line : capture.lines()) {
        if (line.level == eng::LogLevel::DEBUG) continue;
        if (line.level == eng::LogLevel::INFO && line.subsystem != game::SAVE_LOG) continue;
        out << "  " << level_tag(line.level) << line.formatted() << "\n";
    }
    if (result.outcome == game::LoadOutcome::RESTORED) print_restored(game, result, out);
    out << "verdict: " << outcome_text(result);
    if (result.problems > 0) out << "; lines of trouble in the load: " << result.problems;
    if (result.backed_up) out << "; the game keeps a copy of the file as " << game::GameProgress::BACKUP_FILE_NAME;
    out << "\n";
    // A damaged save can have its restored values printed above and still end with BAD_SAVE.
    return result.good() ? GOOD_SAVE : BAD_SAVE;
}

int run(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    CLI::App app{"Checks save files with the game's own loader"};
    app.require_subcommand(1);
    std::string file;
    CLI::App* check = app.add_subcommand("check", "load FILE as the game would and say what it restored");
    check->add_option("FILE", file, "the save file")->required();

    // CLI11 takes a vector of arguments last one first, so check FILE is handed over as FILE,
    // check.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    try {
        app.parse(reversed);
    } catch (const CLI::ParseError& e) {
        // A request for help also arrives as a ParseError, but with code 0, and so ends as
        // GOOD_SAVE. CLI11's own nonzero codes all become USAGE.
        const int code = app.exit(e, out, err);
        return code == 0 ? GOOD_SAVE : USAGE;
    }
    return check_save(file, out, err);
}

}  // namespace savetool
