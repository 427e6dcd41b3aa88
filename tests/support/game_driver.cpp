#include "support/game_driver.hpp"

#include <algorithm>

#include "core/signal_bus.hpp"

namespace testing_support {

GameDriver::GameDriver() : tree_(std::make_unique<eng::SceneTree>()) { tree_->input().load_default_bindings(); }

std::unique_ptr<GameDriver> GameDriver::with_game(game::GameOptions options,
                                                  const std::function<void(eng::ScriptedRng&)>& before) {
    auto d = std::make_unique<GameDriver>();
    options.headless = true;
    if (options.data_dir.empty()) {
        d->data_dir_ = std::make_unique<TempDataDir>();
        options.data_dir = d->data_dir_->path;
    }
    auto scripted = std::make_unique<eng::ScriptedRng>(11);
    d->rng_ = scripted.get();
    if (before) before(*scripted);
    d->game_ = std::make_unique<game::Game>(*d->tree_, std::move(options), std::move(scripted));
    d->record_bus(d->game_->signal_bus());
    return d;
}

GameDriver::~GameDriver() {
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

void GameDriver::step(int frames) {
    for (int i = 0; i < frames; ++i) tree_->step(eng::PHYSICS_DT);
}

void GameDriver::run_for(double seconds) {
    const double end = tree_->time() + seconds - 1e-9;
    while (tree_->time() < end) tree_->step(eng::PHYSICS_DT);
}

bool GameDriver::run_until(const std::function<bool()>& pred, double timeout_seconds) {
    const double end = tree_->time() + timeout_seconds;
    while (!pred()) {
        if (tree_->time() >= end) return false;
        tree_->step(eng::PHYSICS_DT);
    }
    return true;
}

void GameDriver::record_bus(game::SignalBus& bus) {
    bus.observe_all([this](std::string_view name) { events_.emplace_back(name); }, &token_);
}

bool GameDriver::saw(std::string_view name) const { return count(name) > 0; }

std::size_t GameDriver::count(std::string_view name) const {
    return static_cast<std::size_t>(std::count(events_.begin(), events_.end(), name));
}

bool GameDriver::saw_in_order(const std::vector<std::string>& names) const {
    auto it = events_.begin();
    for (const auto& n : names) {
        it = std::find(it, events_.end(), n);
        if (it == events_.end()) return false;
        ++it;
    }
    return true;
}

}  // namespace testing_support
