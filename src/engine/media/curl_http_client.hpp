#pragma once
// The HTTPS client on libcurl's multi interface. It speaks HTTPS only, always verifies the server's
// certificate chain and host name, bounds every request by a connect and a total timeout, and refuses
// new requests while its cap of requests in flight is reached. The tree polls it once per frame (in
// the timers phase, paused or not); nothing here ever waits on the network.
#include <cstddef>
#include <memory>
#include <string>

#include "engine/http_client.hpp"
#include "engine/scene_tree.hpp"

namespace eng {

struct CurlHttpOptions {
    std::string ca_file;  // the certificates to trust; empty: the system's CA store
    long connect_timeout_ms = 3000;
    long total_timeout_ms = 6000;
    std::size_t max_in_flight = 32;
};

class CurlHttpClient final : public HttpClient, private FrameUpdatable {
public:
    // Polls on `tree`'s frames from now until it is destroyed; the tree must outlive the client.
    explicit CurlHttpClient(SceneTree& tree, CurlHttpOptions options = {});
    ~CurlHttpClient() override;
    CurlHttpClient(const CurlHttpClient&) = delete;
    CurlHttpClient& operator=(const CurlHttpClient&) = delete;

    // Refused at once (FAILED, with libcurl's error number) when the address is not https://, when a
    // header holds a line break, or when libcurl cannot take the request.
    HttpStartResult start(HttpRequest request, HttpDone done) override;
    void poll() override;
    std::size_t in_flight() const override;

private:
    void advance(double, bool) override { poll(); }

    struct Impl;
    SceneTree& tree_;
    std::unique_ptr<Impl> impl_;
};

}  // namespace eng
