/*
 * Registers the chest window, the item cards and the bag parts by path, each with a closure that
 * builds a new node from just the references that scene needs.
 */
#include <memory>

#include "app/chest_window_scene.hpp"
#include "app/composition.hpp"
#include "app/scene_registry.hpp"
#include "hud/bag/consumables_panel.hpp"
#include "hud/bag/item_bag.hpp"
#include "hud/items/item_fly_out.hpp"
#include "hud/items/item_info_card.hpp"
#include "hud/items/item_selection.hpp"
#include "hud/loot/open_chest_window.hpp"
#include "ui/scene_catalogue.hpp"

namespace app {

void register_loot_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    // Copied into the closure by value, as a reference to this local would dangle once the
    // function returns. It is true when the run was given --seed, whatever the number, even 0.
    const bool seeded = context.services.options().seeded_rng;
    game::SceneCatalogue& scenes = context.scenes;
    // ChestWindowScene::instantiate() asks the catalogue for this same constant, so a chest on the
    // map ends up in this closure.
    scenes.add(ChestWindowScene::PATH,
               [&game, &theme, seeded] { return std::make_unique<game::OpenChestWindow>(game, theme, seeded); });
    scenes.add("UI/ItemSelection/item_selection", [&theme] { return std::make_unique<game::ItemSelection>(theme); });
    scenes.add("UI/ItemSelection/item_selection_info", [] { return std::make_unique<game::ItemInfoCard>(); });
    scenes.add("UI/ItemFlyOut/item_fly_out",
               [&game, &theme] { return std::make_unique<game::ItemFlyOut>(game, theme); });
    scenes.add("UI/SideBar/item_bag", [&game, &theme] { return std::make_unique<game::ItemBag>(game, theme); });
    scenes.add("UI/SideBar/item_panel",
               [&game, &theme] { return std::make_unique<game::ConsumablesPanel>(game, theme); });
}

}  // namespace app
