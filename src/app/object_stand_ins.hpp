#pragma once
// Stand-ins for what the map objects ask of parts not built yet: the chest loot window (it reports
// the chest it was opened for and closes at once, so the map goes on).
#include <memory>
#include <vector>

#include "dungeon/objects/object_parts.hpp"
#include "engine/node.hpp"

namespace app {

class ChestWindowStandIn final : public eng::Node, public game::ChestLootWindow {
public:
    explicit ChestWindowStandIn(std::vector<game::GlobalEnums::ItemRarity>& opened)
        : eng::Node("OpenChest"), opened_(opened) {}
    const char* type_name() const override { return "ChestWindowStandIn"; }
    void prepare_open_chest(game::GlobalEnums::ItemRarity rarity) override;

private:
    std::vector<game::GlobalEnums::ItemRarity>& opened_;
};

class ChestWindowScene final : public game::OpenChestScene {
public:
    std::unique_ptr<eng::Node> instantiate() override { return std::make_unique<ChestWindowStandIn>(opened); }
    // The rarities of the chests opened so far, in order.
    std::vector<game::GlobalEnums::ItemRarity> opened;
};

}  // namespace app
