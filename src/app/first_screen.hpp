#pragma once
// The first screen of a launch: the game's own mouse pointer goes to the top of the tree, where it
// stays for the whole run, and the splash screen opens (it hands over to the title screen).
#include "core/services/village_screens_service.hpp"

namespace eng {
class SystemPointer;
}

namespace game {
class Game;
class SceneCatalogue;
}  // namespace game

namespace app {

class FirstScreen final : public game::VillageScreensService {
public:
    // All three must outlive the service.
    FirstScreen(game::Game& game, const game::SceneCatalogue& scenes, eng::SystemPointer& pointer)
        : game_(game), scenes_(scenes), pointer_(pointer) {}
    void open_splash_screen() override;

private:
    game::Game& game_;
    const game::SceneCatalogue& scenes_;
    eng::SystemPointer& pointer_;
};

}  // namespace app
