/*
 * Registers the consumable, bonfire and upgrade shops as catalogue scenes, each built from the
 * shared game and theme.
 */
#include "app/scene_registry.hpp"
#include "ui/scene_catalogue.hpp"
#include "village/shops/bonfire_shop.hpp"
#include "village/shops/consumable_shop.hpp"
#include "village/shops/upgrade_shop.hpp"

namespace app {

void register_vendor_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    // One shop class serves two paths. Only the third argument tells the village shop from the
    // dungeon one, so path and constant must be kept paired here and in the next entry.
    context.scenes.add(std::string(game::ConsumableShop::VILLAGE_PATH), [&game, &theme] {
        return std::make_unique<game::ConsumableShop>(game, theme, game::VILLAGE_CONSUMABLE_SHOP);
    });
    context.scenes.add(std::string(game::ConsumableShop::DUNGEON_PATH), [&game, &theme] {
        return std::make_unique<game::ConsumableShop>(game, theme, game::DUNGEON_CONSUMABLE_SHOP);
    });
    context.scenes.add(std::string(game::BonfireShop::PATH),
                       [&game, &theme] { return std::make_unique<game::BonfireShop>(game, theme); });
    context.scenes.add(std::string(game::UpgradeShop::PATH),
                       [&game, &theme] { return std::make_unique<game::UpgradeShop>(game, theme); });
}

}  // namespace app
