#pragma once
// The main game screen on a real floor with the hero's map actor, as ScreenWorld plays it, but with
// the recording stand-in for the sound manager so a test can count the sounds the hero asks for.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>

#include "app/composition.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/enemies/enemy_actor.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/hero/hero_probe.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "floor/floor_root.hpp"
#include "floor/master_grid_manager.hpp"
#include "screen_world.hpp"
#include "support/game_driver.hpp"

namespace dungeon_test {

struct HeroWorld {
    app::GameServices services{{.audio_device = false, .analytics = false, .first_screen = false}};
    std::unique_ptr<testing_support::GameDriver> driver;

    // False clears the floor's enemy actors (the boss stays) once it stands, so a hero test's walk
    // never meets one by the luck of the floor's draws.
    bool keep_enemies = false;

    HeroWorld() {
        game::GameOptions options;
        options.services = services.factories();
        options.services.audio = {};  // the recording stand-in
        driver = testing_support::GameDriver::with_game(std::move(options));
    }

    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::SceneLoader& loader() { return static_cast<game::SceneLoader&>(game().dungeon_screens()); }
    game::HeroActor* hero() { return loader().floor_hero(); }
    game::GameState::State state() { return manager().state.current_state(); }
    game::MasterGridManager& grid() { return services.floor().master_grid_manager; }
    game::RecordingAudio& audio() { return static_cast<game::RecordingAudio&>(game().audio()); }

    // From the village into a standing floor with the map in play and the hero on it.
    bool into_dungeon() {
        driver->step();
        game().game_progress().tutorial_floor_complete = true;
        // A save past the tutorial has been told its end.
        game().game_progress().tutorial_npc_intro_dialogue_finished = true;
        manager().set_hero();
        manager().new_run();
        loader().load_main_with_dungeon_map(game::MAIN_GAME_SCREEN, game::GameManager::DEFAULT_DUNGEON_MAP);
        if (!driver->run_until([&] { return driver->saw("village_screen_loaded"); }, 10.0)) return false;
        // The run starts once its class is chosen.
        if (!choose_class(*driver)) return false;
        bus().load_dungeon_screen.emit();
        if (!driver->run_until([&] { return hero() && state() == game::GameState::State::EXPLORE; }, 60.0))
            return false;
        driver->run_for(1.0);  // past the wipe and the spawn safety second
        if (!keep_enemies) {
            for (eng::Node* n : driver->tree().get_nodes_in_group("enemy_actor"))
                if (auto* a = dynamic_cast<game::EnemyActor*>(n); a && !a->is_boss) a->queue_free();
            driver->step();
        }
        return true;
    }

    // How often the hero asked for one sound.
    std::size_t sounds(std::string_view slot) {
        std::size_t n = 0;
        for (const auto& call : audio().calls())
            if (call.name == "play_sfx" && call.args == std::string(slot)) ++n;
        return n;
    }

    static bool blocked(game::HeroProbe* probe) { return probe->is_colliding(); }
    // Index of a direction in HeroActor::DIRECTIONS.
    static std::size_t dir(std::string_view action) {
        for (std::size_t i = 0; i < 4; ++i)
            if (game::HeroActor::DIRECTIONS[i].action == action) return i;
        return 0;
    }

    // Puts the hero on the first walkable tile of the floor that passes `fits` (probes read from
    // there); false when none does.
    bool place_where(const std::function<bool(game::HeroActor&)>& fits) {
        game::HeroActor* h = hero();
        const game::NavGrid* nav = grid().master_astar_grid();
        if (!h || !nav) return false;
        const int span = 10 * manager().current_map_size;
        for (int y = 0; y < span; ++y) {
            for (int x = 0; x < span; ++x) {
                if (nav->is_point_solid({x, y}) || !nav->room_walls({x, y})) continue;
                h->set_global_position(game::MasterGridManager::world_tile_to_world_pos({x, y}));
                if (fits(*h)) {
                    manager().hero_actor_position = h->global_position();
                    return true;
                }
            }
        }
        return false;
    }
    // A tile from which `action` has `free` open tiles in a row.
    bool place_with_run(std::string_view action, int free) {
        return place_where([&](game::HeroActor& h) {
            const eng::Vec2 start = h.global_position();
            const eng::Vec2i step = game::HeroActor::DIRECTIONS[dir(action)].step;
            bool ok = true;
            for (int i = 0; i < free && ok; ++i) {
                h.set_global_position(start + eng::Vec2{static_cast<float>(step.x), static_cast<float>(step.y)} *
                                                  (game::HeroActor::TILE * static_cast<float>(i)));
                ok = !h.probe(dir(action))->is_colliding();
            }
            h.set_global_position(start);
            return ok;
        });
    }
};

}  // namespace dungeon_test
