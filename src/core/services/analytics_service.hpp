#pragma once
// What the game asks of the analytics client. The developer tools subsystem implements the real
// client (JSON over HTTPS, nothing sent without the player's consent); until it is wired in,
// RecordingAnalytics stands in. Identifiers are real in both. Every operation returns at once: the
// caller never waits for, or hears of, the outcome.
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/fwd.hpp"
#include "core/services/service_call_log.hpp"

namespace game {

// One item offered by an opened chest (the event "chest").
struct ChestOfferRecord {
    std::string chest_id;      // the chest's identifier, shared by its three offers
    std::string chest_rarity;  // the chest's rarity, by its enumeration name
    int item_position = 0;     // 0, 1 or 2
    std::string name;          // the item's name key
    std::string item_rarity;
    std::string ability;       // the first ability's name, or "None"
    int level = 1;             // the level offered
};

// The item taken from a chest (the event "item_selected").
struct ItemSelectedRecord {
    std::string name;
    int level = 1;
    std::string ability;
    std::string chest_id;
    int item_position = 1;  // 1, 2 or 3
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    // A new random identifier in the version-4 UUID form; one per program start (the session), one
    // per run and one per opened chest.
    virtual std::string get_uuid() = 0;

    // "session": "id" and "session_id" (the session), "game_version".
    virtual void write_session_start() = 0;
    // "run": "id" (the run id), "session_id", "run_id" and "game_version".
    virtual void write_run_start(std::string_view run_id, std::string_view session_id,
                                 std::string_view game_version) = 0;
    // "chest": one offered item.
    virtual void write_open_chest(const ChestOfferRecord& item) = 0;
    // "item_selected": the item taken.
    virtual void write_item_selected(const ItemSelectedRecord& item) = 0;
    // "vendor": the run's gold as the dungeon vendor's shop opens.
    virtual void write_vendor_visit() = 0;
    // "vendor_buy": "item_name", "cost".
    virtual void write_vendor_purchase(std::string_view item_name, int cost) = 0;
    // "warp": "info" = destination, the hero's health share and the torchlight.
    virtual void write_portal_use() = 0;
    // "villager_rescue": "info" = {"reward": reward}.
    virtual void write_villager_rescue(std::string_view reward) = 0;
    // "enemy_kill": "info" = data.
    virtual void write_enemy_kill(const Dict& data) = 0;
    // "death": "info" = fight_data and "save_data" = save_data.
    virtual void write_death(const Dict& fight_data, const Dict& save_data) = 0;
    // "error": "message", "info".
    virtual void write_error(std::string_view message, const Dict& info = Dict::object()) = 0;
    // "save": "info" = data.
    virtual void write_save(const Dict& data) = 0;
};

// Makes real identifiers and records every call, with the identifiers it handed out (a death's and a
// save's data by their size).
class RecordingAnalytics final : public AnalyticsService, public ServiceCallLog {
public:
    RecordingAnalytics() : ServiceCallLog("Scribe") {}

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
};

}  // namespace game
