#pragma once
// The analytics client. Each gameplay event is one HTTPS POST of a JSON object to the backend's
// log-event function, sent only while the player consents. Sending is fire and forget: nothing is
// queued, retried or batched, several requests may be in flight, and outcomes are only logged. The
// project key goes nowhere but the request's Authorization header; request bodies are never logged.
#include <memory>
#include <string>
#include <string_view>

#include "core/game.hpp"
#include "core/services/analytics_service.hpp"
#include "engine/http_client.hpp"
#include "engine/settings.hpp"

namespace game {

struct ScribeSettings {
    // Setting keys in res/Config/settings.json, and the environment variables that override them.
    static constexpr std::string_view BASE_URL_KEY = "analytics_base_url";
    static constexpr std::string_view BASE_URL_ENV = "EMBER_ANALYTICS_URL";
    static constexpr std::string_view PROJECT_KEY_KEY = "analytics_project_key";
    static constexpr std::string_view PROJECT_KEY_ENV = "EMBER_ANALYTICS_KEY";
    static constexpr std::string_view CA_FILE_KEY = "analytics_ca_file";
    static constexpr std::string_view CA_FILE_ENV = "EMBER_ANALYTICS_CA_FILE";

    std::string base_url;     // the backend's https:// address; empty: nothing is sent
    std::string project_key;  // the bearer token
    std::string ca_file;      // certificates the HTTPS client trusts instead of the system's; empty: the system's

    static ScribeSettings from(const eng::Settings& settings);
};

class Scribe final : public AnalyticsService {
public:
    // Appended to the base address to make the event address.
    static constexpr std::string_view EVENT_PATH = "/functions/v1/log-event";

    // Reads the run's figures from `game` at each send (so it may be built before the run holder);
    // sends through `http`, which must outlive it. Settings that cannot be used safely (no address, an
    // address that is not https://, a key a header cannot carry) turn sending off with one console line.
    Scribe(Game& game, eng::HttpClient& http, const ScribeSettings& settings);

    // Version 4, from 16 bytes of the operating system's secure source. Should that source fail,
    // sending stops for the launch (one console line) and a fixed identifier is returned: without a
    // secure source no identifier could be told from another one, so none is sent.
    std::string get_uuid() override;

    void write_session_start() override;
    void write_run_start(std::string_view run_id, std::string_view session_id, std::string_view game_version) override;
    void write_open_chest(const ChestOfferRecord& item) override;
    void write_item_selected(const ItemSelectedRecord& item) override;
    void write_vendor_visit() override;
    void write_vendor_purchase(std::string_view item_name, int cost) override;
    void write_portal_use() override;
    void write_villager_rescue(std::string_view reward) override;
    void write_enemy_kill(const Dict& data) override;
    void write_death(const Dict& fight_data, const Dict& save_data) override;
    void write_error(std::string_view message, const Dict& info) override;
    void write_save(const Dict& data) override;

    // Where events go; empty while sending is off.
    const std::string& event_address() const { return *address_; }
    bool sending() const { return !address_->empty(); }

private:
    // Sends the event, if the player consents; `add_own(body)` adds the event's own keys to the body.
    template <class AddOwn>
    void send(std::string_view event_type, AddOwn&& add_own);

    Game& game_;
    eng::HttpClient& http_;
    // Shared with the completions of requests in flight, which may outlive this client.
    std::shared_ptr<const std::string> address_;
    std::string authorization_;  // "Bearer " and the key
};

// What the composition root hands to ServiceFactories::analytics. `http` must outlive the Game.
ServiceFactories::Factory<AnalyticsService> scribe_factory(eng::HttpClient& http, ScribeSettings settings);

}  // namespace game
