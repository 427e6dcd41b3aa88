/*
 * Checks how items level up, pass combat triggers to their abilities, get copied, load from JSON
 * records and go through a save record and back. The first helpers build an Item in memory from
 * recording abilities; a test levels it to create live abilities and then reads what they wrote to
 * a Log. The record tests write JSON into a temporary resource tree, load it through a
 * ResourceCache and read complaints from a ConsoleCapture. Test numbers are mostly chosen to
 * reveal the level or row they came from.
 */
#include "core/item.hpp"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "combat_fakes.hpp"
#include "core/ability.hpp"
#include "core/item_record.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "engine/translation.hpp"
#include "temp_res.hpp"

using namespace game;
using game::test::Log;
using game::test::recording_ability;
using GlobalEnums::CombatTrigger;

namespace {

// Consecutive numbers make a wrong row or a neighbouring field show up in a comparison: row(30) is
// {30, 31, 32, 33, 34}.
ItemLevelStats row(int n) {
    return {n, n + 1, n + 2, n + 3, n + 4};
}

// Level n gets row(10 * n), so the bonuses tell which row was read. Templates are named t0, t1 and
// so on in order, which tells their log entries apart. Live abilities are not created here:
// set_stats_by_item_level builds them from the templates.
Item item_with(std::size_t rows, std::vector<std::vector<int>> template_amounts, Log* log = nullptr) {
    Item item;
    item.info.name = "item_probe_name";
    for (std::size_t i = 0; i < rows; ++i) item.info.levels.push_back(row(static_cast<int>(i + 1) * 10));
    int n = 0;
    for (auto& amounts : template_amounts)
        item.info.ability_templates.push_back(recording_ability("t" + std::to_string(n++), log, std::move(amounts)));
    return item;
}

// As an ability's amounts this gives n at level n, and its length is the number of levels with
// data.
std::vector<int> up_to(int n) {
    std::vector<int> v;
    for (int i = 1; i <= n; ++i) v.push_back(i);
    return v;
}

}  // namespace

// Stat rows take precedence, and the ability lists decide when there are no rows: four rows beside
// six amounts give 4, while no rows with lists of three and six give 6. Either source is capped at
// ten.
TEST(ItemLevels, MaximumFollowsTheStatRowsThenTheAbilities) {
    struct Case {
        const char* name;
        std::size_t rows;
        std::vector<std::vector<int>> templates;
        int max_level;
    };
    const std::vector<Case> cases = {
        {"rows bound the level even when an ability has more", 4, {up_to(6)}, 4},
        {"ten rows", 10, {up_to(10)}, 10},
        {"abilities alone: the longest list", 0, {up_to(3), up_to(6)}, 6},
        {"no level data at all", 0, {}, 0},
        {"rows past ten are never read", 12, {}, 10},
        {"ability data past ten is never read", 0, {up_to(14)}, 10},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Item item = item_with(c.rows, c.templates);
        EXPECT_EQ(item.get_max_level_count(), c.max_level);
    }
}

// The bonuses must belong to the clamped level, not the requested one: with four rows, 99 becomes
// level 4 and reads row(40).
TEST(ItemLevels, LevellingStaysWithinOneToTheMaximum) {
    struct Case {
        std::size_t rows;
        int requested;
        int level;
        ItemLevelStats bonuses;
    };
    const std::vector<Case> cases = {
        {4, 0, 1, row(10)},
        {4, -5, 1, row(10)},
        {4, 3, 3, row(30)},
        {4, 4, 4, row(40)},
        {4, 99, 4, row(40)},  // at the maximum, never on a zero row past it
        // Without level data: below 1 gives 1, anything else the maximum of 0, with zero bonuses.
        {0, 0, 1, {}},
        {0, 1, 0, {}},
        {0, 7, 0, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.rows << " rows, level " << c.requested);
        Item item = item_with(c.rows, {});
        item.set_stats_by_item_level(c.requested);
        EXPECT_EQ(item.info.level, c.level);
        EXPECT_EQ(item.info.max_level, c.rows > 10 ? 10 : static_cast<int>(c.rows));
        EXPECT_EQ(item.info.stat_bonuses, c.bonuses);
    }
}

// Levelling replaces state instead of adding to it: one row overwrites the bonuses, and the
// abilities are built anew from the templates. Whatever an ability gathered at runtime is lost
// when its item is levelled.
TEST(ItemLevels, LevellingReplacesBonusesAndEveryAbilityInstance) {
    Log log;
    Item item = item_with(10, {up_to(10), {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}}, &log);
    item.set_stats_by_item_level(2);
    ASSERT_EQ(item.abilities.size(), 2u);
    auto first = item.abilities[0];
    // A runtime mark that the template does not have. An instance carried over would still show 7
    // after the next levelling; a fresh one shows 0.
    static_cast<test::RecordingAbility&>(*first).counter = 7;

    item.set_stats_by_item_level(3);
    EXPECT_EQ(item.info.stat_bonuses, row(30));  // row 3 alone, not rows 1 to 3 added
    ASSERT_EQ(item.abilities.size(), 2u);
    EXPECT_NE(item.abilities[0], first);
    EXPECT_EQ(static_cast<test::RecordingAbility&>(*item.abilities[0]).counter, 0);
    EXPECT_EQ(item.abilities[0]->level, 3);
    EXPECT_EQ(item.abilities[0]->effect_amount, 3);
    EXPECT_EQ(item.abilities[1]->effect_amount, 7);
    // The templates stay untouched, and levelling neither equips nor unequips.
    EXPECT_EQ(item.info.ability_templates[0]->effect_amount, 0);
    EXPECT_TRUE(log.empty());

    // Without templates every instance goes.
    item.info.ability_templates.clear();
    // The level is already 3, so this also shows that the ability list is rebuilt when the level
    // does not change.
    item.set_stats_by_item_level(3);
    EXPECT_TRUE(item.abilities.empty());
}

// Walks the CombatTrigger enum itself, so a trigger added to it is tested without an edit here and
// is expected to reach the abilities unless it joins the hookless ones.
TEST(ItemTriggers, EachHookPassesItsTriggerToEveryAbilityInOrder) {
    Log log;
    Item item = item_with(10, {up_to(10), up_to(10)}, &log);
    // Builds the live t0 and t1; without this call the hooks would have no abilities to reach and
    // the log would stay empty.
    item.set_stats_by_item_level(1);
    test::FakeFighter owner("Hero");
    item.item_owner = &owner;

    for (const auto& entry : enum_entries<CombatTrigger>()) {
        SCOPED_TRACE(entry.name);
        log.clear();
        const bool heard = item.call_trigger_hook(entry.value);
        const bool hookless = entry.value == CombatTrigger::FIRST_TURN || entry.value == CombatTrigger::ON_MISS ||
                              entry.value == CombatTrigger::ON_SPEED_DISADV ||
                              entry.value == CombatTrigger::STATS_CHANGED;
        EXPECT_EQ(heard, !hookless);
        const std::string trigger(entry.name);
        // An entry is made of ability, trigger and owner, as in "t0 TURN_START Hero". A hookless
        // trigger must leave the log empty.
        EXPECT_EQ(log, hookless ? Log{} : (Log{"t0 " + trigger + " Hero", "t1 " + trigger + " Hero"}));
    }

    log.clear();
    item.on_equipped();
    item.on_unequipped();
    EXPECT_EQ(log, (Log{"t0 equipped", "t1 equipped", "t0 unequipped", "t1 unequipped"}));
}

// The live abilities are the copy's own; the authored templates, which nothing changes, are shared.
TEST(ItemCopies, CopyHasItsOwnAbilitiesWithRuntimeFieldsAtTheirDefaults) {
    Log log;
    Item original = item_with(10, {up_to(10)}, &log);
    // Level, owner and floor are all set to values other than the defaults, so a runtime field
    // that was copied along cannot pass for one that was reset.
    original.set_stats_by_item_level(4);
    test::FakeFighter owner("Hero");
    original.item_owner = &owner;
    original.created_on_floor = 3;
    original.info.resource_path = "Inventory/Items/Imported/probe";

    Item copy(original);
    EXPECT_EQ(copy.info.name, original.info.name);
    EXPECT_EQ(copy.info.levels, original.info.levels);
    EXPECT_EQ(copy.info.resource_path, original.info.resource_path);
    EXPECT_EQ(copy.info.level, 1);
    // The bonuses are zero although the copy is at level 1: copying does not apply the first row.
    // Code that wants the row's values has to call set_stats_by_item_level on the copy.
    EXPECT_EQ(copy.info.stat_bonuses, ItemLevelStats{});
    EXPECT_EQ(copy.item_owner, nullptr);
    EXPECT_EQ(copy.created_on_floor, 0);
    ASSERT_EQ(copy.info.ability_templates.size(), 1u);
    // Compares the handles, not the contents: a change made to this template through one item
    // would be seen by the other.
    EXPECT_EQ(copy.info.ability_templates[0], original.info.ability_templates[0]);
    ASSERT_EQ(copy.abilities.size(), 1u);
    EXPECT_NE(copy.abilities[0], original.abilities[0]);
    EXPECT_EQ(copy.abilities[0]->level, 1);  // a clone starts at the defaults
}

// ---- authored records --------------------------------------------------------------------

namespace {

constexpr std::string_view GRIT = R"({"record": "Ability", "name": "ability_grit_name", "trigger": "ON_BLOCK",
    "effect": "GAIN_ARMOR", "effect_amounts": [1,2,3,4,5,6,7,8,9,10], "proc_chances": [1,1,1,1,1,1,1,1,1,1]})";

// Row i has min_attack i and max_attack i + 1, so level n reads n - 1 and n. The doubled braces in
// the format string come out as single ones.
std::string rows_json(int count) {
    std::string out = "[";
    for (int i = 0; i < count; ++i)
        out += fmt::format("{}{{\"min_attack\": {}, \"max_attack\": {}, \"max_hp\": 0, \"armor\": 0, \"speed\": -1}}",
                           i ? ", " : "", i, i + 1);
    return out + "]";
}

}  // namespace

// Separates the shared record from the items made out of it. Repeated gets return the same object,
// which stays at level 1, while make_item hands out a new copy at the requested level.
TEST(ItemRecords, LoadedOnceAndCopiedDeeply) {
    test::TempRes res;
    res.write("Abilities/Standard/grit.json", GRIT);
    res.write("Inventory/Items/Imported/probe.json",
              R"({"record": "Item", "name": "item_probe_name", "description": "item_probe_desc", "rarity": "RARE",
                  "texture": "Inventory/Items/Imported/probe", "levels": )" +
                  rows_json(10) + R"(, "ability_templates": ["Abilities/Standard/grit",
                  {"name": "ability_spark_name", "effect": "DEAL_DAMAGE", "effect_amounts": [1,1,1,1,1,1,1,1,1,1]}]})");
    ResourceCache cache(res.root());
    eng::ConsoleCapture console;

    auto shared = cache.get<Item>("Inventory/Items/Imported/probe");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(cache.get<Item>("Inventory/Items/Imported/probe"), shared);
    EXPECT_EQ(shared->info.rarity, GlobalEnums::ItemRarity::RARE);
    EXPECT_EQ(shared->info.resource_path, "Inventory/Items/Imported/probe");
    ASSERT_EQ(shared->info.ability_templates.size(), 2u);
    EXPECT_EQ(shared->info.ability_templates[0]->name, "ability_grit_name");
    EXPECT_EQ(shared->info.ability_templates[1]->effect, GlobalEnums::CombatEffect::DEAL_DAMAGE);
    // Templates taken from an ability's own path carry no path tag: the save lists none of them.
    EXPECT_EQ(shared->info.ability_templates[0]->original_path, "");

    // Level 3 reads the third row, index 2: attack 2 to 3, no health or armor, and speed -1.
    auto a = make_item(cache, "Inventory/Items/Imported/probe", 3);
    auto b = make_item(cache, "Inventory/Items/Imported/probe", 1);
    ASSERT_NE(a, nullptr);
    EXPECT_NE(a, shared);
    EXPECT_EQ(a->info.level, 3);
    EXPECT_EQ(a->info.stat_bonuses, (ItemLevelStats{2, 3, 0, 0, -1}));
    EXPECT_EQ(b->info.level, 1);
    EXPECT_EQ(shared->info.level, 1);  // the shared record is not levelled by its copies
    EXPECT_NE(a->abilities[0], b->abilities[0]);
    EXPECT_EQ(a->abilities[0]->effect_amount, 3);
    EXPECT_EQ(console.count(eng::LogLevel::ERROR), 0u) << console.text();

    EXPECT_EQ(make_item(cache, "Inventory/Items/Imported/missing"), nullptr);
}

// A faulty value is reported but does not stop the load: get still returns an Item, so a non-null
// result is no proof that the file was correct.
TEST(ItemRecords, EveryValueIsCheckedOnLoad) {
    struct Case {
        const char* name;
        std::string fields;
        const char* error;
    };
    // A name is present unless its absence is the fault under test. Eleven rows are reported here,
    // whereas levelling an Item built in memory just ignores rows past ten.
    const std::vector<Case> cases = {
        {"a stat past the limit", R"("name": "n", "levels": [{"armor": 12000}])",
         "field \"levels[0].armor\" is above 9999"},
        {"a stat that is no whole number", R"("name": "n", "levels": [{"speed": "fast"}])",
         "field \"levels[0].speed\" should be a whole number"},
        {"a row that is no object", R"("name": "n", "levels": [3])", "field \"levels[0]\" should be an object"},
        {"an unknown stat", R"("name": "n", "levels": [{"luck": 1}])", "field \"levels[0].luck\" is unknown"},
        {"rows never read", R"("name": "n", "levels": )" + rows_json(11), "field \"levels\" has 11 rows"},
        {"an unknown rarity", R"("name": "n", "rarity": "LEGENDARY")", "field \"rarity\" names no value"},
        {"a template path that holds nothing", R"("name": "n", "ability_templates": ["Abilities/Standard/none"])",
         "field \"ability_templates[0]\" names no ability record"},
        {"a template that is neither", R"("name": "n", "ability_templates": [7])",
         "field \"ability_templates[0]\" should be an ability path or an ability"},
        {"no name", R"("levels": [])", "field \"name\" is missing or empty"},
        {"an unknown field", R"("name": "n", "weight": 3)", "field \"weight\" is unknown"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case needs its own tree and cache. A cache keeps the object it loaded first, so a
        // shared one would answer the same path with the first case's Item.
        test::TempRes res;
        res.write("Inventory/Items/Imported/probe.json", "{\"record\": \"Item\", " + c.fields + "}");
        ResourceCache cache(res.root());
        eng::ConsoleCapture console;
        EXPECT_NE(cache.get<Item>("Inventory/Items/Imported/probe"), nullptr);
        EXPECT_TRUE(console.contains(std::string("Inventory/Items/Imported/probe: ") + c.error)) << console.text();
    }
}

// Runs on the real resources. Text keys are collected during the walk and looked up in each locale
// at the end, so a new record without its translations fails here.
TEST(ItemRecords, ShippedItemsAndAbilitiesLoadClean) {
    ResourceCache cache;
    eng::ConsoleCapture console;
    const auto root = ResourceCache::default_res_root();
    int items = 0;
    // Every text the records and their descriptions name.
    std::vector<std::string> keys{"ability_generic_desc", "chance_to"};
    for (const auto& folder : {"Inventory/Items", "Abilities"}) {
        for (const auto& entry : std::filesystem::recursive_directory_iterator(root / folder)) {
            if (entry.path().extension() != ".json") continue;
            // Turns the file path into the form the cache is asked with: relative to the root,
            // without the extension and with forward slashes on each platform.
            auto relative = entry.path().lexically_relative(root);
            relative.replace_extension();
            const std::string path = relative.generic_string();
            SCOPED_TRACE(path);
            // The loop variable is a C string; going through string_view compares the text instead
            // of the pointers.
            if (std::string_view(folder) == "Abilities") {
                auto ability = cache.get<AbilityRecord>(path);
                ASSERT_NE(ability, nullptr);
                const Ability& a = *ability->ability;
                EXPECT_FALSE(a.name.empty());
                for (auto key : {std::string_view(a.name), a.trigger_key(), a.effect_verb_key(), a.effect_stat_key()})
                    keys.emplace_back(key);
            } else {
                auto item = make_item(cache, path, 1);
                ASSERT_NE(item, nullptr);
                EXPECT_EQ(item->get_max_level_count(), Ability::LEVEL_COUNT);
                keys.push_back(item->info.name);
                keys.push_back(item->info.description);
                ++items;
            }
        }
    }
    // Guards against a walk that finds no items, where the item checks would pass without having
    // run.
    EXPECT_GT(items, 0);
    // Texts are checked by the translation tests; here the records themselves.
    for (const auto& line : console.lines()) {
        // The log level is not looked at, so a warning fails the test as an error does.
        // ADD_FAILURE does not stop the loop, so each such line is listed.
        if (line.subsystem != "Translation") ADD_FAILURE() << line.formatted();
    }

    eng::TranslationService texts;
    for (const auto& locale : eng::TranslationService::available_locales()) {
        ASSERT_TRUE(texts.set_locale(locale));
        for (const auto& key : keys) EXPECT_TRUE(texts.has(key)) << locale << ": " << key;
    }
}

// ---- the save file's item record ---------------------------------------------------------

TEST(ItemSaveRecords, RoundTripThroughTheProgressRecordFormat) {
    // Follows one item through to_item_record, JSON and back to from_item_record. Level, bonuses
    // and tagged abilities travel in the record; the name is found again through the resource
    // path.
    test::TempRes res;
    res.write("Abilities/Standard/grit.json", GRIT);
    res.write("Inventory/Items/Imported/probe.json", R"({"record": "Item", "name": "item_probe_name", "levels": )" +
                                                         rows_json(10) +
                                                         R"(, "ability_templates": ["Abilities/Standard/grit"]})");
    ResourceCache cache(res.root());

    auto item = make_item(cache, "Inventory/Items/Imported/probe", 4);
    // An ability copied by its own path (a research reward) is tagged; one built from a template is not.
    item->abilities.push_back(copy_ability(cache, "Abilities/Standard/grit"));
    const ItemRecord saved = item->to_item_record();
    EXPECT_EQ(saved.item_info_path, "Inventory/Items/Imported/probe");
    EXPECT_EQ(saved.level, 4);
    // The save type orders its fields differently from ItemLevelStats: the attack pair of level 4,
    // 3 and 4, stands third and fourth here but first in the check after loading. Copying by
    // position would mix up the stats.
    EXPECT_EQ(saved.stat_bonuses, (ItemStatBonuses{0, 0, 3, 4, -1}));
    // The item holds two grit abilities by now, but the one built from the template has an empty
    // original_path and is left out.
    EXPECT_EQ(saved.abilities, std::vector<std::string>{"Abilities/Standard/grit"});

    const Json json = write_item_record(saved, 6);
    auto read = read_item_record(json, &cache, "test");
    ASSERT_TRUE(read.has_value());
    auto back = Item::from_item_record(*read, cache);
    EXPECT_EQ(back->info.name, "item_probe_name");
    EXPECT_EQ(back->info.level, 4);
    EXPECT_EQ(back->info.max_level, 10);
    EXPECT_EQ(back->info.stat_bonuses, (ItemLevelStats{3, 4, 0, 0, -1}));
    EXPECT_EQ(back->created_on_floor, 6);
    // Only the tagged ability comes back, levelled by the floor the record was written on.
    ASSERT_EQ(back->abilities.size(), 1u);
    EXPECT_EQ(back->abilities[0]->original_path, "Abilities/Standard/grit");
    // The item itself is at level 4; its ability follows the floor, 6, and so reads the sixth
    // amount.
    EXPECT_EQ(back->abilities[0]->level, 6);
    EXPECT_EQ(back->abilities[0]->effect_amount, 6);
    // The copy is the item's own: the shared record keeps level 1.
    EXPECT_EQ(cache.get<Item>("Inventory/Items/Imported/probe")->info.level, 1);
}

TEST(ItemSaveRecords, BlankAndOutOfRangeRecords) {
    test::TempRes res;
    res.write("Inventory/Items/Imported/probe.json", R"({"record": "Item", "name": "item_probe_name"})");
    ResourceCache cache(res.root());
    eng::ConsoleCapture console;

    ItemRecord blank;  // "item_info_path": "" and every default
    auto item = Item::from_item_record(blank, cache);
    EXPECT_EQ(item->info.name, "");
    EXPECT_EQ(item->info.level, 1);
    EXPECT_EQ(item->info.stat_bonuses, ItemLevelStats{});
    EXPECT_EQ(item->created_on_floor, 1);
    EXPECT_TRUE(item->abilities.empty());

    ItemRecord wild;
    wild.item_info_path = "Inventory/Items/Imported/probe";
    wild.level = 5000;
    wild.stat_bonuses.max_hp = 1'000'000;
    wild.stat_bonuses.speed = -1'000'000;
    auto clamped = Item::from_item_record(wild, cache);
    // The probe has no stat rows, so its own maximum would be 0. The saved level is limited by the
    // fixed LEVEL_COUNT instead.
    EXPECT_EQ(clamped->info.level, Ability::LEVEL_COUNT);
    // The loader of item records reports a stat past 9999; a save record's stat is clamped without
    // an error and keeps its sign.
    EXPECT_EQ(clamped->info.stat_bonuses.max_hp, 9999);
    EXPECT_EQ(clamped->info.stat_bonuses.speed, -9999);
    EXPECT_EQ(console.count(eng::LogLevel::ERROR), 0u) << console.text();
}
