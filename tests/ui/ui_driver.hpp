#pragma once
// A headless game with the stepped animator wired in, and a few helpers to watch interface
// elements frame by frame on the virtual clock.
#include <memory>
#include <string>
#include <vector>

#include "core/c_pan.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "support/game_driver.hpp"
#include "ui/animator.hpp"

namespace ui_test {

struct UiGame {
    std::unique_ptr<testing_support::GameDriver> driver;

    UiGame() {
        game::GameOptions options;
        options.services.animator = [](game::Game& g) { return std::make_unique<game::Animator>(g); };
        driver = testing_support::GameDriver::with_game(std::move(options));
    }

    testing_support::GameDriver& d() { return *driver; }
    game::Game& game() { return driver->game(); }
    game::SignalBus& bus() { return game().signal_bus(); }
    game::CPan& c_pan() { return game().c_pan(); }
    game::GameManager& manager() { return game().game_manager(); }
    game::Animator& animator() { return static_cast<game::Animator&>(game().animator()); }
    game::RecordingAudio& audio() { return static_cast<game::RecordingAudio&>(game().audio()); }
    double now() { return driver->tree().time(); }

    // The sounds played so far, by slot name.
    std::vector<std::string> sounds() {
        std::vector<std::string> out;
        for (const auto& c : audio().calls_of("play_sfx")) out.push_back(c.args);
        return out;
    }
};

// A reading that changed, and when (seconds since the watch began).
template <class T>
struct Change {
    double at;
    T value;
};

// Steps `frames` frames, recording `read()` whenever it differs from the reading before.
template <class Read>
auto watch_changes(testing_support::GameDriver& d, int frames, Read read) {
    using T = decltype(read());
    std::vector<Change<T>> out;
    const double start = d.tree().time();
    T last = read();
    for (int i = 0; i < frames; ++i) {
        d.step();
        T v = read();
        if (!(v == last)) out.push_back({d.tree().time() - start, v});
        last = v;
    }
    return out;
}

}  // namespace ui_test
