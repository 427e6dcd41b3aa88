#pragma once
// What the map's chests open: the chest loot window the catalogue makes by its path.
#include <memory>

#include "dungeon/objects/object_parts.hpp"
#include "ui/scene_catalogue.hpp"

namespace app {

class ChestWindowScene final : public game::OpenChestScene {
public:
    static constexpr const char* PATH = "UI/OpenChest/open_chest";

    // `scenes` must outlive the scene.
    explicit ChestWindowScene(const game::SceneCatalogue& scenes) : scenes_(scenes) {}
    std::unique_ptr<eng::Node> instantiate() override { return scenes_.instantiate(PATH); }

private:
    const game::SceneCatalogue& scenes_;
};

}  // namespace app
