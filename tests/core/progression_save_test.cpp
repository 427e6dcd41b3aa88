/*
 * Checks that quest and achievement state survives a save file, and that damaged or outdated data
 * changes only what it validly can. The round-trip tests build two fixtures on one temporary
 * folder: the first plays and saves, the second loads as a fresh launch would. The table tests
 * skip the file and hand a parsed section straight to a manager whose state is already set up, so
 * a value that was kept can be told from one that was reset. Console warnings are compared too,
 * and the console is cleared just before each load so that only the load's own lines count.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/reward_keys.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "progression_fixture.hpp"
#include "support/temp_data_dir.hpp"

using namespace game;
using game::test::ProgressionFixture;
using GlobalEnums::EnemyID;
using Ids = std::vector<std::string>;

namespace {

// Two fixtures given the same folder share one save file, which is how a test plays a second
// launch.
GameOptions in_folder(const testing_support::TempDataDir& dir) {
    GameOptions options;
    options.data_dir = dir.path;
    return options;
}

// Saving goes on after save_game returns, so the game is run until it is done, for at most 2
// seconds. A failed ASSERT leaves only this helper: the calling test carries on, with the failure
// recorded.
void save(ProgressionFixture& f) {
    f.progress.save_game();
    ASSERT_TRUE(f.driver->run_until([&] { return !f.progress.is_saving(); }, 2.0));
}

// Loads the folder's save file into a fresh game, as the title screen does before Continue.
void load(ProgressionFixture& f) {
    (void)f.progress.load_game();
    // The hero is set after the file is read; the tests look for the restored bag on the hero this
    // leaves in place.
    f.manager.set_hero();
}

// With exceptions turned off, malformed or empty text gives a discarded value instead of a throw
// from the parser.
Json read_save_file(const testing_support::TempDataDir& dir) {
    std::ifstream in(dir.path / std::string(GameProgress::SAVE_FILE_NAME), std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return Json::parse(text.str(), nullptr, false);
}

}  // namespace

// A restored bag is equipped: an ability that keeps a run-long buff from the moment its item is
// equipped holds it again after Continue.
TEST(ProgressionSave, TheRestoredBagIsEquipped) {
    testing_support::TempDataDir dir;
    const std::string boots = "Inventory/Items/Imported/infused_boots";  // its first ability is BlackJets
    // Looks the buff up by its name, so the same check works on the hero before saving and on the
    // one rebuilt after loading.
    const auto holds_jets = [](const Character& hero) {
        return std::any_of(hero.buffs.begin(), hero.buffs.end(),
                           [](const Buff& b) { return b.buff_stats.name == "item_buff_black_jets_positive"; });
    };
    {
        ProgressionFixture f(in_folder(dir));
        f.manager.set_hero();
        ASSERT_TRUE(f.manager.hero->inventory->try_add_item(make_item(f.game.resources(), boots)));
        // Proves that equipping the item gives the buff in the first place; without this, a
        // failure after loading could not be blamed on the restore.
        ASSERT_TRUE(holds_jets(*f.manager.hero));
        save(f);
    }
    // The first fixture ended with its block, so nothing but the file links the two games.
    ProgressionFixture f(in_folder(dir));
    load(f);
    ASSERT_EQ(f.manager.hero->inventory->items.size(), 1u);
    EXPECT_TRUE(holds_jets(*f.manager.hero));
    // The owner must be the new hero itself, compared by address.
    EXPECT_EQ(f.manager.hero->inventory->items.front()->item_owner, f.manager.hero.get());
}

TEST(ProgressionSave, QuestSectionSurvivesASaveFile) {
    testing_support::TempDataDir dir;
    {
        ProgressionFixture f(in_folder(dir));
        f.start_run(true);  // the boss quest is generated, so only this launch's table holds it
        ASSERT_TRUE(f.quests.accept_quest("goblin_slayer"));
        f.bus.enemy_killed.emit(EnemyID::GOBLIN);
        f.bus.enemy_killed.emit(EnemyID::GOBLIN);
        // The list is set directly, which spares the test from completing two quests. Neither id
        // is among the active quests, so the lists cannot be mistaken for each other.
        f.quests.unclaimed_quests = {"mimic_hunter", "gorgon_slayer"};
        save(f);

        const Json section = read_save_file(dir)["quests"];
        // A section absent from the file would come back as null, which fails here before the
        // fields are compared.
        ASSERT_TRUE(section.is_object());
        // Statuses are stored as numbers. 2 is ACTIVE for a quest, as the load below confirms, and
        // the two goblin kills give progress 2.
        EXPECT_EQ(section["quest_progress"]["goblin_slayer"], (Json{{"status", 2}, {"progress", 2}}));
        EXPECT_EQ(section["quest_progress"]["defeat_boss_1"], (Json{{"status", 2}, {"progress", 0}}));
        // Order counts in this comparison: the boss quest joined when the run started, ahead of
        // the accepted one.
        EXPECT_EQ(section["active_quests"], (Json{"defeat_boss_1", "goblin_slayer"}));
        EXPECT_EQ(section["unclaimed_quests"], (Json{"mimic_hunter", "gorgon_slayer"}));
    }
    ProgressionFixture f(in_folder(dir));
    // Cleared so that the skipped id found further down was reported by the load and not during
    // construction.
    f.driver->console().clear();
    load(f);
    EXPECT_EQ(f.status("goblin_slayer"), QuestStatus::ACTIVE);
    EXPECT_EQ(f.quest_progress("goblin_slayer"), 2);
    EXPECT_EQ(f.quests.unclaimed_quests, (Ids{"mimic_hunter", "gorgon_slayer"}));
    // A boss quest is made again when needed; its saved entries are skipped, not added to the table.
    EXPECT_EQ(f.quests.get_active_quests(), Ids{"goblin_slayer"});
    EXPECT_EQ(f.quests.find_quest("defeat_boss_1"), nullptr);
    // The table still has its usual size, so the skipped boss quest left no placeholder behind.
    EXPECT_EQ(f.quests.quests().size(), 15u);
    EXPECT_TRUE(f.driver->console().contains("defeat_boss_1")) << "a skipped id is reported";

    // Continue starts a run: of the section only the unclaimed list lasts.
    f.start_run(true);
    // The loaded progress of 2 is gone: starting the run put the quest back to 0.
    EXPECT_EQ(f.quest_progress("goblin_slayer"), 0);
    EXPECT_EQ(f.quests.unclaimed_quests, (Ids{"mimic_hunter", "gorgon_slayer"}));
}

TEST(ProgressionSave, AchievementSectionSurvivesASaveFile) {
    testing_support::TempDataDir dir;
    {
        ProgressionFixture f(in_folder(dir));
        // One death is enough to complete first_death, which puts it on the unclaimed list. It
        // must come before the nothing_personal check, because the pop_back below removes
        // whichever id was added last.
        f.bus.hero_died.emit();
        f.bus.hero_dealt_damage.emit(42);
        f.achievements.check_nothing_personal(0);
        // The reveal takes its id off the list and claims it.
        f.achievements.unclaimed_achievements.pop_back();
        f.achievements.claim_achievement("nothing_personal");
        save(f);

        const Json section = read_save_file(dir)["achievements"];
        ASSERT_TRUE(section.is_object());
        // All statistics are written, including those still at zero.
        EXPECT_EQ(section["lifetime_stats"].size(), AchievementManager::STAT_NAMES.size());
        EXPECT_EQ(section["lifetime_stats"]["total_damage_dealt"], 42);
        // Achievement numbers differ from quest numbers: here 2 is COMPLETED and 3 is CLAIMED,
        // while for a quest 2 is ACTIVE and 3 is COMPLETED.
        EXPECT_EQ(section["achievement_statuses"]["first_death"], (Json{{"status", 2}}));
        EXPECT_EQ(section["achievement_statuses"]["nothing_personal"], (Json{{"status", 3}}));
        EXPECT_EQ(section["unclaimed_achievements"], Json::array({"first_death"}));
    }
    ProgressionFixture f(in_folder(dir));
    load(f);
    EXPECT_EQ(f.achievements.get_stat("total_deaths"), 1);
    EXPECT_EQ(f.achievements.get_stat("total_damage_dealt"), 42);
    EXPECT_EQ(f.achievements.find_achievement("first_death")->status, AchievementStatus::COMPLETED);
    EXPECT_EQ(f.achievements.find_achievement("nothing_personal")->status, AchievementStatus::CLAIMED);
    // An achievement nobody touched comes back in progress, so loading does not complete its
    // neighbours.
    EXPECT_EQ(f.achievements.find_achievement("first_boss")->status, AchievementStatus::IN_PROGRESS);
    EXPECT_EQ(f.achievements.unclaimed_achievements, Ids{"first_death"});

    // Statistics outlive runs and launches; the next death does not complete the first again.
    f.bus.hero_died.emit();
    EXPECT_EQ(f.achievements.get_stat("total_deaths"), 2);
    // This fixture's recorder has listened since before the load, so the empty list shows that
    // neither the load nor the second death announced a completion.
    EXPECT_TRUE(f.completed_achievements.empty());

    // New game starts them again.
    f.progress.new_game();
    // The count goes from 2 to 0, and the claimed and unclaimed achievements are reset along with
    // it.
    EXPECT_EQ(f.achievements.get_stat("total_deaths"), 0);
    EXPECT_TRUE(f.achievements.unclaimed_achievements.empty());
    EXPECT_EQ(f.achievements.find_achievement("nothing_personal")->status, AchievementStatus::IN_PROGRESS);
}

// Loading works field by field: a value that fits is taken, and one that does not leaves the
// current value alone and warns.
TEST(ProgressionSave, DamagedQuestSectionsKeepTheStateTheyCannotSetAndAddNothing) {
    // `section` is the raw text handed to the loader; the fields after it are the state expected
    // once it has loaded, and `warns` says whether the console must hold a warning.
    struct Case {
        const char* name;
        const char* section;
        QuestStatus goblin_status;
        int goblin_progress;
        Ids active;
        Ids unclaimed;
        bool warns;
    };
    // Before each load: goblin_slayer ACTIVE at 1, skeleton_bane ACTIVE, nothing unclaimed, and the
    // active list [defeat_boss_1, goblin_slayer, skeleton_bane].
    const Ids before{"defeat_boss_1", "goblin_slayer", "skeleton_bane"};
    // A case that lists A and 1 expects goblin_slayer to be exactly as it was before the load.
    const QuestStatus A = QuestStatus::ACTIVE;
    // Two cases show the rules best. Status -1 with progress 4 keeps ACTIVE but takes the 4, so
    // one bad field does not spoil the other. Of six active quests the first five stay, in file
    // order, and shadow_hunter is dropped with a warning. A list that is present replaces the old
    // one, while a missing key leaves it as it was.
    const Case cases[] = {
        {"a clean section",
         R"({"quest_progress": {"goblin_slayer": {"status": 4, "progress": 3}},
            "active_quests": ["skeleton_bane"], "unclaimed_quests": ["mimic_hunter"]})",
         QuestStatus::CLAIMED,
         3,
         {"skeleton_bane"},
         {"mimic_hunter"},
         false},
        {"numbers written as reals",
         R"({"quest_progress": {"goblin_slayer": {"status": 3.0, "progress": 2.0}}})",
         QuestStatus::COMPLETED,
         2,
         before,
         {},
         false},
        {"an empty section", "{}", A, 1, before, {}, false},
        {"progress that is no object", R"({"quest_progress": 5})", A, 1, before, {}, true},
        {"an entry that is no object", R"({"quest_progress": {"goblin_slayer": "done"}})", A, 1, before, {}, true},
        {"a status and progress of the wrong type",
         R"({"quest_progress": {"goblin_slayer": {"status": "claimed", "progress": true}}})",
         A,
         1,
         before,
         {},
         true},
        {"a status out of range and negative progress",
         R"({"quest_progress": {"goblin_slayer": {"status": 7, "progress": -4}}})",
         A,
         1,
         before,
         {},
         true},
        {"one bad field of two",
         R"({"quest_progress": {"goblin_slayer": {"status": -1, "progress": 4}}})",
         A,
         4,
         before,
         {},
         true},
        {"lists that are no lists",
         R"({"active_quests": "goblin_slayer", "unclaimed_quests": {"a": 1}})",
         A,
         1,
         before,
         {},
         true},
        {"lists with strangers, repeats and numbers",
         R"({"active_quests": ["goblin_slayer", 3, "ghost_quest", "goblin_slayer"],
             "unclaimed_quests": ["mimic_hunter", "mimic_hunter", null]})",
         A,
         1,
         {"goblin_slayer"},
         {"mimic_hunter"},
         true},
        {"more active quests than fit",
         R"({"active_quests": ["goblin_slayer", "skeleton_bane", "blitzclaw_hunter", "village_hero",
             "battle_begins", "shadow_hunter"]})",
         A,
         1,
         {"goblin_slayer", "skeleton_bane", "blitzclaw_hunter", "village_hero", "battle_begins"},
         {},
         true},
        {"an unknown key", R"({"quest_log": []})", A, 1, before, {}, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case gets its own game, so state changed by one cannot leak into the next.
        ProgressionFixture f;
        f.start_run(true);
        ASSERT_TRUE(f.quests.accept_quest("goblin_slayer"));
        ASSERT_TRUE(f.quests.accept_quest("skeleton_bane"));
        // One kill lifts the progress to 1, which tells a kept value from one reset to 0.
        f.bus.enemy_killed.emit(EnemyID::GOBLIN);
        // Measured after the run has started, because the generated boss quest is in the table by
        // then.
        const std::size_t table_size = f.quests.quests().size();
        const Json section = Json::parse(c.section, nullptr, false);
        // The cases are about wrong content, not broken JSON; a typing slip in the table stops
        // here instead of passing as a damaged section.
        ASSERT_FALSE(section.is_discarded());

        f.driver->console().clear();
        f.quests.load_save_data(section);
        EXPECT_EQ(f.status("goblin_slayer"), c.goblin_status);
        EXPECT_EQ(f.quest_progress("goblin_slayer"), c.goblin_progress);
        EXPECT_EQ(f.quests.get_active_quests(), c.active);
        EXPECT_EQ(f.quests.unclaimed_quests, c.unclaimed);
        EXPECT_EQ(f.quests.quests().size(), table_size);
        EXPECT_EQ(f.quests.find_quest("ghost_quest"), nullptr);
        // Checked in both directions: a damaged section must warn, and a valid one, even with
        // numbers written as reals, must stay silent.
        EXPECT_EQ(f.driver->console().count(eng::LogLevel::WARN) > 0, c.warns) << f.driver->console().text();
    }
}

TEST(ProgressionSave, DamagedAchievementSectionsKeepTheStateTheyCannotSetAndAddNothing) {
    struct Case {
        const char* name;
        const char* section;
        std::int64_t deaths;
        AchievementStatus first_death;
        Ids unclaimed;
        bool warns;
    };
    // Before each load: one death, first_death COMPLETED and waiting.
    const AchievementStatus C = AchievementStatus::COMPLETED;
    // A list that is present but empty clears the unclaimed ids, while a missing key keeps them. A
    // count of 4.0 is read as 4, whereas "many" and -2 both leave the one death in place. Repeats
    // collapse: first_boss given twice is kept once, and the unknown id and the number are
    // dropped.
    const Case cases[] = {
        {"a clean section",
         R"({"lifetime_stats": {"total_deaths": 4.0},
            "achievement_statuses": {"first_death": {"status": 3}}, "unclaimed_achievements": []})",
         4,
         AchievementStatus::CLAIMED,
         {},
         false},
        {"a missing section's keys", "{}", 1, C, {"first_death"}, false},
        {"statistics that are no object", R"({"lifetime_stats": [4]})", 1, C, {"first_death"}, true},
        {"an unknown statistic and a bad count",
         R"({"lifetime_stats": {"total_naps": 9, "total_deaths": "many"}})",
         1,
         C,
         {"first_death"},
         true},
        {"a negative count", R"({"lifetime_stats": {"total_deaths": -2}})", 1, C, {"first_death"}, true},
        {"statuses of strangers and bad values",
         R"({"achievement_statuses": {"ghost_badge": {"status": 2}, "first_death": {"status": 9}}})",
         1,
         C,
         {"first_death"},
         true},
        {"a status that is no object", R"({"achievement_statuses": {"first_death": 3}})", 1, C, {"first_death"}, true},
        {"an unclaimed list with strangers and repeats",
         R"({"unclaimed_achievements": ["ghost_badge", "first_boss", "first_boss", 5]})",
         1,
         C,
         {"first_boss"},
         true},
        {"an unclaimed list that is no list",
         R"({"unclaimed_achievements": "first_boss"})",
         1,
         C,
         {"first_death"},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressionFixture f;
        // Sets up the one death and the waiting first_death that the cases measure against.
        f.bus.hero_died.emit();
        const Json section = Json::parse(c.section, nullptr, false);
        ASSERT_FALSE(section.is_discarded());

        f.driver->console().clear();
        f.achievements.load_save_data(section);
        EXPECT_EQ(f.achievements.get_stat("total_deaths"), c.deaths);
        EXPECT_EQ(f.achievements.find_achievement("first_death")->status, c.first_death);
        EXPECT_EQ(f.achievements.unclaimed_achievements, c.unclaimed);
        EXPECT_EQ(f.achievements.achievements().size(), 10u);
        EXPECT_EQ(f.achievements.find_achievement("ghost_badge"), nullptr);
        // Saving again shows that the unknown total_naps was not taken in: the number of
        // statistics written has not grown.
        EXPECT_EQ(f.achievements.get_save_data()["lifetime_stats"].size(), AchievementManager::STAT_NAMES.size());
        EXPECT_EQ(f.driver->console().count(eng::LogLevel::WARN) > 0, c.warns) << f.driver->console().text();
    }
}

// The state set before the load differs from both the file and a reset, so each check can tell
// which of the three won.
TEST(ProgressionSave, AnOutdatedSaveResetsTheQuestsButKeepsTheAchievements) {
    testing_support::TempDataDir dir;
    {
        // The stream is a temporary, so it is flushed and closed at the end of this statement,
        // before the game looks for the file.
        std::ofstream(dir.path / std::string(GameProgress::SAVE_FILE_NAME))
            << R"({"version": 8, "quests": {"unclaimed_quests": ["mimic_hunter"]},
                   "achievements": {"lifetime_stats": {"total_deaths": 3}}})";
    }
    ProgressionFixture f(in_folder(dir));
    // One death stands against 3 in the file and 0 after a reset; likewise gorgon_slayer stands
    // against the file's mimic_hunter.
    f.bus.hero_died.emit();
    f.quests.unclaimed_quests = {"gorgon_slayer"};
    // Drops the events seen so far, so a quests_cleared found afterwards came from loading.
    f.driver->clear_events();
    load(f);
    EXPECT_TRUE(f.driver->saw("quests_cleared"));
    EXPECT_EQ(f.quests.get_active_quests(), Ids{"rescue_tutorial"}) << "the reset record has the tutorial to do";
    EXPECT_EQ(f.quests.unclaimed_quests, Ids{"gorgon_slayer"}) << "a run reset keeps the unclaimed quests";
    EXPECT_EQ(f.achievements.get_stat("total_deaths"), 1) << "neither the file's nor a reset";
}
