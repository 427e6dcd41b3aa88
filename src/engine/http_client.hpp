#pragma once
// Asynchronous HTTP requests for the game's few network uses. A request is started without waiting;
// the frame loop polls the client, and each answer (or failure) arrives in a poll on the frame, never
// on another thread. The implementation lives in the media layer; tests may stand in their own.
#include <cctype>
#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace eng {

struct HttpRequest {
    std::string method = "POST";
    std::string url;
    std::vector<std::pair<std::string, std::string>> headers;  // name, value
    std::string body;
};

// How a started request ended: an answer with its status, or a transport failure with its error number
// (the implementation's own numbering; 0 when an answer came).
struct HttpResult {
    long status = 0;
    int error = 0;
    bool answered() const { return error == 0; }
};

enum class HttpStart {
    STARTED,  // the completion will run from a later poll
    BUSY,     // refused at once: as many requests as the client allows are in flight
    FAILED,   // refused at once: the request could not be started (see the error number)
};

struct HttpStartResult {
    HttpStart outcome = HttpStart::FAILED;
    int error = 0;  // for FAILED
};

// Runs once per started request, from poll().
using HttpDone = std::function<void(const HttpResult&)>;

// True for an address whose scheme is https (in any letter case), with something after it.
inline bool is_https_url(std::string_view url) {
    constexpr std::string_view SCHEME = "https://";
    if (url.size() <= SCHEME.size()) return false;
    for (std::size_t i = 0; i < SCHEME.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(url[i])) != SCHEME[i]) return false;
    return true;
}

class HttpClient {
public:
    virtual ~HttpClient() = default;
    // Starts `request`. Only a STARTED request calls `done`, exactly once; a refused one never does. A
    // client destroyed with requests in flight drops them without calling anything.
    virtual HttpStartResult start(HttpRequest request, HttpDone done) = 0;
    // Moves every request in flight forward without blocking and runs the completions of those that
    // ended.
    virtual void poll() = 0;
    virtual std::size_t in_flight() const = 0;
};

}  // namespace eng
