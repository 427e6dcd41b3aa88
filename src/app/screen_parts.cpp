#include "app/screen_parts.hpp"

#include "app/stand_ins.hpp"
#include "dungeon/main_game_screen.hpp"
#include "hud/battle/battle_screen.hpp"
#include "hud/mini_map_panel.hpp"
#include "ui/touch/touch_controls.hpp"

namespace app {

AppScreenParts::AppScreenParts(game::Game& game, game::ThemeManager& theme, bool mobile)
    : game_(game), theme_(theme), mobile_(mobile) {}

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
    return std::make_unique<VillageStandIn>(game_, theme_);
}

std::unique_ptr<eng::Node> AppScreenParts::make_class_select_screen() {
    return std::make_unique<ClassSelectStandIn>(game_);
}

std::unique_ptr<eng::Node> AppScreenParts::make_touch_controls() {
    return std::make_unique<game::TouchControls>(game_, theme_, mobile_);
}

}  // namespace app
