// itemupdater [FOLDER]: adds the seven further stat keys to the stat-bonus maps of the item data
// records under FOLDER (by default res/Inventory/ItemStats) and writes them back.
#include <CLI/CLI.hpp>

#include <filesystem>
#include <iostream>
#include <string>

#include "itemupdater/item_updater.hpp"

int main(int argc, char** argv) {
    CLI::App app{"Adds the missing stat keys to the stat bonuses of the item data records under a folder"};
    std::string folder = (std::filesystem::path(EMBER_RES_DIR) / itemupdater::ITEM_STATS_FOLDER).string();
    app.add_option("folder", folder, "the folder of item data records")->capture_default_str();
    CLI11_PARSE(app, argc, argv);
    const itemupdater::UpdateReport report = itemupdater::update_folder(folder, std::cout, std::cerr);
    return report.skipped == 0 && report.folders_passed_over == 0 ? 0 : 1;
}
