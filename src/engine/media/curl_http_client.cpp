#include "engine/media/curl_http_client.hpp"

#include <curl/curl.h>

#include <algorithm>
#include <string_view>
#include <vector>

namespace eng {

namespace {

// The answer's body is not wanted; without a sink libcurl would print it on stdout.
std::size_t discard_body(char*, std::size_t size, std::size_t count, void*) {
    return size * count;
}

// A line break inside a header would let its text start a header of its own.
bool has_line_break(std::string_view text) {
    return text.find_first_of("\r\n") != std::string_view::npos || text.find('\0') != std::string_view::npos;
}

}  // namespace

struct CurlHttpClient::Impl {
    struct Transfer {
        CURL* easy = nullptr;
        curl_slist* headers = nullptr;
        std::string url;
        std::string body;  // libcurl reads the body from here while the request runs
        HttpDone done;
        ~Transfer() {
            if (easy) curl_easy_cleanup(easy);
            curl_slist_free_all(headers);
        }
    };

    CurlHttpOptions options;
    bool global_ready = false;
    CURLM* multi = nullptr;
    std::vector<std::unique_ptr<Transfer>> transfers;

    explicit Impl(CurlHttpOptions o) : options(std::move(o)) {
        // libcurl counts its initialisations, so each client may take and give back its own.
        global_ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
        if (global_ready) multi = curl_multi_init();
    }

    ~Impl() {
        for (auto& t : transfers) curl_multi_remove_handle(multi, t->easy);
        transfers.clear();
        if (multi) curl_multi_cleanup(multi);
        if (global_ready) curl_global_cleanup();
    }

    CURLcode configure(Transfer& t, const HttpRequest& request) {
        CURL* e = t.easy;
        CURLcode rc = CURLE_OK;
        auto set = [&rc](CURLcode r) {
            if (rc == CURLE_OK) rc = r;
        };
        set(curl_easy_setopt(e, CURLOPT_URL, t.url.c_str()));
        set(curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "https"));
        set(curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "https"));
        set(curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L));
        set(curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L));
        set(curl_easy_setopt(e, CURLOPT_SSLVERSION, static_cast<long>(CURL_SSLVERSION_TLSv1_2)));
        if (!options.ca_file.empty()) set(curl_easy_setopt(e, CURLOPT_CAINFO, options.ca_file.c_str()));
        set(curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, options.connect_timeout_ms));
        set(curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, options.total_timeout_ms));
        set(curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L));  // timeouts must not raise signals in the game
        // A request that ends (or is dropped) while its name is still being looked up leaves the lookup
        // thread behind instead of waiting for it on the frame.
        set(curl_easy_setopt(e, CURLOPT_QUICK_EXIT, 1L));
        set(curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &discard_body));
        set(curl_easy_setopt(e, CURLOPT_PRIVATE, &t));

        if (request.method == "GET") {
            set(curl_easy_setopt(e, CURLOPT_HTTPGET, 1L));
        } else {
            if (request.method != "POST") set(curl_easy_setopt(e, CURLOPT_CUSTOMREQUEST, request.method.c_str()));
            set(curl_easy_setopt(e, CURLOPT_POST, 1L));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDS, t.body.data()));
            set(curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t.body.size())));
        }

        // An empty "Expect:" keeps libcurl from waiting a second for a "100 Continue" on larger bodies.
        std::vector<std::string> lines{"Expect:"};
        for (const auto& [name, value] : request.headers) lines.push_back(name + ": " + value);
        for (const std::string& line : lines) {
            curl_slist* grown = curl_slist_append(t.headers, line.c_str());
            if (!grown) return CURLE_OUT_OF_MEMORY;
            t.headers = grown;
        }
        set(curl_easy_setopt(e, CURLOPT_HTTPHEADER, t.headers));
        return rc;
    }
};

CurlHttpClient::CurlHttpClient(SceneTree& tree, CurlHttpOptions options)
    : tree_(tree), impl_(std::make_unique<Impl>(std::move(options))) {
    tree_.add_updatable(this);
}

CurlHttpClient::~CurlHttpClient() {
    tree_.remove_updatable(this);
}

HttpStartResult CurlHttpClient::start(HttpRequest request, HttpDone done) {
    Impl& m = *impl_;
    if (!m.multi) return {HttpStart::FAILED, CURLE_FAILED_INIT};
    if (!is_https_url(request.url)) return {HttpStart::FAILED, CURLE_UNSUPPORTED_PROTOCOL};
    for (const auto& [name, value] : request.headers)
        if (has_line_break(name) || has_line_break(value)) return {HttpStart::FAILED, CURLE_BAD_FUNCTION_ARGUMENT};
    if (m.transfers.size() >= m.options.max_in_flight) return {HttpStart::BUSY, 0};

    auto t = std::make_unique<Impl::Transfer>();
    t->easy = curl_easy_init();
    if (!t->easy) return {HttpStart::FAILED, CURLE_FAILED_INIT};
    t->url = std::move(request.url);
    t->body = std::move(request.body);
    t->done = std::move(done);
    if (const CURLcode rc = m.configure(*t, request); rc != CURLE_OK) return {HttpStart::FAILED, rc};
    if (curl_multi_add_handle(m.multi, t->easy) != CURLM_OK) return {HttpStart::FAILED, CURLE_FAILED_INIT};
    m.transfers.push_back(std::move(t));
    return {HttpStart::STARTED, 0};
}

void CurlHttpClient::poll() {
    Impl& m = *impl_;
    if (m.transfers.empty()) return;
    // Walking every transfer costs about a microsecond each, so a frame in which no socket is ready
    // and no timer of libcurl's is due (most frames while answers are awaited) skips the walk.
    long due_ms = -1;
    curl_multi_timeout(m.multi, &due_ms);
    if (due_ms != 0) {
        int ready = 0;
        if (curl_multi_wait(m.multi, nullptr, 0, 0, &ready) == CURLM_OK && ready == 0) return;
    }
    int running = 0;
    curl_multi_perform(m.multi, &running);

    // Completions run once libcurl's list is read, since they may start new requests.
    std::vector<std::pair<HttpDone, HttpResult>> finished;
    int left = 0;
    while (CURLMsg* msg = curl_multi_info_read(m.multi, &left)) {
        if (msg->msg != CURLMSG_DONE) continue;
        CURL* easy = msg->easy_handle;
        HttpResult result;
        if (msg->data.result == CURLE_OK) curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &result.status);
        else result.error = static_cast<int>(msg->data.result);
        curl_multi_remove_handle(m.multi, easy);
        auto it = std::find_if(m.transfers.begin(), m.transfers.end(), [easy](const auto& t) { return t->easy == easy; });
        if (it == m.transfers.end()) continue;
        finished.emplace_back(std::move((*it)->done), result);
        // Swap-and-pop: the order of arrival is not kept anyway.
        std::iter_swap(it, m.transfers.end() - 1);
        m.transfers.pop_back();
    }
    for (auto& [done, result] : finished)
        if (done) done(result);
}

std::size_t CurlHttpClient::in_flight() const {
    return impl_->transfers.size();
}

}  // namespace eng
