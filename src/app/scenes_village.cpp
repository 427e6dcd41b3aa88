/*
 * Registers the village screen and its quest board and researcher overlays as catalogue scenes.
 */
#include "app/scene_registry.hpp"

#include "ui/scene_catalogue.hpp"
#include "village/hub/village_screen.hpp"
#include "village/quest_board/quest_board_overlay.hpp"
#include "village/research/researcher_overlay.hpp"

namespace app {

void register_village_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    const game::SceneCatalogue& scenes = context.scenes;
    context.scenes.add("UI/Screens/Village/village_screen",
                       [&game, &theme, &scenes] { return std::make_unique<game::VillageScreen>(game, theme, scenes); });
    context.scenes.add("UI/VendorOverlays/quest_board_overlay",
                       [&game, &theme] { return std::make_unique<game::QuestBoardOverlay>(game, theme); });
    context.scenes.add("UI/VendorOverlays/researcher_overlay",
                       [&game, &theme] { return std::make_unique<game::ResearcherOverlay>(game, theme); });
}

}  // namespace app
