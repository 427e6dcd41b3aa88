#include "app/first_screen.hpp"

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/dungeon_screen_service.hpp"

namespace app {

void FirstScreen::open_splash_screen() {
    auto run = enter_main_game_screen();
    (void)run;  // owned by this service
}

eng::Task<> FirstScreen::enter_main_game_screen() {
    // The music starts its boot track on the first frame; the screen's own tracks come after it.
    co_await eng::next_frame();
    // The load waits for the new hero to hand it the saved bag.
    auto loading = game_.game_progress().load_game();
    game_.game_manager().set_hero();
    co_await loading;
    game_.game_manager().new_run();
    game_.dungeon_screens().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN, game::GameManager::DEFAULT_DUNGEON_MAP);
}

}  // namespace app
