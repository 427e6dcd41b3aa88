// What analytics costs the frame: one poll of the HTTPS client with 20 requests waiting for their
// answers (goal: 20 µs), and one event's send call as a caller makes it on the frame (goal: 50 µs).
// The server is the tests' loopback HTTPS server; the console is quiet, as nobody reads it here.
#include <benchmark/benchmark.h>

#include <memory>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/progress_record.hpp"
#include "devtools/scribe.hpp"
#include "engine/console.hpp"
#include "engine/media/curl_http_client.hpp"
#include "engine/scene_tree.hpp"
#include "support/https/frame_pump.hpp"
#include "support/https/loopback_https_server.hpp"
#include "support/https/test_certificates.hpp"
#include "support/temp_data_dir.hpp"

using testing_support::LoopbackHttpsServer;
using testing_support::pump_frames_until;

namespace {

constexpr std::size_t IN_FLIGHT = 20;

struct Rig {
    explicit Rig(std::size_t cap)
        : http(tree, {.ca_file = pki.trusted.pem_file().string(),
                      .connect_timeout_ms = 5000,
                      .total_timeout_ms = 600000,  // held requests must outlive the measurement
                      .max_in_flight = cap}) {
        eng::set_console_quiet(true);
        game::GameOptions options;
        options.data_dir = data_dir.path;
        options.services.analytics =
            game::scribe_factory(http, {.base_url = server.base_url(), .project_key = "bench-key"});
        game = std::make_unique<game::Game>(tree, std::move(options));
    }
    ~Rig() { server.release(); }

    eng::HttpRequest request() const {
        return {.url = server.base_url() + std::string(game::Scribe::EVENT_PATH),
                .headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer bench-key"}},
                .body = R"({"event_type":"vendor","run_id":"","steps":0,"floor":1,"gold":0})"};
    }

    testing_support::TestPki pki;
    LoopbackHttpsServer server{pki.loopback};
    testing_support::TempDataDir data_dir;
    eng::SceneTree tree;
    eng::CurlHttpClient http;
    std::unique_ptr<game::Game> game;
};

void BM_PollWithRequestsInFlight(benchmark::State& state) {
    Rig rig(32);
    rig.server.answer(LoopbackHttpsServer::Answer::HOLD);
    for (std::size_t i = 0; i < IN_FLIGHT; ++i) rig.http.start(rig.request(), [](const eng::HttpResult&) {});
    // Connected, shaken hands and sent: each is waiting for its answer.
    if (!pump_frames_until(rig.tree, [&] { return rig.server.held() == IN_FLIGHT; })) {
        state.SkipWithError("the requests did not reach the server");
        return;
    }
    for (auto _ : state) rig.http.poll();
    state.counters["in_flight"] = static_cast<double>(rig.http.in_flight());
}
BENCHMARK(BM_PollWithRequestsInFlight)->Unit(benchmark::kMicrosecond);

// The send call alone: the answers are let in outside the timing whenever the cap comes near (which
// is slow, so the iterations are fixed).
template <class Send>
void measure_sends(benchmark::State& state, Send send) {
    Rig rig(64);
    game::Scribe& scribe = dynamic_cast<game::Scribe&>(rig.game->analytics());
    for (auto _ : state) {
        send(*rig.game, scribe);
        if (rig.http.in_flight() >= 48) {
            state.PauseTiming();
            pump_frames_until(rig.tree, [&] { return rig.http.in_flight() == 0; });
            state.ResumeTiming();
        }
    }
}

void BM_SendVendorEvent(benchmark::State& state) {
    measure_sends(state, [](game::Game&, game::Scribe& scribe) { scribe.write_vendor_visit(); });
}
BENCHMARK(BM_SendVendorEvent)->Unit(benchmark::kMicrosecond)->Iterations(2000);

// The largest event: the death, which carries the whole save record.
void BM_SendDeathEventWithTheSave(benchmark::State& state) {
    const game::Dict fight = {{"enemy", "enemy_goblin_name"}, {"max_hp", 9}, {"end_hp", 4}, {"max_armor", 2},
                              {"end_armor", 0}, {"breached", true}, {"battered", true}, {"speed", 3},
                              {"min_attack", 1}, {"max_attack", 3}};
    game::Dict save;
    measure_sends(state, [&](game::Game& game, game::Scribe& scribe) {
        if (save.empty()) {
            // The record a real save builds, with a hero in it.
            game.game_manager().set_hero();
            auto saving = game.game_progress().save_game();
            save = game.game_progress().save_data;
        }
        scribe.write_death(fight, save);
    });
    state.counters["save_bytes"] = static_cast<double>(save.dump().size());
}
BENCHMARK(BM_SendDeathEventWithTheSave)->Unit(benchmark::kMicrosecond)->Iterations(2000);

}  // namespace
