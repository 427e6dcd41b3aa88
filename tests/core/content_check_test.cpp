// The shipped content, checked as the game reads it: every record under res/ loads without a reported
// fault, every path it names resolves, and every text key it shows has a text in every locale with the
// same placeholders as the English one. Failures name the file.
#include <gtest/gtest.h>

#include <span>

#include "core/actor_pool.hpp"
#include "core/reward_unlock_manager.hpp"

#include <algorithm>
#include <array>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "core/ability.hpp"
#include "core/character_stats.hpp"
#include "core/enemy_abilities.hpp"
#include "core/enemy_roster.hpp"
#include "core/hero_battle_abilities.hpp"
#include "core/hero_class.hpp"
#include "core/hero_fighter.hpp"
#include "core/hero_persistent_abilities.hpp"
#include "core/item.hpp"
#include "core/marker_abilities.hpp"
#include "core/origin_manager.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/translation.hpp"

using namespace game;
namespace fs = std::filesystem;

namespace {

// File names under Translations without the extension; a locale missing from this list is not
// checked. The debug table is held to the same rules as the real languages.
const std::vector<std::string> LOCALES = {"en", "cmn", "es", "hu", "debug"};
// Records of the screen layers, loaded and checked by their own suites (tests/dungeon).
const std::set<std::string> RECORDS_CHECKED_ABOVE = {"FloorConfig", "FloorEventChoice", "FloorEvent", "RandomEvent"};

// The items the unlock tables name come from the unlock service's own tables, so the check sees
// exactly what a new game unlocks.
std::vector<std::string> paths_of(std::span<const std::string_view> table) {
    return {table.begin(), table.end()};
}
const std::vector<std::string> DEFAULT_UNLOCKS = paths_of(game::RewardUnlockManager::DEFAULT_UNLOCKS);
const std::vector<std::string> TUTORIAL_ITEMS = paths_of(game::RewardUnlockManager::TUTORIAL_ITEMS);
const std::vector<std::string> COMMON_ITEMS = paths_of(game::RewardUnlockManager::COMMON_ITEMS);

// The rules that look an item up by name read its first ability.
const std::map<std::string, std::string> MARKER_ITEMS = {
    {"item_two_halves_coin_name", "BalanceAbility"},
    {"item_the_knife_name", "CriticalHitAbility"},
    {"item_chronomancers_timekeeper_name", "MulliganAbility"},
    {"item_the_fork_name", "RepeatedJabsAbility"},
    {"item_dawn_tablet_name", "RadianceAbility"},
    {"item_bankers_abacus_name", "InvestAbility"},
    {"item_silent_slippers_name", "SneakAbility"},
};

// The hero ability classes the item records must carry between them: the in-battle abilities, those
// kept alive by bus events between battles, and the markers whose rule lives where their item is named.
const std::vector<std::string> HERO_ABILITY_CLASSES = {
    // in battle
    "BarrierAbility", "BloodletAbility", "BloodpactCondition", "Desperation", "EntryHazardAbility", "FearlessAbility",
    "FlourishAbility", "ForcedEvolutionAbility", "HeadsOrTailsAbility", "ImmolateAbility", "NibbleAbility",
    "Perfectionist", "PummelAbility", "Quickdraw", "RebukeAbility", "RumbleAbility", "SiphonAbility",
    "WeighedDownAbility",
    // between battles
    "BlackJetsAbility", "BloodDrinkerAbility", "CapitalPunishmentAbility", "ChargedUpAbility", "DigAbility",
    "FromDeathAbility", "GambleAbility", "GatheringLightAbility", "KnightAbility1", "PhotosynthesisAbility",
    "RecycleAbility", "ShadowArmorAbility", "ShiningArmorAbility",
    // markers
    "BalanceAbility", "CriticalHitAbility", "InvestAbility", "MulliganAbility", "RadianceAbility",
    "RepeatedJabsAbility", "SneakAbility"};

// Each ring's first ability, by class ("" for the plain generic ability).
const std::map<std::string, std::string> RING_CLASSES = {
    {"goblin_ring", "GoblinAbility"},
    {"skeleton_ring", ""},
    {"blitzclaw_ring", "BlitzclawAbility"},
    {"mirror_knight_ring", "MirrorKnightAbility"},
    {"shadow_ring", "ShadowAbility"},
    {"mimic_ring", ""},
    {"gorgon_ring", "GorgonAbility"},
    {"mage_ring", "MageAbility"},
    {"knight_commander_ring", "KnightCommanderAbility"},
    {"last_queen_ring", "CrushAbility"},
};

// Texts the roster's own code looks up.
const std::vector<std::string> CODE_KEYS = {"ability_blitzclaw_desc", "ability_goblin_desc",
                                            "ability_gorgon_desc",    "ability_mage_desc",
                                            "ability_shadow_desc",    "ability_mirror_knight_copies",
                                            "stat_name_max_attack",   "stat_name_max_armor",
                                            "stat_name_speed",        "stat_name_max_hp"};

// What the class-select screen fills an origin's description with.
const std::set<std::string> ORIGIN_PLACEHOLDERS = {"consumable_torch_name",
                                                   "consumable_potion_name",
                                                   "consumable_portal_name",
                                                   "consumable_key_name",
                                                   "stat_hp",
                                                   "stat_gold"};

// Gives a discarded value, not an exception, for a missing or malformed file, so callers ask
// is_object() before reading from it. Binary mode hands the parser the bytes as stored.
nlohmann::json read_json(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return nlohmann::json::parse(text.str(), nullptr, false);
}

// Collects the names between braces as a set, so neither their order nor a repeat counts: "{count}
// of {max}" and "{max}: {count}, {count}" give the same result. Braces around anything but word
// characters, such as "{}" or "{a b}", do not match.
std::set<std::string> placeholders(const std::string& text) {
    static const std::regex hole(R"(\{(\w+)\})");
    std::set<std::string> out;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), hole); it != std::sregex_iterator(); ++it)
        out.insert((*it)[1]);
    return out;
}

// Common ground of the content tests: it loads the translation tables and lists the record files,
// then offers checks that report a fault and carry on. googletest makes a new fixture for each
// test, so SetUp reads the files again and no test sees another's members. The where argument is
// the text put in front of a failure, usually the file.
class ContentCheck : public testing::Test {
protected:
    void SetUp() override {
        // Registration comes before any record is loaded, so that the ability classes named in the
        // records are known to the loader.
        register_enemy_ability_classes();
        register_hero_battle_ability_classes();
        register_hero_persistent_ability_classes();
        register_marker_ability_classes();
        root_ = ResourceCache::default_res_root();
        for (const auto& locale : LOCALES) {
            const fs::path file = root_ / "Translations" / (locale + ".json");
            auto table = read_json(file);
            // A fatal failure in SetUp keeps the test body from running, so the tests can rely on
            // a table for each locale.
            ASSERT_TRUE(table.is_object()) << file << " is not a JSON object";
            tables_[locale] = std::move(table);
        }
        for (const auto& entry : fs::recursive_directory_iterator(root_)) {
            if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
            const fs::path relative = entry.path().lexically_relative(root_);
            const std::string first = *relative.begin();
            // The audio suite checks the music and sound record with the manager that reads it, the
            // interface suite the window states with the theme manager.
            if (first == "Translations" || first == "Config" || first == "Audio" || first == "Utilities") continue;
            files_.push_back(relative);
        }
        // The directory walk has no specified order; sorting makes failures come out in the same
        // order on each run.
        std::sort(files_.begin(), files_.end());
    }

    // Turns a file into the path the cache is asked for: "Inventory/Items/x.json" becomes
    // "Inventory/Items/x", with forward slashes on any platform. The local copy is needed because
    // replace_extension changes its object.
    static std::string path_of(const fs::path& relative) {
        fs::path p = relative;
        return p.replace_extension().generic_string();
    }

    // Every locale has a text for the key, with the English text's placeholders.
    void expect_text(const std::string& where, const std::string& key) {
        // An empty key passes, since a record may leave a text out; a caller that requires one has
        // to check for that itself, as check_ability does with the name.
        if (key.empty()) return;
        keys_checked_.insert(key);
        const auto& en = tables_["en"];
        // The table is const here, and indexing a const JSON object with an absent key is
        // undefined, so contains has to be asked first.
        if (!en.contains(key) || !en[key].is_string()) {
            ADD_FAILURE() << where << ": text key \"" << key << "\" has no English text";
            return;
        }
        const auto wanted = placeholders(en[key].get<std::string>());
        // English is in the list too, which is how an English text that exists but is empty gets
        // reported.
        for (const auto& locale : LOCALES) {
            const auto& table = tables_[locale];
            if (!table.contains(key) || !table[key].is_string() || table[key].get<std::string>().empty()) {
                ADD_FAILURE() << where << ": text key \"" << key << "\" has no text in " << locale;
                continue;
            }
            // "{count} gold" against "{amount} gold" fails, because holes are filled by name and
            // one of the two would stay open.
            EXPECT_EQ(placeholders(table[key].get<std::string>()), wanted)
                << where << ": the " << locale << " text of \"" << key << "\" fills other placeholders";
        }
    }

    // The required flag decides only about an empty name; a picture that is named must exist in
    // either case.
    void expect_picture(const std::string& where, const std::string& field, const std::string& picture, bool required) {
        if (picture.empty()) {
            if (required) ADD_FAILURE() << where << ": " << field << " names no picture";
            return;
        }
        EXPECT_TRUE(fs::is_regular_file(root_ / picture))
            << where << ": " << field << " \"" << picture << "\" is no file under res/";
    }

    void check_ability(const std::string& where, const Ability& ability) {
        // Checked here because expect_text accepts an empty key; the description may be empty.
        EXPECT_FALSE(ability.name.empty()) << where << ": an ability has no name";
        expect_text(where, ability.name);
        expect_text(where, ability.stored_description());
    }

    fs::path root_;
    std::map<std::string, nlohmann::json> tables_;
    // Relative to root_, with the extension and in sorted order; the folders skipped in SetUp are
    // not among them.
    std::vector<fs::path> files_;
    std::set<std::string> keys_checked_;
};

// Sends each listed file through the branch for its record kind, where the game's own loader reads
// it and the texts, pictures and records it names are followed. EXPECT failures let the loop go
// on, but a failed ASSERT ends the whole test, because the lines after it would use a null record;
// later files then go unchecked.
TEST_F(ContentCheck, EveryRecordLoadsAndEverythingItNamesResolves) {
    ResourceCache cache;
    int records = 0;
    for (const fs::path& relative : files_) {
        const std::string where = relative.generic_string();
        const std::string path = path_of(relative);
        const auto data = read_json(root_ / relative);
        if (!data.is_object()) {
            ADD_FAILURE() << where << ": not a JSON object";
            continue;
        }
        if (data.contains("frames") && data.contains("meta")) {
            // A sprite sheet's sidecar: its picture lies beside it.
            const auto image = data["meta"].value("image", std::string());
            // The image is looked up beside the sidecar, not from the res root. An absent image
            // entry leaves the folder itself, which is no regular file, so it fails too.
            EXPECT_TRUE(fs::is_regular_file((root_ / relative).parent_path() / image))
                << where << ": the sheet's picture \"" << image << "\" is missing";
            continue;
        }
        if (!data.contains("record") || !data["record"].is_string()) {
            ADD_FAILURE() << where << ": declares no record kind";
            continue;
        }
        const std::string kind = data["record"].get<std::string>();
        ++records;

        // Opened anew for each record, so the count at the end of the loop body covers this
        // record's loading and the failure can name the file.
        eng::ConsoleCapture console;
        if (kind == CharacterStats::RECORD_KIND) {
            auto stats = cache.get<CharacterStats>(path);
            ASSERT_NE(stats, nullptr) << where;
            // The hero's name marks the record as the hero's and is not looked up as a text key.
            if (!stats->is_hero_record()) expect_text(where, stats->name);
            expect_text(where, stats->description);
            // Every named kind is seen on the map and in battle; blank layers are not.
            const bool shown = !stats->name.empty();
            expect_picture(where, "combat_sprite_frames", stats->combat_sprite_frames, shown);
            expect_picture(where, "map_sprite_frames", stats->map_sprite_frames, shown);
            expect_picture(where, "combat_corpse_art", stats->combat_corpse_art, false);
        } else if (kind == HeroClass::RECORD_KIND) {
            auto hero_class = cache.get<HeroClass>(path);
            ASSERT_NE(hero_class, nullptr) << where;
            expect_text(where, hero_class->name);
            expect_text(where, hero_class->desc);
            expect_text(where, hero_class->torch_buff_desc);
            EXPECT_TRUE(hero_class->starting_stats.has_value()) << where;
            EXPECT_FALSE(hero_class->level_5_item_path.empty()) << where << ": the level panel grants no item";
            if (!hero_class->level_5_item_path.empty()) {
                EXPECT_NE(cache.get<Item>(hero_class->level_5_item_path), nullptr) << where;
            }
        } else if (kind == Item::RECORD_KIND) {
            auto item = cache.get<Item>(path);
            ASSERT_NE(item, nullptr) << where;
            expect_text(where, item->info.name);
            expect_text(where, item->info.description);
            expect_picture(where, "texture", item->info.texture, true);
            // A ring is never levelled: its enemy fights with the abilities written in the record.
            if (path.starts_with(ENEMY_KEY_ITEM_FOLDER)) {
                EXPECT_FALSE(item->abilities.empty()) << where << ": a ring without an ability";
            }
            EXPECT_EQ(item->info.levels.size(), static_cast<std::size_t>(Ability::LEVEL_COUNT))
                << where << ": one stat row per level";
            EXPECT_FALSE(item->info.ability_templates.empty()) << where << ": an item without an ability";
            EXPECT_EQ(item->get_max_level_count(), Ability::LEVEL_COUNT) << where;
            for (const auto& ability : item->info.ability_templates) check_ability(where, *ability);
            for (const auto& ability : item->abilities) check_ability(where, *ability);
        } else if (kind == AbilityRecord::RECORD_KIND) {
            auto record = cache.get<AbilityRecord>(path);
            // The record is a wrapper, so both it and the ability inside must be there before the
            // reference is taken.
            ASSERT_TRUE(record && record->ability) << where;
            check_ability(where, *record->ability);
        } else if (kind == OriginRecord::RECORD_KIND) {
            auto record = cache.get<OriginRecord>(path);
            ASSERT_TRUE(record && record->origin) << where;
            expect_text(where, record->origin->name);
            expect_text(where, record->origin->description);
            const auto& en = tables_["en"];
            if (en.contains(record->origin->description)) {
                // The holes of an origin's description are themselves text keys:
                // {consumable_key_name} has to be one the screen fills and also have a text in
                // each locale. Scanning the English text is enough, since expect_text has already
                // compared the other locales' holes with it.
                for (const auto& hole : placeholders(en[record->origin->description].get<std::string>())) {
                    EXPECT_TRUE(ORIGIN_PLACEHOLDERS.contains(hole))
                        << where << ": the class-select screen does not fill {" << hole << "}";
                    expect_text(where, hole);
                }
            }
        } else if (kind == ActorPool::RECORD_KIND) {
            auto pool = cache.get<ActorPool>(path);
            ASSERT_NE(pool, nullptr) << where;
            EXPECT_FALSE(pool->actors.empty()) << where << ": a pool no spawner can draw from";
        } else if (RECORDS_CHECKED_ABOVE.contains(kind)) {
            continue;
        } else {
            // A new record kind fails here until it gets a branch above or a place in
            // RECORDS_CHECKED_ABOVE.
            ADD_FAILURE() << where << ": a record of kind \"" << kind << "\" that this check does not know; "
                          << "add its loader here";
        }
        EXPECT_EQ(console.count(eng::LogLevel::WARN) + console.count(eng::LogLevel::ERROR), 0u)
            << where << " reports faults as it loads:\n"
            << console.text();
    }
    // Without this, an empty res folder would pass, as the loop would have nothing to fail on.
    EXPECT_GT(records, 0) << "no record found under " << root_;
    // Keys looked up from code need not appear in a record, so the loop alone could miss them.
    for (const auto& key : CODE_KEYS) expect_text("the roster's code", key);
}

// Works in the other direction from the test above: it starts from the paths held in code and asks
// the cache for each, so a renamed or moved file is caught even when the file itself is faultless.
TEST_F(ContentCheck, TheGameFindsEveryRecordItAsksForByPath) {
    ResourceCache cache;
    eng::ConsoleCapture console;
    auto expect_item = [&](const std::string& table, const std::string& path) {
        // The order matters: a path the cache does not know is not asked for at all.
        EXPECT_TRUE(cache.is_known(path) && cache.get<Item>(path)) << table << ": \"" << path << "\" is no item";
    };
    for (const auto* table : {&DEFAULT_UNLOCKS, &TUTORIAL_ITEMS, &COMMON_ITEMS})
        for (const auto& path : *table) expect_item("the unlock tables", path);
    // TUTORIAL_ITEMS must lie within DEFAULT_UNLOCKS and COMMON_ITEMS wholly outside it, so no
    // path can be both a tutorial item and a common one.
    for (const auto& name : TUTORIAL_ITEMS)
        EXPECT_NE(std::find(DEFAULT_UNLOCKS.begin(), DEFAULT_UNLOCKS.end(), name), DEFAULT_UNLOCKS.end())
            << name << ": every tutorial item is a default unlock too";
    for (const auto& name : COMMON_ITEMS)
        EXPECT_EQ(std::find(DEFAULT_UNLOCKS.begin(), DEFAULT_UNLOCKS.end(), name), DEFAULT_UNLOCKS.end())
            << name << ": a reward is not unlocked from the start";

    for (const auto& info : enemy_roster()) {
        EXPECT_NE(cache.get<CharacterStats>(info.stats_path()), nullptr) << info.class_name;
        expect_item(std::string(info.class_name), info.key_item_path());
    }
    // A braced list in a range-for needs one common type, so a constant added here has to be
    // declared like the others.
    for (auto path : {ENEMY_MODIFIED_STATS_PATH, ENEMY_BATTLE_STATS_PATH, HERO_STATS_PATH, HERO_MODIFIED_STATS_PATH,
                      HERO_BATTLE_STATS_PATH})
        EXPECT_NE(cache.get<CharacterStats>(path), nullptr) << path;
    EXPECT_NE(cache.get<HeroClass>(KNIGHT_CLASS_PATH), nullptr);
    for (auto path : OriginManager::ORIGIN_PATHS) EXPECT_NE(cache.get<OriginRecord>(path), nullptr) << path;
    EXPECT_EQ(console.count(eng::LogLevel::WARN) + console.count(eng::LogLevel::ERROR), 0u) << console.text();
}

// The texts the item cards build at run time (every ability's description and upgrade form, at the
// first and the last level) find every key they ask for, in every locale.
TEST_F(ContentCheck, AbilityTextsBuiltInPlayFindTheirKeysInEveryLocale) {
    auto& translations = eng::TranslationService::global();
    // The service is shared by the whole process, so the locale is kept here and put back at the
    // end for the tests that follow.
    const std::string previous = translations.locale();
    translations.set_folder(translations.folder());  // forget the keys already warned about
    ResourceCache cache;
    for (const auto& locale : LOCALES) {
        ASSERT_TRUE(translations.set_locale(locale));
        for (const fs::path& relative : files_) {
            const auto data = read_json(root_ / relative);
            if (!data.is_object() || data.value("record", std::string()) != Item::RECORD_KIND) continue;
            const std::string where = relative.generic_string() + " (" + locale + ")";
            eng::ConsoleCapture console;
            for (int level : {1, Ability::LEVEL_COUNT}) {
                auto item = make_item(cache, path_of(relative), level);
                ASSERT_NE(item, nullptr) << where;
                for (const auto& ability : item->abilities) {
                    // The returned texts are dropped; what counts is whether building them warns.
                    // The upgrade form is given an amount that rises by one and a chance that
                    // stays, so it has a change to describe.
                    ability->generate_desc();
                    (void)ability->generate_upgrade_desc(ability->effect_amount, ability->effect_amount + 1,
                                                         ability->proc_chance, ability->proc_chance);
                }
            }
            EXPECT_EQ(console.count(eng::LogLevel::WARN), 0u) << where << ":\n" << console.text();
        }
    }
    translations.set_locale(previous);
}

// Which class each item's abilities are, read from the records as written ("class"; "" for the base).
TEST_F(ContentCheck, EveryHeroAbilityIsCarriedByAnItemAndMarkersComeFirst) {
    // An entry is either an ability written in place or a string naming its record file, to which
    // .json is added under the res root. The result is the class name, "" when no class is given
    // and "?" when the entry cannot be read; the last check of the test looks for that "?".
    auto class_of = [&](const nlohmann::json& entry) -> std::string {
        nlohmann::json ability = entry;
        if (entry.is_string()) ability = read_json(root_ / (entry.get<std::string>() + ".json"));
        if (!ability.is_object()) return "?";
        return ability.value("class", std::string());
    };
    std::map<std::string, std::vector<std::string>> carriers;  // class -> items
    for (const fs::path& relative : files_) {
        const std::string path = path_of(relative);
        if (!path.starts_with("Inventory/Items/")) continue;
        const auto data = read_json(root_ / relative);
        if (!data.is_object() || data.value("record", std::string()) != "Item") continue;
        const bool key_item = path.starts_with(ENEMY_KEY_ITEM_FOLDER);
        // A ring carries its abilities directly, other items carry templates; the first entry of
        // the list chosen here is what the two checks below compare.
        const auto& list = data[key_item ? "abilities" : "ability_templates"];
        if (!list.is_array() || list.empty()) continue;  // reported by the loading check
        for (const auto& entry : list) carriers[class_of(entry)].push_back(path);

        const std::string name = data.value("name", std::string());
        // Items whose name is not in MARKER_ITEMS are passed over. The item named
        // item_the_knife_name, for one, must have CriticalHitAbility first; in second place the
        // rule would not find it.
        if (auto marker = MARKER_ITEMS.find(name); marker != MARKER_ITEMS.end()) {
            EXPECT_EQ(class_of(list.front()), marker->second) << path << ": the rule reads the first ability";
        }
        if (key_item) {
            const std::string ring = relative.stem().string();
            // Fatal, because at() on the next line would throw for a ring that is not in the
            // table.
            ASSERT_TRUE(RING_CLASSES.contains(ring)) << path << ": a ring no enemy wears";
            EXPECT_EQ(class_of(list.front()), RING_CLASSES.at(ring)) << path;
        }
    }
    // The loop above goes from items to classes; this one goes the other way and catches a class
    // that has dropped out of the item records entirely.
    for (const auto& hero_class : HERO_ABILITY_CLASSES)
        EXPECT_TRUE(carriers.contains(hero_class)) << hero_class << " is carried by no item";
    // The message is evaluated only when the check fails, and that is what makes front() valid: on
    // success carriers["?"] would insert an empty list with no first element.
    EXPECT_FALSE(carriers.contains("?")) << "an ability entry is no readable record: " << carriers["?"].front();
}

}  // namespace
