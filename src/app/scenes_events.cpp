/*
 * Registers the cultist's overlay under its path; the closure keeps references to the game and the
 * themes, which must still exist when the scene is made.
 */
#include "app/scene_registry.hpp"

#include "ui/scene_catalogue.hpp"
#include "village/cultist/cultist_overlay.hpp"

namespace app {

void register_event_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    context.scenes.add(std::string(game::CultistOverlay::SCENE),
                       [&game, &theme] { return std::make_unique<game::CultistOverlay>(game, theme); });
}

}  // namespace app
