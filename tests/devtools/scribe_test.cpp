// The analytics client in a game, sending to an HTTPS server on the loopback address that each test
// starts itself, through the real HTTPS client.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/progress_record.hpp"
#include "core/resource_cache.hpp"
#include "core/services/uuid.hpp"
#include "core/torchlight_manager.hpp"
#include "devtools/scribe.hpp"
#include "engine/console.hpp"
#include "engine/media/curl_http_client.hpp"
#include "engine/scene_tree.hpp"
#include "engine/settings.hpp"
#include "support/https/frame_pump.hpp"
#include "support/https/loopback_https_server.hpp"
#include "support/https/test_certificates.hpp"
#include "support/temp_data_dir.hpp"

using namespace game;
using eng::LogLevel;
using testing_support::LoopbackHttpsServer;
using testing_support::pump_frames_until;
using testing_support::RawListener;
using testing_support::TestPki;

namespace {

// Shaped like the backend's keys (three Base64url segments), so a leak would be easy to spot.
constexpr const char* KEY = "eyJhbGciOiJIUzI1NiJ9.eyJyb2xlIjoiYW5vbiJ9.c2lnbmF0dXJlLW9mLXRoZS10ZXN0LWtleQ";

// A game whose analytics client sends to a loopback server, made the way the composition root makes it.
struct ScribeRig {
    struct Options {
        std::size_t cap = 32;
        bool trust_stranger = false;  // the client trusts an authority that did not sign the server's certificate
        std::optional<std::string> base_url;  // default: the loopback server
    };

    ScribeRig() : ScribeRig(Options{}) {}
    explicit ScribeRig(Options o)
        : http(tree, {.ca_file = (o.trust_stranger ? pki.stranger : pki.trusted).pem_file().string(),
                      .connect_timeout_ms = 1500,
                      .total_timeout_ms = 3000,
                      .max_in_flight = o.cap}) {
        GameOptions options;
        options.data_dir = data_dir.path;
        options.services.analytics =
            scribe_factory(http, {.base_url = o.base_url.value_or(server.base_url()), .project_key = KEY});
        game = std::make_unique<Game>(tree, std::move(options), std::make_unique<eng::ScriptedRng>(5));
        console.clear();
    }

    ~ScribeRig() {
        // Whatever a test did, the key and the bodies stayed off the console.
        for (const eng::LogLine& line : console.lines()) {
            EXPECT_EQ(line.text.find(KEY), std::string::npos) << line.formatted();
            EXPECT_EQ(line.text.find("\"event_type\""), std::string::npos) << line.formatted();
        }
    }

    Scribe& scribe() { return dynamic_cast<Scribe&>(game->analytics()); }
    AnalyticsService& analytics() { return game->analytics(); }
    GameManager& manager() { return game->game_manager(); }

    std::vector<std::string> lines() const {
        std::vector<std::string> out;
        for (const eng::LogLine& line : console.lines()) out.push_back(line.formatted());
        return out;
    }
    std::size_t outcomes() const {
        std::size_t n = 0;
        for (const eng::LogLine& line : console.lines())
            if (line.formatted().starts_with("Analytics: Event sent") ||
                line.formatted().starts_with("Analytics: Server returned") ||
                line.formatted().starts_with("Analytics: Failed"))
                ++n;
        return n;
    }
    bool wait_for_outcomes(std::size_t n, double seconds = 10.0) {
        return pump_frames_until(tree, [&] { return outcomes() >= n; }, seconds);
    }

    TestPki pki;
    LoopbackHttpsServer server{pki.loopback};
    testing_support::TempDataDir data_dir;
    eng::SceneTree tree;
    eng::CurlHttpClient http;  // outlives the game, whose analytics client sends through it
    std::unique_ptr<Game> game;
    eng::ConsoleCapture console;
};

// Every event of the game, with the keys it must carry after the common ones.
struct EventCase {
    const char* event_type;
    std::function<void(AnalyticsService&)> send;
    Dict own;
};

std::vector<EventCase> every_event(const GameManager& manager) {
    const std::string session = manager.session_id;
    const Dict kill = {{"enemy", "enemy_goblin_name"}, {"max_hp", 9}, {"max_armor", 2}};
    const Dict fight = {{"enemy", "enemy_goblin_name"}, {"max_hp", 9},  {"end_hp", 4},
                        {"max_armor", 2},               {"end_armor", 0}, {"breached", true},
                        {"battered", true},             {"speed", 3},   {"min_attack", 1},
                        {"max_attack", 3}};
    const Dict save = {{"v1_gold", 140}, {"unlocked_items", {"res://a", "res://b"}}};
    return {
        {.event_type = "session",
         .send = [](AnalyticsService& a) { a.write_session_start(); },
         .own = {{"id", session}, {"session_id", session}, {"game_version", GameManager::GAME_VERSION}}},
        {.event_type = "run",
         .send = [session](AnalyticsService& a) { a.write_run_start("run-7", session, GameManager::GAME_VERSION); },
         .own = {{"id", "run-7"}, {"session_id", session}, {"game_version", GameManager::GAME_VERSION}}},
        {.event_type = "chest",
         .send =
             [](AnalyticsService& a) {
                 a.write_open_chest({.chest_id = "chest-1",
                                     .chest_rarity = "RARE",
                                     .item_position = 2,
                                     .name = "item_fork_name",
                                     .item_rarity = "COMMON",
                                     .ability = "None",
                                     .level = 3});
             },
         .own = {{"chest_id", "chest-1"},
                 {"chest_rarity", "RARE"},
                 {"item_position", 2},
                 {"name", "item_fork_name"},
                 {"item_rarity", "COMMON"},
                 {"ability", "None"},
                 {"level", 3}}},
        {.event_type = "item_selected",
         .send =
             [](AnalyticsService& a) {
                 a.write_item_selected({.name = "item_fork_name",
                                        .level = 3,
                                        .ability = "Stab",
                                        .chest_id = "chest-1",
                                        .item_position = 2});
             },
         .own = {{"name", "item_fork_name"},
                 {"level", 3},
                 {"ability", "Stab"},
                 {"chest_id", "chest-1"},
                 {"item_position", 2}}},
        {.event_type = "vendor",
         .send = [](AnalyticsService& a) { a.write_vendor_visit(); },
         .own = {{"gold", 140}}},
        {.event_type = "vendor_buy",
         .send = [](AnalyticsService& a) { a.write_vendor_purchase("healing_potion", 35); },
         .own = {{"item_name", "healing_potion"}, {"cost", 35}}},
        {.event_type = "warp",
         .send = [](AnalyticsService& a) { a.write_portal_use(); },
         .own = {{"info", {{"destination", "Town"}, {"health", 0.75}, {"light_amount", 42.5}}}}},
        {.event_type = "villager_rescue",
         .send = [](AnalyticsService& a) { a.write_villager_rescue("The smith will sell you a sword"); },
         .own = {{"info", {{"reward", "The smith will sell you a sword"}}}}},
        {.event_type = "enemy_kill",
         .send = [kill](AnalyticsService& a) { a.write_enemy_kill(kill); },
         .own = {{"info", kill}}},
        {.event_type = "death",
         .send = [fight, save](AnalyticsService& a) { a.write_death(fight, save); },
         .own = {{"info", fight}, {"save_data", save}}},
        {.event_type = "error",
         .send = [](AnalyticsService& a) { a.write_error("the bag was empty"); },
         .own = {{"message", "the bag was empty"}, {"info", Dict::object()}}},
        {.event_type = "save",
         .send = [save](AnalyticsService& a) { a.write_save(save); },
         .own = {{"info", save}}},
    };
}

// The figures the common keys and the events read.
void set_the_scene(Game& game) {
    GameManager& manager = game.game_manager();
    manager.run_id = "run-7";
    game.game_progress().steps_taken_this_run = 12;
    game.game_progress().v1_current_floor = 3;
    game.game_progress().v1_gold = 140;
    manager.set_hero();
    manager.hero->base_stats->max_hp = 20;
    manager.hero->base_stats->current_hp = 15;
    game.torchlight().set_current_torchlight(42.5);
}

}  // namespace

TEST(Scribe, EachEventPostsTheCommonKeysThenItsOwnToTheLogEventFunction) {
    ScribeRig rig;
    set_the_scene(*rig.game);
    const auto events = every_event(rig.manager());
    for (const EventCase& e : events) e.send(rig.analytics());
    ASSERT_TRUE(rig.wait_for_outcomes(events.size())) << rig.console.text();

    const auto got = rig.server.requests();
    ASSERT_EQ(got.size(), events.size());
    for (const EventCase& e : events) {
        // Requests run side by side, so they may arrive in any order.
        const auto it = std::find_if(got.begin(), got.end(), [&](const auto& r) {
            return r.body.find(std::string("\"event_type\":\"") + e.event_type + "\"") != std::string::npos;
        });
        ASSERT_NE(it, got.end()) << e.event_type;
        EXPECT_EQ(it->method, "POST");
        EXPECT_EQ(it->path, "/functions/v1/log-event");
        EXPECT_EQ(it->content_type, "application/json");
        EXPECT_EQ(it->authorization, std::string("Bearer ") + KEY);

        Dict expect = {{"event_type", e.event_type}, {"run_id", "run-7"}, {"steps", 12}, {"floor", 3}};
        for (const auto& [key, value] : e.own.items()) expect[key] = value;
        EXPECT_EQ(Dict::parse(it->body), expect) << e.event_type << ": " << it->body;
    }
    // Each was announced as it went.
    const auto lines = rig.lines();
    for (const EventCase& e : events)
        EXPECT_NE(std::find(lines.begin(), lines.end(), std::string("SENDING ANALYTICS FOR >>> ") + e.event_type),
                  lines.end())
            << e.event_type;
    EXPECT_EQ(rig.console.count(LogLevel::WARN) + rig.console.count(LogLevel::ERROR), 0u) << rig.console.text();
}

TEST(Scribe, TheCommonKeysWinAndTheRunIdIsTextOnceEvenBeforeTheFirstRun) {
    ScribeRig rig;
    // Before any run the run id is empty; it still goes as text.
    rig.analytics().write_session_start();
    rig.manager().run_id = "run-8";
    rig.analytics().write_run_start("run-8", rig.manager().session_id, GameManager::GAME_VERSION);
    ASSERT_TRUE(rig.wait_for_outcomes(2));

    for (const auto& r : rig.server.requests()) {
        const Dict body = Dict::parse(r.body);
        ASSERT_TRUE(body["run_id"].is_string()) << r.body;
        std::size_t mentions = 0;
        for (std::size_t at = r.body.find("\"run_id\""); at != std::string::npos; at = r.body.find("\"run_id\"", at + 1))
            ++mentions;
        EXPECT_EQ(mentions, 1u) << r.body;
        const std::string type = body["event_type"];
        EXPECT_EQ(body["run_id"], type == "run" ? "run-8" : "") << r.body;
        EXPECT_EQ(body.begin().key(), "event_type") << r.body;
    }
}

TEST(Scribe, TheServersAnswerIsLogged) {
    struct Case {
        int status;
        LogLevel level;
        const char* line;
    };
    const Case cases[] = {
        {.status = 200, .level = LogLevel::INFO, .line = "Analytics: Event sent successfully!"},
        {.status = 201, .level = LogLevel::WARN, .line = "Analytics: Server returned error 201"},
        {.status = 401, .level = LogLevel::WARN, .line = "Analytics: Server returned error 401"},
        {.status = 500, .level = LogLevel::WARN, .line = "Analytics: Server returned error 500"},
    };
    for (const Case& c : cases) {
        ScribeRig rig;
        rig.server.answer_with(c.status);
        rig.analytics().write_vendor_purchase("basic_key", 25);
        ASSERT_TRUE(rig.wait_for_outcomes(1)) << c.status;
        ASSERT_EQ(rig.console.lines().size(), 2u) << rig.console.text();
        EXPECT_EQ(rig.console.lines()[0].formatted(), "SENDING ANALYTICS FOR >>> vendor_buy");
        EXPECT_EQ(rig.console.lines()[1].formatted(), c.line);
        EXPECT_EQ(rig.console.lines()[1].level, c.level);
    }
}

TEST(Scribe, ANetworkFailureIsLoggedWithTheAddressAndTheGameGoesOn) {
    struct Case {
        const char* what;
        bool trust_stranger;
        bool silent_server;
        int error_code;
    };
    const Case cases[] = {
        {.what = "a certificate from an authority not trusted", .trust_stranger = true, .silent_server = false, .error_code = 60},
        {.what = "a server that never answers", .trust_stranger = false, .silent_server = true, .error_code = 28},
    };
    for (const Case& c : cases) {
        RawListener silent(RawListener::Mode::SILENT);
        ScribeRig rig({.trust_stranger = c.trust_stranger,
                       .base_url = c.silent_server ? std::optional<std::string>(silent.base_url()) : std::nullopt});
        rig.analytics().write_vendor_visit();
        ASSERT_TRUE(rig.wait_for_outcomes(1, 6.0)) << c.what;
        const eng::LogLine& last = rig.console.lines().back();
        EXPECT_EQ(last.level, LogLevel::ERROR) << c.what;
        EXPECT_EQ(last.formatted(), "Analytics: Failed to send request to " + rig.scribe().event_address() +
                                        ". Error code: " + std::to_string(c.error_code))
            << c.what;
        EXPECT_EQ(rig.server.request_count(), 0u) << c.what;
        EXPECT_EQ(rig.http.in_flight(), 0u) << c.what;
        // Nothing is kept to try again.
        rig.console.clear();
        pump_frames_until(rig.tree, [] { return false; }, 0.2);
        EXPECT_TRUE(rig.console.lines().empty()) << c.what;
    }
}

TEST(Scribe, SeveralEventsFlyAtOnceUpToTheCapAndTheRestAreDroppedWithAWarning) {
    ScribeRig rig({.cap = 2});
    rig.server.answer(LoopbackHttpsServer::Answer::HOLD);
    rig.analytics().write_vendor_visit();
    rig.analytics().write_vendor_purchase("basic_key", 25);
    rig.analytics().write_portal_use();
    EXPECT_EQ(rig.console.lines().back().formatted(), "Analytics: too many events in flight; this \"warp\" event is dropped");
    EXPECT_EQ(rig.console.lines().back().level, LogLevel::WARN);
    ASSERT_TRUE(pump_frames_until(rig.tree, [&] { return rig.server.held() == 2; }));

    rig.server.release();
    ASSERT_TRUE(rig.wait_for_outcomes(2));
    pump_frames_until(rig.tree, [] { return false; }, 0.2);
    EXPECT_EQ(rig.server.request_count(), 2u);
    EXPECT_EQ(rig.outcomes(), 2u);
}

TEST(Scribe, WithoutConsentNothingIsBuiltSentOrLogged) {
    ScribeRig rig;
    set_the_scene(*rig.game);
    rig.manager().scribe_ok = false;
    for (const EventCase& e : every_event(rig.manager())) {
        e.send(rig.analytics());
        EXPECT_EQ(rig.http.in_flight(), 0u) << e.event_type;
    }
    pump_frames_until(rig.tree, [] { return false; }, 0.2);
    EXPECT_EQ(rig.server.request_count(), 0u);
    // Debug builds also log the game's own chatter (inventories clearing); the client says nothing.
    for (const eng::LogLine& line : rig.console.lines())
        EXPECT_EQ(line.level, LogLevel::DEBUG) << line.formatted();

    // Switched back on, the next event goes.
    rig.manager().scribe_ok = true;
    rig.analytics().write_vendor_visit();
    ASSERT_TRUE(rig.wait_for_outcomes(1));
    EXPECT_EQ(rig.server.request_count(), 1u);
}

TEST(Scribe, SettingsThatCannotBeUsedSafelyTurnSendingOffWithOneLine) {
    ScribeRig rig;
    const std::string url = rig.server.base_url();
    struct Case {
        const char* what;
        std::string base_url;
        std::string key;
        bool sends;
        std::string expect_line;  // "" for none
        LogLevel level = LogLevel::INFO;
    };
    const Case cases[] = {
        {.what = "no address", .base_url = "", .key = KEY, .sends = false,
         .expect_line = "Analytics: no backend address is set; no events are sent"},
        {.what = "plain http", .base_url = "http://127.0.0.1:9", .key = KEY, .sends = false,
         .expect_line = "Analytics: the backend address is not a plain https:// address; no events are sent",
         .level = LogLevel::WARN},
        {.what = "a line break in the address", .base_url = url + "\r\nX: 1", .key = KEY, .sends = false,
         .expect_line = "Analytics: the backend address is not a plain https:// address; no events are sent",
         .level = LogLevel::WARN},
        {.what = "no key", .base_url = url, .key = "", .sends = false,
         .expect_line = "Analytics: no project key is set; no events are sent"},
        {.what = "a line break in the key", .base_url = url, .key = std::string(KEY) + "\r\nX-Injected: 1", .sends = false,
         .expect_line = "Analytics: the project key holds characters a header cannot carry; no events are sent",
         .level = LogLevel::WARN},
        {.what = "a trailing slash", .base_url = url + "/", .key = KEY, .sends = true, .expect_line = ""},
        {.what = "an upper-case scheme", .base_url = "HTTPS://127.0.0.1:" + url.substr(url.rfind(':') + 1), .key = KEY,
         .sends = true, .expect_line = ""},
    };
    for (const Case& c : cases) {
        rig.console.clear();
        const std::size_t before = rig.server.request_count();
        Scribe scribe(*rig.game, rig.http, {.base_url = c.base_url, .project_key = c.key});
        ASSERT_EQ(rig.console.lines().size(), c.expect_line.empty() ? 0u : 1u) << c.what << "\n" << rig.console.text();
        if (!c.expect_line.empty()) {
            EXPECT_EQ(rig.console.lines()[0].formatted(), c.expect_line) << c.what;
            EXPECT_EQ(rig.console.lines()[0].level, c.level) << c.what;
        }
        EXPECT_EQ(scribe.sending(), c.sends) << c.what;

        scribe.write_vendor_visit();
        if (c.sends) {
            EXPECT_TRUE(scribe.event_address().ends_with(":" + url.substr(url.rfind(':') + 1) + "/functions/v1/log-event"))
                << scribe.event_address();
            ASSERT_TRUE(rig.wait_for_outcomes(1)) << c.what;
            EXPECT_EQ(rig.server.requests().back().path, "/functions/v1/log-event") << c.what;
        } else {
            EXPECT_TRUE(scribe.event_address().empty()) << c.what;
            pump_frames_until(rig.tree, [] { return false; }, 0.1);
            EXPECT_EQ(rig.server.request_count(), before) << c.what;
            EXPECT_EQ(rig.console.lines().size(), c.expect_line.empty() ? 0u : 1u) << c.what;
        }
    }
}

TEST(Scribe, BodiesStayValidJsonWhateverTheGameHolds) {
    struct Case {
        const char* what;
        std::function<void(Game&)> prepare;
        std::function<void(AnalyticsService&)> send;
        const char* field;  // in "info"
        Dict expect;
    };
    auto hero_hp = [](int current, int max) {
        return [=](Game& g) {
            g.game_manager().set_hero();
            g.game_manager().hero->base_stats->current_hp = current;
            g.game_manager().hero->base_stats->max_hp = max;
        };
    };
    auto warp = [](AnalyticsService& a) { a.write_portal_use(); };
    const Case cases[] = {
        {.what = "full health", .prepare = hero_hp(20, 20), .send = warp, .field = "health", .expect = 1.0},
        {.what = "no maximum, no health (0/0)", .prepare = hero_hp(0, 0), .send = warp, .field = "health", .expect = 0.0},
        {.what = "no maximum, some health (n/0)", .prepare = hero_hp(5, 0), .send = warp, .field = "health", .expect = 0.0},
        {.what = "no hero yet", .prepare = [](Game& g) { g.game_manager().hero.reset(); }, .send = warp,
         .field = "health", .expect = 0.0},
        {.what = "a reward text that is not UTF-8", .prepare = [](Game&) {},
         .send = [](AnalyticsService& a) { a.write_villager_rescue("caf\xC3"); }, .field = "reward",
         .expect = "caf\xEF\xBF\xBD"},
    };
    ScribeRig rig;
    for (const Case& c : cases) {
        c.prepare(*rig.game);
        const std::size_t before = rig.outcomes();
        c.send(rig.analytics());
        ASSERT_TRUE(rig.wait_for_outcomes(before + 1)) << c.what;
        const Dict body = Dict::parse(rig.server.requests().back().body, nullptr, false);
        ASSERT_FALSE(body.is_discarded()) << c.what;
        const Dict& got = body["info"][c.field];
        EXPECT_EQ(got, c.expect) << c.what << ": " << rig.server.requests().back().body;
        EXPECT_EQ(got.type(), c.expect.type()) << c.what;
    }
}

TEST(Scribe, IdentifiersAreVersionFourFromTheSecureSource) {
    ScribeRig rig;
    std::set<std::string> seen;
    for (int i = 0; i < 20000; ++i) {
        const std::string id = rig.analytics().get_uuid();
        ASSERT_TRUE(is_uuid_v4(id)) << id;
        ASSERT_EQ(id[14], '4') << id;                                   // the 13th digit
        ASSERT_NE(std::string("89ab").find(id[19]), std::string::npos) << id;  // the 17th
        seen.insert(id);
    }
    EXPECT_EQ(seen.size(), 20000u);
    // The game's own identifiers come from it.
    EXPECT_TRUE(is_uuid_v4(rig.manager().session_id));
}

// ---- settings ---------------------------------------------------------------------------------

namespace {

// Sets (or clears, with nullopt) an environment variable for one scope.
struct EnvVar {
    EnvVar(const char* name, std::optional<std::string> value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        if (value) ::setenv(name, value->c_str(), 1);
        else ::unsetenv(name);
    }
    ~EnvVar() {
        if (old_) ::setenv(name_, old_->c_str(), 1);
        else ::unsetenv(name_);
    }
    const char* name_;
    std::optional<std::string> old_;
};

}  // namespace

TEST(ScribeSettings, ComeFromTheSettingsFileWithTheEnvironmentWinning) {
    const eng::Settings file(nlohmann::json{{"analytics_base_url", "https://file.example"},
                                            {"analytics_project_key", "file-key"},
                                            {"analytics_ca_file", "/etc/file-ca.pem"}});
    struct Case {
        const char* what;
        std::optional<std::string> url_env, key_env, ca_env;
        ScribeSettings expect;
    };
    const Case cases[] = {
        {.what = "the file alone",
         .expect = {.base_url = "https://file.example", .project_key = "file-key", .ca_file = "/etc/file-ca.pem"}},
        {.what = "a build that ships a key",
         .url_env = "https://env.example", .key_env = "env-key",
         .expect = {.base_url = "https://env.example", .project_key = "env-key", .ca_file = "/etc/file-ca.pem"}},
        {.what = "set to nothing: off",
         .url_env = "", .ca_env = "",
         .expect = {.base_url = "", .project_key = "file-key", .ca_file = ""}},
    };
    for (const Case& c : cases) {
        EnvVar url(ScribeSettings::BASE_URL_ENV.data(), c.url_env);
        EnvVar key(ScribeSettings::PROJECT_KEY_ENV.data(), c.key_env);
        EnvVar ca(ScribeSettings::CA_FILE_ENV.data(), c.ca_env);
        const ScribeSettings got = ScribeSettings::from(file);
        EXPECT_EQ(got.base_url, c.expect.base_url) << c.what;
        EXPECT_EQ(got.project_key, c.expect.project_key) << c.what;
        EXPECT_EQ(got.ca_file, c.expect.ca_file) << c.what;
    }
}

TEST(ScribeSettings, TheShippedFileSendsNothing) {
    // No key may ship in the repository: a build that sends sets its own through the environment.
    eng::ConsoleCapture console;
    const auto shipped = eng::Settings::load(ResourceCache::default_res_root() / eng::Settings::RESOURCE_PATH);
    EXPECT_TRUE(console.lines().empty()) << console.text();
    EXPECT_EQ(shipped.text(ScribeSettings::BASE_URL_KEY), "");
    EXPECT_EQ(shipped.text(ScribeSettings::PROJECT_KEY_KEY), "");
}
