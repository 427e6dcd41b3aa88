#pragma once
// The main game screen's parts as this build has them: the BOSS window panel with the minimap, the
// battle screen, and the scenes of the catalogue (the village, the class select, the death summary,
// the pause menu), with the stand-ins of stand_ins.hpp where the catalogue has none yet.
#include <memory>

#include "dungeon/main_screen_parts.hpp"

namespace game {
class Game;
class SceneCatalogue;
class ThemeManager;
}  // namespace game

namespace app {

class AppScreenParts final : public game::MainScreenParts {
public:
    // `mobile`: the touch controls show from the start.
    // Paths of the catalogue's scenes that the screen asks for.
    static constexpr const char* VILLAGE_SCENE = "UI/Screens/Village/village_screen";
    static constexpr const char* PAUSE_MENU_SCENE = "UI/esc_menu/esc_menu";
    static constexpr const char* CLASS_SELECT_SCENE = "UI/ClassSelect/class_select_screen";
    static constexpr const char* DEATH_SUMMARY_SCENE = "UI/DeathSummaryOverlay/death_summary_overlay";

    AppScreenParts(game::Game& game, game::ThemeManager& theme, const game::SceneCatalogue& scenes,
                   bool mobile = false);
    ~AppScreenParts() override;

    std::unique_ptr<eng::Node> make_dungeon_minimap() override;
    std::unique_ptr<eng::Node> make_alt_minimap() override;
    std::unique_ptr<eng::Node> make_battle_screen() override;
    std::unique_ptr<eng::Node> make_village_scene() override;
    std::unique_ptr<eng::Node> make_pause_menu() override;
    std::unique_ptr<eng::Node> make_class_select_screen() override;
    std::unique_ptr<eng::Node> make_death_summary() override;
    std::unique_ptr<eng::Node> make_touch_controls() override;
    std::unique_ptr<eng::Node> make_scene(std::string_view path) override;

private:
    game::Game& game_;
    game::ThemeManager& theme_;
    const game::SceneCatalogue& scenes_;
    bool mobile_;
};

}  // namespace app
