/*
 * Keeps one entry for each row of the research table, in table order, and one current target with
 * a progress count. A target is drawn at random from the locked entries open to the current
 * village; completing it unlocks the entry, announces it, draws the next target and saves the
 * game. The unlocked entries supply the abilities offered to a run, as fresh copies. The same
 * state is written to and read from one save section, which the manager owns from its constructor
 * to its destructor.
 */
#include "core/ability_research_manager.hpp"

#include <algorithm>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/ability.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/resource_cache.hpp"
#include "core/save_values.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "AbilityResearchManager";
constexpr std::string_view SECTION = "ability_research";

void warn(std::string_view text) {
    eng::log_warn(LOG, fmt::format("{}: {}", SECTION, text));
}

// One saved record, field by field over the row's authored record.
AbilityResearchManager::ResearchRecord read_record(const Dict& saved, const AbilityResearchManager::ResearchRow& row) {
    // Starts from the authored row, not from the entry's present values, so a missing or malformed
    // field falls back to what the table says.
    AbilityResearchManager::ResearchRecord record = row.start;
    auto flag = [&](std::string_view key, bool& out) {
        auto found = saved.find(key);
        if (found != saved.end() && found->is_boolean()) {
            out = found->get<bool>();
        } else {
            warn(fmt::format("\"{}\" of \"{}\" should be true or false; it takes its authored value", key, row.path));
        }
    };
    flag("unlocked", record.unlocked);
    flag("is_core", record.is_core);

    // Null and absent differ here: null is a valid value meaning no village, while an absent key,
    // a number that is no village or another type gives a warning and keeps the authored village.
    auto village = saved.find("village");
    if (village != saved.end() && village->is_null()) {
        record.village = std::nullopt;
    } else if (auto number = village != saved.end() ? json_whole_number(*village) : std::nullopt;
               number && from_int<GlobalEnums::Village>(*number)) {
        record.village = from_int<GlobalEnums::Village>(*number);
    } else {
        warn(fmt::format("\"village\" of \"{}\" should be a village's number or null; it takes its authored value",
                         row.path));
    }
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        if (it.key() != "unlocked" && it.key() != "village" && it.key() != "is_core")
            warn(fmt::format("unknown field {} of \"{}\" is ignored", shown_text(it.key()), row.path));
    }
    return record;
}

}  // namespace

const AbilityResearchManager::ResearchRow* AbilityResearchManager::row_of(std::string_view path) {
    for (const auto& row : RESEARCH_TABLE)
        if (row.path == path) return &row;
    return nullptr;
}

// The entries must exist before the first draw, which also uses the game manager, the random
// generator and, when nothing is open, the signal bus; the game must have these ready by now.
AbilityResearchManager::AbilityResearchManager(Game& game) : game_(game) {
    for (const auto& row : RESEARCH_TABLE) abilities_.push_back({std::string(row.path), row.start});
    choose_next_target();
    game_.game_progress().set_section_owner(SaveSectionId::ABILITY_RESEARCH, this);
}

// Takes the pointer back so that the game progress is not left holding a destroyed owner; it must
// therefore outlive this manager.
AbilityResearchManager::~AbilityResearchManager() {
    game_.game_progress().set_section_owner(SaveSectionId::ABILITY_RESEARCH, nullptr);
}

// The returned pointer stays valid because entries are added only in the constructor.
AbilityResearchManager::Entry* AbilityResearchManager::find(std::string_view path) {
    for (auto& entry : abilities_)
        if (entry.path == path) return &entry;
    return nullptr;
}

const AbilityResearchManager::ResearchRecord* AbilityResearchManager::record_of(std::string_view path) const {
    for (const auto& entry : abilities_)
        if (entry.path == path) return &entry.record;
    return nullptr;
}

// Restarts progress at 0 whether or not a target is found. An entry without a village is open
// everywhere; one with a village is open only there, even if it is a core ability. With nothing
// open the path becomes empty, which stands for "no target", and the completion signal is sent.
void AbilityResearchManager::choose_next_target() {
    const GlobalEnums::Village village = game_.game_manager().current_village;
    std::vector<std::string> open;
    for (const auto& entry : abilities_) {
        if (entry.record.unlocked) continue;
        if (entry.record.village && *entry.record.village != village) continue;
        open.push_back(entry.path);
    }
    current_research_progress_ = 0;
    if (const std::string* chosen = game_.rng().pick(open)) {
        current_research_path_ = *chosen;
        return;
    }
    current_research_path_.clear();
    game_.signal_bus().all_research_complete.emit();
}

// Stops counting at the maximum and does not complete the research itself; that is left to a call
// of complete_research, which does not look at the progress.
void AbilityResearchManager::increment_progress() {
    if (current_research_progress_ >= MAX_RESEARCH_PROGRESS) return;
    ++current_research_progress_;
    eng::log_info(LOG, fmt::format("progress: {}", current_research_progress_));
}

void AbilityResearchManager::complete_research() {
    Entry* target = find(current_research_path_);
    if (!target) {
        eng::log_warn(LOG, "No ability being researched");
        return;
    }
    // Set before the next draw, which would otherwise count this entry as open and could pick it
    // again.
    target->record.unlocked = true;
    auto record = game_.resources().get<AbilityRecord>(target->path);
    if (record && record->ability) {
        // Listeners get a pointer to the record's own ability, not a clone.
        game_.signal_bus().ability_unlocked.emit(record->ability.get());
    } else {
        eng::log_warn(LOG,
                      fmt::format("no ability record at \"{}\"; it is unlocked without an announcement", target->path));
    }
    // Drawn before saving, so the save holds the new target at progress 0 instead of the ability
    // just unlocked.
    choose_next_target();
    (void)game_.game_progress().save_game();
}

// Gives a fresh copy at each call, or null when there is no target or no ability is stored at its
// path.
std::shared_ptr<Ability> AbilityResearchManager::get_current_research_ability() const {
    if (current_research_path_.empty()) return nullptr;
    return copy_ability(game_.resources(), current_research_path_);
}

std::vector<std::shared_ptr<Ability>> AbilityResearchManager::get_available_abilities_for_run() const {
    const GlobalEnums::Village village = game_.game_manager().current_village;
    std::vector<std::shared_ptr<Ability>> out;
    for (const auto& entry : abilities_) {
        const ResearchRecord& r = entry.record;
        if (!r.unlocked) continue;
        // A core ability, once unlocked, is offered in every village; another ability with a
        // village only in its own. An entry whose ability cannot be copied is left out.
        if (r.village && !r.is_core && *r.village != village) continue;
        if (auto ability = copy_ability(game_.resources(), entry.path)) out.push_back(std::move(ability));
    }
    return out;
}

AbilityResearchManager::VillageProgress AbilityResearchManager::get_village_progress(
    GlobalEnums::Village village) const {
    VillageProgress progress;
    for (const auto& entry : abilities_) {
        // An entry without a village equals no village here, so it is counted in no village's
        // total.
        if (entry.record.village != village) continue;
        ++progress.total;
        if (entry.record.unlocked) ++progress.unlocked;
    }
    return progress;
}

// Locks only the entries that belong to a village; those without one keep their unlocked state
// across new games. The locks come first so that the draw sees them.
void AbilityResearchManager::new_game() {
    for (auto& entry : abilities_)
        if (entry.record.village) entry.record.unlocked = false;
    current_research_path_.clear();
    current_research_progress_ = 0;
    choose_next_target();
}

Dict AbilityResearchManager::get_save_data() {
    Dict table = Dict::object();
    for (const auto& entry : abilities_) {
        Dict record = Dict::object();
        record["unlocked"] = entry.record.unlocked;
        // Null is written for no village, which read_record reads back as such.
        record["village"] = entry.record.village ? Dict(to_int(*entry.record.village)) : Dict(nullptr);
        record["is_core"] = entry.record.is_core;
        table[entry.path] = std::move(record);
    }
    Dict data = Dict::object();
    data["abilities"] = std::move(table);
    data["current_research_path"] = current_research_path_;
    data["current_research_progress"] = current_research_progress_;
    return data;
}

// Reads the records first, since the target is checked against their unlocked state. Table entries
// absent from the save keep their present records.
void AbilityResearchManager::load_save_data(const Dict& data) {
    if (auto saved = data.find("abilities"); saved != data.end()) {
        if (!saved->is_object()) {
            warn("\"abilities\" should be an object of records; the table keeps its values");
        } else {
            for (auto it = saved->begin(); it != saved->end(); ++it) {
                const ResearchRow* row = row_of(it.key());
                if (!row) {
                    warn(fmt::format("{} is no ability of the research table; it is skipped", shown_text(it.key())));
                    continue;
                }
                if (!it.value().is_object()) {
                    warn(fmt::format("the record of \"{}\" should be an object; the row keeps its value", it.key()));
                    continue;
                }
                // The entry is always found, as the constructor made one for every row.
                find(row->path)->record = read_record(it.value(), *row);
            }
        }
    }

    // An empty saved path is accepted without a warning: it is what gets saved when nothing was
    // left to research.
    current_research_path_.clear();
    if (auto path = data.find("current_research_path"); path != data.end()) {
        if (!path->is_string()) {
            warn("\"current_research_path\" should be a text; there is no target");
        } else if (const Entry* target = find(path->get_ref<const std::string&>())) {
            if (target->record.unlocked) {
                warn(fmt::format("the target \"{}\" is unlocked already; a new one is drawn", target->path));
            } else {
                current_research_path_ = target->path;
            }
        } else if (!path->get_ref<const std::string&>().empty()) {
            // Completing it would have no row to unlock.
            warn(fmt::format("the target {} is no ability of the research table; a new one is drawn",
                             shown_text(path->get_ref<const std::string&>())));
        }
    }

    current_research_progress_ = 0;
    if (auto progress = data.find("current_research_progress"); progress != data.end()) {
        if (auto number = json_whole_number(*progress)) {
            // Limited while still 64 bits wide, so a huge number cannot overflow the int; -5, for
            // example, becomes 0.
            const auto clamped = std::clamp<std::int64_t>(*number, 0, MAX_RESEARCH_PROGRESS);
            if (clamped != *number)
                warn(fmt::format("\"current_research_progress\" {} is outside 0 to {}; it is taken as {}", *number,
                                 MAX_RESEARCH_PROGRESS, clamped));
            current_research_progress_ = static_cast<int>(clamped);
        } else {
            warn("\"current_research_progress\" should be a whole number; it is taken as 0");
        }
    }

    // Comes last because a draw sets progress to 0: the saved progress survives only together with
    // its saved target.
    if (current_research_path_.empty()) choose_next_target();
}

}  // namespace game
