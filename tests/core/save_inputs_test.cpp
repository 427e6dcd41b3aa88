// Save files no game wrote, through the game's own loader: no crash, the load rule applied, the file
// kept as save_game.json.bak wherever it was not a good save, and nothing outside the data folder
// touched. The same rows run through savetool in the tools tests.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "core/ability_research_manager.hpp"
#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/wallet.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "support/bad_saves.hpp"
#include "support/temp_data_dir.hpp"

using namespace game;
namespace fs = std::filesystem;
using testing_support::file_text;

namespace {

// The order of a directory iterator is unspecified, so the names are sorted to make them
// comparable with a fixed list.
std::vector<std::string> listing(const fs::path& dir) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(dir)) out.push_back(entry.path().filename().string());
    std::sort(out.begin(), out.end());
    return out;
}

// A game whose data folder sits in a folder of the test's own, beside a file nothing may touch.
struct LoadRig {
    // The order of these members matters. The paths are built from `parent`, and the game is
    // declared last so that it is destroyed before the tree it runs in and before the folder is
    // removed.
    testing_support::TempDataDir parent;
    fs::path data = parent.path / "data";
    fs::path outside = parent.path / "outside.txt";
    eng::SceneTree tree;
    std::unique_ptr<Game> game;

    LoadRig() {
        // The folder and the outside file exist before the game is created. A save row can then be
        // written into the folder, and any later change outside it shows up against known content.
        fs::create_directories(data);
        testing_support::write_text(outside, "not the game's");
        GameOptions options;
        options.data_dir = data;
        game = std::make_unique<Game>(tree, options);
    }
    fs::path save_file() const { return data / GameProgress::SAVE_FILE_NAME; }
    fs::path backup_file() const { return data / GameProgress::BACKUP_FILE_NAME; }

    // As the title screen and its Continue do it: the load, then the hero.
    SaveLoadResult load() {
        // The load can stop and wait for the hero. Setting the hero lets it finish, while a load
        // that is already done needs none. Tests that read the hero's bag depend on this step.
        auto task = game->game_progress().load_game();
        if (!task.is_done()) game->game_manager().set_hero();
        EXPECT_TRUE(task.is_done());
        return task.result().value_or(SaveLoadResult{});
    }
    void save() {
        auto task = game->game_progress().save_game();
        // Steps at most 40 frames of 1/60 second, about 0.67 seconds, so a save that does not
        // finish fails the check below and does not hang the test.
        for (int frame = 0; frame < 40 && !task.is_done(); ++frame) tree.step(1.0 / 60.0);
        EXPECT_TRUE(task.is_done());
    }
};

}  // namespace

// Each row gets its own folder and goes through load, save and a second load. The row itself
// states the expected outcome, backup and exit code.
TEST(SaveInputs, TheLoaderAppliesItsRuleKeepsTheFileAndTouchesNothingElse) {
    const Json good = testing_support::written_save();
    ASSERT_TRUE(good.is_object());
    for (const auto& row : testing_support::save_inputs()) {
        SCOPED_TRACE(row.name);
        LoadRig rig;
        row.make(rig.save_file(), good);
        // A row may put a folder where the save file belongs. Then there is no content to read,
        // and the later save is expected to fail.
        const bool is_file = fs::is_regular_file(rig.save_file());
        // Read before the load, because the load may move or replace the file and the backup is
        // compared with these bytes.
        const std::string original = is_file ? file_text(rig.save_file()) : "";

        eng::ConsoleCapture capture;
        const SaveLoadResult result = rig.load();
        EXPECT_EQ(result.outcome, row.outcome);
        EXPECT_EQ(result.backed_up, row.backed_up);
        EXPECT_EQ(result.good(), row.exit_code == 0) << capture.text().substr(0, 4000);
        EXPECT_EQ(fs::exists(rig.backup_file()), row.backed_up);
        if (row.backed_up) {
            // Compared as a plain condition: EXPECT_EQ would print both texts on failure, and some
            // rows hold megabytes.
            EXPECT_TRUE(file_text(rig.backup_file()) == original) << "the copy is the file as it was";
        }
        // A reset starts afresh; a restore keeps what the file held.
        const GameProgress& progress = rig.game->game_progress();
        // The floor is checked for restored saves only, where 4 must come through from the file.
        if (row.outcome == LoadOutcome::RESTORED) {
            EXPECT_EQ(progress.v1_current_floor, 4);
        }
        // No warning repeats a value of megabytes: kinds and sizes are shown instead.
        for (const auto& line : capture.lines())
            EXPECT_LT(line.formatted().size(), 400u) << line.formatted().substr(0, 200);

        // The next save replaces the file (the folder stays a folder), and what it writes loads whole.
        capture.clear();
        rig.save();
        // Saving must neither create a backup nor remove the one the load made, so the answer is
        // the same as before the save.
        EXPECT_EQ(fs::exists(rig.backup_file()), row.backed_up);
        if (is_file) {
            // A second game in its own folder reads a copy of the written file, so nothing held in
            // memory by the first game can help it load.
            LoadRig again;
            fs::copy_file(rig.save_file(), again.save_file());
            EXPECT_TRUE(again.load().good()) << "what the game writes back always loads";
        } else {
            EXPECT_TRUE(fs::is_directory(rig.save_file()));
            EXPECT_GE(capture.count(eng::LogLevel::ERROR), 1u) << "the failed save is reported";
        }

        // Looks for stray files after both the load and the save: nothing new beside the data
        // folder, the outside file unchanged, and only the save and its backup inside.
        EXPECT_EQ(listing(rig.parent.path), (std::vector<std::string>{"data", "outside.txt"}));
        EXPECT_EQ(file_text(rig.outside), "not the game's");
        for (const auto& name : listing(rig.data))
            EXPECT_TRUE(name == GameProgress::SAVE_FILE_NAME || name == GameProgress::BACKUP_FILE_NAME) << name;
    }
}

// Where the test above checks outcomes, this one checks values: a refused field falls back by
// itself, and its neighbours are still read from the same file.
TEST(SaveInputs, RefusedValuesTakeTheirDefaultsAndTheRestIsRead) {
    const Json good = testing_support::written_save();
    std::vector<testing_support::SaveInput> rows = testing_support::save_inputs();
    auto row = [&](std::string_view name) {
        return *std::find_if(rows.begin(), rows.end(), [&](const auto& r) { return r.name == name; });
    };
    constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();

    {
        SCOPED_TRACE("the largest gold, then a gain");
        LoadRig rig;
        row("INT64_MAX gold").make(rig.save_file(), good);
        ASSERT_TRUE(rig.load().good());
        EXPECT_EQ(rig.game->wallet().gold(), HIGHEST);
        // 25 more than the highest 64-bit value does not fit. The wallet has to stay at the limit,
        // as signed overflow is undefined and could turn the gold negative.
        rig.game->wallet().add_gold(25);
        EXPECT_EQ(rig.game->wallet().gold(), HIGHEST);
    }
    {
        SCOPED_TRACE("negative counts");
        LoadRig rig;
        row("negative counts").make(rig.save_file(), good);
        // The result is not checked here, because the outcome of this row is already covered by
        // the test above.
        rig.load();
        const GameProgress& p = rig.game->game_progress();
        EXPECT_EQ(p.total_kills, 0);
        EXPECT_EQ(p.total_kills_this_run, 0);
        // Not every field falls back to 0: the population goes to 1 and the disabled slots to the
        // game's own constant, while the gold keeps its 37.
        EXPECT_EQ(p.v1_population, 1);
        EXPECT_EQ(p.v1_disabled_bag_slots, CPan::disabled_item_slots);
        EXPECT_EQ(p.v1_gold, 37);
        const auto& bag = rig.game->game_manager().hero->inventory->items;
        // Stops the test here if the size is wrong, since the two lines below index the bag
        // directly.
        ASSERT_EQ(bag.size(), 2u);
        EXPECT_EQ(bag[0]->info.level, 1);
        EXPECT_EQ(bag[1]->info.level, 2);
        for (const auto& quest : rig.game->quest_manager().quests()) EXPECT_GE(quest.progress, 0) << quest.id;
    }
    {
        SCOPED_TRACE("traversal paths");
        LoadRig rig;
        row("traversal paths in every path field").make(rig.save_file(), good);
        rig.load();
        const GameProgress& p = rig.game->game_progress();
        EXPECT_TRUE(p.v1_unlocked_abilities.empty());
        EXPECT_TRUE(p.lastrun_hero_inventory.empty());
        const auto& bag = rig.game->game_manager().hero->inventory->items;
        ASSERT_EQ(bag.size(), 1u) << "the item with a traversal path is dropped";
        EXPECT_EQ(bag[0]->info.resource_path, "Inventory/Items/Imported/the_knife");
        const Dict unlocks = rig.game->reward_unlocks().get_save_data();
        // Looks at what the game would save next, so a path with ".." that had been accepted
        // during the load would show up in these lists.
        for (const auto& list : {"unlocked_items", "unlocked_classes", "unlocked_cosmetics"})
            for (const auto& path : unlocks[list]) EXPECT_EQ(path.get<std::string>().find(".."), std::string::npos);
        const Dict research = rig.game->ability_research().get_save_data();
        EXPECT_EQ(research["current_research_path"].get<std::string>().find(".."), std::string::npos);
        // In this section the paths are keys and not values, so the refused one is looked up by
        // name.
        EXPECT_FALSE(research["abilities"].contains("../../etc/passwd"));
    }
}
