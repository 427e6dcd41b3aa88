#pragma once
// The first screen of a launch until the splash and title screens exist: it does what the title's
// Continue does (the save file read, a new hero, a new run) and enters the main game screen through
// the scene loader, which opens on the first-time introduction or the village.
#include "core/services/village_screens_service.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

namespace game {
class Game;
}

namespace app {

class FirstScreen final : public game::VillageScreensService, public eng::Object {
public:
    explicit FirstScreen(game::Game& game) : game_(game) {}
    void open_splash_screen() override;

private:
    eng::Task<> enter_main_game_screen();
    game::Game& game_;
};

}  // namespace app
