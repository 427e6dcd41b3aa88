/*
 * Registers the splash, title, pause, compendium, demo-end and win screens with the scene
 * catalogue. The web page settings are read once, during registration, and copied into the
 * factories that need them. Services are held by reference instead and asked for their platform
 * and mixer each time a screen is made.
 */
#include "app/composition.hpp"
#include "app/scene_registry.hpp"
#include "core/resource_cache.hpp"
#include "engine/settings.hpp"
#include "ui/scene_catalogue.hpp"
#include "village/menus/achievement_compendium.hpp"
#include "village/menus/end_demo.hpp"
#include "village/menus/item_compendium.hpp"
#include "village/menus/pause_menu.hpp"
#include "village/title/splash_screen.hpp"
#include "village/title/title_screen.hpp"

namespace app {

void register_title_and_menu_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    game::SceneCatalogue& scenes = context.scenes;
    GameServices& services = context.services;
    // This is a local, so the lambdas below capture it by value; a reference would dangle once
    // this function returns. Settings changed on disk later do not reach screens made from these
    // factories.
    const game::WebPages pages = game::WebPages::from(
        eng::Settings::load(game::ResourceCache::default_res_root() / eng::Settings::RESOURCE_PATH));

    scenes.add(game::SplashScreen::SCENE,
               [&game, &theme, &scenes] { return std::make_unique<game::SplashScreen>(game, theme, scenes); });
    scenes.add(game::TitleScreen::SCENE, [&game, &theme, &services, pages] {
        return std::make_unique<game::TitleScreen>(game, theme, services.platform(), pages);
    });
    // The catalogue is captured as well, because the pause menu gets it as an argument; the two
    // compendium scenes below are registered under path constants of that same menu.
    scenes.add(game::PauseMenu::SCENE, [&game, &theme, &scenes, &services, pages] {
        return std::make_unique<game::PauseMenu>(game, theme, scenes, services.platform(), services.mixer(), pages);
    });
    scenes.add(game::PauseMenu::ITEM_COMPENDIUM_SCENE,
               [&game, &theme] { return std::make_unique<game::ItemCompendium>(game, theme); });
    scenes.add(game::PauseMenu::ACHIEVEMENT_COMPENDIUM_SCENE,
               [&game, &theme] { return std::make_unique<game::AchievementCompendium>(game, theme); });
    scenes.add(game::EndDemoBox::SCENE, [&game, &theme, &services, pages] {
        return std::make_unique<game::EndDemoBox>(game, theme, services.platform(), pages);
    });
    scenes.add(game::WinScreen::SCENE, [&game, &theme] { return std::make_unique<game::WinScreen>(game, theme); });
}

}  // namespace app
