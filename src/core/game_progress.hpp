#pragma once
// The player's progress record and its one save file, "save_game.json" in the per-user data folder.
// The record holds what lasts from run to run, the figures of the current run and a snapshot of the
// last finished run; other parts read and write its fields directly. The save file is one
// tab-indented JSON object of 49 keys, four of which are the sections of other services.
//
// Lifetimes: the lasting fields change only through reset_to_defaults (a new game, or a load of an
// outdated or unreadable file); the current-run fields through reset_run_level_stats (each new run)
// and the run holder's purse zeroing; the last-run snapshot through save_lastrun_stats (each death).
//
// A save file comes from outside the game, so the loader trusts nothing in it: the file's size and
// nesting are capped, every number is range-checked, lists and texts are bounded (so what the game
// writes back always loads again), paths are taken only from the content registry, and a file that
// is not a good save is copied to BACKUP_FILE_NAME before a later save can replace it.
#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/item_record.hpp"
#include "core/json_fields.hpp"
#include "core/save_section.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {

class CPan;
class ResourceCache;

// What the record needs from the services around it, given once at start-up.
struct GameProgressLinks {
    SignalBus* bus = nullptr;                  // required: the save events, and hero_set, which a load waits for
    const CPan* c_pan = nullptr;               // disabled_item_slots; the built-in value when null
    const ResourceCache* resources = nullptr;  // the only way a path read from the file is accepted
    std::function<bool()> is_test_mode;        // the run holder's test mode: no save is written
    std::function<const Character*()> hero;    // the hero, or null before there is one
    std::function<std::vector<ItemRecord>()> hero_bag;              // records of the hero's bag, in order
    std::function<void(std::vector<ItemRecord>)> restore_hero_bag;  // replaces the bag's list as it is
    // Section owners; one left null keeps its section as it was read and writes it back unchanged.
    SaveSection* research = nullptr;
    SaveSection* reward_unlocks = nullptr;
    SaveSection* quests = nullptr;
    SaveSection* achievements = nullptr;
};

// Kinds of enemy (GlobalEnums::EnemyID numbers) to whether the hero has met one. Numbers read from a
// save that name no kind are kept as well (up to MAX_UNKNOWN_ENEMY_KINDS of them).
using SeenEnemies = std::map<std::int64_t, bool>;

// What a load found.
enum class LoadOutcome {
    NO_FILE,   // nothing was read and nothing changed
    RESTORED,  // the record and the sections were read from the file
    RESET,     // the file was unreadable, too large, too deep, outdated or of no version: progress starts afresh
};

struct SaveLoadResult {
    LoadOutcome outcome = LoadOutcome::NO_FILE;
    std::int64_t version = 0;  // the file's "version"; 0 when absent, mistyped or unreadable
    std::size_t problems = 0;  // warnings and errors the load reported (values refused, defaults taken)
    bool backed_up = false;    // a copy of the file as it was is kept at BACKUP_FILE_NAME
    // Read whole: restored with nothing refused.
    bool good() const { return outcome == LoadOutcome::RESTORED && problems == 0; }
};

class GameProgress : public eng::Object {
public:
    static constexpr std::int64_t SAVE_VERSION = 9;
    static constexpr std::string_view SAVE_FILE_NAME = "save_game.json";
    // Where a save file that is not a good save (unreadable, outdated, damaged, or from a newer build)
    // is kept before anything can overwrite it.
    static constexpr std::string_view BACKUP_FILE_NAME = "save_game.json.bak";
    // A late-game save is a few kilobytes; anything past this is not read into memory.
    static constexpr std::size_t MAX_SAVE_FILE_BYTES = 4 * 1024 * 1024;
    // The file nests four levels deep and its sections a few more; deeper values refuse the file.
    static constexpr int MAX_SAVE_DEPTH = 16;
    // The content holds a few dozen of anything; a longer list or object refuses the file.
    static constexpr std::size_t MAX_SAVE_ENTRIES = 1024;
    // Texts of the record are translation keys; a longer one takes its default.
    static constexpr std::size_t MAX_SAVED_TEXT = 256;
    // Slots of the hero's bag (the run holder's current_max_items); a saved bag holds no more items.
    static constexpr int BAG_SLOTS = 8;
    // Numbers in "seen_enemy" that name no enemy kind kept beyond the kinds themselves.
    static constexpr std::size_t MAX_UNKNOWN_ENEMY_KINDS = 32;
    // The value latest_killer starts with and returns to on a reset to defaults.
    static constexpr std::string_view NO_KILLER = "unintentional game state";
    // The bag slots locked from start-up until the first load or reset.
    static constexpr std::int64_t START_DISABLED_BAG_SLOTS = 6;
    // How long a save keeps the busy flag (and the saving indicator) up after writing.
    static constexpr double SAVE_BUSY_SECONDS = 0.5;

    explicit GameProgress(GameProgressLinks links);

    // ---- lasting fields ----
    std::int64_t total_steps = 0;  // lifetime totals; saved, restored and reset, never added to
    std::int64_t total_kills = 0;
    std::int64_t v1_population = 1;  // villagers sent home and the researcher's rescue add 1
    bool tutorial_floor_complete = false;
    bool saved_researcher = false;
    // Hint flags, each set once its hint has been shown.
    bool tutorial_npc_intro_dialogue_finished = false;
    bool spoke_to_bagman_first_time_in_village = false;
    bool showed_info_armor_and_health = false;
    bool showed_low_light_enemies_warning = false;
    bool showed_boss_info = false;
    bool showed_instant_battle_button = false;
    bool showed_info_resting = false;
    SeenEnemies seen_enemy = default_seen_enemy();
    bool v1_unlocked = true;
    bool v2_unlocked = false;
    std::vector<std::string> v1_unlocked_abilities;  // ability resource paths; nothing adds to the list
    bool crt_filter_enabled = false;                 // the screen filter switch; kept by every reset

    // ---- current-run fields ----
    std::int64_t v1_current_floor = 1;
    std::int64_t v1_gold = 0;  // the purse's three currencies
    std::int64_t v1_xp = 0;
    std::int64_t v1_sp = 0;
    std::int64_t v1_disabled_bag_slots = START_DISABLED_BAG_SLOTS;
    std::string latest_killer = std::string(NO_KILLER);  // name key of what killed the hero
    std::int64_t steps_taken_this_run = 0;
    std::int64_t damage_dealt_this_run = 0;
    std::int64_t damage_taken_this_run = 0;
    std::int64_t total_kills_this_run = 0;
    std::int64_t total_rescues_this_run = 0;
    // Not saved.
    std::int64_t gold_collected_this_run = 0;
    std::int64_t xp_collected_this_run = 0;
    std::int64_t sp_collected_this_run = 0;

    // ---- last-run snapshot, taken when the hero dies ----
    bool lastrun_displayed_stats = false;  // the death summary has been shown
    std::string lastrun_latest_killer;
    std::int64_t lastrun_steps_taken_this_run = 0;
    std::int64_t lastrun_v1_current_floor = 0;
    std::int64_t lastrun_total_kills_this_run = 0;
    std::int64_t lastrun_total_rescues_this_run = 0;
    std::int64_t lastrun_gold_collected_this_run = 0;
    std::int64_t lastrun_xp_collected_this_run = 0;
    std::int64_t lastrun_sp_collected_this_run = 0;
    std::vector<ItemRecord> lastrun_hero_inventory;
    std::int64_t lastrun_hero_max_hp = 0;
    std::int64_t lastrun_hero_max_armor = 0;
    std::int64_t lastrun_hero_min_attack = 0;
    std::int64_t lastrun_hero_max_attack = 0;
    std::int64_t lastrun_hero_speed = 0;

    // ---- working fields, never saved ----
    Dict save_data;  // the record built by this launch's latest save; loading does not fill it
    // Starting values for the researcher screen; the live research belongs to the research service.
    std::shared_ptr<Ability> current_ability_being_researched;
    std::int64_t current_ability_research_progress = 0;

    // Writes the save file. Dropped at once in test mode. Emits save_game_started, writes, and keeps
    // the busy flag up for SAVE_BUSY_SECONDS; a request made meanwhile is not lost: however many come,
    // they make one more write when the window ends, of the state at that moment, with a window of its
    // own. Then save_game_finished, the busy flag cleared, save_game_finished again. A request that
    // joined a busy save finishes with it, once its state is on disk. A failed write is reported,
    // leaves the previous file as it was, and still ends with both events.
    eng::Task<> save_game();
    // Reads the save file and restores the record and the four sections; then waits for hero_set,
    // hands the saved bag to restore_hero_bag and emits save_game_loaded. With no file nothing changes
    // and nothing is emitted. An outdated file, or one that cannot be read as a JSON object within the
    // size and depth caps, resets the record and emits save_game_loaded at once. Every file that is not
    // a good save, and one from a newer build (read like the current version), is first copied to
    // BACKUP_FILE_NAME.
    eng::Task<SaveLoadResult> load_game();
    // Removes the save file; emits save_game_deleted when it did. The record in memory is unchanged.
    void delete_save();
    // Deletes the file and resets the record and the four services. Does not save.
    void new_game();
    // The run-level reset.
    void new_run();
    void reset_run_level_stats();
    // Resets the whole record but crt_filter_enabled, the last-run values (other than
    // lastrun_displayed_stats, which becomes true) and the working fields.
    void reset_to_defaults();
    // Copies the run figures, the hero's bag and the hero's modified stats into the last-run snapshot.
    void save_lastrun_stats();

    // Every enemy kind, unseen.
    static SeenEnemies default_seen_enemy();
    static std::string save_path();

    bool is_saving() const { return saving_; }
    // Registers a section owner after start-up. A section loaded while it had no owner is handed over.
    void set_section_owner(SaveSectionId id, SaveSection* owner);

private:
    // Static description of the file's keys, in file order.
    struct SaveKey;
    static const std::vector<SaveKey>& key_table();

    std::int64_t tuned_disabled_bag_slots() const;
    // Steps of the load up to the wait for the hero; `bag` receives the saved bag.
    SaveLoadResult read_save_file(std::vector<ItemRecord>& bag);
    // The part of the load that judges the text; `result` says how it went.
    void read_save_text(const std::string& text, std::vector<ItemRecord>& bag, SaveLoadResult& result);
    // Copies the save file to BACKUP_FILE_NAME; says where, or that it could not.
    bool keep_backup();
    Dict build_save_data();
    // One write of the file, from the state as it is now; false when it failed.
    bool write_save_file();
    void restore_fields(const Json& data, std::vector<ItemRecord>& bag);
    void restore_sections(const Json& data);
    // The reset after an outdated or unreadable file: the record, the unlocks and the quests.
    void load_reset();
    void reset_section(SaveSectionId id);
    void load_section(SaveSectionId id, const Dict& data);
    // A section's value from the file, when it is an object; otherwise reported and nullptr.
    const Json* section_value(const Json& data, std::string_view key) const;

    GameProgressLinks links_;
    std::array<SaveSection*, 4> owners_{};
    // Sections read while they had no owner, written back as they were.
    std::array<std::optional<Dict>, 4> held_sections_;
    bool saving_ = false;
    bool follow_up_wanted_ = false;  // a request came while busy: write once more when the window ends
};

}  // namespace game
