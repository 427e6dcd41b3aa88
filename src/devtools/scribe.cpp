#include "devtools/scribe.hpp"

#include <array>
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

// A request body, written as text as the keys come: the common keys first, then each of the event's
// own keys that is not a common one (the common value wins). Written straight to text, a large record
// (a death carries the whole save) is serialised once and never copied.
class EventBody {
public:
    EventBody(std::string_view event_type, const std::string& run_id, std::int64_t steps, std::int64_t floor) {
        text_ = json_text(Dict{{"event_type", event_type}, {"run_id", run_id}, {"steps", steps}, {"floor", floor}});
        text_.pop_back();  // the closing brace, put back by text()
    }

    void add(std::string_view key, const Dict& value) {
        if (key == "event_type" || key == "run_id" || key == "steps" || key == "floor") return;
        text_ += ',';
        text_ += json_text(Dict(key));
        text_ += ':';
        text_ += json_text(value);
    }
    template <class T>
    void add(std::string_view key, const T& value) {
        add(key, Dict(value));
    }

    std::string text() && {
        text_ += '}';
        return std::move(text_);
    }

private:
    std::string text_;
};

struct Refusal {
    eng::LogLevel level;
    std::string_view why;
};

// Why sending must stay off with these settings; nothing when they can be used. The lines never
// show the key, nor the address (which could carry one by mistake).
std::optional<Refusal> refusal_of(std::string_view base_url, std::string_view project_key) {
    if (base_url.empty()) return Refusal{eng::LogLevel::INFO, "no backend address is set; no events are sent"};
    if (!eng::is_https_url(base_url) || !is_visible_ascii(base_url))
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

// Consent comes first: without it not even the event's own keys are gathered.
template <class AddOwn>
void Scribe::send(std::string_view event_type, AddOwn&& add_own) {
    const GameManager& manager = game_.game_manager();
    if (!manager.scribe_ok || !sending()) return;
    EventBody body(event_type, manager.run_id, game_.game_progress().steps_taken_this_run,
                   game_.game_progress().v1_current_floor);
    add_own(body);
    eng::log_info("", "SENDING ANALYTICS FOR >>> " + std::string(event_type));

    eng::HttpRequest request;
    request.method = "POST";
    request.url = *address_;
    request.headers = {{"Content-Type", "application/json"}, {"Authorization", authorization_}};
    request.body = std::move(body).text();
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
    send("session", [&](EventBody& body) {
        const GameManager& manager = game_.game_manager();
        body.add("id", manager.session_id);
        body.add("session_id", manager.session_id);
        body.add("game_version", GameManager::GAME_VERSION);
    });
}

void Scribe::write_run_start(std::string_view run_id, std::string_view session_id, std::string_view game_version) {
    send("run", [&](EventBody& body) {
        body.add("id", run_id);
        body.add("session_id", session_id);
        body.add("run_id", run_id);  // a common key: the run holder's id stays, as text
        body.add("game_version", game_version);
    });
}

void Scribe::write_open_chest(const ChestOfferRecord& item) {
    send("chest", [&](EventBody& body) {
        body.add("chest_id", item.chest_id);
        body.add("chest_rarity", item.chest_rarity);
        body.add("item_position", item.item_position);
        body.add("name", item.name);
        body.add("item_rarity", item.item_rarity);
        body.add("ability", item.ability);
        body.add("level", item.level);
    });
}

void Scribe::write_item_selected(const ItemSelectedRecord& item) {
    send("item_selected", [&](EventBody& body) {
        body.add("name", item.name);
        body.add("level", item.level);
        body.add("ability", item.ability);
        body.add("chest_id", item.chest_id);
        body.add("item_position", item.item_position);
    });
}

void Scribe::write_vendor_visit() {
    send("vendor", [&](EventBody& body) { body.add("gold", game_.game_progress().v1_gold); });
}

void Scribe::write_vendor_purchase(std::string_view item_name, int cost) {
    send("vendor_buy", [&](EventBody& body) {
        body.add("item_name", item_name);
        body.add("cost", cost);
    });
}

void Scribe::write_portal_use() {
    send("warp", [&](EventBody& body) {
        body.add("info", Dict{{"destination", "Town"},
                              {"health", health_share(game_.game_manager())},
                              {"light_amount", game_.torchlight().current_torchlight()}});
    });
}

void Scribe::write_villager_rescue(std::string_view reward) {
    send("villager_rescue", [&](EventBody& body) { body.add("info", Dict{{"reward", reward}}); });
}

void Scribe::write_enemy_kill(const Dict& data) {
    send("enemy_kill", [&](EventBody& body) { body.add("info", data); });
}

void Scribe::write_death(const Dict& fight_data, const Dict& save_data) {
    send("death", [&](EventBody& body) {
        body.add("info", fight_data);
        body.add("save_data", save_data);
    });
}

void Scribe::write_error(std::string_view message, const Dict& info) {
    send("error", [&](EventBody& body) {
        body.add("message", message);
        body.add("info", info);
    });
}

void Scribe::write_save(const Dict& data) {
    send("save", [&](EventBody& body) { body.add("info", data); });
}

ServiceFactories::Factory<AnalyticsService> scribe_factory(eng::HttpClient& http, ScribeSettings settings) {
    return [&http, settings = std::move(settings)](Game& game) -> std::unique_ptr<AnalyticsService> {
        return std::make_unique<Scribe>(game, http, settings);
    };
}

}  // namespace game
