#pragma once
// The main game screen's parts as this build has them: the stand-ins of stand_ins.hpp until the
// minimap, battle screen, village and pause menu exist.
#include "dungeon/main_screen_parts.hpp"

namespace game {
class Game;
}

namespace app {

class AppScreenParts final : public game::MainScreenParts {
public:
    explicit AppScreenParts(game::Game& game) : game_(game) {}

    std::unique_ptr<eng::Node> make_dungeon_minimap() override;
    std::unique_ptr<eng::Node> make_alt_minimap() override;
    std::unique_ptr<eng::Node> make_battle_screen() override;
    std::unique_ptr<eng::Node> make_village_scene() override;
    // No pause menu yet.
    std::unique_ptr<eng::Node> make_pause_menu() override { return nullptr; }
    std::unique_ptr<eng::Node> make_transitions() override;

private:
    game::Game& game_;
};

}  // namespace app
