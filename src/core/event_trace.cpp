/*
 * Collects the names of bus events through one catch-all listener and prints them in arrival
 * order.
 */
#include "core/event_trace.hpp"

#include "core/signal_bus.hpp"

namespace game {

void EventTrace::record_bus(SignalBus& bus) {
    bus.observe_all([this](std::string_view name) { events_.emplace_back(name); }, &owner_);
}

void EventTrace::write(std::ostream& out) const {
    for (const std::string& name : events_) out << name << '\n';
}

}  // namespace game
