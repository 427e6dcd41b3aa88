/*
 * Turns the progress record into a JSON save file and back. One key table drives both directions:
 * build_save_data walks it to write the fields, restore_fields walks it to read them, with a
 * default for a value that is absent or refused. Larger sections go through registered owners, and
 * the JSON of a section without an owner is held until one registers. A save writes at once, then
 * stays busy for a short time in which further requests are merged. A load reads and checks the
 * file, restores fields and sections, then waits for the hero before handing over the bag. Refused
 * values are noticed through the console's warning and error counts, which decide whether a backup
 * is kept.
 */
#include "core/game_progress.hpp"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <limits>
#include <utility>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/global_enums.hpp"
#include "core/resource_cache.hpp"
#include "core/save_values.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/files.hpp"
#include "engine/scene_tree.hpp"

namespace game {

namespace {

// Selects the case that build_save_data and restore_fields run for a table row. VERSION and
// SECTION rows are only written through the table; reading them is done in read_save_text and
// restore_sections.
enum class KeyKind { VERSION, WHOLE, FLAG, TEXT, LASTRUN_BAG, ABILITIES, SEEN_ENEMY, PLAYER_BAG, SECTION };

// The enum's number is used directly as the index into owners_ and held_sections_, so a new
// section id has to stay inside both arrays.
std::size_t section_index(SaveSectionId id) {
    return static_cast<std::size_t>(id);
}

// Reporting through here has an effect beyond the message: read_save_text compares the console
// counts before and after restoring, and a higher count makes it keep a backup. A value dropped
// without a warning would be lost at the next save with no copy left.
void warn_key(std::string_view key, std::string_view problem) {
    eng::log_warn(SAVE_LOG, fmt::format("save key \"{}\" {}", key, problem));
}

// The values a whole-number key accepts; anything else takes the key's default, with a warning.
struct WholeRange {
    // The default range is the whole 64-bit span, so a row that sets no range accepts whatever
    // whole number fits the field.
    std::int64_t lowest = std::numeric_limits<std::int64_t>::min();
    std::int64_t highest = std::numeric_limits<std::int64_t>::max();
};
// The purse's currencies take any 64-bit value: the purse holds them at the ends of the range.
constexpr WholeRange ANY_WHOLE{};
// Counters may not be negative. A saved -5 is not clamped to 0 but refused, and the field then
// takes the default of its row.
constexpr WholeRange COUNT{0, MAX_SAVED_COUNT};
// Floors start at 1, which is also the default of the v1_current_floor row, so a saved 0 is
// refused and becomes 1.
constexpr WholeRange FLOOR{1, std::numeric_limits<std::int32_t>::max()};
// Here 0 is allowed, because it is the row's default and stands in the record until a last-run
// snapshot has been taken.
constexpr WholeRange LASTRUN_FLOOR{0, std::numeric_limits<std::int32_t>::max()};
constexpr WholeRange STAT{-STAT_LIMIT, STAT_LIMIT};
// No more slots can be locked than the bag has, so the bounds 0 and BAG_SLOTS are both accepted.
constexpr WholeRange BAG_LOCKS{0, GameProgress::BAG_SLOTS};

// Watches the parse of a save file and refuses a value nested deeper than MAX_SAVE_DEPTH or a list or
// object of more than MAX_SAVE_ENTRIES entries. The parser keeps its own stack, but the code that
// reads, compares and writes a value recurses, and every entry may cost a warning line: such a file is
// no save the game wrote, and refusing it while parsing keeps a small stack and the console safe.
class SaveShapeCheck {
public:
    // Why the file was refused, or null.
    const char* refusal() const { return refusal_; }

    // The parser gives a container's start the depth of its parent's contents, and keys and values
    // a depth one higher than their container. For {"a":[1,2]} the object starts at 0, key "a"
    // comes at 1 and is counted in level 0, the list starts at 1, and its two numbers come at 2
    // and are counted in level 1.
    bool operator()(int depth, Json::parse_event_t event) {
        if (refusal_) return false;  // nothing more is kept once the file is refused
        const auto level = static_cast<std::size_t>(depth);
        switch (event) {
            case Json::parse_event_t::object_start:
            case Json::parse_event_t::array_start:
                // This has to come before the arrays are indexed by level, since both hold exactly
                // MAX_SAVE_DEPTH entries. It also bounds the later events: a value at depth
                // MAX_SAVE_DEPTH looks only at level - 1.
                if (depth >= GameProgress::MAX_SAVE_DEPTH) return refuse("nests deeper than a save can");
                // A container inside a list is itself an element of that list and is counted here.
                // Inside an object its key has already been counted, and the root at level 0 has
                // no parent to count it.
                if (level > 0 && !in_object_[level - 1] && !count_entry(level - 1)) return false;
                // Siblings at the same depth share one slot, so the kind and the count are set
                // anew whenever a container opens; otherwise a second list would go on from the
                // first one's count.
                in_object_[level] = event == Json::parse_event_t::object_start;
                entries_[level] = 0;
                return true;
            case Json::parse_event_t::key:
                // A key arrives at least at depth 1, inside its object, so level - 1 cannot wrap
                // around.
                return count_entry(level - 1);
            case Json::parse_event_t::value:
                // A member's value was counted with its key; a list's element counts here.
                return level == 0 || in_object_[level - 1] || count_entry(level - 1);
            case Json::parse_event_t::object_end:
            case Json::parse_event_t::array_end:
                return true;
        }
        return true;
    }

private:
    // Returns false so that callers can pass the refusal straight on to the parser. The reasons
    // are string literals, which is why the pointer may be used after the check itself is gone.
    bool refuse(const char* why) {
        refusal_ = why;
        return false;
    }
    // The count is raised before the comparison, so exactly MAX_SAVE_ENTRIES entries pass and the
    // next one refuses the file. A repeated key counts each time it appears.
    bool count_entry(std::size_t level) {
        if (++entries_[level] <= GameProgress::MAX_SAVE_ENTRIES) return true;
        return refuse("holds a list or object longer than a save can");
    }

    // Entries counted so far in the container open at each depth; slots deeper than the current
    // one hold leftovers until a container opens there.
    std::array<std::size_t, GameProgress::MAX_SAVE_DEPTH> entries_{};
    std::array<bool, GameProgress::MAX_SAVE_DEPTH> in_object_{};
    const char* refusal_ = nullptr;
};

// Parses a save file's text under a SaveShapeCheck; `refusal` is set when the check refused it.
Json parse_save_text(const std::string& text, const char*& refusal) {
    SaveShapeCheck check;
    // The callback type stores a copy of what it is given. Capturing the check by reference keeps
    // its state in the local object, so that refusal() below reads the state the parser has
    // changed.
    const Json::parser_callback_t watch = [&check](int depth, Json::parse_event_t event, Json&) {
        return check(depth, event);
    };
    // With exceptions off, malformed text gives a discarded value instead of throwing. A refusal
    // by the check can leave a value that looks usable, so callers have to look at the refusal
    // first.
    Json data = Json::parse(text, watch, /*allow_exceptions=*/false);
    refusal = check.refusal();
    return data;
}

// Counts the lines of the whole console, not just those about saving, so the number means
// something only as a difference between two calls around the same work.
std::size_t reported_lines() {
    return eng::console_warning_count() + eng::console_error_count();
}

// Accepts a text only if the whole of it is a decimal number that fits 64 bits. "12" and "-3"
// pass; "12x" stops before the end, "+5" and " 5" do not start as a number, and a number too large
// reports an error, so these give nothing.
std::optional<std::int64_t> parse_decimal(std::string_view text) {
    std::int64_t number = 0;
    const char* end = text.data() + text.size();
    auto [stop, error] = std::from_chars(text.data(), end, number);
    if (error != std::errc() || stop != end || text.empty()) return std::nullopt;
    return number;
}

// The saved list of unlocked abilities: each path the registry knows, once.
std::vector<std::string> read_ability_paths(const Json& list, const ResourceCache* registry, std::string_view key) {
    std::vector<std::string> paths;
    // A value of the wrong type loses the whole list, while a bad entry further down costs only
    // itself.
    if (!list.is_array()) {
        warn_key(key,
                 fmt::format("should be a list of ability paths, not {}; it takes its default", shown_value(list)));
        return paths;
    }
    for (const auto& entry : list) {
        if (!entry.is_string()) {
            warn_key(key, fmt::format("holds {}, which is not a path; it is skipped", shown_value(entry)));
            continue;
        }
        const std::string& path = entry.get_ref<const std::string&>();
        // Without a registry no path can be checked, so each one is skipped and the list comes
        // back empty.
        if (registry == nullptr || !registry->is_known(path)) {
            // Only the registry's own files are ever opened for a path read from a save.
            warn_key(key, fmt::format("names an unknown ability {}; it is skipped", shown_text(path)));
        } else if (std::find(paths.begin(), paths.end(), path) != paths.end()) {
            warn_key(key, fmt::format("names {} twice; it is kept once", shown_text(path)));
        } else {
            paths.push_back(path);
        }
    }
    return paths;
}

// "seen_enemy": every kind unseen, then each saved entry. Numbers that name no kind are kept too (a
// newer build may know more kinds), up to MAX_UNKNOWN_ENEMY_KINDS of them.
SeenEnemies read_seen_enemies(const Json& saved, std::string_view key) {
    SeenEnemies seen = GameProgress::default_seen_enemy();
    if (!saved.is_object()) {
        warn_key(key, fmt::format("should be an object, not {}; every enemy counts as unseen", shown_value(saved)));
        return seen;
    }
    // The number of known kinds is taken before entries are added, so the limit below applies only
    // to unknown ones. With 10 known kinds and a limit of 4, a new number is refused once the map
    // holds 14, while a known kind still passes because it is already in the map.
    const std::size_t kinds = seen.size();
    for (auto it = saved.begin(); it != saved.end(); ++it) {
        // Different texts can give the same number, such as "1" and "01"; the entry visited later
        // then overwrites the earlier one.
        const std::optional<std::int64_t> kind = parse_decimal(it.key());
        if (!kind) {
            warn_key(key, fmt::format("holds {}, which is no enemy number; it is skipped", shown_text(it.key())));
        } else if (!it.value().is_boolean()) {
            warn_key(key, fmt::format("entry {} should be true or false, not {}; it is skipped", shown_text(it.key()),
                                      shown_value(it.value())));
        } else if (!seen.contains(*kind) && seen.size() >= kinds + GameProgress::MAX_UNKNOWN_ENEMY_KINDS) {
            warn_key(key, fmt::format("holds more than {} numbers that name no enemy; {} is skipped",
                                      GameProgress::MAX_UNKNOWN_ENEMY_KINDS, *kind));
        } else {
            seen[*kind] = it.value().get<bool>();
        }
    }
    return seen;
}

}  // namespace

// One row of the save format. The kind tells which member pointer is set; the others stay null and
// must not be followed. The range and the defaults are used only when reading.
struct GameProgress::SaveKey {
    std::string_view key;
    KeyKind kind;
    std::int64_t GameProgress::*whole = nullptr;
    bool GameProgress::*flag = nullptr;
    std::string GameProgress::*text = nullptr;
    std::int64_t whole_default = 0;
    WholeRange range = {};
    bool flag_default = false;
    std::string_view text_default = {};
    bool tuned_slots_default = false;  // the default is CPan's disabled_item_slots
    SaveSectionId section = SaveSectionId::ABILITY_RESEARCH;
};

// The key texts are the names in the file: after a renaming, the old key is no longer looked up
// and the field takes its default. A new plain field needs a row here to be saved and restored,
// and its own line in reset_to_defaults if a fresh game should reset it, because that method does
// not read this table.
const std::vector<GameProgress::SaveKey>& GameProgress::key_table() {
    // Built at the first call and shared from then on, so a row can hold only fixed values.
    static const std::vector<SaveKey> table = [] {
        auto whole = [](std::string_view key, std::int64_t GameProgress::*field, WholeRange range,
                        std::int64_t fallback = 0) {
            SaveKey entry{key, KeyKind::WHOLE};
            entry.whole = field;
            entry.whole_default = fallback;
            entry.range = range;
            return entry;
        };
        auto flag = [](std::string_view key, bool GameProgress::*field, bool fallback) {
            SaveKey entry{key, KeyKind::FLAG};
            entry.flag = field;
            entry.flag_default = fallback;
            return entry;
        };
        auto text = [](std::string_view key, std::string GameProgress::*field, std::string_view fallback) {
            SaveKey entry{key, KeyKind::TEXT};
            entry.text = field;
            entry.text_default = fallback;
            return entry;
        };
        auto section = [](SaveSectionId id) {
            SaveKey entry{save_section_key(id), KeyKind::SECTION};
            entry.section = id;
            return entry;
        };
        SaveKey bag_slots = whole("v1_disabled_bag_slots", &GameProgress::v1_disabled_bag_slots, BAG_LOCKS);
        // The table is built once, so it marks this default instead of copying it; restore_fields
        // then asks tuned_disabled_bag_slots at each load.
        bag_slots.tuned_slots_default = true;

        using G = GameProgress;
        return std::vector<SaveKey>{
            SaveKey{"version", KeyKind::VERSION},
            whole("total_steps", &G::total_steps, COUNT),
            whole("total_kills", &G::total_kills, COUNT),
            text("latest_killer", &G::latest_killer, NO_KILLER),
            whole("steps_taken_this_run", &G::steps_taken_this_run, COUNT),
            whole("damage_dealt_this_run", &G::damage_dealt_this_run, COUNT),
            whole("damage_taken_this_run", &G::damage_taken_this_run, COUNT),
            whole("total_kills_this_run", &G::total_kills_this_run, COUNT),
            whole("total_rescues_this_run", &G::total_rescues_this_run, COUNT),
            flag("lastrun_displayed_stats", &G::lastrun_displayed_stats, true),
            text("lastrun_latest_killer", &G::lastrun_latest_killer, ""),
            whole("lastrun_steps_taken_this_run", &G::lastrun_steps_taken_this_run, COUNT),
            whole("lastrun_v1_current_floor", &G::lastrun_v1_current_floor, LASTRUN_FLOOR),
            whole("lastrun_total_kills_this_run", &G::lastrun_total_kills_this_run, COUNT),
            whole("lastrun_total_rescues_this_run", &G::lastrun_total_rescues_this_run, COUNT),
            whole("lastrun_gold_collected_this_run", &G::lastrun_gold_collected_this_run, COUNT),
            whole("lastrun_xp_collected_this_run", &G::lastrun_xp_collected_this_run, COUNT),
            whole("lastrun_sp_collected_this_run", &G::lastrun_sp_collected_this_run, COUNT),
            SaveKey{"lastrun_hero_inventory", KeyKind::LASTRUN_BAG},
            whole("lastrun_hero_max_hp", &G::lastrun_hero_max_hp, STAT),
            whole("lastrun_hero_max_armor", &G::lastrun_hero_max_armor, STAT),
            whole("lastrun_hero_min_attack", &G::lastrun_hero_min_attack, STAT),
            whole("lastrun_hero_max_attack", &G::lastrun_hero_max_attack, STAT),
            whole("lastrun_hero_speed", &G::lastrun_hero_speed, STAT),
            flag("v1_unlocked", &G::v1_unlocked, true),
            whole("v1_population", &G::v1_population, COUNT, 1),
            SaveKey{"v1_unlocked_abilities", KeyKind::ABILITIES},
            flag("tutorial_floor_complete", &G::tutorial_floor_complete, false),
            flag("saved_researcher", &G::saved_researcher, false),
            flag("tutorial_npc_intro_dialogue_finished", &G::tutorial_npc_intro_dialogue_finished, false),
            flag("spoke_to_bagman_first_time_in_village", &G::spoke_to_bagman_first_time_in_village, false),
            flag("showed_info_armor_and_health", &G::showed_info_armor_and_health, false),
            flag("showed_low_light_enemies_warning", &G::showed_low_light_enemies_warning, false),
            flag("showed_boss_info", &G::showed_boss_info, false),
            flag("showed_instant_battle_button", &G::showed_instant_battle_button, false),
            flag("showed_info_resting", &G::showed_info_resting, false),
            flag("v2_unlocked", &G::v2_unlocked, false),
            SaveKey{"seen_enemy", KeyKind::SEEN_ENEMY},
            whole("v1_gold", &G::v1_gold, ANY_WHOLE),
            whole("v1_xp", &G::v1_xp, ANY_WHOLE),
            whole("v1_sp", &G::v1_sp, ANY_WHOLE),
            bag_slots,
            whole("v1_current_floor", &G::v1_current_floor, FLOOR, 1),
            SaveKey{"player_inventory", KeyKind::PLAYER_BAG},
            section(SaveSectionId::ABILITY_RESEARCH),
            section(SaveSectionId::REWARD_UNLOCKS),
            section(SaveSectionId::QUESTS),
            section(SaveSectionId::ACHIEVEMENTS),
            flag("crt_filter_enabled", &G::crt_filter_enabled, false),
        };
    }();
    return table;
}

// The bus is the one link that must be present, since saving and loading use it without a check.
// Missing section owners are allowed: their data is held until set_section_owner brings one.
GameProgress::GameProgress(GameProgressLinks links) : links_(std::move(links)) {
    assert(links_.bus != nullptr);
    owners_[section_index(SaveSectionId::ABILITY_RESEARCH)] = links_.research;
    owners_[section_index(SaveSectionId::REWARD_UNLOCKS)] = links_.reward_unlocks;
    owners_[section_index(SaveSectionId::QUESTS)] = links_.quests;
    owners_[section_index(SaveSectionId::ACHIEVEMENTS)] = links_.achievements;
}

// Gives each enemy of the enum an entry, so a save lists the unseen ones too, and
// read_seen_enemies can tell known numbers from unknown ones by what the map already contains.
SeenEnemies GameProgress::default_seen_enemy() {
    SeenEnemies seen;
    for (const auto& entry : enum_entries<GlobalEnums::EnemyID>()) seen[to_int(entry.value)] = false;
    return seen;
}

std::string GameProgress::save_path() {
    return eng::data_path(SAVE_FILE_NAME);
}

// Lets a service register after the save has been loaded: data held for it is delivered at once. A
// null owner takes the registration away, and what is loaded for the section from then on is held
// again.
void GameProgress::set_section_owner(SaveSectionId id, SaveSection* owner) {
    const std::size_t index = section_index(id);
    owners_[index] = owner;
    if (owner && held_sections_[index]) {
        owner->load_save_data(*held_sections_[index]);
        // Dropped once delivered. If it stayed, registering again would load the old data over
        // whatever the owner has gained since.
        held_sections_[index].reset();
    }
}

// Read anew at each call, so a reset or a load uses the value as it is at that moment, also when
// no CPan is linked.
std::int64_t GameProgress::tuned_disabled_bag_slots() const {
    return links_.c_pan ? links_.c_pan->disabled_item_slots : CPan::disabled_item_slots;
}

// ---- saving ------------------------------------------------------------------------------------

Dict GameProgress::build_save_data() {
    Dict out = Dict::object();
    // Fields are reached through the member pointers of the rows, so the file gets one entry for
    // each row, in the same form restore_fields expects.
    for (const auto& entry : key_table()) {
        const std::string key(entry.key);
        switch (entry.kind) {
            case KeyKind::VERSION:
                out[key] = SAVE_VERSION;
                break;
            case KeyKind::WHOLE:
                out[key] = this->*entry.whole;
                break;
            case KeyKind::FLAG:
                out[key] = this->*entry.flag;
                break;
            case KeyKind::TEXT:
                out[key] = this->*entry.text;
                break;
            case KeyKind::LASTRUN_BAG:
                out[key] = write_item_records(lastrun_hero_inventory, v1_current_floor);
                break;
            case KeyKind::ABILITIES: {
                Dict paths = Dict::array();
                for (const auto& path : v1_unlocked_abilities) paths.push_back(path);
                out[key] = std::move(paths);
                break;
            }
            case KeyKind::SEEN_ENEMY: {
                Dict seen = Dict::object();
                // JSON object keys are texts, so the enemy number is written in decimal;
                // read_seen_enemies turns it back with parse_decimal. Unknown numbers kept from a
                // load are written out again here.
                for (const auto& [kind, met] : seen_enemy) seen[std::to_string(kind)] = met;
                out[key] = std::move(seen);
                break;
            }
            case KeyKind::PLAYER_BAG:
                // The bag is asked of the hero at the time of saving, as the record keeps no copy;
                // without that link an empty bag is written.
                out[key] = write_item_records(links_.hero_bag ? links_.hero_bag() : std::vector<ItemRecord>{},
                                              v1_current_floor);
                break;
            case KeyKind::SECTION: {
                const std::size_t index = section_index(entry.section);
                if (SaveSection* owner = owners_[index]) {
                    out[key] = owner->get_save_data();
                } else {
                    // A section whose service has not registered is written back as it was loaded,
                    // so a save made early in the start-up does not wipe it. With nothing held
                    // either, an empty object is written.
                    out[key] = held_sections_[index].value_or(Dict::object());
                }
                break;
            }
        }
    }
    return out;
}

// Runs without suspending, so the file shows the record at one moment. The result tells save_game
// whether there is a new file whose folder entry needs flushing.
bool GameProgress::write_save_file() {
    save_data = build_save_data();
    // Texts that are not valid UTF-8 are written with replacement characters rather than failing the save.
    const std::string text = save_data.dump(1, '\t', false, Dict::error_handler_t::replace);
    // Written beside the old file and renamed over it: a failed or interrupted save leaves the previous
    // file whole. The folder's entry is flushed once the busy window ends, off the frame that writes.
    const eng::FileResult written = eng::write_file_atomic(save_path(), text, eng::FolderSync::LATER);
    if (!written) {
        eng::log_error(SAVE_LOG,
                       fmt::format("the game could not be saved; the previous save file is kept ({})", written.error));
    }
    return static_cast<bool>(written);
}

// Only one save is busy at a time. If B asks while A waits after its write, B raises
// follow_up_wanted_ and sleeps; A then writes once more, now with B's state, and both finish.
// Three requests in the same wait still cost a single further write. In test mode the call returns
// without a write or a signal.
eng::Task<> GameProgress::save_game() {
    if (links_.is_test_mode && links_.is_test_mode()) co_return;
    if (saving_) {
        // Joins the busy save: its next write holds this request's state. Finished once the busy
        // stretch ends (save_game_finished is heard twice, the second time with the flag down).
        follow_up_wanted_ = true;
        while (saving_) co_await links_.bus->save_game_finished;
        // Asked while the busy save was already announcing its end: no write took it, so it makes its own.
        if (follow_up_wanted_) co_await save_game();
        co_return;
    }
    // Raised before the signal, so a listener that asks for a save in response joins this one and
    // does not start a second.
    saving_ = true;
    links_.bus->save_game_started.emit();
    do {
        // Lowered before the write, not after the wait: a request that arrives during the wait has
        // to survive until the loop condition, or its changes would stay unsaved.
        follow_up_wanted_ = false;
        const bool written = write_save_file();
        // The wait follows a failed write as well, so listeners see the same busy stretch and both
        // finish signals whatever the outcome.
        co_await eng::wait(SAVE_BUSY_SECONDS);
        if (written) {
            if (const eng::FileResult synced = eng::sync_folder(eng::data_dir()); !synced)
                eng::log_warn(SAVE_LOG, "the save's new name may not outlast a power cut: " + synced.error);
            eng::log_info(SAVE_LOG, "Game saved to: " + eng::data_dir());
        }
        // The battle tester may have switched test mode on meanwhile; its requests write nothing.
        if (links_.is_test_mode && links_.is_test_mode()) follow_up_wanted_ = false;
    } while (follow_up_wanted_);
    // At this first signal saving_ is still up: sleeping callers check it and go back to waiting,
    // and a listener that asks for a save now is queued. The second signal, with the flag down,
    // lets them through, and a request that no write took then starts its own save.
    links_.bus->save_game_finished.emit();
    saving_ = false;
    links_.bus->save_game_finished.emit();
}

// ---- loading -----------------------------------------------------------------------------------

const Json* GameProgress::section_value(const Json& data, std::string_view key) const {
    // Gives null for an absent section without a word, and for one of the wrong type with a
    // warning. The pointer leads into the caller's data and is valid only as long as that value
    // lives.
    auto found = data.find(key);
    if (found == data.end()) return nullptr;
    if (!found->is_object()) {
        warn_key(key, "should be an object; the section is treated as missing");
        return nullptr;
    }
    return &*found;
}

// Without an owner the data is copied and held, replacing what was held before; set_section_owner
// delivers it later, and build_save_data writes it back until then.
void GameProgress::load_section(SaveSectionId id, const Dict& data) {
    const std::size_t index = section_index(id);
    if (SaveSection* owner = owners_[index]) {
        owner->load_save_data(data);
    } else {
        held_sections_[index] = data;
    }
}

// With no owner the held data has to go, or the next save would write the old section into the new
// game.
void GameProgress::reset_section(SaveSectionId id) {
    const std::size_t index = section_index(id);
    if (SaveSection* owner = owners_[index]) {
        owner->reset_for_new_game();
    } else {
        held_sections_[index].reset();
    }
}

// The fallback for a file that cannot be used. It resets the fields, the unlocks and the quests
// but, unlike new_game, leaves the research and achievement sections and the file on disk as they
// are.
void GameProgress::load_reset() {
    reset_to_defaults();
    reset_section(SaveSectionId::REWARD_UNLOCKS);
    reset_section(SaveSectionId::QUESTS);
}

// Sets each field that has a row, whether its key is present or not, so nothing of the earlier
// state shows through. Absent keys take their default silently; unusable ones also give a warning.
// The player's bag goes to the caller because the hero who owns it may not exist yet.
void GameProgress::restore_fields(const Json& data, std::vector<ItemRecord>& bag) {
    const ResourceCache* registry = links_.resources;
    for (const auto& entry : key_table()) {
        auto found = data.find(entry.key);
        const bool present = found != data.end();
        switch (entry.kind) {
            case KeyKind::VERSION:
            case KeyKind::SECTION:
                break;  // read by read_save_text and restore_sections
            case KeyKind::WHOLE: {
                const std::int64_t fallback =
                    entry.tuned_slots_default ? tuned_disabled_bag_slots() : entry.whole_default;
                std::int64_t& field = this->*entry.whole;
                // The default goes in first, so the early break and both refusals below need no
                // assignment of their own.
                field = fallback;
                if (!present) break;
                const std::optional<std::int64_t> number = json_whole_number(*found);
                if (!number) {
                    warn_key(entry.key, fmt::format("should be a whole number, not {}; it takes its default",
                                                    shown_value(*found)));
                } else if (*number < entry.range.lowest || *number > entry.range.highest) {
                    // Out-of-range numbers are replaced, not moved to the nearest bound: with
                    // BAG_LOCKS, a number above BAG_SLOTS gives the tuned default and not
                    // BAG_SLOTS.
                    warn_key(entry.key, fmt::format("{} is outside {} to {}; it takes its default", *number,
                                                    entry.range.lowest, entry.range.highest));
                } else {
                    field = *number;
                }
                break;
            }
            case KeyKind::FLAG:
                if (present && !found->is_boolean())
                    warn_key(entry.key,
                             fmt::format("should be true or false, not {}; it takes its default", shown_value(*found)));
                // Only true and false count as flags; a saved 1 is refused with a warning and the
                // default is taken.
                this->*entry.flag = present && found->is_boolean() ? found->get<bool>() : entry.flag_default;
                break;
            case KeyKind::TEXT: {
                std::string& field = this->*entry.text;
                field = std::string(entry.text_default);
                if (!present) break;
                if (!found->is_string()) {
                    warn_key(entry.key,
                             fmt::format("should be a text, not {}; it takes its default", shown_value(*found)));
                } else if (found->get_ref<const std::string&>().size() > MAX_SAVED_TEXT) {
                    // The limit applies to bytes, so a name in a script with several bytes to a
                    // character reaches it with fewer characters.
                    warn_key(entry.key, fmt::format("is {}, longer than the {} bytes of a name; it takes its default",
                                                    shown_value(*found), MAX_SAVED_TEXT));
                } else {
                    field = found->get<std::string>();
                }
                break;
            }
            case KeyKind::LASTRUN_BAG:
                lastrun_hero_inventory =
                    present ? read_item_records(*found, registry, entry.key, BAG_SLOTS) : std::vector<ItemRecord>{};
                break;
            case KeyKind::PLAYER_BAG:
                bag = present ? read_item_records(*found, registry, entry.key, BAG_SLOTS) : std::vector<ItemRecord>{};
                break;
            case KeyKind::ABILITIES:
                v1_unlocked_abilities =
                    present ? read_ability_paths(*found, registry, entry.key) : std::vector<std::string>{};
                break;
            case KeyKind::SEEN_ENEMY:
                seen_enemy = present ? read_seen_enemies(*found, entry.key) : default_seen_enemy();
                break;
        }
    }
}

void GameProgress::restore_sections(const Json& data) {
    // An absent research, quest or achievement section leaves its owner as it is; only the unlocks
    // are reset when theirs is missing.
    if (const Json* research = section_value(data, save_section_key(SaveSectionId::ABILITY_RESEARCH)))
        load_section(SaveSectionId::ABILITY_RESEARCH, *research);
    // A file from before the unlock section existed starts the unlocks from their defaults.
    if (const Json* unlocks = section_value(data, save_section_key(SaveSectionId::REWARD_UNLOCKS))) {
        load_section(SaveSectionId::REWARD_UNLOCKS, *unlocks);
    } else {
        reset_section(SaveSectionId::REWARD_UNLOCKS);
    }
    if (const Json* quests = section_value(data, save_section_key(SaveSectionId::QUESTS)))
        load_section(SaveSectionId::QUESTS, *quests);
    if (const Json* achievements = section_value(data, save_section_key(SaveSectionId::ACHIEVEMENTS)))
        load_section(SaveSectionId::ACHIEVEMENTS, *achievements);
    // Older files kept the unclaimed quests apart; the quest service reads them as a second quest section.
    if (const Json* legacy = section_value(data, "unclaimed_quests")) {
        // This comes after the quest section, to be read as an addition to it. It is not held when
        // no service is registered: there is one held value per section, and this one would
        // replace the quest section stored just above.
        if (SaveSection* quests = owners_[section_index(SaveSectionId::QUESTS)]) {
            quests->load_save_data(*legacy);
        } else {
            eng::log_warn(SAVE_LOG, "save key \"unclaimed_quests\" is ignored: no quest service is registered");
        }
    }
}

// Copies the file as it is on disk, so it has to run before the next save replaces it. Callers go
// on with the load even if the copy fails and only note the result.
bool GameProgress::keep_backup() {
    const std::string backup = eng::data_path(BACKUP_FILE_NAME);
    if (eng::copy_file_atomic(save_path(), backup)) {
        eng::log_info(SAVE_LOG, "a copy of the save file as it was is kept at " + backup);
        return true;
    }
    eng::log_error(SAVE_LOG, "no copy of the save file could be kept");
    return false;
}

// The checks run from coarse to fine: readable JSON object, then version, then single values. A
// failure in the first two resets the progress and ends here; a bad single value costs only that
// value.
void GameProgress::read_save_text(const std::string& text, std::vector<ItemRecord>& bag, SaveLoadResult& result) {
    const std::string path = save_path();
    const char* refusal = nullptr;
    const Json data = parse_save_text(text, refusal);
    // The refusal is tested first because it can leave a value that passes the other two tests. A
    // discarded value means malformed text, and null covers a file whose whole content is the word
    // null.
    const bool parsed = refusal == nullptr && !data.is_discarded() && !data.is_null();
    eng::log_info(SAVE_LOG, std::string("PARSE RESULT: ") + (parsed ? "ok" : "null"));
    if (!parsed || !data.is_object()) {
        // Keep the broken file: the next save would replace it, and it may still be mended by hand.
        const char* why = refusal ? refusal : !parsed ? "is not valid JSON" : "holds no JSON object";
        eng::log_error(SAVE_LOG, fmt::format("the save file {} {}", path, why));
        result.backed_up = keep_backup();
        eng::log_info(SAVE_LOG, "RESEEDING FROM CORRUPT SAVE");
        load_reset();
        result.outcome = LoadOutcome::RESET;
        return;
    }

    // Kept apart from the number itself, so a missing or unusable version counts as outdated
    // whatever result.version holds.
    bool versioned = false;
    if (auto found = data.find("version"); found != data.end()) {
        if (auto number = json_whole_number(*found)) {
            result.version = *number;
            versioned = true;
        } else {
            warn_key("version",
                     fmt::format("should be a whole number, not {}; the file counts as outdated", shown_value(*found)));
        }
    }
    if (!versioned || result.version < SAVE_VERSION) {
        eng::log_info(SAVE_LOG, "Save file is outdated, resetting...");
        result.backed_up = keep_backup();
        load_reset();
        result.outcome = LoadOutcome::RESET;
        return;
    }
    if (result.version > SAVE_VERSION) {
        // Read like the current version, and written back as it at the next save: keep what the newer
        // build wrote.
        eng::log_info(SAVE_LOG, fmt::format("the save file comes from a newer version ({}); it is read as version {}",
                                            result.version, SAVE_VERSION));
        result.backed_up = keep_backup();
    }

    // Counted after the version checks, so a backup that failed above is not mistaken for a
    // refused value. The comparison at the end then covers just the restoring, and a copy already
    // made for a newer file is not made twice.
    const std::size_t reported_before = reported_lines();
    restore_fields(data, bag);
    restore_sections(data);
    result.outcome = LoadOutcome::RESTORED;
    // Values were refused: the next save would write the file without them.
    if (reported_lines() > reported_before && !result.backed_up) result.backed_up = keep_backup();
}

// Brings each way of reading the file to one result. The record is left untouched only when there
// is no file; otherwise it is restored or reset. The bag is filled only by a restored file.
SaveLoadResult GameProgress::read_save_file(std::vector<ItemRecord>& bag) {
    SaveLoadResult result;
    // Taken before the file is opened, so result.problems includes read errors and failed backups
    // as well as refused values.
    const std::size_t reported_before = reported_lines();
    const std::string path = save_path();
    const eng::TextFile file = eng::read_text_file(path, MAX_SAVE_FILE_BYTES);
    switch (file.status) {
        case eng::ReadStatus::MISSING:
            eng::log_info(SAVE_LOG, "No save file found");
            // Returns the result as it was created; load_game treats this outcome as a load with
            // nothing to announce.
            return result;
        case eng::ReadStatus::NOT_A_FILE:
        case eng::ReadStatus::FAILED:
            // Nothing can be copied from it; a save cannot replace a folder either, and fails reported.
            eng::log_error(SAVE_LOG, fmt::format("the save file {} could not be read ({}); progress starts afresh",
                                                 path, file.error));
            load_reset();
            result.outcome = LoadOutcome::RESET;
            break;
        case eng::ReadStatus::TOO_LARGE:
            eng::log_info(SAVE_LOG, "PARSE RESULT: null");
            eng::log_error(SAVE_LOG, fmt::format("the save file {} is too large to be a save ({})", path, file.error));
            // The size limit stopped the reading, not the disk, so the file can still be copied,
            // unlike in the case above.
            result.backed_up = keep_backup();
            eng::log_info(SAVE_LOG, "RESEEDING FROM CORRUPT SAVE");
            load_reset();
            result.outcome = LoadOutcome::RESET;
            break;
        case eng::ReadStatus::OK:
            read_save_text(file.text, bag, result);
            break;
    }
    result.problems = reported_lines() - reported_before;
    return result;
}

// Fields and sections are restored before the hero exists; only the bag has to wait. Without a
// file no signal is sent, after a reset save_game_loaded comes at once, and after a restore it
// comes only once hero_set has been heard. The load must therefore reach that wait before the hero
// is announced, or it waits for the next announcement.
eng::Task<SaveLoadResult> GameProgress::load_game() {
    std::vector<ItemRecord> bag;
    const SaveLoadResult result = read_save_file(bag);
    switch (result.outcome) {
        case LoadOutcome::NO_FILE:
            co_return result;
        case LoadOutcome::RESET:
            links_.bus->save_game_loaded.emit();
            co_return result;
        case LoadOutcome::RESTORED:
            break;
    }
    // The bag belongs to the hero, which the title screen makes after the load has begun.
    co_await links_.bus->hero_set;
    // Only now, because set_hero gives the new hero fresh inventories before it announces
    // hero_set; a bag put in earlier would be replaced. The signal follows, so its listeners find
    // the bag filled.
    if (links_.restore_hero_bag) links_.restore_hero_bag(std::move(bag));
    links_.bus->save_game_loaded.emit();
    co_return result;
}

// ---- deleting and resets -----------------------------------------------------------------------

void GameProgress::delete_save() {
    const std::string path = save_path();
    if (!eng::file_exists(path)) {
        eng::log_info(SAVE_LOG, "No save file to delete");
        return;
    }
    // save_game_deleted is sent only when a file was really removed, not when there was none or
    // the removal failed.
    const eng::FileResult removed = eng::remove_file(path);
    if (!removed) {
        eng::log_error(SAVE_LOG, fmt::format("could not remove the save file from the data folder {} ({})",
                                             eng::data_dir(), removed.error));
        return;
    }
    eng::log_info(SAVE_LOG, "Save file deleted!");
    links_.bus->save_game_deleted.emit();
}

// Resets all four sections, with or without an owner. The resets go on even if the file could not
// be removed; the old file then stays until a save replaces it.
void GameProgress::new_game() {
    delete_save();
    reset_to_defaults();
    reset_section(SaveSectionId::ABILITY_RESEARCH);
    reset_section(SaveSectionId::REWARD_UNLOCKS);
    reset_section(SaveSectionId::QUESTS);
    reset_section(SaveSectionId::ACHIEVEMENTS);
}

void GameProgress::new_run() {
    reset_run_level_stats();
}

// Clears what belongs to one run, the experience among it, but leaves v1_gold, v1_sp and the
// totals alone. Call save_lastrun_stats first if the run's figures are to be shown later, since it
// copies from the fields emptied here.
void GameProgress::reset_run_level_stats() {
    latest_killer.clear();
    gold_collected_this_run = 0;
    xp_collected_this_run = 0;
    sp_collected_this_run = 0;
    steps_taken_this_run = 0;
    damage_dealt_this_run = 0;
    damage_taken_this_run = 0;
    v1_current_floor = 1;
    v1_xp = 0;
    total_kills_this_run = 0;
    total_rescues_this_run = 0;
    // Every run starts with the bag slots locked again.
    v1_disabled_bag_slots = tuned_disabled_bag_slots();
}

// Resets the record's own fields only. The sections, the hero's bag, the lastrun figures and the
// CRT filter setting keep their values; callers reset the sections themselves.
void GameProgress::reset_to_defaults() {
    reset_run_level_stats();
    total_steps = 0;
    total_kills = 0;
    // Has to follow reset_run_level_stats, which empties the name: a fresh game holds NO_KILLER
    // here, a new run an empty text.
    latest_killer = std::string(NO_KILLER);
    steps_taken_this_run = 0;
    damage_dealt_this_run = 0;
    damage_taken_this_run = 0;
    v1_unlocked = true;
    v1_population = 1;
    v1_unlocked_abilities.clear();
    tutorial_floor_complete = false;
    saved_researcher = false;
    tutorial_npc_intro_dialogue_finished = false;
    spoke_to_bagman_first_time_in_village = false;
    showed_info_armor_and_health = false;
    showed_low_light_enemies_warning = false;
    showed_boss_info = false;
    showed_instant_battle_button = false;
    showed_info_resting = false;
    v1_gold = 0;
    v1_xp = 0;
    v1_sp = 0;
    v1_disabled_bag_slots = tuned_disabled_bag_slots();
    lastrun_displayed_stats = true;
    v2_unlocked = false;
    seen_enemy = default_seen_enemy();
    eng::log_info(SAVE_LOG, "Game progress reset to defaults!");
}

// Copies the finished run's figures into the lastrun fields, which the key table saves like the
// others. A second call overwrites the first snapshot, so calling it after the run was reset would
// store floor 1 and zeros.
void GameProgress::save_lastrun_stats() {
    lastrun_latest_killer = latest_killer;
    lastrun_steps_taken_this_run = steps_taken_this_run;
    lastrun_v1_current_floor = v1_current_floor;
    lastrun_total_kills_this_run = total_kills_this_run;
    lastrun_total_rescues_this_run = total_rescues_this_run;
    lastrun_gold_collected_this_run = gold_collected_this_run;
    lastrun_xp_collected_this_run = xp_collected_this_run;
    lastrun_sp_collected_this_run = sp_collected_this_run;
    // Stored as records, a copy of its own, so the list stays as it was when the hero's bag is
    // emptied for the next run.
    lastrun_hero_inventory = links_.hero_bag ? links_.hero_bag() : std::vector<ItemRecord>{};
    const Character* hero = links_.hero ? links_.hero() : nullptr;
    // The run's figures and the bag above are already replaced at this point; only the five hero
    // stats below keep the values of an earlier snapshot.
    if (hero == nullptr || hero->modified_stats == nullptr) {
        eng::log_warn(SAVE_LOG, "last-run snapshot taken without a hero; its hero stats are left as they were");
        return;
    }
    const CharacterStats& stats = *hero->modified_stats;
    lastrun_hero_max_hp = stats.max_hp;
    lastrun_hero_max_armor = stats.max_armor;
    lastrun_hero_min_attack = stats.min_attack;
    lastrun_hero_max_attack = stats.max_attack;
    lastrun_hero_speed = stats.speed;
}

}  // namespace game
