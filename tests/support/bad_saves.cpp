/*
 * Builds a table of inputs for the save loader, each paired with the outcome, backup flag and exit
 * code expected for it. Rows made with patched() change a copy of a good save and write it out as
 * JSON, rows made with text() ignore that save and write raw text, and one row makes a folder. The
 * good save comes from written_save(), which runs a real game in a temporary folder once and keeps
 * the parsed file. A row's content is built only when its maker is called, so asking for the table
 * touches no disk.
 */
#include "support/bad_saves.hpp"

#include <cstdint>
#include <fstream>
#include <limits>
#include <sstream>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "engine/scene_tree.hpp"
#include "support/temp_data_dir.hpp"

namespace testing_support {

namespace fs = std::filesystem;
using game::Json;
using game::LoadOutcome;

namespace {

// The good file with some keys replaced.
std::function<void(const fs::path&, const Json&)> patched(std::function<void(Json&)> patch) {
    return [patch = std::move(patch)](const fs::path& file, const Json& good) {
        // The patch works on a copy, so one good save can feed every row in turn.
        Json data = good;
        patch(data);
        write_text(file, data.dump(1, '\t'));
    };
}

// The text is made when the row is run, so the 50 MB string exists only during that call.
std::function<void(const fs::path&, const Json&)> text(std::function<std::string()> make) {
    return [make = std::move(make)](const fs::path& file, const Json&) { write_text(file, make()); };
}

// The brackets balance, so depth 3 gives "[[[]]]" and the depth itself is the only odd thing about
// the JSON around it.
std::string nested_arrays(std::size_t depth) {
    return std::string(depth, '[') + std::string(depth, ']');
}

constexpr const char* TRAVERSAL = "../../etc/passwd";

}  // namespace

// Binary mode keeps the bytes as they are on disk, without line ending translation.
std::string file_text(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Replaces what the file held. The stream is a temporary, so it is flushed and closed by the end
// of the statement and the file can be read straight after.
void write_text(const fs::path& file, const std::string& text) {
    std::ofstream(file, std::ios::binary) << text;
}

Json written_save() {
    // The lambda runs on the first call only. Its locals go in reverse order, so the game is
    // destroyed before the tree it runs on, and the folder last.
    static const Json saved = [] {
        TempDataDir dir;
        eng::SceneTree tree;
        game::GameOptions options;
        options.data_dir = dir.path;
        game::Game g(tree, options);
        g.game_progress().new_game();
        g.game_manager().set_hero();
        g.game_manager().new_run();
        // The rows below patch player_inventory entries 0 and 1, so the hero has to carry both
        // items.
        for (auto path : {"Inventory/Items/Imported/caltrops", "Inventory/Items/Imported/the_knife"})
            g.game_manager().hero->inventory->items.push_back(game::make_item(g.resources(), path, 2));
        g.game_progress().v1_current_floor = 4;
        g.game_progress().v1_gold = 37;
        auto save = g.game_progress().save_game();
        // Sixty frames of 1/60 s give the game one second of tree time after the save is asked
        // for, before the file is read.
        for (int frame = 0; frame < 60; ++frame) tree.step(1.0 / 60.0);
        // With exceptions off, a missing or malformed file gives a discarded value here instead of
        // a throw.
        return Json::parse(file_text(dir.path / game::GameProgress::SAVE_FILE_NAME), nullptr, false);
    }();
    return saved;
}

// The expectations don't follow from one another: the 1 MB ability path is RESTORED yet backed up
// with exit code 1, while version 10 is backed up with exit code 0.
std::vector<SaveInput> save_inputs() {
    return {
        {.name = "a good save",
         .make = patched([](Json&) {}),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = false,
         .exit_code = 0},
        // Inside a list of quest ids, where a reader would describe the odd entry it met.
        {.name = "1000 nested arrays",
         .make = text([] { return R"({"version": 9, "quests": {"active_quests": [)" + nested_arrays(1000) + "]}}"; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "100000 nested arrays",
         .make = text([] { return R"({"version": 9, "quests": {"active_quests": [)" + nested_arrays(100000) + "]}}"; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "a 50 MB string",
         .make = text([] { return R"({"version": 9, "latest_killer": ")" + std::string(50 << 20, 'x') + "\"}"; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "a 10 MB file of numbers",
         .make = text([] {
             // Each round adds 10 characters to the opening bracket, so the loop ends after
             // 1,048,576 rounds at 10,485,761 characters, the first size not below 10 << 20.
             std::string numbers = "[";
             while (numbers.size() < (10u << 20)) numbers += "123456789,";
             // The final 0 follows the last comma, so this is valid JSON, but its top level is an
             // array where a save has an object.
             return numbers + "0]";
         }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "a 1 MB ability path",
         .make = patched([](Json& d) { d["v1_unlocked_abilities"] = {std::string(1 << 20, 'p')}; }),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = true,
         .exit_code = 1},
        {.name = "a list longer than a save holds",
         .make = patched([](Json& d) {
             // One entry over the limit. The parentheses ask for that many ones; braces would make
             // a list of two numbers.
             d["v1_unlocked_abilities"] = Json(std::vector<int>(game::GameProgress::MAX_SAVE_ENTRIES + 1, 1));
         }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "a folder named save_game.json",
         .make =
             [](const fs::path& file, const Json& good) {
                 fs::create_directory(file);
                 // The file inside keeps the folder from being empty, so a plain remove of it
                 // would fail too.
                 write_text(file / "inside.json", good.dump());
             },
         .outcome = LoadOutcome::RESET,
         .backed_up = false,  // left where it is: a save cannot replace a folder
         .exit_code = 1},
        {.name = "version 8",
         .make = patched([](Json& d) { d["version"] = 8; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "version 10",
         .make = patched([](Json& d) { d["version"] = 10; }),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = true,  // the next save writes it as version 9
         .exit_code = 0},
        {.name = "version \"9\"",
         .make = patched([](Json& d) { d["version"] = "9"; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "version -1",
         .make = patched([](Json& d) { d["version"] = -1; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "version 1e20",
         .make = patched([](Json& d) { d["version"] = 1e20; }),
         .outcome = LoadOutcome::RESET,
         .backed_up = true,
         .exit_code = 1},
        {.name = "INT64_MAX gold",
         .make = patched([](Json& d) { d["v1_gold"] = std::numeric_limits<std::int64_t>::max(); }),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = false,
         .exit_code = 0},
        {.name = "gold past INT64_MAX",
         .make = patched([](Json& d) { d["v1_gold"] = std::numeric_limits<std::uint64_t>::max(); }),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = true,
         .exit_code = 1},
        {.name = "negative counts",
         .make = patched([](Json& d) {
             d["total_kills"] = -1;
             d["total_kills_this_run"] = -3;
             d["v1_disabled_bag_slots"] = -2;
             d["v1_population"] = -7;
             d["player_inventory"][0]["level"] = -4;
             // A braced list becomes a JSON object when each element is a pair starting with a
             // string, so this is an object keyed by quest id.
             d["quests"]["quest_progress"] = {{"tutorial_quest_torch", {{"status", 0}, {"progress", -1}}}};
             d["achievements"]["lifetime_stats"] = {{"total_enemies_killed", -5}};
         }),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = true,
         .exit_code = 1},
        {.name = "traversal paths in every path field",
         .make = patched([](Json& d) {
             d["player_inventory"][0]["item_info_path"] = TRAVERSAL;
             d["player_inventory"][1]["abilities"] = {TRAVERSAL, "/etc/passwd"};
             // One more brace level than an object needs makes this an array holding one object.
             // The path climbs out and comes back to an item that written_save() uses.
             d["lastrun_hero_inventory"] = {{{"item_info_path", "../res/Inventory/Items/Imported/caltrops"}}};
             // The last path begins with an ordinary folder name and climbs out afterwards, so
             // looking at the start alone would not tell.
             d["v1_unlocked_abilities"] = {TRAVERSAL, "/etc/passwd", "Abilities/../../CMakeLists"};
             // Appended, so the good entries stay beside the bad one; the neighbouring lists are
             // replaced whole.
             d["reward_unlocks"]["unlocked_items"].push_back(TRAVERSAL);
             d["reward_unlocks"]["unlocked_classes"] = {"/etc/passwd"};
             d["reward_unlocks"]["unlocked_cosmetics"] = {TRAVERSAL};
             d["ability_research"]["current_research_path"] = TRAVERSAL;
             // Here the path is an object key rather than a value.
             d["ability_research"]["abilities"][TRAVERSAL] = {{"unlocked", true}, {"village", 0}, {"is_core", false}};
         }),
         .outcome = LoadOutcome::RESTORED,
         .backed_up = true,
         .exit_code = 1},
    };
}

}  // namespace testing_support
