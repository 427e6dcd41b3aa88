/*
 * Checks how records are loaded from JSON by path, shared, copied and refused. Apart from the two
 * tests that use the shipped files, each one writes its own files into a temporary resource folder
 * and then builds a cache over that root. A ConsoleCapture collects the log, because a bad path or
 * field is reported there and shows up otherwise as a null pointer, a default or an empty field. A
 * capture has to be alive before the call whose messages it should hold.
 */
#include "core/resource_cache.hpp"

#include <gtest/gtest.h>

#include "core/character_stats.hpp"
#include "core/hero_class.hpp"
#include "core/hero_fighter.hpp"
#include "engine/console.hpp"
#include "temp_res.hpp"

using namespace game;

namespace {

// The plain valid record of this file. Its max_hp of 6 is the number by which later tests
// recognise that the goblin was really loaded.
constexpr std::string_view GOBLIN_RECORD = R"({"record": "CharacterStats", "name": "enemy_goblin_name",
    "max_hp": 6, "current_hp": 6, "armor": 1, "max_hp_per_tier": 1.5})";

TEST(ResourceCache, ShippedRecordsLoadWithoutWarnings) {
    // Created before the cache, so that warnings from building it would count as well as those
    // from loading.
    eng::ConsoleCapture capture;
    ResourceCache cache;
    for (auto path : {HERO_STATS_PATH, HERO_MODIFIED_STATS_PATH, HERO_BATTLE_STATS_PATH}) {
        EXPECT_NE(cache.get<CharacterStats>(path), nullptr) << path;
    }
    auto knight = cache.get<HeroClass>(KNIGHT_CLASS_PATH);
    ASSERT_NE(knight, nullptr);
    EXPECT_EQ(capture.count(eng::LogLevel::WARN), 0u) << capture.text();

    auto hero = cache.get<CharacterStats>(HERO_STATS_PATH);
    EXPECT_TRUE(hero->is_hero_record());
    EXPECT_GE(hero->max_hp, 1);
    EXPECT_EQ(hero->current_hp, hero->max_hp);
    ASSERT_TRUE(knight->starting_stats.has_value());
    // The knight's starting stats and the hero record are separate data that must agree; changing
    // one file without the other fails here.
    EXPECT_EQ(knight->starting_stats->max_hp, hero->max_hp);
    EXPECT_EQ(knight->starting_stats->speed, hero->speed);
}

TEST(ResourceCache, OnePathIsOneSharedRecordReadOnce) {
    test::TempRes res;
    res.write("Characters/Enemies/EnemyStats/goblin.json", GOBLIN_RECORD);
    ResourceCache cache(res.root());
    auto first = cache.get<CharacterStats>("Characters/Enemies/EnemyStats/goblin");
    ASSERT_NE(first, nullptr);
    // Changes the shared record itself, so a second read from disk would show by undoing it.
    first->current_hp = 2;

    // A changed file is not read again: the live record stands for the whole program.
    res.write("Characters/Enemies/EnemyStats/goblin.json", R"({"record": "CharacterStats", "max_hp": 60})");
    // A fresh read would give a max_hp of 60 and lose the changed current_hp. The same pointer
    // with 6 and 2 shows that the file was not opened for this request.
    auto second = cache.get<CharacterStats>("Characters/Enemies/EnemyStats/goblin");
    EXPECT_EQ(second, first);
    EXPECT_EQ(second->current_hp, 2);
    EXPECT_EQ(second->max_hp, 6);
}

TEST(ResourceCache, CopiesAreDeep) {
    ResourceCache cache;
    auto shared_stats = cache.get<CharacterStats>(HERO_STATS_PATH);
    shared_stats->current_hp = 4;  // a copy carries the record as it is now
    // Unlike get, copy hands out a separate object that its caller may change. It carries the 4
    // set just above, not the value from the file.
    auto stats_copy = cache.copy<CharacterStats>(HERO_STATS_PATH);
    ASSERT_NE(stats_copy, nullptr);
    EXPECT_NE(stats_copy, shared_stats);
    EXPECT_EQ(stats_copy->current_hp, 4);
    stats_copy->current_hp = 1;
    stats_copy->name = "changed";
    EXPECT_EQ(shared_stats->current_hp, 4);
    EXPECT_EQ(shared_stats->name, "Hero");

    auto shared_class = cache.get<HeroClass>(KNIGHT_CLASS_PATH);
    // Kept as a plain number before the copy is changed, so the later comparison does not depend
    // on the record it checks.
    const int authored_hp = shared_class->starting_stats->max_hp;
    auto class_copy = cache.copy<HeroClass>(KNIGHT_CLASS_PATH);
    ASSERT_NE(class_copy, nullptr);
    // The stats sit inside the class record, so this tests the nested part: a copy that shared
    // them would raise the shared record by 50 too.
    class_copy->starting_stats->max_hp = authored_hp + 50;
    class_copy->name = "changed";
    EXPECT_EQ(shared_class->starting_stats->max_hp, authored_hp);
    EXPECT_EQ(shared_class->name, "class_knight_name");
    // Copying must not replace the cached record either; the path still leads to the same object.
    EXPECT_EQ(cache.get<HeroClass>(KNIGHT_CLASS_PATH), shared_class);
}

// Paths come from data and save files: nothing outside the indexed files under res/ is ever opened,
// even when a file of that name exists.
TEST(ResourceCache, RefusesPathsOutsideTheKnownSet) {
    test::TempRes res;
    res.write("Characters/goblin.json", GOBLIN_RECORD);
    auto secret = res.write("secret.json", GOBLIN_RECORD, /*outside=*/true);
    // Two links placed inside the root that lead out of it: one to a file, one to a whole folder.
    // Their names look like ordinary resource paths, so a check of the text alone would let them
    // through.
    std::filesystem::create_symlink(secret, res.root() / "Characters/linked.json");
    std::filesystem::create_directory_symlink(res.outside(), res.root() / "Mirror");

    // Written without the .json ending, as resource paths are, so that it is not refused merely
    // for its form.
    std::string absolute = (res.outside() / "secret").string();
    // Several entries lead to an existing file once .json is added, such as "./Characters/goblin"
    // and "Characters//goblin". They are refused all the same: a record has one exact spelling,
    // which also keeps it from being cached twice under two names.
    const std::string refused[] = {
        "",
        absolute,
        "../secret",
        "Characters/../../secret",
        "./Characters/goblin",
        "Characters//goblin",
        "Characters/goblin/",
        "Characters\\goblin",
        "Characters/goblin.json",
        "res://Characters/goblin",
        "Characters/linked",
        "Mirror/secret",
        "Mirror/res/Characters/goblin",
        "Characters/ghost",
    };
    ResourceCache cache(res.root());
    for (const auto& path : refused) {
        SCOPED_TRACE(path);
        // A new capture for each path, so that the warning for one cannot satisfy the check for
        // the next.
        eng::ConsoleCapture capture;
        EXPECT_FALSE(cache.is_known(path));
        EXPECT_EQ(cache.get<CharacterStats>(path), nullptr);
        EXPECT_EQ(cache.copy<CharacterStats>(path), nullptr);
        EXPECT_GE(capture.count(eng::LogLevel::WARN), 1u);
        EXPECT_TRUE(capture.contains("\"" + path + "\"")) << capture.text();
    }
    // Asked of the same cache after all the refusals, to show that they did not harm the one valid
    // path.
    EXPECT_NE(cache.get<CharacterStats>("Characters/goblin"), nullptr);
}

TEST(ResourceCache, RecordOfAnotherKindOrMalformedIsRefused) {
    test::TempRes res;
    res.write("Characters/goblin.json", GOBLIN_RECORD);
    // Valid JSON with a usable name but no "record" field; the kind has to be declared and is not
    // guessed from the fields.
    res.write("Characters/undeclared.json", R"({"name": "enemy_goblin_name"})");
    res.write("Characters/broken.json", R"({"record": "CharacterStats", "max_hp": )");
    res.write("Characters/listed.json", R"([{"record": "CharacterStats"}])");
    ResourceCache cache(res.root());

    // as_class picks the type that is asked for. It is a flag because the type is a template
    // argument and cannot be stored in the table.
    struct Case {
        const char* label;
        const char* path;
        bool as_class;
    };
    const Case cases[] = {
        {"stats asked as a class, before loading", "Characters/goblin", true},
        {"no declared kind", "Characters/undeclared", false},
        {"not JSON", "Characters/broken", false},
        {"not an object", "Characters/listed", false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        eng::ConsoleCapture capture;
        const bool refused =
            c.as_class ? cache.get<HeroClass>(c.path) == nullptr : cache.get<CharacterStats>(c.path) == nullptr;
        EXPECT_TRUE(refused);
        EXPECT_TRUE(capture.contains(c.path)) << capture.text();
    }

    // The wrong request spoilt nothing; once loaded, the wrong kind is still refused.
    ASSERT_NE(cache.get<CharacterStats>("Characters/goblin"), nullptr);
    // Opened after the successful load, so what it holds can come just from the wrong request that
    // follows.
    eng::ConsoleCapture capture;
    EXPECT_EQ(cache.get<HeroClass>("Characters/goblin"), nullptr);
    EXPECT_TRUE(capture.contains("Characters/goblin")) << capture.text();
}

TEST(ResourceCache, WrongTypedRecordFieldsKeepDefaultsAndAreNamed) {
    test::TempRes res;
    // Each bad field fails in its own way: text for a number, 2.5 for strikes, text for a rate per
    // tier, 0 for a flag, and a name that no field has. speed and name are valid and must survive
    // beside them.
    res.write("Characters/odd.json", R"({"record": "CharacterStats", "name": "enemy_odd_name",
        "max_hp": "ten", "strikes": 2.5, "speed": 4, "armor_per_tier": "lots", "breached": 0, "spede": 3})");
    ResourceCache cache(res.root());
    eng::ConsoleCapture capture;
    auto odd = cache.get<CharacterStats>("Characters/odd");
    ASSERT_NE(odd, nullptr);
    // Compared with a default-constructed record instead of fixed numbers, so the test still holds
    // when a default changes.
    const CharacterStats defaults;
    EXPECT_EQ(odd->max_hp, defaults.max_hp);
    EXPECT_EQ(odd->strikes, defaults.strikes);
    EXPECT_EQ(odd->armor_per_tier, defaults.armor_per_tier);
    EXPECT_EQ(odd->breached, defaults.breached);
    EXPECT_EQ(odd->speed, 4);
    EXPECT_EQ(odd->name, "enemy_odd_name");
    // The quotes are part of the search, so the exact field name has to appear in the log. The
    // unknown "spede" is reported as well, which makes a misspelt field visible.
    for (auto field : {"\"max_hp\"", "\"strikes\"", "\"armor_per_tier\"", "\"breached\"", "\"spede\""}) {
        EXPECT_TRUE(capture.contains(field)) << field << "\n" << capture.text();
    }
    EXPECT_TRUE(capture.contains("Characters/odd"));
}

TEST(ResourceCache, ClassStartingStatsByPathOrInPlace) {
    // starting_stats is pasted into the file as raw JSON, so a path carries its own quotes while
    // an object or a number stands bare.
    struct Case {
        const char* label;
        const char* starting_stats;  // JSON text of the field
        bool present;
        int max_hp;
        bool warns;
    };
    // The path case gets 6 from the goblin file, and the record in place gets its own 12 without
    // declaring a kind. In the other cases max_hp is a filler that is not compared.
    const Case cases[] = {
        {"path of a stats record", R"("Characters/goblin")", true, 6, false},
        {"record in place", R"({"max_hp": 12, "speed": 3})", true, 12, false},
        {"path of nothing", R"("Characters/ghost")", false, 0, true},
        {"path escaping res", R"("../secret")", false, 0, true},
        {"neither", "7", false, 0, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        test::TempRes res;
        res.write("Characters/goblin.json", GOBLIN_RECORD);
        // The file does exist at that place, so "../secret" is refused because it leaves the root
        // and not because nothing is there.
        res.write("secret.json", GOBLIN_RECORD, /*outside=*/true);
        res.write("Characters/Classes/squire.json",
                  std::string(R"({"record": "HeroClass", "name": "class_squire_name", "starting_stats": )") +
                      c.starting_stats + "}");
        ResourceCache cache(res.root());
        eng::ConsoleCapture capture;
        auto squire = cache.get<HeroClass>("Characters/Classes/squire");
        // Bad starting stats do not cost the whole class: it still loads with its name, just
        // without the stats.
        ASSERT_NE(squire, nullptr);
        EXPECT_EQ(squire->name, "class_squire_name");
        // Has to stop the test on a mismatch, because the check below reads through the optional,
        // which must not be done while it is empty.
        ASSERT_EQ(squire->starting_stats.has_value(), c.present);
        if (c.present) {
            EXPECT_EQ(squire->starting_stats->max_hp, c.max_hp);
        }
        EXPECT_EQ(capture.count(eng::LogLevel::WARN) > 0, c.warns) << capture.text();
    }
}

TEST(ResourceCache, ClassLevelItemMustBeAKnownResource) {
    test::TempRes res;
    res.write("Inventory/Items/ClassItems/banner.json", R"({"record": "ItemInfo"})");
    // One path that exists, one with no file behind it and one that climbs out of its folder, so
    // each level shows a different outcome.
    res.write("Characters/Classes/squire.json", R"({"record": "HeroClass",
        "level_5_item": "Inventory/Items/ClassItems/banner", "level_10_item": "Inventory/Items/ClassItems/ghost",
        "level_15_item": "../banner"})");
    ResourceCache cache(res.root());
    eng::ConsoleCapture capture;
    auto squire = cache.get<HeroClass>("Characters/Classes/squire");
    ASSERT_NE(squire, nullptr);
    // The class keeps the path as text. A refused path becomes an empty string, and the other
    // fields stay as they were read.
    EXPECT_EQ(squire->level_5_item_path, "Inventory/Items/ClassItems/banner");
    EXPECT_EQ(squire->level_10_item_path, "");
    EXPECT_EQ(squire->level_15_item_path, "");
    // Each refused path must be named in the log, as the empty field no longer tells what the file
    // asked for.
    EXPECT_TRUE(capture.contains("Inventory/Items/ClassItems/ghost")) << capture.text();
    EXPECT_TRUE(capture.contains("../banner")) << capture.text();
}

}  // namespace
