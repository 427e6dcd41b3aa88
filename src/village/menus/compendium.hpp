#pragma once
// What the pause menu knows of a browsing window it opens: it announces `closed` on the cancel or
// Escape action, or its close button, and the menu then frees it.
#include <string>

#include "engine/control.hpp"
#include "engine/signal.hpp"

namespace game {

class Compendium : public eng::Control {
public:
    explicit Compendium(std::string name) : eng::Control(std::move(name)) {}
    eng::Signal<> closed;

    void _on_close_button_pressed() { closed.emit(); }

protected:
    // Listens for the cancel actions; call from ready().
    void listen_for_cancel();
};

}  // namespace game
