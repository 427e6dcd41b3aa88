#pragma once
// Servers on 127.0.0.1 and an ephemeral port, started and stopped by the test that owns them: an
// HTTPS server that records what it receives and answers as told, and two raw listeners that play
// the network's failures (one never answers, one hangs up mid-handshake).
#include <condition_variable>
#include <cstddef>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "support/https/test_certificates.hpp"

namespace httplib {
class SSLServer;
}

namespace testing_support {

// Where a client is pointed: "https://127.0.0.1:PORT".
class LoopbackEndpoint {
public:
    virtual ~LoopbackEndpoint() = default;
    virtual std::string base_url() const = 0;
};

struct ReceivedRequest {
    std::string method;
    std::string path;
    std::string content_type;
    std::string authorization;
    std::string body;
};

class LoopbackHttpsServer final : public LoopbackEndpoint {
public:
    enum class Answer {
        REPLY,      // the status set by answer_with (200 at first), with a short body
        HOLD,       // nothing until release() or the server's end
        BREAK_OFF,  // the headers and part of the promised body, then the connection closes
    };

    // Serves with `certificate` (which must outlive the server) on `threads` handler threads.
    explicit LoopbackHttpsServer(const ServerCertificate& certificate, std::size_t threads = 40);
    ~LoopbackHttpsServer() override;
    LoopbackHttpsServer(const LoopbackHttpsServer&) = delete;
    LoopbackHttpsServer& operator=(const LoopbackHttpsServer&) = delete;

    int port() const { return port_; }
    std::string base_url() const override { return "https://127.0.0.1:" + std::to_string(port_); }

    void answer_with(int status);
    void answer(Answer how);
    // Lets every held request answer (with the status set).
    void release();

    std::vector<ReceivedRequest> requests() const;
    std::size_t request_count() const;
    std::size_t held() const;

private:
    std::unique_ptr<httplib::SSLServer> server_;
    std::thread thread_;
    int port_ = 0;
    mutable std::mutex mutex_;
    std::condition_variable released_;
    Answer answer_ = Answer::REPLY;
    int status_ = 200;
    bool stopping_ = false;
    std::size_t held_ = 0;
    std::vector<ReceivedRequest> requests_;
};

class RawListener final : public LoopbackEndpoint {
public:
    enum class Mode {
        SILENT,   // connections are queued by the kernel and never accepted: no byte ever comes back
        HANG_UP,  // each connection is accepted, its first bytes read, and then closed
    };
    explicit RawListener(Mode mode);
    ~RawListener() override;
    RawListener(const RawListener&) = delete;
    RawListener& operator=(const RawListener&) = delete;

    std::string base_url() const override { return "https://127.0.0.1:" + std::to_string(port_); }

private:
    void hang_up_loop();

    int fd_ = -1;
    int port_ = 0;
    bool stop_ = false;
    std::mutex mutex_;
    std::thread thread_;
};

}  // namespace testing_support
