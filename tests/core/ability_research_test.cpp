// Ability research: the table, the target draws, the paid steps, completion and the
// "ability_research" save section.
#include "core/ability_research_manager.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include "core/ability.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/translation.hpp"
#include "progression_res.hpp"
#include "support/game_driver.hpp"
#include "support/temp_data_dir.hpp"

using namespace game;
using game::test::ProgressionRes;
using testing_support::GameDriver;
using Record = AbilityResearchManager::ResearchRecord;
using GlobalEnums::Village;

namespace {

// The paths are the keys of the research table and of the save section, and the last part of a
// path gives the ability's name, as in ability_thorns.
constexpr std::string_view MOMENTUM = "Abilities/Standard/momentum";
constexpr std::string_view RAGE = "Abilities/Standard/rage";
constexpr std::string_view THORNS = "Abilities/Standard/thorns";
constexpr std::string_view QUICKDRAW = "Abilities/Custom/Hero/Resources/quickdraw";

struct ResearchRig {
    explicit ResearchRig(std::filesystem::path data_dir = {}, const std::set<std::string, std::less<>>& missing = {})
        : res(missing) {
        GameOptions options;
        options.res_root = res.root();
        options.data_dir = std::move(data_dir);
        driver = GameDriver::with_game(std::move(options));
        // Connected once the game is built, so only unlocks made by the test are recorded. A null
        // ability is kept as text, so it would show up in a comparison instead of crashing. The
        // handler holds this rig's address, so the rig must not be moved.
        game().signal_bus().ability_unlocked.connect([this](Ability* a) { announced.push_back(a ? a->name : "null"); });
    }
    Game& game() { return driver->game(); }
    AbilityResearchManager& research() { return game().ability_research(); }
    // Keeps the order of the records, so the result can be compared with eight_locked() and its
    // front is the first candidate of a draw.
    std::vector<std::string> locked() {
        std::vector<std::string> out;
        for (const auto& e : research().abilities())
            if (!e.record.unlocked) out.push_back(e.path);
        return out;
    }

    // Declared before the driver, so the resources exist before the game reads them and go only
    // after the game is gone.
    ProgressionRes res;
    std::unique_ptr<GameDriver> driver;
    std::vector<std::string> announced;
};

std::vector<std::string> eight_locked() {
    std::vector<std::string> out;
    // The first three rows of the table are unlocked from the start, so the eight to research
    // begin at index 3.
    for (std::size_t i = 3; i < AbilityResearchManager::RESEARCH_TABLE.size(); ++i)
        out.emplace_back(AbilityResearchManager::RESEARCH_TABLE[i].path);
    return out;
}

}  // namespace

TEST(AbilityResearch, AGameStartsWithThreeAbilitiesAndATargetAmongTheOthers) {
    ResearchRig rig;
    auto& research = rig.research();
    // Built after the run holder, it drew a target as it was made.
    EXPECT_TRUE(research.has_research_available());
    EXPECT_EQ(rig.locked(), eight_locked());

    // The draw indexes the locked rows of the current village in table order.
    rig.driver->rng().queue_randi_range({7});
    // A step is taken first, so that a progress of 0 afterwards proves new_game resets it.
    research.increment_progress();
    research.new_game();
    EXPECT_EQ(research.current_research_path(), THORNS);
    EXPECT_EQ(research.current_research_progress(), 0);
    EXPECT_EQ(rig.locked(), eight_locked());
    const auto& calls = rig.driver->rng().calls();
    ASSERT_FALSE(calls.empty());
    // The draw made while the game was built is on record too, so only the last call is looked at.
    // Its bounds are inclusive: 0 to 7 for eight candidates.
    EXPECT_EQ(calls.back().a, 0);
    EXPECT_EQ(calls.back().b, 7);

    auto ability = research.get_current_research_ability();
    ASSERT_NE(ability, nullptr);
    EXPECT_EQ(ability->name, "ability_thorns");
    EXPECT_EQ(ability->original_path, THORNS);
    // The pair is unlocked rows against all rows of the village. The three starting abilities are
    // not counted, which is why it reads 0 of 8 and not 3 of 11.
    EXPECT_EQ(research.get_village_progress(Village::FOREST), (AbilityResearchManager::VillageProgress{0, 8}));
}

TEST(AbilityResearch, StepsCountToSixAndNoFurther) {
    ResearchRig rig;
    auto& research = rig.research();
    auto& console = rig.driver->console();
    console.clear();
    // Goes one step past the maximum. The seventh call must neither raise the count nor print a
    // line, as the six printed lines confirm.
    for (int step = 1; step <= 7; ++step) {
        research.increment_progress();
        EXPECT_EQ(research.current_research_progress(), std::min(step, AbilityResearchManager::MAX_RESEARCH_PROGRESS));
    }
    std::vector<std::string> printed;
    for (const auto& line : console.lines()) printed.push_back(line.text);
    EXPECT_EQ(printed, (std::vector<std::string>{"progress: 1", "progress: 2", "progress: 3", "progress: 4",
                                                 "progress: 5", "progress: 6"}));
}

// Completing a target unlocks its row, announces it, draws the next target and saves. The loop
// repeats this until no row is left, and the rest of the test covers that end state and the way
// out of it through a new game.
TEST(AbilityResearch, CompletingUnlocksEveryRowInTurnThenReportsTheEnd) {
    ResearchRig rig;
    auto& research = rig.research();
    // Always the first candidate: the rows are researched in table order.
    rig.driver->rng().queue_randi_range({0});
    research.new_game();
    for (std::size_t i = 0; i < 8; ++i) {
        // The path is copied because complete_research moves on to another target, while the
        // checks below still need the old one.
        const std::string target = research.current_research_path();
        ASSERT_EQ(target, eight_locked()[i]);
        for (int s = 0; s < 6; ++s) research.increment_progress();
        // The eighth completion has nothing left to draw from. A number queued for it would stay
        // behind and be taken by the new game's draw further down, which expects 1.
        if (i < 7) rig.driver->rng().queue_randi_range({0});  // the draw that follows the completion
        // Earlier events are dropped, so the save seen below belongs to this completion.
        rig.driver->clear_events();
        research.complete_research();
        EXPECT_TRUE(research.record_of(target)->unlocked);
        EXPECT_EQ(research.current_research_progress(), 0);
        EXPECT_EQ(rig.announced.back(), "ability_" + target.substr(target.rfind('/') + 1));
        EXPECT_TRUE(rig.driver->saw("save_game_started")) << "completing saves at once";
        // The time must pass before the next round, or the next completion would ask for a save
        // while this one is still busy.
        rig.driver->run_for(0.6);  // the save's busy window
    }
    EXPECT_EQ(rig.announced.size(), 8u);
    EXPECT_FALSE(research.has_research_available());
    EXPECT_EQ(research.get_current_research_ability(), nullptr);
    // The order matters: the end of all research is announced before the save begins. The events
    // were last cleared just before the eighth completion.
    EXPECT_TRUE(rig.driver->saw_in_order({"all_research_complete", "save_game_started"}));
    EXPECT_TRUE(rig.locked().empty());
    EXPECT_EQ(research.get_village_progress(Village::FOREST), (AbilityResearchManager::VillageProgress{8, 8}));
    // The three abilities from the start and the eight researched ones make 11.
    EXPECT_EQ(research.get_available_abilities_for_run().size(), 11u);

    // Nothing left: completing again only warns.
    auto& console = rig.driver->console();
    console.clear();
    rig.driver->clear_events();
    research.complete_research();
    EXPECT_TRUE(console.contains("No ability being researched"));
    // With no target the call must leave everything alone, so there is neither a save nor another
    // announcement.
    EXPECT_FALSE(rig.driver->saw("save_game_started"));
    EXPECT_EQ(rig.announced.size(), 8u);

    // A new game locks the village rows again and draws a fresh target.
    rig.driver->rng().queue_randi_range({1});
    research.new_game();
    EXPECT_EQ(rig.locked(), eight_locked());
    EXPECT_EQ(research.current_research_path(), "Abilities/Standard/reinforce");
}

TEST(AbilityResearch, AMissingAbilityRecordIsUnlockedWithoutAnAnnouncement) {
    // The resources are built without the record of rage, while the table still has its row.
    ResearchRig rig({}, {std::string(RAGE)});
    auto& research = rig.research();
    rig.driver->rng().queue_randi_range({0});
    research.new_game();
    ASSERT_EQ(research.current_research_path(), RAGE);
    // The target is set, but its record cannot be loaded. The unlocking below must therefore rely
    // on the row and not on the ability.
    EXPECT_EQ(research.get_current_research_ability(), nullptr);
    research.complete_research();
    EXPECT_TRUE(research.record_of(RAGE)->unlocked);
    // There is no ability to hand to the listeners, so the signal stays quiet; a null would have
    // been recorded as text.
    EXPECT_TRUE(rig.announced.empty());
    EXPECT_TRUE(research.has_research_available());
}

TEST(AbilityResearch, SectionRoundTripsThroughTheSaveFile) {
    testing_support::TempDataDir data;
    // Declared outside the block, so the written section outlives the first game. The block ends
    // that game before a second one opens the same directory.
    Dict written;
    {
        ResearchRig rig(data.path);
        auto& research = rig.research();
        // Two draws are fed in advance: 0 picks rage for the new game, and 6 picks the last of the
        // seven rows left after rage is done.
        rig.driver->rng().queue_randi_range({0, 6});
        research.new_game();           // rage
        research.complete_research();  // rage unlocked; the seventh of the rest is thorns
        // Completing has started a save of its own, which needs to finish before the test asks for
        // another.
        rig.driver->run_for(0.6);
        // These steps come after the automatic save, so finding 4 in the file shows that the save
        // asked for below wrote it.
        for (int s = 0; s < 4; ++s) research.increment_progress();
        auto save = rig.game().game_progress().save_game();
        rig.driver->run_for(0.6);
        // Saving goes on over several frames, so the section is read only once the task reports
        // that it is done.
        ASSERT_TRUE(save.is_done());
        written = rig.game().game_progress().save_data["ability_research"];
    }
    EXPECT_EQ(written["current_research_path"], std::string(THORNS));
    EXPECT_EQ(written["current_research_progress"], 4);
    // The village is stored as a number, 0 for the forest, and as null for a row that belongs to
    // none, as with momentum.
    EXPECT_EQ(written["abilities"][std::string(RAGE)], (Dict{{"unlocked", true}, {"village", 0}, {"is_core", true}}));
    EXPECT_EQ(written["abilities"][std::string(MOMENTUM)],
              (Dict{{"unlocked", true}, {"village", nullptr}, {"is_core", true}}));
    EXPECT_EQ(written["abilities"][std::string(THORNS)],
              (Dict{{"unlocked", false}, {"village", 0}, {"is_core", false}}));
    // Every row is written, including those that still have their starting values.
    EXPECT_EQ(written["abilities"].size(), 11u);

    ResearchRig again(data.path);
    auto load = again.game().game_progress().load_game();
    auto& research = again.research();
    EXPECT_EQ(research.current_research_path(), THORNS);
    EXPECT_EQ(research.current_research_progress(), 4);
    EXPECT_TRUE(research.record_of(RAGE)->unlocked);
    // Saving what was loaded must give the same section again, which also covers the rows not
    // checked one by one.
    EXPECT_EQ(research.get_save_data(), written);
}

// Each case loads one section into a fresh game and checks a row, the target, the progress and
// whether a warning was printed. A bad field must cost no more than itself: the other fields and
// rows keep their loaded or authored values.
TEST(AbilityResearch, LoadingTakesDefaultsForWhatIsWrongAndReportsIt) {
    struct Case {
        const char* what;
        Dict section;
        std::string_view row;  // a row to check
        Record record;
        std::string target;  // "" when a new target is drawn (the rng gives the first candidate)
        // Counts only when the case names a target; with a drawn one 0 is expected whatever stands
        // here.
        int progress;
        // Keys that are absent and an empty path are normal and give no warning. Values of the
        // wrong type, out of range or not matching the table do.
        bool warns;
    };
    const Record rage_start{false, Village::FOREST, true};
    const Case cases[] = {
        {"no target: a new one, from 0",
         {{"current_research_path", ""}, {"current_research_progress", 4}},
         RAGE,
         rage_start,
         "",
         0,
         false},
        {"a saved target and its progress, as reals",
         {{"current_research_path", std::string(QUICKDRAW)}, {"current_research_progress", 3.0}},
         RAGE,
         rage_start,
         std::string(QUICKDRAW),
         3,
         false},
        {"a village of null replaces the row whole",
         {{"abilities", {{std::string(RAGE), {{"unlocked", false}, {"village", nullptr}, {"is_core", false}}}}}},
         RAGE,
         {false, std::nullopt, false},
         "",
         0,
         false},
        {"fields of the wrong type take the row's authored values",
         {{"abilities", {{std::string(RAGE), {{"unlocked", "yes"}, {"village", 7}, {"is_core", true}, {"x", 1}}}}}},
         RAGE,
         rage_start,
         "",
         0,
         true},
        {"a record that is no object and a path the table lacks are skipped",
         {{"abilities", {{std::string(RAGE), 3}, {"Abilities/Standard/unknown", {{"unlocked", true}}}}}},
         RAGE,
         rage_start,
         "",
         0,
         true},
        {"abilities that are no object",
         {{"abilities", Dict::array({1, 2})}, {"current_research_path", std::string(THORNS)}},
         THORNS,
         {false, Village::FOREST, false},
         std::string(THORNS),
         0,
         true},
        {"a target the table lacks",
         {{"current_research_path", "Abilities/Standard/unknown"}, {"current_research_progress", 2}},
         RAGE,
         rage_start,
         "",
         2,
         true},
        {"a target that is unlocked already",
         {{"abilities", {{std::string(QUICKDRAW), {{"unlocked", true}, {"village", 0}, {"is_core", true}}}}},
          {"current_research_path", std::string(QUICKDRAW)}},
         QUICKDRAW,
         {true, Village::FOREST, true},
         "",
         0,
         true},
        {"a target that is no text", {{"current_research_path", 12}}, RAGE, rage_start, "", 0, true},
        {"progress out of range is clamped",
         {{"current_research_path", std::string(THORNS)}, {"current_research_progress", 9}},
         THORNS,
         {false, Village::FOREST, false},
         std::string(THORNS),
         6,
         true},
        {"progress that is no number",
         {{"current_research_path", std::string(THORNS)}, {"current_research_progress", "half"}},
         THORNS,
         {false, Village::FOREST, false},
         std::string(THORNS),
         0,
         true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ResearchRig rig;
        auto& research = rig.research();
        // Drops what was printed while the game was built, so that only the loading can count as a
        // warning.
        rig.driver->console().clear();
        // Used only if the loading has to draw. A case that keeps its saved target leaves the
        // number unused, which does no harm because the next case has its own rig.
        rig.driver->rng().queue_randi_range({0});
        research.load_save_data(c.section);
        EXPECT_EQ(*research.record_of(c.row), c.record);
        std::string target = c.target;
        // Read after loading, because the section may have changed which rows are locked. Rage is
        // the first of them as long as it is locked.
        if (target.empty()) target = rig.locked().front();
        EXPECT_EQ(research.current_research_path(), target);
        // A drawn target always starts from nothing, whatever progress was saved.
        EXPECT_EQ(research.current_research_progress(), c.target.empty() ? 0 : c.progress);
        // Checks both ways: a faulty section has to warn, and a proper one must stay silent.
        EXPECT_EQ(rig.driver->console().count(eng::LogLevel::WARN) > 0, c.warns) << rig.driver->console().text();
    }
}

// A new game locks only rows that belong to a village. Rage was loaded without one, so it counts
// as a starting ability from then on and stays unlocked.
TEST(AbilityResearch, ARowLoadedWithoutAVillageSurvivesANewGameUnlocked) {
    ResearchRig rig;
    auto& research = rig.research();
    research.load_save_data(
        {{"abilities", {{std::string(RAGE), {{"unlocked", true}, {"village", nullptr}, {"is_core", true}}}}}});
    research.new_game();
    EXPECT_TRUE(research.record_of(RAGE)->unlocked);
    // Of the eight rows that usually lock, rage is now exempt, which leaves 7.
    EXPECT_EQ(rig.locked().size(), 7u);
    EXPECT_NE(research.current_research_path(), RAGE);
}

TEST(AbilityResearch, EveryRowHasItsTextsInEveryLocale) {
    eng::TranslationService texts;
    for (const auto& locale : eng::TranslationService::available_locales()) {
        SCOPED_TRACE(locale);
        // If the locale could not be set, the checks would read the texts of another one, so the
        // test ends here.
        ASSERT_TRUE(texts.set_locale(locale));
        // Two texts are shared, and each of the 11 rows adds a title, a description and a reward,
        // which makes 35 keys for each locale.
        std::vector<std::string> keys{"research_progress", "research_all_complete"};
        for (const auto& row : AbilityResearchManager::RESEARCH_TABLE)
            for (const char* suffix : {"_title", "_description", "_reward"})
                keys.push_back(std::string(row.text_key) + suffix);
        for (const auto& key : keys) {
            ASSERT_TRUE(texts.has(key)) << key;
            const std::string text = texts.tr(key);
            EXPECT_FALSE(text.empty()) << key;
            if (locale == "debug") {
                // The debug locale shows the key itself behind an opening bracket, so a text on
                // screen can be traced back to its key.
                EXPECT_TRUE(text.starts_with("<" + key)) << key << ": " << text;
            } else {
                // In the other locales a bracket would mean that such a marker had slipped in
                // among the real texts.
                EXPECT_EQ(text.find('<'), std::string::npos) << key << ": " << text;
            }
        }
        // Both values must turn up in the text, and a brace left over would mean that a
        // placeholder was misspelt in this locale.
        const std::string shown = texts.tr("research_progress", {{"progress", "4"}, {"max", "6"}});
        EXPECT_NE(shown.find('4'), std::string::npos) << shown;
        EXPECT_NE(shown.find('6'), std::string::npos) << shown;
        EXPECT_EQ(shown.find('{'), std::string::npos) << shown;
    }
}
