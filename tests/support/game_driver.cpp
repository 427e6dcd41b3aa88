/*
 * Runs an engine tree, with or without a game on it, one fixed frame at a time for a test. Input
 * goes in as single actions or as scripts, the stepping methods move the virtual clock, and named
 * events collect in a log that the query methods search. with_game() wires the parts in a fixed
 * order, and the destructor takes them down in the reverse sense: scenes, then game, then data
 * folder.
 */
#include "support/game_driver.hpp"

#include <gtest/gtest.h>

#include <algorithm>

namespace testing_support {

GameDriver::GameDriver() : tree_(std::make_unique<eng::SceneTree>()) { tree_->input().load_default_bindings(); }

std::unique_ptr<GameDriver> GameDriver::with_game(game::GameOptions options,
                                                  const std::function<void(eng::ScriptedRng&)>& before) {
    auto d = std::make_unique<GameDriver>();
    options.headless = true;
    if (options.data_dir.empty()) {
        // The driver makes and owns a folder only when the caller named none; a caller's own
        // folder is left to the caller.
        d->data_dir_ = std::make_unique<TempDataDir>();
        options.data_dir = d->data_dir_->path;
    }
    auto scripted = std::make_unique<eng::ScriptedRng>(11);
    // The game takes ownership of the source below, so this plain pointer is good only while the
    // game lives.
    d->rng_ = scripted.get();
    if (before) before(*scripted);
    d->game_ = std::make_unique<game::Game>(*d->tree_, std::move(options), std::move(scripted));
    // The bus is reached through the finished game, so events emitted inside its constructor are
    // not in the log.
    d->record_bus(d->game_->signal_bus());
    return d;
}

GameDriver::~GameDriver() {
    // The screens leave the tree while the game they serve still stands, as the game binary does:
    // their areas and nodes still report their exits, and those reach the game's services.
    if (tree_) tree_->remove_scenes();
    game_.reset();
    data_dir_.reset();
}

void GameDriver::press(std::string_view action) { input().action_press(action); }
void GameDriver::release(std::string_view action) { input().action_release(action); }

void GameDriver::tap(std::string_view action) {
    press(action);
    step();
    release(action);
    step();
}

void GameDriver::play_script(const eng::InputScript& script) {
    if (const std::string unknown = script.check_actions(input()); !unknown.empty()) {
        // A non-fatal failure: the test is marked failed, but its body carries on after this call.
        ADD_FAILURE() << unknown;
        return;
    }
    eng::InputScriptPlayer player(script, input(), tree_->time());
    while (!player.played_out(tree_->time())) {
        // Lines due now are fed before the step, so the coming frame sees them.
        player.feed(tree_->time());
        step();
    }
}

void GameDriver::play_script_text(std::string_view text, std::string source) {
    const eng::InputScriptResult r = eng::parse_input_script(text, std::move(source));
    if (!r.ok()) {
        ADD_FAILURE() << r.error;
        return;
    }
    play_script(*r.script);
}

void GameDriver::play_script_file(const std::string& path) {
    const eng::InputScriptResult r = eng::load_input_script(path);
    if (!r.ok()) {
        ADD_FAILURE() << r.error;
        return;
    }
    play_script(*r.script);
}

void GameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) tree_->step(eng::PHYSICS_DT);
}

void GameDriver::run_for(double seconds) {
    // The slack absorbs rounding in the summed clock: half a second should take 30 frames, and a
    // clock a hair short of the end would otherwise cost a 31st.
    const double end = tree_->time() + seconds - 1e-9;
    while (tree_->time() < end) tree_->step(eng::PHYSICS_DT);
}

bool GameDriver::run_until(const std::function<bool()>& pred, double timeout_seconds) {
    const double end = tree_->time() + timeout_seconds;
    // The condition is tested before the clock, so one that already holds costs no frame, and it
    // gets a last look after the final step.
    while (!pred()) {
        if (tree_->time() >= end) return false;
        tree_->step(eng::PHYSICS_DT);
    }
    return true;
}

bool GameDriver::saw(std::string_view name) const { return count(name) > 0; }

std::size_t GameDriver::count(std::string_view name) const {
    return static_cast<std::size_t>(std::count(events().begin(), events().end(), name));
}

bool GameDriver::saw_in_order(const std::vector<std::string>& names) const {
    auto it = events().begin();
    for (const auto& n : names) {
        it = std::find(it, events().end(), n);
        if (it == events().end()) return false;
        // Moving past the match means a name listed twice needs two events: a log of A, B, A
        // satisfies {A, A} but not {B, B}.
        ++it;
    }
    return true;
}

}  // namespace testing_support
