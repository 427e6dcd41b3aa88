/*
 * Runs the item updater on a temporary folder of item records and checks which files it rewrites,
 * what it adds and what it reports. The main test mixes records that need keys with files that
 * must keep their exact bytes, then runs the updater again to show that a second pass changes
 * nothing. The other test covers a folder that does not exist.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include <nlohmann/json.hpp>

#include "core/temp_res.hpp"
#include "itemupdater/item_updater.hpp"

namespace fs = std::filesystem;

namespace {

std::string read_file(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// Every file under the folder with its bytes.
std::map<std::string, std::string> snapshot(const fs::path& folder) {
    // Keys are paths relative to the folder with forward slashes, held in a sorted map, so two
    // snapshots compare equal whatever order the folder is walked in.
    std::map<std::string, std::string> files;
    for (const auto& entry : fs::recursive_directory_iterator(folder))
        if (entry.is_regular_file())
            files[fs::relative(entry.path(), folder).generic_string()] = read_file(entry.path());
    return files;
}

TEST(ItemUpdater, AddsTheMissingStatKeysAndASecondRunChangesNothing) {
    game::test::TempRes res;
    const fs::path folder = res.root() / "Inventory/ItemStats";
    // This record already has one of the wanted keys, rage, and one that is not among them,
    // max_hp. Both values must survive.
    res.write("Inventory/ItemStats/blood_pact.json",
              R"({"record": "ItemInfo", "name": "item_blood_pact_name", "stat_bonuses": {"max_hp": 2, "rage": 5}})");
    // No stat_bonuses map at all, and in a subfolder: the map has to be created and the folder
    // entered.
    res.write("Inventory/ItemStats/Guards/guardians_shield.json", R"({"record": "ItemInfo", "name": "shield"})");
    // Left alone: hidden folders are not entered and only data files are collected...
    res.write("Inventory/ItemStats/.drafts/pristine_edge.json", R"({"record": "ItemInfo"})");
    res.write("Inventory/ItemStats/notes.txt", "stat keys to add");
    // ...and collected files that hold no record, or an unusable map, are reported and not rewritten.
    const char* broken = R"({"record": "ItemInfo", )";
    const char* plain = R"({"name": "no kind"})";
    const char* odd_bonuses = R"({"record": "ItemInfo", "stat_bonuses": [1, 2]})";
    res.write("Inventory/ItemStats/broken.json", broken);
    res.write("Inventory/ItemStats/plain.json", plain);
    res.write("Inventory/ItemStats/odd.json", odd_bonuses);

    std::ostringstream out;
    std::ostringstream err;
    const auto report = itemupdater::update_folder(folder, out, err);
    // The printed number counts the collected files, not the rewritten ones: 2 written and 3
    // skipped make 5.
    EXPECT_EQ(out.str(), "Updated 5 resources\n");
    EXPECT_EQ(report.written, 2u);
    EXPECT_EQ(report.skipped, 3u);
    for (const char* name : {"broken.json", "plain.json", "odd.json"})
        EXPECT_NE(err.str().find(name), std::string::npos) << err.str();

    using Json = nlohmann::ordered_json;
    const Json pact = Json::parse(read_file(folder / "blood_pact.json"), nullptr, false);
    EXPECT_EQ(pact["name"], "item_blood_pact_name");
    // An ordered_json object compares its keys in order as well as by value. The existing keys
    // must therefore keep their places, with the missing ones added behind them; rage stays second
    // here but comes last in the shield's new map.
    EXPECT_EQ(pact["stat_bonuses"], Json::parse(R"({"max_hp": 2, "rage": 5, "dodge": 0, "glancing": 0, "counter": 0,
                                                    "retaliate": 0, "momentum": 0, "bloodlust": 0})"));
    const Json shield = Json::parse(read_file(folder / "Guards/guardians_shield.json"), nullptr, false);
    EXPECT_EQ(shield["stat_bonuses"], Json::parse(R"({"dodge": 0, "glancing": 0, "counter": 0, "retaliate": 0,
                                                      "momentum": 0, "bloodlust": 0, "rage": 0})"));
    // The rewritten file is indented with tabs and still begins with its record key.
    EXPECT_TRUE(read_file(folder / "blood_pact.json").starts_with("{\n\t\"record\": \"ItemInfo\",\n"));
    EXPECT_EQ(read_file(folder / "broken.json"), broken);
    EXPECT_EQ(read_file(folder / "plain.json"), plain);
    EXPECT_EQ(read_file(folder / "odd.json"), odd_bonuses);
    EXPECT_EQ(read_file(folder / ".drafts/pristine_edge.json"), R"({"record": "ItemInfo"})");

    const auto after_first = snapshot(folder);
    std::ostringstream again;
    std::ostringstream again_err;
    itemupdater::update_folder(folder, again, again_err);
    // The count is 5 again although nothing is left to add, so only the snapshots can show that
    // the files stayed the same.
    EXPECT_EQ(again.str(), out.str());
    EXPECT_EQ(snapshot(folder), after_first);
}

TEST(ItemUpdater, AFolderThatCannotBeOpenedIsPassedOver) {
    game::test::TempRes res;
    std::ostringstream out;
    std::ostringstream err;
    // TempRes is given no files here, so the folder is missing. The run still ends normally, with
    // zero resources and one folder passed over.
    const auto report = itemupdater::update_folder(res.root() / "Inventory/ItemStats", out, err);
    EXPECT_EQ(out.str(), "Updated 0 resources\n");
    EXPECT_EQ(report.folders_passed_over, 1u);
    EXPECT_NE(err.str().find("Cannot open folder"), std::string::npos);
}

}  // namespace
