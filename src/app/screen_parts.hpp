#pragma once
// The main game screen's parts as this build has them: the BOSS window panel with the minimap, the
// battle screen (with the stand-in portraits), and the stand-ins of stand_ins.hpp until the other
// panel, the village, the class select screen and the pause menu exist.
#include <memory>

#include "dungeon/main_screen_parts.hpp"

namespace game {
class BattleFigures;
class Game;
class ThemeManager;
}  // namespace game

namespace app {

class AppScreenParts final : public game::MainScreenParts {
public:
    // `mobile`: the touch controls show from the start.
    AppScreenParts(game::Game& game, game::ThemeManager& theme, bool mobile = false);
    ~AppScreenParts() override;

    std::unique_ptr<eng::Node> make_dungeon_minimap() override;
    std::unique_ptr<eng::Node> make_alt_minimap() override;
    std::unique_ptr<eng::Node> make_battle_screen() override;
    std::unique_ptr<eng::Node> make_village_scene() override;
    // No pause menu yet.
    std::unique_ptr<eng::Node> make_pause_menu() override { return nullptr; }
    // The class is chosen at once; no death summary yet.
    std::unique_ptr<eng::Node> make_class_select_screen() override;
    std::unique_ptr<eng::Node> make_death_summary() override { return nullptr; }
    std::unique_ptr<eng::Node> make_touch_controls() override;

private:
    game::Game& game_;
    game::ThemeManager& theme_;
    bool mobile_;
    std::unique_ptr<game::BattleFigures> battle_figures_;
};

}  // namespace app
