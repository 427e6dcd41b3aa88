#pragma once
// The memory of a recording stand-in: every call a neighbouring service was asked to make, in order.
// Each call is also written to the console, so a headless run shows what the game asked for.
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace game {

struct ServiceCall {
    std::string name;  // the operation, as the interface names it
    std::string args;  // its arguments as text, "" for none
};

class ServiceCallLog {
public:
    // The stand-ins run for whole sessions (and batches of battles): only the latest calls are kept.
    static constexpr std::size_t KEPT_CALLS = 512;

    explicit ServiceCallLog(std::string_view subsystem) : subsystem_(subsystem) {}

    // The latest calls (at least the last KEPT_CALLS), oldest first.
    const std::vector<ServiceCall>& calls() const { return calls_; }
    // Calls of one operation, oldest first.
    std::vector<ServiceCall> calls_of(std::string_view name) const;
    bool was_called(std::string_view name) const;
    void clear_calls() { calls_.clear(); }

protected:
    void record(std::string_view name, std::string args = {});

private:
    std::string subsystem_;
    std::vector<ServiceCall> calls_;
};

}  // namespace game
