#pragma once
// What the core asks of the analytics client. The developer tools subsystem implements the real
// client (JSON over HTTPS, nothing sent without the player's consent); until it exists,
// RecordingAnalytics stands in. Identifiers are real in both.
#include <string>
#include <string_view>

#include "core/fwd.hpp"
#include "core/services/service_call_log.hpp"

namespace game {

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // A new random identifier in the version-4 UUID form; one per program start (the session) and one
    // per run.
    virtual std::string get_uuid() = 0;
    // The event "run" with "id" (the run id), "session_id", "run_id" and "game_version".
    virtual void write_run_start(std::string_view run_id, std::string_view session_id,
                                 std::string_view game_version) = 0;
    // The event "enemy_kill" with "info" = data.
    virtual void write_enemy_kill(const Dict& data) = 0;
    // The event "death" with "info" = fight_data and "save_data" = save_data.
    virtual void write_death(const Dict& fight_data, const Dict& save_data) = 0;
};

// Makes real identifiers and records every call, with the identifiers it handed out (a death's save
// data by its size).
class RecordingAnalytics final : public AnalyticsService, public ServiceCallLog {
public:
    RecordingAnalytics() : ServiceCallLog("Scribe") {}

    std::string get_uuid() override;
    void write_run_start(std::string_view run_id, std::string_view session_id, std::string_view game_version) override;
    void write_enemy_kill(const Dict& data) override;
    void write_death(const Dict& fight_data, const Dict& save_data) override;
};

}  // namespace game
