#include "ui/widgets/window_dimmers.hpp"

#include "core/signal_bus.hpp"

namespace game {

WindowButtonDimmer::WindowButtonDimmer(SignalBus& bus, std::string name) : eng::Button(std::move(name)), bus_(bus) {}

void WindowButtonDimmer::ready() {
    bus_.gamestate_changed.connect([this](GameState::State s) { on_gamestate_changed(s); }, this);
}

void WindowButtonDimmer::on_gamestate_changed(GameState::State state) {
    set_disabled(state != GameState::State::EXPLORE && state != GameState::State::VILLAGE);
}

WindowTitleDimmer::WindowTitleDimmer(SignalBus& bus, std::string name) : eng::Control(std::move(name)), bus_(bus) {}

void WindowTitleDimmer::ready() {
    // Heard, and deliberately left alone: the title keeps its look in every state.
    bus_.gamestate_changed.connect([](GameState::State) {}, this);
}

}  // namespace game
