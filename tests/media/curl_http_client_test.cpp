// The HTTPS client against servers on the loopback address that the tests start themselves.
#include <curl/curl.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/media/curl_http_client.hpp"
#include "engine/scene_tree.hpp"
#include "support/https/frame_pump.hpp"
#include "support/https/loopback_https_server.hpp"
#include "support/https/test_certificates.hpp"

using namespace eng;
using testing_support::LoopbackEndpoint;
using testing_support::LoopbackHttpsServer;
using testing_support::pump_frames_until;
using testing_support::RawListener;
using testing_support::TestPki;

namespace {

// Short, so the failures that wait for them end soon, yet long enough for a sanitizer build on a busy
// machine to read the system's certificate store within them; the answers that should come have longer
// ones still.
constexpr long CONNECT_TIMEOUT_MS = 1500;
// The failure test's other bounds are derived from this: a case must end within 3 + 1 = 4 seconds,
// and no single frame may last 3 / 4 = 0.75 seconds.
constexpr long TOTAL_TIMEOUT_MS = 3000;

// Trusts the authority in the given file. The 2 and 4 second timeouts suit tests that expect an
// answer; the failure test overwrites both with the shorter constants. Only the cap test passes
// its own limit.
CurlHttpOptions trusting(const std::filesystem::path& ca_file, std::size_t cap = 8) {
    return {.ca_file = ca_file.string(), .connect_timeout_ms = 2000, .total_timeout_ms = 4000, .max_in_flight = cap};
}

// The method, path and both headers are compared with what the server received in the first test,
// so a change here must be made there too.
HttpRequest post(const std::string& base_url, std::string body = "{\"a\":1}") {
    return {.method = "POST",
            .url = base_url + "/functions/v1/log-event",
            .headers = {{"Content-Type", "application/json"}, {"Authorization", "Bearer token"}},
            .body = std::move(body)};
}

// Records what the client reports. The result stays empty until the first call, so tests wait for
// calls to rise before they dereference it. The count is kept apart from the result because a
// second call would otherwise just overwrite the first unnoticed.
struct Outcome {
    std::optional<HttpResult> result;
    int calls = 0;
    // The callback holds a pointer to this object, so the Outcome must neither move nor be copied
    // elsewhere while a call can still come.
    HttpDone sink() {
        return [this](const HttpResult& r) {
            result = r;
            ++calls;
        };
    }
};

}  // namespace

TEST(CurlHttpClient, PostsTheRequestAndReportsTheServersStatusOnTheFrames) {
    TestPki pki;
    struct Case {
        int status;
        bool paused;  // answers still arrive while the game is paused
    };
    // 404 and 503 count as answers like 200: an HTTP error status still proves that the server
    // replied, so it belongs in status and not in error.
    for (const Case c : {Case{.status = 200, .paused = false}, Case{.status = 404, .paused = false},
                         Case{.status = 503, .paused = true}}) {
        // Server, tree and client are new for each case, so exactly one request is expected below.
        // Destruction runs in reverse order, which ends the client before the tree it was given
        // and before the server.
        LoopbackHttpsServer server(pki.loopback);
        server.answer_with(c.status);
        SceneTree tree;
        tree.set_paused(c.paused);
        CurlHttpClient client(tree, trusting(pki.trusted.pem_file()));

        Outcome out;
        ASSERT_EQ(client.start(post(server.base_url(), "{\"gold\":12}"), out.sink()).outcome, HttpStart::STARTED);
        // The request counts as in flight as soon as start() returns, before any frame has run.
        EXPECT_EQ(client.in_flight(), 1u);
        // This must be an ASSERT: without an answer the result is empty, and the lines below
        // dereference it.
        ASSERT_TRUE(pump_frames_until(tree, [&] { return out.calls > 0; })) << c.status;
        EXPECT_EQ(out.calls, 1);
        EXPECT_TRUE(out.result->answered());
        EXPECT_EQ(out.result->status, c.status);
        EXPECT_EQ(client.in_flight(), 0u);

        const auto got = server.requests();
        ASSERT_EQ(got.size(), 1u);
        EXPECT_EQ(got[0].method, "POST");
        EXPECT_EQ(got[0].path, "/functions/v1/log-event");
        EXPECT_EQ(got[0].content_type, "application/json");
        EXPECT_EQ(got[0].authorization, "Bearer token");
        EXPECT_EQ(got[0].body, "{\"gold\":12}");
    }
}

// A refusal is reported by the return value of start() alone: the error number comes back at once,
// no slot is taken and the callback stays unused.
TEST(CurlHttpClient, RefusesAtOnceWhatItMustNotSend) {
    TestPki pki;
    LoopbackHttpsServer server(pki.loopback);
    SceneTree tree;
    CurlHttpClient client(tree, trusting(pki.trusted.pem_file()));
    struct Case {
        const char* what;
        HttpRequest request;
        int expect_error;
    };
    HttpRequest plain = post(server.base_url());
    // Replaces the five characters of "https", so only the scheme changes while host, port and
    // path stay those of the running server.
    plain.url.replace(0, 5, "http");
    HttpRequest injected = post(server.base_url());
    // The line break would end the Authorization header early and make the rest of the value a
    // header of its own.
    injected.headers.push_back({"Authorization", "Bearer a\r\nX-Injected: 1"});
    HttpRequest bare_scheme = post(server.base_url());
    bare_scheme.url = "https://";
    const Case cases[] = {
        {.what = "plain http", .request = plain, .expect_error = CURLE_UNSUPPORTED_PROTOCOL},
        {.what = "a line break in a header", .request = injected, .expect_error = CURLE_BAD_FUNCTION_ARGUMENT},
        {.what = "no host", .request = bare_scheme, .expect_error = CURLE_UNSUPPORTED_PROTOCOL},
    };
    for (const Case& c : cases) {
        Outcome out;
        const HttpStartResult started = client.start(c.request, out.sink());
        EXPECT_EQ(started.outcome, HttpStart::FAILED) << c.what;
        EXPECT_EQ(started.error, c.expect_error) << c.what;
        EXPECT_EQ(client.in_flight(), 0u) << c.what;
        // The condition never holds, so the frames run until the limit of 0.1. That gives a
        // wrongly kept callback the chance to fire before the count is checked.
        pump_frames_until(tree, [] { return false; }, 0.1);
        EXPECT_EQ(out.calls, 0) << c.what;
    }
    // The server is shared by all the cases, so this one check covers each of them.
    EXPECT_EQ(server.request_count(), 0u);
}

TEST(CurlHttpClient, NetworkFailuresEndWithinTheTimeoutAndAnErrorNumber) {
    TestPki pki;
    // Same authority, wrong name: the chain is good but the host is not the one asked for.
    const auto other_host = pki.trusted.issue({"game.example.invalid"});
    struct Case {
        const char* what;
        // A factory and not a server, so that each endpoint starts only when its case runs and is
        // gone before the next one.
        std::function<std::unique_ptr<LoopbackEndpoint>()> serve;
        // Selects the CA file in the loop below; cases that leave it out trust the test authority,
        // so their failure must have another cause.
        enum class Trust { TEST_AUTHORITY, STRANGER, SYSTEM_STORE } trust = Trust::TEST_AUTHORITY;
        // More than one number is accepted where timing decides which step notices the broken
        // connection: a hang-up can surface in the TLS handshake, in sending or in receiving.
        std::vector<int> expect_errors;
    };
    auto https = [](const testing_support::ServerCertificate& cert, LoopbackHttpsServer::Answer how) {
        // The certificate is captured by reference, so it must outlive the table of cases. Both
        // pki.loopback and other_host live until the test ends; a temporary passed here would
        // dangle.
        return [&cert, how]() -> std::unique_ptr<LoopbackEndpoint> {
            auto server = std::make_unique<LoopbackHttpsServer>(cert);
            server->answer(how);
            return server;
        };
    };
    auto raw = [](RawListener::Mode mode) {
        return [mode]() -> std::unique_ptr<LoopbackEndpoint> { return std::make_unique<RawListener>(mode); };
    };
    const Case cases[] = {
        {.what = "a certificate from an authority not trusted",
         .serve = https(pki.loopback, LoopbackHttpsServer::Answer::REPLY),
         .trust = Case::Trust::STRANGER,
         .expect_errors = {CURLE_PEER_FAILED_VERIFICATION}},
        {.what = "a test certificate checked against the system's store",
         .serve = https(pki.loopback, LoopbackHttpsServer::Answer::REPLY),
         .trust = Case::Trust::SYSTEM_STORE,
         .expect_errors = {CURLE_PEER_FAILED_VERIFICATION}},
        {.what = "a certificate for another host",
         .serve = https(other_host, LoopbackHttpsServer::Answer::REPLY),
         .expect_errors = {CURLE_PEER_FAILED_VERIFICATION}},
        {.what = "a server that never answers",
         .serve = raw(RawListener::Mode::SILENT),
         .expect_errors = {CURLE_OPERATION_TIMEDOUT}},
        {.what = "a server that hangs up mid-request",
         .serve = raw(RawListener::Mode::HANG_UP),
         .expect_errors = {CURLE_SSL_CONNECT_ERROR, CURLE_RECV_ERROR, CURLE_SEND_ERROR}},
        {.what = "a server that breaks off its answer",
         .serve = https(pki.loopback, LoopbackHttpsServer::Answer::BREAK_OFF),
         .expect_errors = {CURLE_PARTIAL_FILE, CURLE_RECV_ERROR}},
        {.what = "a request held past the total timeout",
         .serve = https(pki.loopback, LoopbackHttpsServer::Answer::HOLD),
         .expect_errors = {CURLE_OPERATION_TIMEDOUT}},
    };
    for (const Case& c : cases) {
        const auto server = c.serve();
        const std::string url = server->base_url();
        SceneTree tree;
        CurlHttpOptions options = trusting(pki.trusted.pem_file());
        options.connect_timeout_ms = CONNECT_TIMEOUT_MS;
        options.total_timeout_ms = TOTAL_TIMEOUT_MS;
        if (c.trust == Case::Trust::STRANGER) options.ca_file = pki.stranger.pem_file().string();
        // With no file named the test authority is unknown to the client, so even the right
        // certificate for the right host must fail.
        if (c.trust == Case::Trust::SYSTEM_STORE) options.ca_file.clear();
        auto client = std::make_unique<CurlHttpClient>(tree, options);
        Outcome out;
        using Clock = std::chrono::steady_clock;
        const auto began = Clock::now();
        ASSERT_EQ(client->start(post(url), out.sink()).outcome, HttpStart::STARTED) << c.what;
        // The frames go on meanwhile: none waits on the network (a blocking client would spend the
        // whole timeout inside one frame).
        double longest_frame = 0.0;
        // The condition steps a frame itself so that it can time it. The limit of 5.0 lies above
        // the 4 second bound checked below, so a request that ends somewhat late is still reported
        // with its measured time.
        ASSERT_TRUE(pump_frames_until(tree, [&] {
            const auto frame_began = Clock::now();
            tree.step(1.0 / 60.0);
            longest_frame = std::max(longest_frame, std::chrono::duration<double>(Clock::now() - frame_began).count());
            return out.calls > 0;
        }, 5.0)) << c.what;
        const double took = std::chrono::duration<double>(Clock::now() - began).count();
        EXPECT_LT(took, TOTAL_TIMEOUT_MS / 1000.0 + 1.0) << c.what;
        // 0.75 seconds is half the connect timeout of 1.5, so a client that blocked through either
        // timeout would fail here, while a slow machine has room.
        EXPECT_LT(longest_frame, TOTAL_TIMEOUT_MS / 1000.0 / 4) << c.what;
        // Without an answer the status is 0 and the error number tells what happened, the reverse
        // of the first test.
        EXPECT_FALSE(out.result->answered()) << c.what;
        EXPECT_EQ(out.result->status, 0) << c.what;
        EXPECT_NE(std::find(c.expect_errors.begin(), c.expect_errors.end(), out.result->error), c.expect_errors.end())
            << c.what << ": error " << out.result->error;
        client.reset();  // before the server, whose end would otherwise wait for the held request
    }
}

TEST(CurlHttpClient, RefusesPastItsCapAndDropsWhatIsInFlightWhenDestroyed) {
    TestPki pki;
    LoopbackHttpsServer server(pki.loopback);
    server.answer(LoopbackHttpsServer::Answer::HOLD);
    SceneTree tree;
    auto client = std::make_unique<CurlHttpClient>(tree, trusting(pki.trusted.pem_file(), 2));

    // Sized once and never grown: the sinks point at the elements, and a reallocation would leave
    // them dangling.
    std::vector<Outcome> out(4);
    EXPECT_EQ(client->start(post(server.base_url()), out[0].sink()).outcome, HttpStart::STARTED);
    EXPECT_EQ(client->start(post(server.base_url()), out[1].sink()).outcome, HttpStart::STARTED);
    // With a cap of 2 the third request is turned away, not queued: its callback is still unused
    // after the first two have finished and made room.
    EXPECT_EQ(client->start(post(server.base_url()), out[2].sink()).outcome, HttpStart::BUSY);
    EXPECT_EQ(client->in_flight(), 2u);
    // Both run at once: the server holds two requests.
    ASSERT_TRUE(pump_frames_until(tree, [&] { return server.held() == 2; }));

    server.release();
    // The two answers may come in either order, so the sum of the calls is awaited.
    ASSERT_TRUE(pump_frames_until(tree, [&] { return out[0].calls + out[1].calls == 2; }));
    EXPECT_EQ(out[0].result->status, 200);
    EXPECT_EQ(out[1].result->status, 200);
    EXPECT_EQ(out[2].calls, 0);

    // Room again; a request still in flight when the client goes is dropped without a call.
    server.answer(LoopbackHttpsServer::Answer::HOLD);
    EXPECT_EQ(client->start(post(server.base_url()), out[3].sink()).outcome, HttpStart::STARTED);
    // Waits until the request has reached the server, so that the client is destroyed with a
    // transfer truly under way and not merely started.
    ASSERT_TRUE(pump_frames_until(tree, [&] { return server.held() == 1; }));
    client.reset();
    // One more frame after the client has gone, in which anything it left behind in the tree would
    // run.
    tree.step(1.0 / 60.0);
    EXPECT_EQ(out[3].calls, 0);
}
