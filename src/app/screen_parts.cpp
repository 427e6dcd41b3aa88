#include "app/screen_parts.hpp"

#include "app/stand_ins.hpp"
#include "dungeon/main_game_screen.hpp"
#include "hud/battle/battle_screen.hpp"
#include "hud/mini_map_panel.hpp"
#include "ui/scene_catalogue.hpp"
#include "ui/touch/touch_controls.hpp"

namespace app {

AppScreenParts::AppScreenParts(game::Game& game, game::ThemeManager& theme, const game::SceneCatalogue& scenes,
                               bool mobile)
    : game_(game), theme_(theme), scenes_(scenes), mobile_(mobile) {}

AppScreenParts::~AppScreenParts() = default;

std::unique_ptr<eng::Node> AppScreenParts::make_dungeon_minimap() {
    return std::make_unique<game::MiniMapPanel>(game_, theme_);
}

std::unique_ptr<eng::Node> AppScreenParts::make_alt_minimap() {
    return std::make_unique<MinimapStandIn>("AltMinimap", std::string(game::MainGameScreen::VILLAGE_TITLE_TEXT));
}

std::unique_ptr<eng::Node> AppScreenParts::make_battle_screen() {
    return std::make_unique<game::BattleScreen>(game_, theme_);
}

std::unique_ptr<eng::Node> AppScreenParts::make_village_scene() {
    if (scenes_.has(VILLAGE_SCENE)) return scenes_.instantiate(VILLAGE_SCENE);
    return std::make_unique<VillageStandIn>(game_, theme_);
}

std::unique_ptr<eng::Node> AppScreenParts::make_pause_menu() {
    return make_scene(PAUSE_MENU_SCENE);
}

std::unique_ptr<eng::Node> AppScreenParts::make_class_select_screen() {
    if (scenes_.has(CLASS_SELECT_SCENE)) return scenes_.instantiate(CLASS_SELECT_SCENE);
    return std::make_unique<ClassSelectStandIn>(game_);
}

std::unique_ptr<eng::Node> AppScreenParts::make_death_summary() {
    return make_scene(DEATH_SUMMARY_SCENE);
}

// A scene not built yet is skipped, as the screen does with a null part.
std::unique_ptr<eng::Node> AppScreenParts::make_scene(std::string_view path) {
    // Checking has() first means instantiate() is called only for registered paths.
    return scenes_.has(path) ? scenes_.instantiate(path) : nullptr;
}

std::unique_ptr<eng::Node> AppScreenParts::make_touch_controls() {
    return std::make_unique<game::TouchControls>(game_, theme_, mobile_);
}

}  // namespace app
