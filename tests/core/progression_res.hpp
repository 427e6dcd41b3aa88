#pragma once
// A resource folder for the tests of the unlocks and the research: the game's own configuration,
// characters and texts, plus small item and ability records at the paths the tables name (the
// authored ones do not exist yet), and one cosmetic. A test leaves out the records it wants missing;
// files must be written before the game is built, whose registry indexes the folder once.
#include <filesystem>
#include <set>
#include <string>
#include <string_view>

#include <fmt/format.h>

#include "core/ability_research_manager.hpp"
#include "core/resource_cache.hpp"
#include "core/reward_unlock_manager.hpp"
#include "temp_res.hpp"

namespace game::test {

// "Inventory/Items/Imported/the_fork" gives "item_the_fork_name".
inline std::string item_name_of(std::string_view path) {
    return fmt::format("item_{}_name", path.substr(path.rfind('/') + 1));
}

class ProgressionRes {
public:
    // `missing`: table paths that get no record.
    explicit ProgressionRes(const std::set<std::string, std::less<>>& missing = {}) {
        namespace fs = std::filesystem;
        const fs::path real = ResourceCache::default_res_root();
        for (const char* folder : {"Config", "Characters", "Translations"})
            fs::copy(real / folder, res_.root() / folder, fs::copy_options::recursive);
        auto add_item = [&](std::string_view path) {
            if (!missing.contains(path)) write_item(path);
        };
        for (auto path : RewardUnlockManager::DEFAULT_UNLOCKS) add_item(path);
        for (auto path : RewardUnlockManager::COMMON_ITEMS) add_item(path);
        for (const auto& row : AbilityResearchManager::RESEARCH_TABLE)
            if (!missing.contains(row.path)) write_ability(row.path);
        res_.write(std::string(COSMETIC) + ".json", "{}");
    }

    // A cosmetic's file (cosmetics have no record kind of their own).
    static constexpr std::string_view COSMETIC = "Characters/Cosmetics/red_hat";

    void write_item(std::string_view path) const {
        res_.write(std::string(path) + ".json",
                   fmt::format(R"({{"record": "Item", "name": "{}", "levels": [{{"max_hp": 1}}, {{"max_hp": 2}}]}})",
                               item_name_of(path)));
    }
    void write_ability(std::string_view path) const {
        res_.write(std::string(path) + ".json", fmt::format(R"({{"record": "Ability", "name": "ability_{}",
                       "effect_amounts": [1, 2, 3, 4, 5, 6, 7, 8, 9, 10],
                       "proc_chances": [1, 1, 1, 1, 1, 1, 1, 1, 1, 1]}})",
                                                            path.substr(path.rfind('/') + 1)));
    }

    const std::filesystem::path& root() const { return res_.root(); }

private:
    TempRes res_;
};

}  // namespace game::test
