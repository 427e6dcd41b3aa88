#include "devtools/scribe.hpp"

#include <array>
#include <cctype>
#include <cmath>
#include <cstdint>
#include <optional>
#include <span>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game_manager.hpp"
#include "core/progress_record.hpp"
#include "core/services/uuid.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

namespace {

// The console's prefix for every line of the client; with it the lines read "Analytics: ...".
constexpr std::string_view LOG = "Analytics";

bool starts_with_https(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    if (url.size() <= SCHEME.size()) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
    return true;
}

// Visible ASCII only: anything else in an address or a header value is a mistake or an injection.
bool is_visible_ascii(std::string_view text) {
    for (const char c : text)
        if (c < 0x21 || c > 0x7E) return false;
    return true;
}

// Texts from callers or translations may hold bytes that are not UTF-8; they go out as U+FFFD rather
// than throwing out of a frame.
std::string json_text(const Dict& body) {
    return body.dump(-1, ' ', false, Dict::error_handler_t::replace);
}

// The hero's base hit points as a share; a hero with no maximum (or none at all) reads 0, never NaN.
double health_share(const GameManager& manager) {
    const Character* hero = manager.hero.get();
    if (!hero || !hero->base_stats) return 0.0;
    const double share = static_cast<double>(hero->base_stats->current_hp) / hero->base_stats->max_hp;
    return std::isfinite(share) ? share : 0.0;
}

struct Refusal {
    eng::LogLevel level;
    std::string_view why;
};

// Why sending must stay off with these settings; nothing when they can be used. The lines never
// show the key, nor the address (which could carry one by mistake).
std::optional<Refusal> refusal_of(std::string_view base_url, std::string_view project_key) {
    if (base_url.empty()) return Refusal{eng::LogLevel::INFO, "no backend address is set; no events are sent"};
    if (!starts_with_https(base_url) || !is_visible_ascii(base_url))
        return Refusal{eng::LogLevel::WARN, "the backend address is not a plain https:// address; no events are sent"};
    if (project_key.empty()) return Refusal{eng::LogLevel::INFO, "no project key is set; no events are sent"};
    if (!is_visible_ascii(project_key))
        return Refusal{eng::LogLevel::WARN, "the project key holds characters a header cannot carry; no events are sent"};
    return std::nullopt;
}

}  // namespace

ScribeSettings ScribeSettings::from(const eng::Settings& settings) {
    return {
        .base_url = settings.text(BASE_URL_KEY, BASE_URL_ENV),
        .project_key = settings.text(PROJECT_KEY_KEY, PROJECT_KEY_ENV),
        .ca_file = settings.text(CA_FILE_KEY, CA_FILE_ENV),
    };
}

Scribe::Scribe(Game& game, eng::HttpClient& http, const ScribeSettings& settings)
    : game_(game), http_(http), address_(std::make_shared<const std::string>()) {
    std::string base = settings.base_url;
    while (!base.empty() && base.back() == '/') base.pop_back();
    if (const auto refused = refusal_of(base, settings.project_key)) {
        eng::emit_line(refused->level, LOG, refused->why);
        return;
    }
    address_ = std::make_shared<const std::string>(base + std::string(EVENT_PATH));
    authorization_ = "Bearer " + settings.project_key;
}

std::string Scribe::get_uuid() {
    std::array<std::uint8_t, 16> bytes{};
    if (!eng::secure_random_bytes(std::span<std::uint8_t>(bytes))) {
        if (sending()) {
            eng::log_error(LOG, "no secure random source; no events are sent this session");
            address_ = std::make_shared<const std::string>();
            authorization_.clear();
        }
        bytes.fill(0);
    }
    return format_uuid_v4(bytes);
}

Dict Scribe::event_body(std::string_view event_type, Dict own) const {
    const GameManager& manager = game_.game_manager();
    const ProgressRecord& progress = game_.game_progress();
    Dict body = {
        {"event_type", event_type},
        {"run_id", manager.run_id},
        {"steps", progress.steps_taken_this_run},
        {"floor", progress.v1_current_floor},
    };
    for (auto& [key, value] : own.items())
        if (!body.contains(key)) body[key] = std::move(value);
    return body;
}

// Consent comes first: without it not even the event's own record is built.
template <class MakeOwn>
void Scribe::send(std::string_view event_type, MakeOwn&& make_own) {
    if (!game_.game_manager().scribe_ok || !sending()) return;
    eng::log_info("", "SENDING ANALYTICS FOR >>> " + std::string(event_type));

    eng::HttpRequest request;
    request.method = "POST";
    request.url = *address_;
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", authorization_}};
    request.body = json_text(event_body(event_type, make_own()));
    const eng::HttpStartResult started =
        http_.start(std::move(request), [address = address_](const eng::HttpResult& result) {
            if (!result.answered())
                eng::log_error(LOG, "Failed to send request to " + *address + ". Error code: " + std::to_string(result.error));
            else if (result.status == 200)
                eng::log_info(LOG, "Event sent successfully!");
            else
                eng::log_warn(LOG, "Server returned error " + std::to_string(result.status));
        });
    switch (started.outcome) {
        case eng::HttpStart::STARTED:
            break;
        case eng::HttpStart::BUSY:
            eng::log_warn(LOG, "too many events in flight; this \"" + std::string(event_type) + "\" event is dropped");
            break;
        case eng::HttpStart::FAILED:
            eng::log_error(LOG, "Failed to send request to " + *address_ + ". Error code: " + std::to_string(started.error));
            break;
    }
}

void Scribe::write_session_start() {
    send("session", [&] {
        const GameManager& manager = game_.game_manager();
        return Dict{{"id", manager.session_id},
                    {"session_id", manager.session_id},
                    {"game_version", GameManager::GAME_VERSION}};
    });
}

void Scribe::write_run_start(std::string_view run_id, std::string_view session_id, std::string_view game_version) {
    // "run_id" is a common key already, as text.
    send("run", [&] { return Dict{{"id", run_id}, {"session_id", session_id}, {"game_version", game_version}}; });
}

void Scribe::write_open_chest(const ChestOfferRecord& item) {
    send("chest", [&] {
        return Dict{{"chest_id", item.chest_id},       {"chest_rarity", item.chest_rarity},
                    {"item_position", item.item_position}, {"name", item.name},
                    {"item_rarity", item.item_rarity}, {"ability", item.ability},
                    {"level", item.level}};
    });
}

void Scribe::write_item_selected(const ItemSelectedRecord& item) {
    send("item_selected", [&] {
        return Dict{{"name", item.name},         {"level", item.level},
                    {"ability", item.ability},   {"chest_id", item.chest_id},
                    {"item_position", item.item_position}};
    });
}

void Scribe::write_vendor_visit() {
    send("vendor", [&] { return Dict{{"gold", game_.game_progress().v1_gold}}; });
}

void Scribe::write_vendor_purchase(std::string_view item_name, int cost) {
    send("vendor_buy", [&] { return Dict{{"item_name", item_name}, {"cost", cost}}; });
}

void Scribe::write_portal_use() {
    send("warp", [&] {
        return Dict{{"info",
                     {{"destination", "Town"},
                      {"health", health_share(game_.game_manager())},
                      {"light_amount", game_.torchlight().current_torchlight()}}}};
    });
}

void Scribe::write_villager_rescue(std::string_view reward) {
    send("villager_rescue", [&] { return Dict{{"info", {{"reward", reward}}}}; });
}

void Scribe::write_enemy_kill(const Dict& data) {
    send("enemy_kill", [&] { return Dict{{"info", data}}; });
}

void Scribe::write_death(const Dict& fight_data, const Dict& save_data) {
    send("death", [&] { return Dict{{"info", fight_data}, {"save_data", save_data}}; });
}

void Scribe::write_error(std::string_view message, const Dict& info) {
    send("error", [&] { return Dict{{"message", message}, {"info", info}}; });
}

void Scribe::write_save(const Dict& data) {
    send("save", [&] { return Dict{{"info", data}}; });
}

ServiceFactories::Factory<AnalyticsService> scribe_factory(eng::HttpClient& http, ScribeSettings settings) {
    return [&http, settings = std::move(settings)](Game& game) -> std::unique_ptr<AnalyticsService> {
        return std::make_unique<Scribe>(game, http, settings);
    };
}

}  // namespace game
