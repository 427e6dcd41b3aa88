#pragma once
// The pieces of a side window's title bar: its buttons, usable only while the player explores or
// is in the village, and the title panel itself, which listens to the state and changes nothing.
#include "core/game_state.hpp"
#include "engine/button.hpp"
#include "engine/control.hpp"

namespace game {

class SignalBus;

class WindowButtonDimmer : public eng::Button {
public:
    explicit WindowButtonDimmer(SignalBus& bus, std::string name = "WindowButtonDimmer");
    const char* type_name() const override { return "WindowButtonDimmer"; }

protected:
    void ready() override;

private:
    void on_gamestate_changed(GameState::State state);

    SignalBus& bus_;
};

class WindowTitleDimmer : public eng::Control {
public:
    explicit WindowTitleDimmer(SignalBus& bus, std::string name = "WindowTitleDimmer");
    const char* type_name() const override { return "WindowTitleDimmer"; }

protected:
    void ready() override;

private:
    SignalBus& bus_;
};

}  // namespace game
