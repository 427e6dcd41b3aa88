#pragma once
// The research table: eleven hero abilities, each unlocked or still to be researched. At most one
// locked ability is the research target, with a progress from 0 to MAX_RESEARCH_PROGRESS. The village
// researcher sells the steps; the caller completes the research at its own count of six, which unlocks
// the target, draws the next one and saves. The table and the target form the "ability_research"
// section of the save file.
#include <array>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_enums.hpp"
#include "core/save_section.hpp"
#include "engine/object.hpp"

namespace game {

class Game;
class Ability;

class AbilityResearchManager final : public eng::Object, public SaveSection {
public:
    static constexpr int MAX_RESEARCH_PROGRESS = 6;

    struct ResearchRecord {
        bool unlocked = false;
        // The village whose research offers it; none for the abilities every game starts with.
        std::optional<GlobalEnums::Village> village;
        bool is_core = false;
        bool operator==(const ResearchRecord&) const = default;
    };

    // One row of the authored table: the ability's resource path, its record at the start of a game,
    // and the prefix of its text keys (prefix + "_title", "_description", "_reward").
    struct ResearchRow {
        std::string_view path;
        ResearchRecord start;
        std::string_view text_key;
    };
    static constexpr std::array<ResearchRow, 11> RESEARCH_TABLE{{
        {"Abilities/Standard/momentum", {true, std::nullopt, true}, "research_momentum"},
        {"Abilities/Standard/bloodlust", {true, std::nullopt, true}, "research_bloodlust"},
        {"Abilities/Standard/medicine", {true, std::nullopt, true}, "research_medicine"},
        {"Abilities/Standard/rage", {false, GlobalEnums::Village::FOREST, true}, "research_rage"},
        {"Abilities/Standard/reinforce", {false, GlobalEnums::Village::FOREST, true}, "research_reinforce"},
        {"Abilities/Standard/parry", {false, GlobalEnums::Village::FOREST, true}, "research_parry"},
        {"Abilities/Standard/tourniquet", {false, GlobalEnums::Village::FOREST, true}, "research_tourniquet"},
        {"Abilities/Custom/Hero/Resources/perfectionist_ability",
         {false, GlobalEnums::Village::FOREST, true},
         "research_perfectionist"},
        {"Abilities/Custom/Hero/Resources/desperation",
         {false, GlobalEnums::Village::FOREST, true},
         "research_desperation"},
        {"Abilities/Custom/Hero/Resources/quickdraw",
         {false, GlobalEnums::Village::FOREST, true},
         "research_quickdraw"},
        {"Abilities/Standard/thorns", {false, GlobalEnums::Village::FOREST, false}, "research_thorns"},
    }};
    // The row of a path; null for a path the table does not hold.
    static const ResearchRow* row_of(std::string_view path);

    struct Entry {
        std::string path;
        ResearchRecord record;
    };
    struct VillageProgress {
        int unlocked = 0;
        int total = 0;
        bool operator==(const VillageProgress&) const = default;
    };

    // Registers the section with the progress record and draws the first target, from the run holder's
    // village (so the run holder is built first).
    explicit AbilityResearchManager(Game& game);
    ~AbilityResearchManager() override;

    // The table in its order; the records change in place.
    const std::vector<Entry>& abilities() const { return abilities_; }
    const ResearchRecord* record_of(std::string_view path) const;
    const std::string& current_research_path() const { return current_research_path_; }
    int current_research_progress() const { return current_research_progress_; }

    // One paid step: below MAX_RESEARCH_PROGRESS adds 1 and prints it; at the maximum nothing happens.
    void increment_progress();
    // Unlocks the target, announces ability_unlocked with its record, draws the next target (announcing
    // all_research_complete when none is left) and saves the game. Without a target: a warning and
    // nothing else. The progress is not looked at: the caller completes at its own count.
    void complete_research();
    // A fresh copy of the target's ability record; null without a target or when its record is missing.
    std::shared_ptr<Ability> get_current_research_ability() const;
    bool has_research_available() const { return !current_research_path_.empty(); }
    // Fresh copies of the unlocked abilities a run may hand out: those of no village, the core ones and
    // those of the current village.
    std::vector<std::shared_ptr<Ability>> get_available_abilities_for_run() const;
    VillageProgress get_village_progress(GlobalEnums::Village village) const;

    // Locks every row that has a village, then draws a target.
    void new_game();
    // {"abilities": {path: {"unlocked", "village" (number or null), "is_core"}}, "current_research_path",
    // "current_research_progress"}.
    Dict get_save_data() override;
    // A saved record replaces its row's record whole; a field of the wrong type takes the row's authored
    // value, and a path the table does not hold is skipped, each with a warning. A saved target that the
    // table does not hold, or that is unlocked already, counts as no target; the progress is a whole
    // number from 0 to the maximum (clamped, with a warning). With no target, one is drawn.
    void load_save_data(const Dict& data) override;
    void reset_for_new_game() override { new_game(); }

private:
    Entry* find(std::string_view path);
    void choose_next_target();

    Game& game_;
    std::vector<Entry> abilities_;
    std::string current_research_path_;
    int current_research_progress_ = 0;
};

}  // namespace game
