/*
 * Puts the class select, class description, death summary and reward reveal into the scene
 * catalogue as factories, and supplies the service that hands out reward reveals. The two halves
 * meet at REWARD_REVEAL_SCENE: registration adds a factory under that path, and the service looks
 * the path up again on each request. The lambdas construct a screen when they are called, not
 * while they are being registered.
 */
#include <memory>

#include "app/run_arc_screens.hpp"
#include "app/scene_registry.hpp"
#include "app/screen_parts.hpp"
#include "core/services/run_screens_service.hpp"
#include "engine/canvas_item.hpp"
#include "hud/run_arc/class_description.hpp"
#include "hud/run_arc/class_select_screen.hpp"
#include "hud/run_arc/death_summary_overlay.hpp"
#include "hud/run_arc/reward_reveal.hpp"
#include "ui/scene_catalogue.hpp"

namespace app {

namespace {

// The reward queue's reveals, made from the catalogue; the headless reveal stands in for a
// catalogue without one.
class CatalogueRunScreens final : public game::RunScreensService {
public:
    CatalogueRunScreens(game::Game& game, const game::SceneCatalogue& scenes) : scenes_(scenes), fallback_(game) {}

    std::unique_ptr<eng::CanvasItem> make_reward_reveal() override {
        if (scenes_.has(REWARD_REVEAL_SCENE)) {
            std::unique_ptr<eng::Node> made = scenes_.instantiate(REWARD_REVEAL_SCENE);
            // The type is tested before release(), so ownership moves only on a match. A scene
            // that is null or no CanvasItem stays in `made`, is destroyed at the end of this
            // block, and the fallback serves the request.
            if (dynamic_cast<eng::CanvasItem*>(made.get()))
                return std::unique_ptr<eng::CanvasItem>(static_cast<eng::CanvasItem*>(made.release()));
        }
        return fallback_.make_reward_reveal();
    }

private:
    const game::SceneCatalogue& scenes_;
    game::RecordingRunScreens fallback_;
};

}  // namespace

// The lambdas capture the objects behind these references, not the locals, so they stay usable
// after the return for as long as the game and the theme live.
void register_run_arc_scenes(SceneContext& context) {
    game::Game& game = context.game;
    game::ThemeManager& theme = context.theme;
    game::SceneCatalogue& scenes = context.scenes;
    scenes.add(std::string(AppScreenParts::CLASS_SELECT_SCENE),
               [&game, &theme] { return std::make_unique<game::ClassSelectScreen>(game, theme); });
    scenes.add(std::string(CLASS_DESCRIPTION_SCENE),
               [&game] { return std::make_unique<game::ClassDescription>(game, true); });
    scenes.add(std::string(AppScreenParts::DEATH_SUMMARY_SCENE),
               [&game, &theme] { return std::make_unique<game::DeathSummaryOverlay>(game, theme); });
    scenes.add(std::string(REWARD_REVEAL_SCENE),
               [&game, &theme] { return std::make_unique<game::RewardReveal>(game, theme); });
}

std::unique_ptr<game::RunScreensService> make_run_screens(game::Game& game, const game::SceneCatalogue& scenes) {
    return std::make_unique<CatalogueRunScreens>(game, scenes);
}

}  // namespace app
