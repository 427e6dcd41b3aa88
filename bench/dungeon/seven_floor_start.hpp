#pragma once
// The start both hero benches share: a headless game with the tutorial done enters the main game
// screen, walks onto its first floor, then goes down the stairs to a 7 x 7 floor of `seed` the way
// the stairs do it, and gives the hero a second and a half to settle there.
#include <cstdint>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/game_progress.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "dungeon/main_game_screen.hpp"
#include "dungeon/scene_loader.hpp"
#include "engine/scene_tree.hpp"

namespace bench_support {

inline constexpr double TICK = 1.0 / 60.0;

template <class Pred>
void frames_until(eng::SceneTree& tree, Pred pred) {
    for (int i = 0; i < 120 * 60 && !pred(); ++i) tree.step(TICK);
}

inline game::HeroActor* enter_seven_by_seven_floor(eng::SceneTree& tree, game::Game& game, std::int64_t seed) {
    tree.step(TICK);
    game.game_progress().tutorial_floor_complete = true;
    game.game_progress().tutorial_npc_intro_dialogue_finished = true;  // no tutorial-end dialog
    game.game_manager().set_hero();
    game.game_manager().new_run();
    auto& loader = static_cast<game::SceneLoader&>(game.dungeon_screens());
    loader.load_main_with_dungeon_map(game::MAIN_GAME_SCREEN, game::GameManager::DEFAULT_DUNGEON_MAP);
    game::SignalBus& bus = game.signal_bus();
    const auto exploring = [&] { return game.game_manager().state.current_state() == game::GameState::State::EXPLORE; };
    frames_until(tree, exploring);
    bus.load_dungeon_screen.emit();
    frames_until(tree, [&] { return loader.floor_hero() && exploring(); });
    bool closed = false;
    eng::ScopedConnection c = bus.circle_wipe_in_finished.connect([&] { closed = true; });
    bus.circle_wipe_in.emit();
    frames_until(tree, [&] { return closed; });
    game.game_progress().v1_current_floor += 1;
    loader.screen()->load_dungeon_map_with_seed(static_cast<int>(seed), 7);
    frames_until(tree, [&] { return loader.floor_hero() && loader.floor_hero()->camera() && exploring(); });
    for (int i = 0; i < 90; ++i) tree.step(TICK);
    return loader.floor_hero();
}

}  // namespace bench_support
