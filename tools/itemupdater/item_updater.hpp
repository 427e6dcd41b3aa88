#pragma once
// The item-data updater: widens the stat-bonus maps of the item data records under a folder (the
// legacy item records in Inventory/ItemStats) with seven further stat keys and writes the records
// back. Run by hand on the authored data; the game never runs it and reads none of the seven keys.
//
// A record is a JSON object that declares its kind under "record". Every ".json" file of the folder
// and, recursively, of its sub-folders not named with a leading "." is collected; a folder that cannot
// be opened is reported and passed over. Each record gains the keys it lacks in "stat_bonuses" (made
// when absent) at 0, existing values untouched, and is written back whole, tab-indented. Files that
// hold no record, or whose "stat_bonuses" is not an object, are reported and left as they are.
#include <array>
#include <cstddef>
#include <filesystem>
#include <ostream>
#include <string_view>
#include <vector>

namespace itemupdater {

inline constexpr std::string_view ITEM_STATS_FOLDER = "Inventory/ItemStats";
inline constexpr std::string_view RECORD_EXTENSION = ".json";
inline constexpr std::array<std::string_view, 7> EXTRA_STAT_KEYS{"dodge",    "glancing",  "counter", "retaliate",
                                                                 "momentum", "bloodlust", "rage"};

struct UpdateReport {
    std::size_t collected = 0;            // record files found, whatever became of them
    std::size_t written = 0;              // records written back
    std::size_t skipped = 0;              // files left alone (reported on the error stream)
    std::size_t folders_passed_over = 0;  // folders that could not be opened (reported too)
};

// The ".json" files under `folder`, sorted by path; adds each folder that cannot be opened to
// `passed_over`.
std::vector<std::filesystem::path> collect_record_files(const std::filesystem::path& folder, std::ostream& err,
                                                        std::size_t& passed_over);

// Updates every collected file and prints "Updated <collected> resources" to `out`; problems go to `err`.
UpdateReport update_folder(const std::filesystem::path& folder, std::ostream& out, std::ostream& err);

}  // namespace itemupdater
