/*
 * Plays the far end of a connection for network tests, over loopback. The HTTPS server accepts on
 * its own thread and answers on a pool, while the test changes the answer and reads the recorded
 * requests from outside; one mutex guards all that state, and a condition variable parks held
 * requests. The raw listener speaks no TLS: it either leaves connections in the kernel's queue or
 * closes them from a polling thread. Both destructors signal their threads and join them before
 * the object goes.
 */
#include "support/https/loopback_https_server.hpp"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <httplib.h>

#include <stdexcept>

namespace testing_support {

LoopbackHttpsServer::LoopbackHttpsServer(const ServerCertificate& certificate, std::size_t threads)
    : server_(std::make_unique<httplib::SSLServer>(certificate.cert.get(), certificate.key.get())) {
    if (!server_->is_valid()) throw std::runtime_error("loopback server: the certificate was not taken");
    // The library owns the pool it gets here. A held request keeps its handler thread, so
    // `threads` limits how many can be held at once.
    server_->new_task_queue = [threads] { return new httplib::ThreadPool(threads); };
    server_->set_keep_alive_timeout(1);  // so stopping never waits long on an idle kept-alive connection
    server_->Post(R"(.*)", [this](const httplib::Request& req, httplib::Response& res) {
        std::unique_lock lock(mutex_);
        // Recorded before any waiting, so a held request already shows in requests().
        requests_.push_back({req.method, req.path, req.get_header_value("Content-Type"),
                             req.get_header_value("Authorization"), req.body});
        if (answer_ == Answer::HOLD) {
            ++held_;
            // Waiting gives up the mutex, so other requests and the test's calls still get
            // through.
            released_.wait(lock, [this] { return stopping_ || answer_ != Answer::HOLD; });
            --held_;
        }
        // answer_ is read again after the wait, so a held request can be let go into BREAK_OFF.
        // One woken by shutdown gets the normal reply.
        if (answer_ == Answer::BREAK_OFF) {
            res.set_content_provider(
                1000, "application/json", [](std::size_t, std::size_t, httplib::DataSink& sink) {
                    // 11 bytes out of the 1000 promised.
                    sink.write("{\"partial\":", 11);
                    return false;  // abandons the answer: the connection closes short of its length
                });
            return;
        }
        res.status = status_;
        res.set_content("{}", "application/json");
    });
    int listening = -1;
    server_->set_socket_options([&listening](int sock) {
        // Setting a callback replaces the library's own, so its default options are applied by
        // hand.
        httplib::default_socket_options(sock);
        listening = sock;
    });
    port_ = server_->bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("loopback server: no port");
    // The library listens with a backlog of 5: a burst of connections would lose SYNs and wait a
    // second to retry, which reads as a slow network.
    ::listen(listening, 128);
    // The constructor returns only once the accept loop is running, so a client can connect at
    // once.
    thread_ = std::thread([this] { server_->listen_after_bind(); });
    while (!server_->is_running()) std::this_thread::yield();
}

LoopbackHttpsServer::~LoopbackHttpsServer() {
    {
        std::lock_guard lock(mutex_);
        // Held handlers must be woken before the join, or their threads would never finish and the
        // join would hang.
        stopping_ = true;
    }
    released_.notify_all();
    server_->stop();
    thread_.join();
}

void LoopbackHttpsServer::answer_with(int status) {
    std::lock_guard lock(mutex_);
    answer_ = Answer::REPLY;
    // The status is read when the reply is made, so answer_with(503) and then release() gives 503
    // to requests held earlier.
    status_ = status;
}

void LoopbackHttpsServer::answer(Answer how) {
    {
        std::lock_guard lock(mutex_);
        answer_ = how;
    }
    released_.notify_all();
}

void LoopbackHttpsServer::release() {
    answer(Answer::REPLY);
}

std::vector<ReceivedRequest> LoopbackHttpsServer::requests() const {
    std::lock_guard lock(mutex_);
    // A copy taken under the lock, so the caller can walk it while handlers add more.
    return requests_;
}

std::size_t LoopbackHttpsServer::request_count() const {
    std::lock_guard lock(mutex_);
    return requests_.size();
}

std::size_t LoopbackHttpsServer::held() const {
    std::lock_guard lock(mutex_);
    return held_;
}

// ---- RawListener ----------------------------------------------------------------------------------

RawListener::RawListener(Mode mode) {
    fd_ = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd_ < 0) throw std::runtime_error("raw listener: no socket");
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    // Port 0 lets the kernel choose; getsockname() then reads the choice back into addr.
    addr.sin_port = 0;
    socklen_t len = sizeof addr;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 || ::listen(fd_, 64) != 0 ||
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&addr), &len) != 0)
        throw std::runtime_error("raw listener: cannot listen");
    port_ = ntohs(addr.sin_port);
    // SILENT needs no thread, since the kernel completes TCP connections and queues them by
    // itself.
    if (mode == Mode::HANG_UP) thread_ = std::thread([this] { hang_up_loop(); });
}

RawListener::~RawListener() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    // The loop uses the socket until it ends, so the join comes before the close.
    if (thread_.joinable()) thread_.join();
    ::close(fd_);
}

void RawListener::hang_up_loop() {
    for (;;) {
        {
            std::lock_guard lock(mutex_);
            if (stop_) return;
        }
        pollfd p{fd_, POLLIN, 0};
        // The 20 ms limit is what brings an idle loop back to look at stop_.
        if (::poll(&p, 1, 20) <= 0) continue;
        const int conn = ::accept4(fd_, nullptr, nullptr, SOCK_CLOEXEC);
        if (conn < 0) continue;
        pollfd c{conn, POLLIN, 0};
        char buf[64];
        // Waits up to a second for the client's first bytes, so the close falls after its
        // handshake has begun. Connections are handled one at a time.
        if (::poll(&c, 1, 1000) > 0 && ::read(conn, buf, sizeof buf) < 0) {
            // nothing to read is as good as something: the connection is closed either way
        }
        ::close(conn);
    }
}

}  // namespace testing_support
