// Writing and loading a full late-game save: eight items in the bag and in the last run's snapshot,
// every field and section filled. BM_SaveGame is what the frame that saves pays: the record built, the
// text made, the file written, flushed to disk and renamed (the folder's entry is flushed at the end of
// the busy window, outside this figure). BM_SaveGameUpToFlush stops the same path just before the
// flush; BM_SaveText is the text alone and BM_SaveFileWrite the file step alone, folder flush
// included. BM_LoadGame is the load the title screen and Continue make: the file read and checked,
// the record and the sections restored, the bag rebuilt as items.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "core/ability_research_manager.hpp"
#include "core/achievement_manager.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/quest_manager.hpp"
#include "core/reward_unlock_manager.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace {

namespace fs = std::filesystem;

constexpr double FRAME = 1.0 / 60.0;

const std::vector<std::string> BAG = {"caltrops",        "endurance_kit", "gleaming_plate", "iron_fan",
                                      "physicians_pipe", "scrying_orb",   "warg_venom",     "warrior_skull"};

// Resource paths of the records in one folder of res/, as the registry names them.
std::vector<std::string> paths_in(const game::Game& g, const std::string& folder) {
    std::vector<std::string> out;
    for (const auto& entry : fs::directory_iterator(g.options().res_root / folder))
        if (entry.path().extension() == ".json") out.push_back(folder + "/" + entry.path().stem().string());
    return out;
}

// A game late in its life: every lasting field set, long run figures, all of the content unlocked
// and researched, quests and achievements under way, and a full bag.
struct LateGame {
    fs::path data_dir = fs::temp_directory_path() / "ember-bench-save";
    eng::SceneTree tree;
    game::Game game{tree, options(data_dir), std::make_unique<eng::DefaultRng>(7)};

    static game::GameOptions options(const fs::path& dir) {
        game::GameOptions o;
        o.headless = true;
        o.data_dir = dir;
        return o;
    }

    LateGame() {
        game::GameProgress& p = game.game_progress();
        p.new_game();
        game.game_manager().set_hero();
        game.game_manager().new_run();
        p.v1_disabled_bag_slots = 0;
        for (const auto& name : BAG)
            game.game_manager().hero->inventory->try_add_item(
                game::make_item(game.resources(), "Inventory/Items/Imported/" + name, 6));
        p.save_lastrun_stats();

        p.total_steps = 48213;
        p.total_kills = 1804;
        p.latest_killer = "enemy_last_queen_name";
        p.steps_taken_this_run = 2211;
        p.damage_dealt_this_run = 91877;
        p.damage_taken_this_run = 40213;
        p.total_kills_this_run = 93;
        p.total_rescues_this_run = 4;
        p.v1_population = 31;
        p.tutorial_floor_complete = p.saved_researcher = true;
        p.tutorial_npc_intro_dialogue_finished = p.spoke_to_bagman_first_time_in_village = true;
        p.showed_info_armor_and_health = p.showed_low_light_enemies_warning = p.showed_boss_info = true;
        p.showed_instant_battle_button = p.showed_info_resting = p.v2_unlocked = true;
        for (auto& [kind, seen] : p.seen_enemy) seen = true;
        p.v1_unlocked_abilities = paths_in(game, "Abilities/Standard");
        p.v1_gold = 123456;
        p.v1_xp = 160;
        p.v1_sp = 12;
        p.v1_current_floor = 27;

        for (const auto& item : paths_in(game, "Inventory/Items/Imported")) game.reward_unlocks().unlock_item(item);
        for (int i = 0; i < 6; ++i) game.ability_research().complete_research();
        for (int i = 0; i < 3; ++i) game.ability_research().increment_progress();
        game::QuestManager& quests = game.quest_manager();
        for (const auto& quest : quests.quests()) {
            game::QuestRecord* record = quests.find_quest(quest.id);
            record->progress = 7;
            record->status = game::QuestStatus::COMPLETED;
            quests.unclaimed_quests.push_back(quest.id);
            if (quests.unclaimed_quests.size() == 4) break;
        }
        game::AchievementManager& achievements = game.achievement_manager();
        for (auto stat : game::AchievementManager::STAT_NAMES) achievements.increment_stat(stat, 5000);
        for (const auto& a : achievements.achievements()) achievements.unclaimed_achievements.push_back(a.id);
        achievements.unclaimed_achievements.resize(3);
    }
    ~LateGame() {
        std::error_code ec;
        fs::remove_all(data_dir, ec);
    }

    // Lets a save's busy window pass, so the next request writes at once.
    void finish_save(eng::Task<>& save) {
        while (!save.is_done()) tree.step(FRAME);
    }
    std::uintmax_t file_bytes() const { return fs::file_size(data_dir / game::GameProgress::SAVE_FILE_NAME); }
};

void BM_SaveGame(benchmark::State& state) {
    eng::set_console_quiet(true);
    LateGame late;
    for (auto _ : state) {
        auto save = late.game.game_progress().save_game();
        state.PauseTiming();
        late.finish_save(save);
        state.ResumeTiming();
    }
    state.counters["file_bytes"] = static_cast<double>(late.file_bytes());
}
BENCHMARK(BM_SaveGame)->Unit(benchmark::kMillisecond);

void BM_SaveGameUpToFlush(benchmark::State& state) {
    eng::set_console_quiet(true);
    LateGame late;
    // The write seam ends the write once the text is in the temporary file, before it is flushed.
    eng::set_write_stage_hook(
        [](eng::WriteStage stage, const std::string&) { return stage != eng::WriteStage::WRITTEN; });
    for (auto _ : state) {
        auto save = late.game.game_progress().save_game();
        state.PauseTiming();
        late.finish_save(save);
        state.ResumeTiming();
    }
    eng::set_write_stage_hook({});
}
BENCHMARK(BM_SaveGameUpToFlush)->Unit(benchmark::kMillisecond);

void BM_SaveText(benchmark::State& state) {
    eng::set_console_quiet(true);
    LateGame late;
    auto save = late.game.game_progress().save_game();
    late.finish_save(save);
    const game::Dict& data = late.game.game_progress().save_data;
    for (auto _ : state) {
        std::string text = data.dump(1, '\t', false, game::Dict::error_handler_t::replace);
        benchmark::DoNotOptimize(text);
    }
}
BENCHMARK(BM_SaveText)->Unit(benchmark::kMillisecond);

void BM_SaveFileWrite(benchmark::State& state) {
    eng::set_console_quiet(true);
    LateGame late;
    auto save = late.game.game_progress().save_game();
    late.finish_save(save);
    const std::string text = late.game.game_progress().save_data.dump(1, '\t');
    const std::string path = game::GameProgress::save_path();
    for (auto _ : state) {
        if (!eng::write_file_atomic(path, text)) state.SkipWithError("the file could not be written");
    }
    state.counters["file_bytes"] = static_cast<double>(text.size());
}
BENCHMARK(BM_SaveFileWrite)->Unit(benchmark::kMillisecond);

void BM_LoadGame(benchmark::State& state) {
    eng::set_console_quiet(true);
    LateGame late;
    auto save = late.game.game_progress().save_game();
    late.finish_save(save);
    std::size_t bag = 0;
    for (auto _ : state) {
        auto load = late.game.game_progress().load_game();
        late.game.signal_bus().hero_set.emit();  // as Continue's new hero does: the bag is rebuilt
        if (!load.is_done() || !load.result()->good()) state.SkipWithError("the save did not load whole");
        bag = late.game.game_manager().hero->inventory->items.size();
    }
    state.counters["file_bytes"] = static_cast<double>(late.file_bytes());
    state.counters["bag_items"] = static_cast<double>(bag);
}
BENCHMARK(BM_LoadGame)->Unit(benchmark::kMillisecond);

}  // namespace
