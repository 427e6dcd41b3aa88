/*
 * Attaches one callback to the whole bus by walking its signals with a generic visitor, and
 * returns one connection handle for each of them.
 */
#include "core/signal_bus.hpp"

#include <memory>
#include <utility>

namespace game {

std::vector<eng::Connection> SignalBus::observe_all(std::function<void(std::string_view name)> fn,
                                                    const eng::Object* owner) {
    // One shared callable instead of EVENT_COUNT copies of it.
    auto shared = std::make_shared<std::function<void(std::string_view)>>(std::move(fn));
    std::vector<eng::Connection> connections;
    connections.reserve(EVENT_COUNT);
    for_each_event([&](std::string_view name, auto& signal) {
        // The captured name views a string literal, and the captured shared pointer keeps fn alive
        // after this call returns.
        connections.push_back(signal.connect([shared, name](auto&&...) { (*shared)(name); }, owner));
    });
    return connections;
}

}  // namespace game
