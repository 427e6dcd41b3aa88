#include "core/services/service_call_log.hpp"

#include <algorithm>

#include "engine/console.hpp"

namespace game {

std::vector<ServiceCall> ServiceCallLog::calls_of(std::string_view name) const {
    std::vector<ServiceCall> out;
    for (const auto& call : calls_)
        if (call.name == name) out.push_back(call);
    return out;
}

bool ServiceCallLog::was_called(std::string_view name) const {
    return std::any_of(calls_.begin(), calls_.end(), [&](const ServiceCall& c) { return c.name == name; });
}

void ServiceCallLog::record(std::string_view name, std::string args) {
    if (eng::console_takes(eng::LogLevel::INFO)) eng::log_info(subsystem_, std::string(name) + "(" + args + ")");
    // Trimmed in halves, so a call costs the same on average however long the session runs.
    if (calls_.size() >= 2 * KEPT_CALLS) calls_.erase(calls_.begin(), calls_.begin() + KEPT_CALLS);
    calls_.push_back({std::string(name), std::move(args)});
}

}  // namespace game
