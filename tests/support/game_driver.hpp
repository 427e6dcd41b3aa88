#pragma once
// The headless driver tests use to play the game the way a player or a peer subsystem sees it:
// the tree on a virtual clock, actions pressed and released, a log of named events in emit
// order, and the console captured.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"

#include "core/event_trace.hpp"
#include "core/game.hpp"
#include "engine/input_script.hpp"
#include "engine/random.hpp"
#include "support/temp_data_dir.hpp"

namespace game {
class SignalBus;
}

namespace testing_support {

class GameDriver {
public:
    // An engine-only driver: a tree on the virtual clock with the default input bindings.
    GameDriver();
    // A headless Game on that tree, with a scripted random source (loaded by `before` ahead of
    // the start-up draws) and every bus event logged by name.
    static std::unique_ptr<GameDriver> with_game(game::GameOptions options = {},
                                                 const std::function<void(eng::ScriptedRng&)>& before = {});
    ~GameDriver();

    game::Game& game() { return *game_; }
    eng::ScriptedRng& rng() { return *rng_; }

    eng::SceneTree& tree() { return *tree_; }
    eng::Input& input() { return tree_->input(); }
    eng::Node* root() { return tree_->root(); }

    // ---- input
    void press(std::string_view action);
    void release(std::string_view action);
    // Press, one frame, release, one frame: the action is seen as just pressed, then just released.
    void tap(std::string_view action);

    // Plays a script (input_script.hpp) from now: its times count from the current frame time,
    // and it returns one frame after its last line was handed over (a tap's release included).
    // A script that does not parse, or names an unknown action, fails the test and plays nothing.
    void play_script(const eng::InputScript& script);
    void play_script_text(std::string_view text, std::string source = "script");
    void play_script_file(const std::string& path);

    // ---- time (1/60 s frames)
    void step(int frames = 1);
    void run_for(double seconds);
    // Steps until `pred` holds or `timeout` seconds pass; true when it held.
    bool run_until(const std::function<bool()>& pred, double timeout_seconds);

    // ---- events
    template <class... A>
    void record(eng::Signal<A...>& s, std::string name) {
        s.connect([this, name](A...) { trace_.add(name); }, &trace_.owner());
    }
    // Every bus event, by name.
    void record_bus(game::SignalBus& bus) { trace_.record_bus(bus); }
    void log_event(std::string name) { trace_.add(std::move(name)); }
    const std::vector<std::string>& events() const { return trace_.events(); }
    bool saw(std::string_view name) const;
    std::size_t count(std::string_view name) const;
    // True when `names` occur in this order (other events may come between them).
    bool saw_in_order(const std::vector<std::string>& names) const;
    void clear_events() { trace_.clear(); }

    eng::ConsoleCapture& console() { return console_; }
    std::string dump_tree() const { return tree_->dump_tree(); }

private:
    eng::ConsoleCapture console_;
    std::unique_ptr<TempDataDir> data_dir_;  // a game's saves stay out of the player's folder
    std::unique_ptr<eng::SceneTree> tree_;
    game::EventTrace trace_;  // owns the driver's listeners
    eng::ScriptedRng* rng_ = nullptr;
    std::unique_ptr<game::Game> game_;  // declared last: goes before the tree it lives on
};

}  // namespace testing_support
