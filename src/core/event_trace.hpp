#pragma once
// The bus events of a game by name, in emit order: the game driver's event log in tests and the
// `--trace-events` file of the game binary are both this, so a test and a replayed session see
// the same trace.
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.hpp"

namespace game {

class SignalBus;

class EventTrace {
public:
    // Records every event of `bus` from now on, until the trace goes.
    void record_bus(SignalBus& bus);
    // An event of some other source, logged in the same order.
    void add(std::string name) { events_.push_back(std::move(name)); }
    const std::vector<std::string>& events() const { return events_; }
    void clear() { events_.clear(); }
    // One name a line.
    void write(std::ostream& out) const;
    // Owns the trace's listeners; other listeners that feed add() may use it too.
    const eng::Object& owner() const { return owner_; }

private:
    eng::Object owner_;
    std::vector<std::string> events_;
};

}  // namespace game
