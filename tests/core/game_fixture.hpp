#pragma once
// A fresh Game on its own scene tree, with a scripted random source that a test can load before the
// start-up draws from it.
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <string>
#include <memory>
#include <utility>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "support/temp_data_dir.hpp"
#include "engine/random.hpp"
#include "engine/scene_tree.hpp"

namespace game::test {

struct GameFixture {
    static constexpr double FRAME = 1.0 / 60.0;

    explicit GameFixture(GameOptions options = {}, const std::function<void(eng::ScriptedRng&)>& before = {}) {
        // Saves go to a folder of this fixture's own, never the player's.
        if (options.data_dir.empty()) options.data_dir = data_dir.path;
        auto scripted = std::make_unique<eng::ScriptedRng>(11);
        rng = scripted.get();
        if (before) before(*rng);
        game = std::make_unique<Game>(tree, std::move(options), std::move(scripted));
    }

    GameManager& manager() { return game->game_manager(); }

    void step_frames(int frames) {
        for (int i = 0; i < frames; ++i) tree.step(FRAME);
    }
    void step_seconds(double seconds) { step_frames(static_cast<int>(seconds / FRAME + 0.5)); }

    testing_support::TempDataDir data_dir;
    eng::SceneTree tree;  // outlives the game
    eng::ScriptedRng* rng = nullptr;
    std::unique_ptr<Game> game;
};

// A recording stand-in behind one of the game's service interfaces.
template <class Recording, class Service>
Recording& recording(Service& service) {
    return dynamic_cast<Recording&>(service);
}

}  // namespace game::test
