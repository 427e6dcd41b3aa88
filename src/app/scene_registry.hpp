#pragma once
// Where each screen area puts its scenes into the catalogue, one function an area, each in a file of
// its own (scenes_<area>.cpp). Called once the Game's resources and the themes exist, before any
// screen is made.
namespace game {
class Game;
class SceneCatalogue;
class ThemeManager;
}  // namespace game

namespace app {

class GameServices;

struct SceneContext {
    game::Game& game;
    game::ThemeManager& theme;
    game::SceneCatalogue& scenes;
    GameServices& services;
};

// The chest window, item cards and the bag.
void register_loot_scenes(SceneContext& context);
// The side bar, its panels, the logs and the level-up screen.
void register_side_bar_scenes(SceneContext& context);
// The class select, the death summary and the reward reveal.
void register_run_arc_scenes(SceneContext& context);
// The splash and title screens, the pause menu, the compendiums and the end-of-demo screens.
void register_title_and_menu_scenes(SceneContext& context);
// The village hub, the quest board and the research shop.
void register_village_scenes(SceneContext& context);
// The villagers' shops: the consumable shops, the bonfire and the item-upgrade shop.
void register_vendor_scenes(SceneContext& context);
// The random events and the cultist's card game.
void register_event_scenes(SceneContext& context);
// The console, the debug panel and the testers.
void register_developer_scenes(SceneContext& context);

inline void register_all_scenes(SceneContext& context) {
    register_loot_scenes(context);
    register_side_bar_scenes(context);
    register_run_arc_scenes(context);
    register_title_and_menu_scenes(context);
    register_village_scenes(context);
    register_vendor_scenes(context);
    register_event_scenes(context);
    register_developer_scenes(context);
}

}  // namespace app
