/*
 * Checks how saved progress is written, read back, reset and deleted, using real files in a
 * temporary directory and a simulated clock. The fixture builds a GameProgress from links into its
 * own fields: four fake section owners that log their calls, a hero bag, a signal bus and a
 * resource cache. Most tests take a valid default record, patch a key, write it as the save file
 * and load it. A load fills the record and sections at once, then waits for the bus's hero_set
 * before it restores the bag. A save writes at once and then stays busy for a while, so tests must
 * advance the clock before they expect its task to be done.
 */
#include "core/game_progress.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/resource_cache.hpp"
#include "core/save_values.hpp"
#include "core/signal_bus.hpp"
#include "engine/clock.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "engine/scene_tree.hpp"
#include "temp_res.hpp"

namespace game {
// GoogleTest finds this by argument-dependent lookup, so it has to sit in the namespace of
// ItemRecord. The item's own floor is passed on, because the writer stores the floor it is given
// and a failure message would otherwise show a floor the item doesn't have.
void PrintTo(const ItemRecord& item, std::ostream* out) {
    *out << write_item_record(item, item.created_on_floor).dump();
}
}  // namespace game

using namespace game;
namespace fs = std::filesystem;

namespace {

// These four paths have a resource file in the fixture, so the loader accepts them. Paths that a
// test expects to be refused must stay out of this set.
constexpr std::string_view KNIFE = "Items/ItemData/the_knife";
constexpr std::string_view SHIELD = "Items/ItemData/round_shield";
constexpr std::string_view SHARPEN = "Abilities/sharpen";
constexpr std::string_view WARD = "Abilities/ward_up";

// A section owner that records what it is asked, into a journal shared by the four.
struct FakeSection : SaveSection {
    // Members are initialised in declaration order: fresh copies the parameter first, then data
    // takes it by move. With data declared before fresh, fresh would be copied from a value
    // already moved out.
    FakeSection(std::string name, std::vector<std::string>& journal, Dict fresh = Dict::object())
        : name(std::move(name)), journal(journal), fresh(fresh), data(std::move(fresh)) {}

    // Reading is not journaled, so a save leaves the journal as it was and the expected call lists
    // hold loads and resets alone.
    Dict get_save_data() override { return data; }
    // Merges key by key instead of replacing data, so a key that the section lacks keeps its old
    // value. A second load can therefore add to the first, which the unclaimed quests case relies
    // on.
    void load_save_data(const Dict& section) override {
        journal.push_back(name + ".load");
        for (auto it = section.begin(); it != section.end(); ++it) data[it.key()] = it.value();
    }
    // Replaces data as a whole, unlike a load, so nothing earned before survives.
    void reset_for_new_game() override {
        journal.push_back(name + ".reset");
        data = fresh;
    }

    std::string name;
    std::vector<std::string>& journal;
    Dict fresh;  // what a new game leaves
    Dict data;
};

// Owns whatever the GameProgress links point to, so those targets outlive the object under test.
// Tests may replace progress midway; the signal handlers reach it through the fixture and see the
// current one.
class ProgressTest : public ::testing::Test {
protected:
    ProgressTest() {
        // mkdtemp overwrites the six X characters in place, so it needs a writable buffer and the
        // string can't be const. The unique name keeps parallel test runs out of each other's
        // saves.
        std::string pattern = (fs::temp_directory_path() / "ember_save_XXXXXX").string();
        data_dir_ = mkdtemp(pattern.data());
        // The data directory is process-wide state. It has to match data_dir_, from which
        // save_file() and backup_file() build the paths that the tests inspect.
        eng::set_data_dir(data_dir_.string());
        for (auto path : {KNIFE, SHIELD}) res_.write(std::string(path) + ".json", R"({"record": "ItemInfo"})");
        for (auto path : {SHARPEN, WARD}) res_.write(std::string(path) + ".json", R"({"record": "Ability"})");
        cache_ = std::make_unique<ResourceCache>(res_.root());
        hero_.modified_stats = std::make_shared<CharacterStats>();
        bus_.save_game_started.connect([this] { events.push_back("started"); });
        // The end of a save is announced twice: once while is_saving() is still true and once
        // after it has turned false. Sampling the flag inside the handler lets the event list tell
        // the two apart.
        bus_.save_game_finished.connect(
            [this] { events.push_back(progress->is_saving() ? "finished(busy)" : "finished"); });
        bus_.save_game_loaded.connect([this] { events.push_back("loaded"); });
        bus_.save_game_deleted.connect([this] { events.push_back("deleted"); });
        progress = make_progress();
    }
    // The progress object goes first, while its directory and links are still in place. The write
    // hook and data directory are global and would otherwise carry over into the next test.
    // Removal uses the error_code overload, so a failed clean-up doesn't throw out of the
    // destructor.
    ~ProgressTest() override {
        progress.reset();
        eng::set_write_stage_hook({});
        eng::set_data_dir("");
        std::error_code ec;
        fs::remove_all(data_dir_, ec);
    }

    // The lambdas read the fixture when they are called, so a test can change test_mode or bag
    // after construction and the next save sees it. Without a quest owner the quests link is null,
    // which is how the tests at the end get a section that nobody claims.
    std::unique_ptr<GameProgress> make_progress(bool with_quest_owner = true) {
        GameProgressLinks links;
        links.bus = &bus_;
        links.c_pan = &c_pan_;
        links.resources = cache_.get();
        links.is_test_mode = [this] { return test_mode; };
        links.hero = [this] { return &hero_; };
        links.hero_bag = [this] { return bag; };
        links.restore_hero_bag = [this](std::vector<ItemRecord> items) {
            restored_bag = std::move(items);
            events.push_back("bag restored");
        };
        links.research = &research;
        links.reward_unlocks = &unlocks;
        links.quests = with_quest_owner ? &quests : nullptr;
        links.achievements = &achievements;
        return std::make_unique<GameProgress>(std::move(links));
    }

    // Converts seconds to whole physics frames and runs the tree until that frame is reached.
    // Rounding matters because the division can land just under a whole number: with a step of
    // 1/60 s, 0.6 s could come out as 35.999 and truncate to 35 instead of 36.
    void run_for(double seconds) {
        const auto end = tree_.frame() + static_cast<std::uint64_t>(std::lround(seconds / eng::PHYSICS_DT));
        tree_.run(clock_, [&] { return tree_.frame() < end; });
    }
    // Saves and lets the busy window pass.
    void save_now() {
        auto task = progress->save_game();
        // One busy window fits into 0.6 s: the test of overlapping saves finds the first window
        // still open at 0.3 s and over by 0.55 s. A longer window needs a larger value here and in
        // default_file().
        run_for(0.6);
        // A fatal assertion returns from this helper alone; the calling test carries on after the
        // failure.
        ASSERT_TRUE(task.is_done());
    }

    std::string save_file() const { return (data_dir_ / GameProgress::SAVE_FILE_NAME).string(); }
    std::string backup_file() const { return (data_dir_ / GameProgress::BACKUP_FILE_NAME).string(); }
    // Binary mode keeps the bytes as they are, since several tests compare whole files. A file
    // that can't be opened gives an empty text, the same as an empty file does.
    static std::string read_text(const std::string& path) {
        std::ifstream in(path, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // The temporary stream is closed at the end of the statement, so the text is on disk before a
    // following load_game() opens the file. Opening it truncates what an earlier case wrote.
    void write_save(std::string_view text) const { std::ofstream(save_file(), std::ios::binary) << text; }
    // With exceptions turned off, bad JSON gives a discarded value instead of a throw. Check
    // is_object() before trusting keys, as a missing file also ends up here as unparsable text.
    Dict saved_json() const { return Dict::parse(read_text(save_file()), nullptr, false); }

    // A valid current file of a default record with its sections, for tests that patch single keys.
    Dict default_file() {
        // A separate object does the save, so the fields of progress stay untouched. The sections
        // and the bag still come from the fixture as it stands, so a test that has changed a
        // fake's data gets that data in the result.
        auto fresh = make_progress();
        Dict data;
        {
            auto task = fresh->save_game();
            run_for(0.6);
            data = fresh->save_data;
        }
        // Removes the traces of the helper's own save, so a test starts without a save file and
        // with empty logs. A backup file is not removed; tests that inspect it across several
        // cases delete it themselves.
        fs::remove(save_file());
        events.clear();
        journal.clear();
        return data;
    }

    fs::path data_dir_;
    test::TempRes res_;
    std::unique_ptr<ResourceCache> cache_;
    eng::SceneTree tree_;
    eng::VirtualClock clock_;
    SignalBus bus_;
    CPan c_pan_;
    Character hero_;

    // Declared before the four fakes, which bind a reference to it. Sharing one list is what makes
    // the order of calls across different sections checkable.
    std::vector<std::string> journal;
    FakeSection research{"research", journal};
    // Has defaults that are not empty, so a reset to them can be told from a section that was
    // merely cleared or left alone.
    FakeSection unlocks{"unlocks", journal, Dict{{"unlocked", {"default_a", "default_b"}}}};
    FakeSection quests{"quests", journal};
    FakeSection achievements{"achievements", journal};
    bool test_mode = false;
    std::vector<ItemRecord> bag;
    // An empty optional means the restore link was not called; an empty list inside it means it
    // was called with no items. The test of a malformed bag depends on that difference.
    std::optional<std::vector<ItemRecord>> restored_bag;
    std::vector<std::string> events;
    std::unique_ptr<GameProgress> progress;
};

// Gives every saved field a value other than the one a fresh record saves.
void fill_every_saved_field(GameProgress& p) {
    // The counts run from 101 upwards without repeating, so a key written from or read into the
    // wrong field changes a value that some comparison sees.
    p.total_steps = 101;
    p.total_kills = 102;
    p.latest_killer = "enemy_mage_name";
    p.steps_taken_this_run = 103;
    p.damage_dealt_this_run = 104;
    p.damage_taken_this_run = 105;
    p.total_kills_this_run = 106;
    p.total_rescues_this_run = 107;
    // A fresh record saves false here, while a reset or a refused value gives true. Tests of those
    // two set the field to false first, or the expected true would prove nothing.
    p.lastrun_displayed_stats = true;
    p.lastrun_latest_killer = "Torchlight";
    p.lastrun_steps_taken_this_run = 108;
    p.lastrun_v1_current_floor = 109;
    p.lastrun_total_kills_this_run = 110;
    p.lastrun_total_rescues_this_run = 111;
    p.lastrun_gold_collected_this_run = 112;
    p.lastrun_xp_collected_this_run = 113;
    p.lastrun_sp_collected_this_run = 114;
    p.lastrun_hero_inventory = {ItemRecord{std::string(SHIELD), 2, {1, 2, 3, 4, 5}, {std::string(WARD)}, 1}};
    p.lastrun_hero_max_hp = 115;
    p.lastrun_hero_max_armor = 116;
    p.lastrun_hero_min_attack = 117;
    p.lastrun_hero_max_attack = 118;
    p.lastrun_hero_speed = 119;
    p.v1_unlocked = false;
    p.v1_population = 120;
    p.v1_unlocked_abilities = {std::string(SHARPEN), std::string(WARD)};
    p.tutorial_floor_complete = true;
    p.saved_researcher = true;
    p.tutorial_npc_intro_dialogue_finished = true;
    p.spoke_to_bagman_first_time_in_village = true;
    p.showed_info_armor_and_health = true;
    p.showed_low_light_enemies_warning = true;
    p.showed_boss_info = true;
    p.showed_instant_battle_button = true;
    p.showed_info_resting = true;
    p.v2_unlocked = true;
    p.seen_enemy[3] = true;
    p.seen_enemy[14] = true;
    p.v1_gold = 121;
    p.v1_xp = 122;
    p.v1_sp = 123;
    // Has to stay between 0 and BAG_SLOTS: a value outside is refused on load, and the round trip
    // would then fail for a reason unrelated to the key itself.
    p.v1_disabled_bag_slots = 3;
    // The floor of the run is also what gets written into the bag's item records, so the round
    // trip gives its items floor 7 to compare equal after loading.
    p.v1_current_floor = 7;
    p.crt_filter_enabled = true;
}

// The exact top-level order of the file, compared as a list. A new saved field needs an entry at
// the place where it is written, and also a non-default value in fill_every_saved_field(), or the
// round trip test reports it.
const std::vector<std::string> FILE_KEYS = {
    "version",
    "total_steps",
    "total_kills",
    "latest_killer",
    "steps_taken_this_run",
    "damage_dealt_this_run",
    "damage_taken_this_run",
    "total_kills_this_run",
    "total_rescues_this_run",
    "lastrun_displayed_stats",
    "lastrun_latest_killer",
    "lastrun_steps_taken_this_run",
    "lastrun_v1_current_floor",
    "lastrun_total_kills_this_run",
    "lastrun_total_rescues_this_run",
    "lastrun_gold_collected_this_run",
    "lastrun_xp_collected_this_run",
    "lastrun_sp_collected_this_run",
    "lastrun_hero_inventory",
    "lastrun_hero_max_hp",
    "lastrun_hero_max_armor",
    "lastrun_hero_min_attack",
    "lastrun_hero_max_attack",
    "lastrun_hero_speed",
    "v1_unlocked",
    "v1_population",
    "v1_unlocked_abilities",
    "tutorial_floor_complete",
    "saved_researcher",
    "tutorial_npc_intro_dialogue_finished",
    "spoke_to_bagman_first_time_in_village",
    "showed_info_armor_and_health",
    "showed_low_light_enemies_warning",
    "showed_boss_info",
    "showed_instant_battle_button",
    "showed_info_resting",
    "v2_unlocked",
    "seen_enemy",
    "v1_gold",
    "v1_xp",
    "v1_sp",
    "v1_disabled_bag_slots",
    "v1_current_floor",
    "player_inventory",
    "ability_research",
    "reward_unlocks",
    "quests",
    "achievements",
    "crt_filter_enabled",
};

// ---- the file ----------------------------------------------------------------------------------

TEST_F(ProgressTest, EveryKeyRoundTrips) {
    // Taken before the fields and sections are filled, because the helper saves the fakes' current
    // data and would otherwise return the changed sections as defaults.
    Dict defaults = default_file();

    fill_every_saved_field(*progress);
    // Records come back with the floor they were written on (7), whatever the item's own.
    bag = {ItemRecord{std::string(KNIFE), 3, {4, 1, 2, 5, 1}, {std::string(SHARPEN)}, 7},
           ItemRecord{std::string(SHIELD), 1, {}, {}, 7}};
    research.data = {{"current", "Abilities/sharpen"}, {"progress", 4}};
    unlocks.data = {{"unlocked", {"a", "b", "c"}}};
    quests.data = {{"active", {{{"id", 1}}}}};
    achievements.data = {{"kills", 40}};
    save_now();
    const std::string first_text = read_text(save_file());
    const Dict first = saved_json();
    ASSERT_TRUE(first.is_object());

    // Every key differs from a default record, so a key that is written but not read back shows below.
    for (auto it = first.begin(); it != first.end(); ++it) {
        // The version is the same in both files by design, so it is exempt from the comparison.
        if (it.key() != "version") {
            EXPECT_NE(it.value(), defaults[it.key()]) << it.key();
        }
    }

    // A fresh launch with fresh services.
    std::vector<std::string> other_journal;
    // A separate journal and empty starting data: whatever these fakes hold after the load can
    // only have come from the file.
    FakeSection fresh_research{"research", other_journal}, fresh_unlocks{"unlocks", other_journal},
        fresh_quests{"quests", other_journal}, fresh_achievements{"achievements", other_journal};
    // The hero, pan and test mode links are left unset here, so this load and the save after it
    // also have to work without them.
    GameProgressLinks links;
    links.bus = &bus_;
    links.resources = cache_.get();
    // Feeds the restored items back as the bag, so the second save writes what the load produced
    // and not the original list.
    links.hero_bag = [this] { return restored_bag.value_or(std::vector<ItemRecord>{}); };
    links.restore_hero_bag = [this](std::vector<ItemRecord> items) { restored_bag = std::move(items); };
    links.research = &fresh_research;
    links.reward_unlocks = &fresh_unlocks;
    links.quests = &fresh_quests;
    links.achievements = &fresh_achievements;
    progress = std::make_unique<GameProgress>(std::move(links));
    auto load = progress->load_game();
    // Stands in for the hero entering the game. Until this signal the load task stays suspended
    // and the bag is not restored.
    bus_.hero_set.emit();
    ASSERT_TRUE(load.is_done());
    ASSERT_TRUE(restored_bag.has_value());
    EXPECT_EQ(*restored_bag, bag);
    EXPECT_EQ(fresh_research.data, research.data);
    EXPECT_EQ(fresh_unlocks.data, unlocks.data);
    EXPECT_EQ(fresh_quests.data, quests.data);
    EXPECT_EQ(fresh_achievements.data, achievements.data);

    // Saving what was loaded writes the same file again.
    save_now();
    // A key that was written but not read would fall back to its default and change the text. The
    // earlier check that the values differ from the defaults is what makes this equality
    // meaningful.
    EXPECT_EQ(read_text(save_file()), first_text);
}

TEST_F(ProgressTest, FileListsTheKeysInOrderWithTabIndentation) {
    bag = {ItemRecord{std::string(KNIFE), 2, {}, {}, 1}};
    // Differs from the item's own floor of 1, so the later check for 4 shows which of the two was
    // written.
    progress->v1_current_floor = 4;
    save_now();
    Dict saved = saved_json();
    ASSERT_TRUE(saved.is_object());
    std::vector<std::string> keys;
    for (auto it = saved.begin(); it != saved.end(); ++it) keys.push_back(it.key());
    EXPECT_EQ(keys, FILE_KEYS);
    EXPECT_EQ(saved["version"], 9);

    std::istringstream lines(read_text(save_file()));
    std::string line;
    std::getline(lines, line);
    EXPECT_EQ(line, "{");
    std::getline(lines, line);
    EXPECT_EQ(line, "\t\"version\": 9,");
    std::size_t deepest = 0;
    while (std::getline(lines, line)) {
        // Finds the first character after the tabs, so its position equals the indentation depth.
        // A blank line or one of tabs alone gives npos and stops the test before the index below
        // is used.
        const std::size_t tabs = line.find_first_not_of('\t');
        ASSERT_NE(tabs, std::string::npos);
        EXPECT_NE(line[tabs], ' ') << "indented with spaces: " << line;
        deepest = std::max(deepest, tabs);
    }
    EXPECT_EQ(deepest, 4u);  // player_inventory > record > stat_bonuses > bonus

    // The item record, with the run's floor as its floor.
    Dict record = saved["player_inventory"][0];
    std::vector<std::string> record_keys;
    for (auto it = record.begin(); it != record.end(); ++it) record_keys.push_back(it.key());
    EXPECT_EQ(record_keys,
              (std::vector<std::string>{"item_info_path", "level", "stat_bonuses", "abilities", "created_on_floor"}));
    EXPECT_EQ(record["created_on_floor"], 4);
    std::vector<std::string> bonus_keys;
    for (auto it = record["stat_bonuses"].begin(); it != record["stat_bonuses"].end(); ++it)
        bonus_keys.push_back(it.key());
    EXPECT_EQ(bonus_keys, (std::vector<std::string>{"max_hp", "armor", "min_attack", "max_attack", "speed"}));

    Dict seen = Dict::object();
    // Enemy kinds run from 1 to 14 and are written with their number as a text key, even those not
    // yet seen.
    for (int kind = 1; kind <= 14; ++kind) seen[std::to_string(kind)] = false;
    EXPECT_EQ(saved["seen_enemy"], seen);
}

// ---- saving ------------------------------------------------------------------------------------

TEST_F(ProgressTest, SavesAskedWhileBusyMakeOneMoreWriteOfTheLatestState) {
    int writes = 0;
    eng::set_write_stage_hook([&](eng::WriteStage stage, const std::string&) {
        // Each write passes the OPENED stage once, so counting that stage counts writes. Returning
        // true lets the write go on; the failure test returns false to stop it.
        writes += stage == eng::WriteStage::OPENED;
        return true;
    });
    eng::ConsoleCapture capture;
    progress->v1_current_floor = 2;
    auto first = progress->save_game();
    EXPECT_TRUE(progress->is_saving());
    EXPECT_EQ(saved_json()["v1_current_floor"], 2);  // on disk before the wait

    run_for(0.2);
    progress->v1_current_floor = 3;
    // Asked at 0.2 s, inside the first window, so it only marks that another write is due. The
    // value 3 never reaches the disk: by the time the window ends the floor is 4, and the second
    // and third requests share that one write.
    auto second = progress->save_game();
    run_for(0.1);
    progress->v1_current_floor = 4;
    auto third = progress->save_game();
    EXPECT_FALSE(second.is_done()) << "a caller that waits goes on only once its state is on disk";
    EXPECT_EQ(writes, 1);

    // The clock now stands at 0.55 s. The second write has just happened and opened a window of
    // its own, so its callers are still waiting although their state is already on disk.
    run_for(0.25);  // the first window has ended: one more write, of the latest state
    EXPECT_EQ(writes, 2);
    EXPECT_EQ(saved_json()["v1_current_floor"], 4);
    EXPECT_FALSE(second.is_done());
    EXPECT_TRUE(progress->is_saving());

    run_for(0.5);  // and its own window
    EXPECT_TRUE(first.is_done());
    EXPECT_TRUE(second.is_done());
    EXPECT_TRUE(third.is_done());
    EXPECT_FALSE(progress->is_saving());
    EXPECT_EQ(writes, 2);
    // One busy stretch for the saving indicator.
    EXPECT_EQ(events, (std::vector<std::string>{"started", "finished(busy)", "finished"}));
    // One success line per write, so three requests give two lines.
    EXPECT_EQ(capture.count(eng::LogLevel::INFO), 2u) << capture.text();
    EXPECT_TRUE(capture.contains("Game saved to: " + data_dir_.string())) << capture.text();

    // A request made while the busy save announces its end gets a save of its own.
    std::optional<eng::Task<>> late;
    auto asking = bus_.save_game_finished.connect([&] {
        // The is_saving() test picks the busy announcement. Checking late keeps the request to a
        // single one; without it, the extra save's own busy announcement would ask for yet
        // another.
        if (!late && progress->is_saving()) {
            // Set inside the handler, so finding 6 on disk proves that a write happened after the
            // announcement.
            progress->v1_current_floor = 6;
            late = progress->save_game();
        }
    });
    save_now();
    ASSERT_TRUE(late.has_value());
    run_for(0.6);
    EXPECT_TRUE(late->is_done());
    EXPECT_EQ(saved_json()["v1_current_floor"], 6);
    // Two writes from the first part, one from save_now() and one for the late request.
    EXPECT_EQ(writes, 4);
}

// In test mode the task is finished as soon as it returns: no event, no busy window, and not even
// the in-memory save_data is filled.
TEST_F(ProgressTest, TestModeWritesNothing) {
    test_mode = true;
    auto task = progress->save_game();
    EXPECT_TRUE(task.is_done());
    EXPECT_FALSE(fs::exists(save_file()));
    EXPECT_FALSE(progress->is_saving());
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(progress->save_data.empty());
}

TEST_F(ProgressTest, FailedWriteKeepsThePreviousFileAndIsNotReportedAsSaved) {
    progress->v1_current_floor = 2;
    save_now();
    const std::string before = read_text(save_file());

    // Stops the write at each of three stages in turn. The old file must survive byte for byte
    // wherever the failure falls.
    for (auto stage : {eng::WriteStage::OPENED, eng::WriteStage::WRITTEN, eng::WriteStage::SYNCED}) {
        SCOPED_TRACE(static_cast<int>(stage));
        eng::set_write_stage_hook([stage](eng::WriteStage at, const std::string&) { return at != stage; });
        eng::ConsoleCapture capture;
        events.clear();
        // Has to differ from the 2 in the existing file, or an overwritten file could look the
        // same as a kept one.
        progress->v1_current_floor = 3;
        save_now();
        EXPECT_EQ(read_text(save_file()), before);
        EXPECT_FALSE(capture.contains("Game saved to")) << capture.text();
        EXPECT_GE(capture.count(eng::LogLevel::ERROR), 1u);
        // The saving indicator still hears the end, and later saves are not locked out.
        EXPECT_EQ(events, (std::vector<std::string>{"started", "finished(busy)", "finished"}));
        EXPECT_FALSE(progress->is_saving());
    }
    eng::set_write_stage_hook({});
    // With the hook gone, the same state that failed three times now gets through, so a failure
    // leaves nothing behind that blocks later saves.
    save_now();
    EXPECT_EQ(saved_json()["v1_current_floor"], 3);
    // Looks for leftover temporary files from the stopped writes, which would otherwise pile up
    // beside the save.
    for (const auto& entry : fs::directory_iterator(data_dir_))
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
}

// ---- loading -----------------------------------------------------------------------------------

TEST_F(ProgressTest, FirstLaunchWithoutFileChangesNothing) {
    eng::ConsoleCapture capture;
    // Set to a value that a reset would clear, so keeping it shows that a missing file is not
    // treated like an outdated one.
    progress->tutorial_floor_complete = true;
    auto task = progress->load_game();
    EXPECT_TRUE(task.is_done());
    EXPECT_TRUE(capture.contains("No save file found"));
    EXPECT_TRUE(progress->tutorial_floor_complete);
    // A record that was never loaded keeps its own starting count. After a reset or a refused
    // value the tests compare with CPan::disabled_item_slots instead.
    EXPECT_EQ(progress->v1_disabled_bag_slots, GameProgress::START_DISABLED_BAG_SLOTS);
    EXPECT_TRUE(events.empty());
    EXPECT_TRUE(journal.empty());
}

TEST_F(ProgressTest, OutdatedOrUnreadableFileResetsProgressAndIsKept) {
    // Separates two kinds of rejection. Readable objects with an old, missing or non-numeric
    // version are outdated and log no error; text that doesn't parse or isn't an object is corrupt
    // and does. The array case parses as "ok" and still counts as corrupt, so the parse result
    // alone doesn't decide it.
    struct Case {
        const char* label;
        std::string text;
        const char* parse_result;
        const char* notice;
        bool unreadable;
    };
    const Case cases[] = {
        {"version 8", R"({"version": 8, "tutorial_floor_complete": true})", "ok", "Save file is outdated, resetting...",
         false},
        {"no version", R"({"tutorial_floor_complete": true})", "ok", "Save file is outdated, resetting...", false},
        {"version as text", R"({"version": "9", "tutorial_floor_complete": true})", "ok",
         "Save file is outdated, resetting...", false},
        {"not JSON", "{\"version\": 9, \"total_steps\": ", "null", "RESEEDING FROM CORRUPT SAVE", true},
        {"JSON null", "null", "null", "RESEEDING FROM CORRUPT SAVE", true},
        {"not an object", "[9, true]", "ok", "RESEEDING FROM CORRUPT SAVE", true},
        {"empty file", "", "null", "RESEEDING FROM CORRUPT SAVE", true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case must produce its own copy; one left by the previous case would hide a missing
        // backup.
        fs::remove(backup_file());
        write_save(c.text);
        progress->tutorial_floor_complete = true;
        progress->crt_filter_enabled = true;
        progress->lastrun_displayed_stats = false;
        unlocks.data = {{"unlocked", {"earned"}}};
        journal.clear();
        events.clear();
        eng::ConsoleCapture capture;

        auto task = progress->load_game();
        EXPECT_TRUE(task.is_done());  // no wait for the hero
        EXPECT_EQ(task.result()->outcome, LoadOutcome::RESET);
        EXPECT_TRUE(capture.contains(std::string("PARSE RESULT: ") + c.parse_result)) << capture.text();
        EXPECT_TRUE(capture.contains(c.notice)) << capture.text();
        EXPECT_TRUE(capture.contains("Game progress reset to defaults!"));
        EXPECT_FALSE(progress->tutorial_floor_complete);
        EXPECT_TRUE(progress->crt_filter_enabled);
        EXPECT_TRUE(progress->lastrun_displayed_stats);
        EXPECT_EQ(unlocks.data, unlocks.fresh);
        // A rejected file resets the unlocks and quests alone. Research and achievements are not
        // called, in contrast to new_game(), which resets the four of them.
        EXPECT_EQ(journal, (std::vector<std::string>{"unlocks.reset", "quests.reset"}));
        EXPECT_EQ(events, (std::vector<std::string>{"loaded"}));
        // Loading doesn't rewrite the save; the bad text stays in place until the next save.
        EXPECT_EQ(read_text(save_file()), c.text);
        // The next save replaces the file, so what the reset leaves behind is kept first.
        EXPECT_EQ(read_text(backup_file()), c.text);
        EXPECT_TRUE(task.result()->backed_up);
        EXPECT_EQ(capture.count(eng::LogLevel::ERROR) >= 1, c.unreadable) << capture.text();
    }
}

TEST_F(ProgressTest, BrokenFileIsBackedUpBeforeTheNextSaveReplacesIt) {
    // Cut off before the closing brace, as a write that stopped halfway might leave it. The gold
    // value is readable by eye but the text as a whole doesn't parse.
    const std::string broken = "{\"version\": 9, \"v1_gold\": 4";
    write_save(broken);
    auto load = progress->load_game();
    save_now();
    EXPECT_EQ(read_text(backup_file()), broken);
    EXPECT_TRUE(saved_json().is_object());
}

TEST_F(ProgressTest, NewerVersionIsReadAndKeptBeforeASaveRewritesIt) {
    Dict file = default_file();
    // One above the version this build writes. A higher number is accepted, whereas 8 leads to a
    // reset.
    file["version"] = 10;
    file["tutorial_floor_complete"] = true;
    // The fraction is cut off, not rounded: 12.9 becomes 12.
    file["v1_gold"] = 12.9;  // older writers stored reals
    write_save(file.dump());
    auto task = progress->load_game();
    bus_.hero_set.emit();
    ASSERT_TRUE(task.is_done());
    EXPECT_TRUE(task.result()->good());
    EXPECT_EQ(task.result()->version, 10);
    EXPECT_TRUE(progress->tutorial_floor_complete);
    EXPECT_EQ(progress->v1_gold, 12);

    // The save writes what this build knows, as version 9; the newer build's file stays in the copy.
    save_now();
    EXPECT_EQ(saved_json()["version"], 9);
    // Compares parsed values, so the copy must hold the same data as the newer file, including the
    // version 10 that the save has just replaced with 9.
    EXPECT_EQ(Dict::parse(read_text(backup_file()), nullptr, false), file);
}

// A missing section leaves its owner uncalled, with one exception: the unlocks are reset, because
// otherwise they would keep what was earned in the session before the load.
TEST_F(ProgressTest, SectionsAreHandedOverInOrder) {
    struct Case {
        const char* label;
        std::vector<std::string> drop;
        std::vector<std::string> journal;
    };
    const Case cases[] = {
        {"all present", {}, {"research.load", "unlocks.load", "quests.load", "achievements.load"}},
        {"no unlock section",
         {"reward_unlocks"},
         {"research.load", "unlocks.reset", "quests.load", "achievements.load"}},
        {"only unlocks", {"ability_research", "quests", "achievements"}, {"unlocks.load"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Dict file = default_file();
        for (const auto& key : c.drop) file.erase(key);
        write_save(file.dump());
        // Set after default_file(), so the file doesn't contain it and both a load and a reset
        // have something to replace.
        unlocks.data = {{"unlocked", {"earned"}}};
        auto task = progress->load_game();
        // Checked before hero_set is emitted: sections are delivered during the call to
        // load_game(), not after the wait.
        EXPECT_EQ(journal, c.journal);
        // Without its section the unlock service holds exactly its defaults.
        if (std::find(c.drop.begin(), c.drop.end(), "reward_unlocks") != c.drop.end()) {
            EXPECT_EQ(unlocks.data, unlocks.fresh);
        }
        // Lets the suspended load finish within its own case before the next one writes another
        // file.
        bus_.hero_set.emit();
    }

    // An old file's separate unclaimed quests go to the quest service after the quest section.
    Dict file = default_file();
    // A top-level key that current saves don't write. It reaches the quest owner as a second load,
    // so that owner has to accept a section holding just part of its data.
    file["unclaimed_quests"] = {{"unclaimed", {"quest_a"}}};
    write_save(file.dump());
    auto task = progress->load_game();
    EXPECT_EQ(journal, (std::vector<std::string>{"research.load", "unlocks.load", "quests.load", "achievements.load",
                                                 "quests.load"}));
    EXPECT_EQ(quests.data["unclaimed"], Dict({"quest_a"}));
}

TEST_F(ProgressTest, LoadRestoresTheRecordAtOnceAndTheBagOnceTheHeroExists) {
    Dict file = default_file();
    file["v1_population"] = 5;
    file["player_inventory"] = {{{"item_info_path", KNIFE}, {"level", 2}}};
    write_save(file.dump());

    auto task = progress->load_game();
    // The task is pending but the population is already set: code that runs before the hero exists
    // can rely on the record, though not on the bag.
    EXPECT_FALSE(task.is_done());
    EXPECT_EQ(progress->v1_population, 5);
    EXPECT_FALSE(restored_bag.has_value());
    EXPECT_TRUE(events.empty());

    bus_.hero_set.emit();
    EXPECT_TRUE(task.is_done());
    // The bag comes before the announcement, so listeners to save_game_loaded find the items in
    // place.
    EXPECT_EQ(events, (std::vector<std::string>{"bag restored", "loaded"}));
    ASSERT_TRUE(restored_bag.has_value());
    ASSERT_EQ(restored_bag->size(), 1u);
    EXPECT_EQ((*restored_bag)[0].item_info_path, KNIFE);
    EXPECT_EQ((*restored_bag)[0].level, 2);
}

TEST_F(ProgressTest, SeenEnemiesAreReadByNumber) {
    Dict file = default_file();
    file["seen_enemy"] = {{"3", true}};
    write_save(file.dump());
    auto first = progress->load_game();
    // Starts from the default map, since kinds that the file doesn't mention are still present
    // after a load, as not seen.
    SeenEnemies expected = GameProgress::default_seen_enemy();
    expected[3] = true;
    EXPECT_EQ(progress->seen_enemy, expected);

    // Numbers that are no enemy kind are kept; keys that are no number, and values that are no flag, are not.
    file["seen_enemy"] = {{"99", true}, {"goblin", true}, {"4", 1}, {"5", false}};
    write_save(file.dump());
    eng::ConsoleCapture capture;
    // The first load is still waiting for the hero here. The second restores the record
    // regardless, and replaces the earlier map: kind 3 is back to not seen.
    auto second = progress->load_game();
    expected = GameProgress::default_seen_enemy();
    expected[99] = true;
    EXPECT_EQ(progress->seen_enemy, expected);
    EXPECT_TRUE(capture.contains("\"goblin\"")) << capture.text();
    EXPECT_TRUE(capture.contains("\"4\"")) << capture.text();
}

TEST_F(ProgressTest, WrongTypedValuesTakeTheirDefaults) {
    // Pairs a bad value with a check that the field took its default. Range errors are treated
    // like type errors: a value out of bounds is dropped, not clamped, so a floor of 0 gives 1 and
    // BAG_SLOTS + 1 gives the normal count of locked slots.
    struct Case {
        const char* key;
        Dict bad;
        std::function<bool(const GameProgress&)> took_default;
    };
    const Case cases[] = {
        {"total_steps", "many", [](const GameProgress& p) { return p.total_steps == 0; }},
        {"latest_killer", 5, [](const GameProgress& p) { return p.latest_killer == GameProgress::NO_KILLER; }},
        {"lastrun_displayed_stats", "yes", [](const GameProgress& p) { return p.lastrun_displayed_stats; }},
        {"v1_population", nullptr, [](const GameProgress& p) { return p.v1_population == 1; }},
        {"v1_current_floor", true, [](const GameProgress& p) { return p.v1_current_floor == 1; }},
        {"v1_gold", 1e300, [](const GameProgress& p) { return p.v1_gold == 0; }},
        {"v1_disabled_bag_slots", "6",
         [](const GameProgress& p) { return p.v1_disabled_bag_slots == CPan::disabled_item_slots; }},
        {"tutorial_floor_complete", 1, [](const GameProgress& p) { return !p.tutorial_floor_complete; }},
        {"crt_filter_enabled", "on", [](const GameProgress& p) { return !p.crt_filter_enabled; }},
        // Out of range: counts below 0, a floor below 1, more locked slots than the bag has, a stat past
        // its bound, a count past 2^53, a name longer than any name key.
        {"total_kills", -1, [](const GameProgress& p) { return p.total_kills == 0; }},
        {"v1_current_floor", 0, [](const GameProgress& p) { return p.v1_current_floor == 1; }},
        {"v1_disabled_bag_slots", -3,
         [](const GameProgress& p) { return p.v1_disabled_bag_slots == CPan::disabled_item_slots; }},
        {"v1_disabled_bag_slots", GameProgress::BAG_SLOTS + 1,
         [](const GameProgress& p) { return p.v1_disabled_bag_slots == CPan::disabled_item_slots; }},
        {"lastrun_hero_speed", STAT_LIMIT + 1, [](const GameProgress& p) { return p.lastrun_hero_speed == 0; }},
        {"v1_population", MAX_SAVED_COUNT + 1, [](const GameProgress& p) { return p.v1_population == 1; }},
        {"latest_killer", std::string(GameProgress::MAX_SAVED_TEXT + 1, 'k'),
         [](const GameProgress& p) { return p.latest_killer == GameProgress::NO_KILLER; }},
        {"seen_enemy", Dict::array({true}),
         [](const GameProgress& p) { return p.seen_enemy == GameProgress::default_seen_enemy(); }},
        {"v1_unlocked_abilities", "Abilities/sharpen",
         [](const GameProgress& p) { return p.v1_unlocked_abilities.empty(); }},
        {"lastrun_hero_inventory", Dict::object(),
         [](const GameProgress& p) { return p.lastrun_hero_inventory.empty(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.key);
        Dict file = default_file();
        file[c.key] = c.bad;
        write_save(file.dump());
        // Fills the record with other values after the file is written. A refused key must then
        // actively set its default; one that is merely skipped would keep the filled value and
        // fail.
        fill_every_saved_field(*progress);
        progress->lastrun_displayed_stats = false;
        fs::remove(backup_file());
        eng::ConsoleCapture capture;
        auto task = progress->load_game();
        EXPECT_TRUE(c.took_default(*progress));
        // The key appears in quotes in the log, so the message tells which value was refused.
        EXPECT_TRUE(capture.contains(std::string("\"") + c.key + "\"")) << capture.text();
        EXPECT_EQ(progress->total_kills, 0);  // the other keys are read as usual
        bus_.hero_set.emit();
        EXPECT_EQ(events.back(), "loaded");
        // Loaded, but not whole: the file as it was is kept before a save drops the refused value.
        ASSERT_TRUE(task.is_done());
        EXPECT_EQ(task.result()->outcome, LoadOutcome::RESTORED);
        // RESTORED says that the record was taken over, good() that nothing in it was refused.
        // Code that needs to know whether the load was complete has to ask good().
        EXPECT_FALSE(task.result()->good());
        EXPECT_EQ(read_text(backup_file()), file.dump());
    }

    // A section that is no object is treated as missing; so is a bag that is no list.
    Dict file = default_file();
    file["quests"] = 7;
    file["reward_unlocks"] = Dict::array();
    file["player_inventory"] = "knife";
    write_save(file.dump());
    eng::ConsoleCapture capture;
    auto task = progress->load_game();
    bus_.hero_set.emit();
    // The malformed quests are not handed over at all, while the malformed unlocks cause a reset,
    // the same as when those sections are absent.
    EXPECT_EQ(journal, (std::vector<std::string>{"research.load", "unlocks.reset", "achievements.load"}));
    ASSERT_TRUE(restored_bag.has_value());
    // Even with an unusable bag the restore link is called, with an empty list, so the hero
    // doesn't keep items from before the load.
    EXPECT_TRUE(restored_bag->empty());
    for (auto key : {"\"quests\"", "\"reward_unlocks\"", "\"player_inventory\""})
        EXPECT_TRUE(capture.contains(key)) << key << "\n" << capture.text();
}

TEST_F(ProgressTest, PathsFromTheFileAreTakenOnlyFromTheRegistry) {
    const std::string outside = (res_.outside() / "secret").string();
    // The file outside the resource root exists and holds a valid ability. Its refusal therefore
    // comes from the path and not from a missing file.
    res_.write("secret.json", R"({"record": "Ability"})", /*outside=*/true);
    Dict file = default_file();
    // Mixes good entries with an unknown name, a relative escape, an absolute path and a number.
    // The two good ones must survive in their order, so one bad entry doesn't cost the list.
    file["v1_unlocked_abilities"] = {SHARPEN, "Abilities/forgotten", "../secret", outside, 4, WARD};
    // An unknown item path drops the whole item, whereas a refused ability is taken out of an item
    // that stays.
    file["lastrun_hero_inventory"] = {{{"item_info_path", "Items/ItemData/retired"}},
                                      {{"item_info_path", KNIFE}, {"abilities", {"../secret", SHARPEN}}}};
    write_save(file.dump());
    eng::ConsoleCapture capture;
    auto task = progress->load_game();
    EXPECT_EQ(progress->v1_unlocked_abilities, (std::vector<std::string>{std::string(SHARPEN), std::string(WARD)}));
    ASSERT_EQ(progress->lastrun_hero_inventory.size(), 1u);
    EXPECT_EQ(progress->lastrun_hero_inventory[0].item_info_path, KNIFE);
    EXPECT_EQ(progress->lastrun_hero_inventory[0].abilities, (std::vector<std::string>{std::string(SHARPEN)}));
    for (const std::string& refused :
         {std::string("Abilities/forgotten"), std::string("../secret"), outside, std::string("Items/ItemData/retired")})
        EXPECT_TRUE(capture.contains("\"" + refused + "\"")) << refused << "\n" << capture.text();
}

// ---- item records ------------------------------------------------------------------------------

TEST(ItemRecordTest, ReaderFillsDefaults) {
    test::TempRes res;
    res.write(std::string(KNIFE) + ".json", R"({"record": "ItemInfo"})");
    res.write(std::string(SHARPEN) + ".json", R"({"record": "Ability"})");
    const ResourceCache cache(res.root());
    const std::string knife(KNIFE), sharpen(SHARPEN);

    // An expected value of nullopt means that the item is dropped. The warns flag separates silent
    // defaults, for absent or blank values, from refusals that must be logged.
    struct Case {
        const char* label;
        Json record;
        std::optional<ItemRecord> expected;
        bool warns;
    };
    // The bonuses are listed as max_hp, armor, min_attack, max_attack, speed. In the partial case
    // armor 3.9 is cut to 3, speed stays -1 and the absent three become 0, giving {0, 3, 0, 0,
    // -1}. A level of 11 falls back to 1 and is not clamped. Too many abilities are the exception:
    // the list is cut to its maximum instead of being emptied.
    const Case cases[] = {
        {"empty object", Json::object(), ItemRecord{"", 1, {}, {}, 1}, false},
        {"no stat bonuses, no level", {{"item_info_path", knife}}, ItemRecord{knife, 1, {}, {}, 1}, false},
        {"blank data path", {{"item_info_path", ""}, {"level", 3}}, ItemRecord{"", 3, {}, {}, 1}, false},
        {"partial bonuses and reals",
         {{"item_info_path", knife},
          {"level", 2.0},
          {"stat_bonuses", {{"armor", 3.9}, {"speed", -1}}},
          {"created_on_floor", 6}},
         ItemRecord{knife, 2, {0, 3, 0, 0, -1}, {}, 6},
         false},
        {"blank and null abilities skipped",
         {{"abilities", {"", nullptr, sharpen}}},
         ItemRecord{"", 1, {}, {sharpen}, 1},
         false},
        {"unknown ability skipped",
         {{"abilities", {"Abilities/gone", sharpen}}},
         ItemRecord{"", 1, {}, {sharpen}, 1},
         true},
        {"wrong-typed values",
         {{"level", "two"}, {"stat_bonuses", {{"max_hp", "lots"}}}, {"abilities", 3}},
         ItemRecord{"", 1, {}, {}, 1},
         true},
        {"out of range values",
         {{"level", 11}, {"stat_bonuses", {{"max_hp", 10000}, {"speed", -10000}}}, {"created_on_floor", 0}},
         ItemRecord{"", 1, {}, {}, 1},
         true},
        {"level 0", {{"level", 0}}, ItemRecord{"", 1, {}, {}, 1}, true},
        {"more abilities than an item holds",
         {{"abilities", Json(std::vector<std::string>(MAX_SAVED_ITEM_ABILITIES + 1, sharpen))}},
         ItemRecord{"", 1, {}, std::vector<std::string>(MAX_SAVED_ITEM_ABILITIES, sharpen), 1},
         true},
        {"unknown data path drops the item", {{"item_info_path", "Items/ItemData/gone"}}, std::nullopt, true},
        {"not an object", Json::array(), std::nullopt, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        eng::ConsoleCapture capture;
        // The last argument names the place of the record, and the warnings must repeat it so that
        // a bad entry can be found in a long file.
        EXPECT_EQ(read_item_record(c.record, &cache, "bag[0]"), c.expected);
        EXPECT_EQ(capture.count(eng::LogLevel::WARN) > 0, c.warns) << capture.text();
        if (c.warns) {
            EXPECT_TRUE(capture.contains("bag[0]")) << capture.text();
        }
    }
}

TEST(ItemRecordTest, ListsHoldNoMoreItemsThanTheirSlots) {
    Json list = Json::array();
    // Levels 1 to 10 are each accepted by the reader, so the limit of 8 is the one thing that
    // removes items. The first eight are kept, which makes the last level 8.
    for (int i = 1; i <= 10; ++i) list.push_back({{"level", i}});
    eng::ConsoleCapture capture;
    const std::vector<ItemRecord> items = read_item_records(list, nullptr, "player_inventory", 8);
    ASSERT_EQ(items.size(), 8u);
    EXPECT_EQ(items.back().level, 8);
    EXPECT_TRUE(capture.contains("player_inventory")) << capture.text();
}

TEST(ItemRecordTest, WriterStoresTheRunFloorAndTaggedAbilitiesOnly) {
    // The item's floor of 9 gives way to the 4 passed to the writer, and the blank ability is left
    // out of the list.
    const ItemRecord item{"Items/ItemData/the_knife", 3, {1, 2, 3, 4, 5}, {"Abilities/sharpen", ""}, 9};
    const Json record = write_item_record(item, 4);
    EXPECT_EQ(record, Json::parse(R"({"item_info_path": "Items/ItemData/the_knife", "level": 3,
        "stat_bonuses": {"max_hp": 1, "armor": 2, "min_attack": 3, "max_attack": 4, "speed": 5},
        "abilities": ["Abilities/sharpen"], "created_on_floor": 4})"));
}

// ---- resets ------------------------------------------------------------------------------------

TEST_F(ProgressTest, ResetToDefaultsKeepsTheFilterAndTheLastRun) {
    fill_every_saved_field(*progress);
    progress->gold_collected_this_run = 9;
    // Neither this nor the gold count above is among the saved keys. A reset clears the gold but
    // leaves the research progress alone.
    progress->current_ability_research_progress = 3;
    progress->lastrun_displayed_stats = false;
    eng::ConsoleCapture capture;
    progress->reset_to_defaults();
    EXPECT_TRUE(capture.contains("Game progress reset to defaults!"));

    const GameProgress& p = *progress;
    EXPECT_TRUE(p.crt_filter_enabled);
    EXPECT_TRUE(p.lastrun_displayed_stats);
    EXPECT_EQ(p.lastrun_latest_killer, "Torchlight");
    EXPECT_EQ(p.lastrun_v1_current_floor, 109);
    EXPECT_EQ(p.lastrun_hero_speed, 119);
    EXPECT_EQ(p.lastrun_hero_inventory.size(), 1u);
    EXPECT_EQ(p.current_ability_research_progress, 3);

    EXPECT_FALSE(p.saved_researcher);
    EXPECT_FALSE(p.tutorial_floor_complete);
    EXPECT_FALSE(p.showed_info_resting);
    EXPECT_FALSE(p.v2_unlocked);
    EXPECT_TRUE(p.v1_unlocked);
    EXPECT_EQ(p.latest_killer, GameProgress::NO_KILLER);
    EXPECT_EQ(p.total_steps, 0);
    EXPECT_EQ(p.v1_population, 1);
    EXPECT_TRUE(p.v1_unlocked_abilities.empty());
    EXPECT_EQ(p.seen_enemy, GameProgress::default_seen_enemy());
    EXPECT_EQ(p.v1_gold, 0);
    EXPECT_EQ(p.v1_sp, 0);
    EXPECT_EQ(p.v1_current_floor, 1);
    EXPECT_EQ(p.v1_disabled_bag_slots, CPan::disabled_item_slots);
    EXPECT_EQ(p.gold_collected_this_run, 0);
    EXPECT_TRUE(journal.empty());  // the services are left alone
}

// Starts from filled fields, so both halves are visible: run figures have to drop to their
// starting values, and the lasting ones have to keep theirs.
TEST_F(ProgressTest, RunLevelResetClearsOnlyTheRunFigures) {
    fill_every_saved_field(*progress);
    progress->gold_collected_this_run = 9;
    progress->new_run();
    const GameProgress& p = *progress;
    EXPECT_EQ(p.latest_killer, "");
    EXPECT_EQ(p.v1_current_floor, 1);
    EXPECT_EQ(p.v1_xp, 0);
    EXPECT_EQ(p.steps_taken_this_run, 0);
    EXPECT_EQ(p.damage_taken_this_run, 0);
    EXPECT_EQ(p.total_kills_this_run, 0);
    EXPECT_EQ(p.total_rescues_this_run, 0);
    EXPECT_EQ(p.gold_collected_this_run, 0);
    EXPECT_EQ(p.v1_disabled_bag_slots, CPan::disabled_item_slots);
    // Gold and skill points are zeroed by the run holder, not here; the lasting fields stay.
    EXPECT_EQ(p.v1_gold, 121);
    EXPECT_EQ(p.v1_sp, 123);
    EXPECT_EQ(p.total_steps, 101);
    EXPECT_TRUE(p.tutorial_floor_complete);
    EXPECT_EQ(p.lastrun_v1_current_floor, 109);
}

TEST_F(ProgressTest, NewGameDeletesTheFileAndResetsEveryService) {
    {
        eng::ConsoleCapture capture;
        progress->new_game();
        // The file is deleted before the record is reset, so the message about the missing file
        // has to come first.
        EXPECT_LT(capture.text().find("No save file to delete"),
                  capture.text().find("Game progress reset to defaults!"))
            << capture.text();
        EXPECT_EQ(journal,
                  (std::vector<std::string>{"research.reset", "unlocks.reset", "quests.reset", "achievements.reset"}));
        // Without a file to delete, no deleted event is sent; the second half of the test shows it
        // being sent when there was one.
        EXPECT_TRUE(events.empty());
        EXPECT_FALSE(fs::exists(save_file()));  // a new game does not save
    }
    save_now();
    events.clear();
    eng::ConsoleCapture capture;
    progress->tutorial_floor_complete = true;
    // Called directly, it removes the file and leaves the record in memory, so a later save would
    // write the same progress again. new_game() adds the resets.
    progress->delete_save();
    EXPECT_TRUE(capture.contains("Save file deleted!"));
    EXPECT_EQ(events, (std::vector<std::string>{"deleted"}));
    EXPECT_FALSE(fs::exists(save_file()));
    EXPECT_TRUE(progress->tutorial_floor_complete);  // only the file goes
}

TEST_F(ProgressTest, LastRunSnapshotCopiesTheRunAndTheHero) {
    // Also fills the lastrun fields with values of their own, so a field that the snapshot misses
    // still shows an old number such as 108 instead of 103.
    fill_every_saved_field(*progress);
    // The snapshot takes the gold gathered during the run, 31, and not the 121 held in v1_gold.
    progress->gold_collected_this_run = 31;
    progress->lastrun_displayed_stats = false;
    bag = {ItemRecord{std::string(KNIFE), 4, {}, {}, 1}};
    CharacterStats& stats = *hero_.modified_stats;
    stats.max_hp = 20;
    stats.max_armor = 6;
    stats.min_attack = 2;
    stats.max_attack = 5;
    stats.speed = 3;
    progress->save_lastrun_stats();

    const GameProgress& p = *progress;
    EXPECT_EQ(p.lastrun_latest_killer, "enemy_mage_name");
    EXPECT_EQ(p.lastrun_steps_taken_this_run, 103);
    EXPECT_EQ(p.lastrun_v1_current_floor, 7);
    EXPECT_EQ(p.lastrun_total_kills_this_run, 106);
    EXPECT_EQ(p.lastrun_total_rescues_this_run, 107);
    EXPECT_EQ(p.lastrun_gold_collected_this_run, 31);
    EXPECT_EQ(p.lastrun_hero_inventory, bag);
    EXPECT_EQ(p.lastrun_hero_max_hp, 20);
    EXPECT_EQ(p.lastrun_hero_max_armor, 6);
    EXPECT_EQ(p.lastrun_hero_min_attack, 2);
    EXPECT_EQ(p.lastrun_hero_max_attack, 5);
    EXPECT_EQ(p.lastrun_hero_speed, 3);
    EXPECT_FALSE(p.lastrun_displayed_stats);  // the caller sets it
    EXPECT_FALSE(fs::exists(save_file()));    // and saves
}

// ---- sections without an owner -----------------------------------------------------------------

TEST_F(ProgressTest, SectionWithoutOwnerIsWrittenBackUnchanged) {
    Dict file = default_file();
    // Nested lists and a null check that an unclaimed section is held as it is, without being
    // interpreted or tidied.
    const Dict section = Dict::parse(R"({"active": [{"id": 3, "progress": [1, 2]}], "board": null})");
    file["quests"] = section;
    write_save(file.dump());
    progress = make_progress(/*with_quest_owner=*/false);
    auto load = progress->load_game();
    bus_.hero_set.emit();
    save_now();
    EXPECT_EQ(saved_json()["quests"], section);

    // An owner registered later receives what was held.
    progress->set_section_owner(SaveSectionId::QUESTS, &quests);
    EXPECT_EQ(quests.data, section);

    // A new game drops a held section.
    progress = make_progress(/*with_quest_owner=*/false);
    // The save above rewrote the file, so the patched one is put back for a clean start with a new
    // object.
    write_save(file.dump());
    auto reload = progress->load_game();
    bus_.hero_set.emit();
    progress->new_game();
    save_now();
    // The key is still written, as an empty object, so the file keeps its full list of keys after
    // the held data is dropped.
    EXPECT_EQ(saved_json()["quests"], Dict::object());
}

}  // namespace
