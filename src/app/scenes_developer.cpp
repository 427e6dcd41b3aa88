/*
 * Registers the developers' scenes, each as a path with a closure that builds a new node on
 * request; registering builds none of them. The closures outlast the SceneContext, so they capture
 * the objects it refers to.
 */
#include <memory>
#include <string>

#include "app/composition.hpp"
#include "app/scene_registry.hpp"
#include "devtools/battle_testing_tools.hpp"
#include "devtools/debug_info.hpp"
#include "devtools/debug_panel.hpp"
#include "devtools/developer_console.hpp"
#include "devtools/random_event_tester.hpp"
#include "ui/scene_catalogue.hpp"

namespace app {

void register_developer_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    GameServices& services = context.services;
    context.scenes.add(std::string(game::DeveloperConsole::SCENE), [&game, &theme, &services] {
        return std::make_unique<game::DeveloperConsole>(game, theme, services.mixer(),
                                                        services.floor().master_grid_manager);
    });
    context.scenes.add(std::string(game::DebugPanel::SCENE), [&game, &theme, &services] {
        return std::make_unique<game::DebugPanel>(game, theme, services.floor().master_grid_manager);
    });
    context.scenes.add(std::string(game::DebugInfo::SCENE), [&game, &theme, &services] {
        // floor_events() is read when the scene is made, not when it is registered: GameServices
        // registers the scenes before it creates the floor event manager, so a pointer taken
        // outside the closure would be null.
        return std::make_unique<game::DebugInfo>(game, theme, services.floor_events());
    });
    // A reference of its own lets the closure below capture the catalogue it is stored in without
    // touching `context`.
    game::SceneCatalogue& scenes = context.scenes;
    scenes.add(std::string(game::BattleTestingTools::SCENE),
               [&game, &theme, &scenes] { return std::make_unique<game::BattleTestingTools>(game, theme, scenes); });
    scenes.add(std::string(game::RandomEventTester::SCENE),
               [&game, &theme] { return std::make_unique<game::RandomEventTester>(game, theme); });
    scenes.add(std::string(game::TrailerForest::SCENE), [] { return std::make_unique<game::TrailerForest>(); });
}

}  // namespace app
