/*
 * Checks addresses before a browser sees them, and gives headless runs a platform that only
 * records them. open_url passes the text through is_web_address; a refused address is shown on the
 * console by way of printable, while an accepted one goes to the virtual launch_url, whose result
 * becomes open_url's own. launch_url does no checking itself, so callers must come in through
 * open_url.
 */
#include "engine/platform.hpp"

#include "engine/console.hpp"

namespace eng {

namespace {
// Only `s` is folded to lower case, so `prefix` must already be in lower case.
bool starts_with_no_case(std::string_view s, std::string_view prefix) {
    if (s.size() < prefix.size()) return false;
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = s[i];
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        if (c != prefix[i]) return false;
    }
    return true;
}

// The refused text as it may be shown on a console line: control characters masked, length capped.
std::string printable(std::string_view s) {
    constexpr std::size_t MAX_SHOWN = 80;
    std::string out;
    for (const char c : s.substr(0, MAX_SHOWN))
        out += static_cast<unsigned char>(c) < ' ' || c == 0x7f ? '?' : c;
    if (s.size() > MAX_SHOWN) out += "...";
    return out;
}
}  // namespace

bool is_web_address(std::string_view address) {
    std::string_view rest;
    if (starts_with_no_case(address, "https://")) rest = address.substr(8);
    else if (starts_with_no_case(address, "http://")) rest = address.substr(7);
    else return false;
    // Compared as unsigned, so bytes from 0x80 up pass even where plain char is signed.
    for (const char c : address)
        if (static_cast<unsigned char>(c) <= ' ' || c == 0x7f) return false;
    const std::size_t host_end = rest.find_first_of("/?#");
    const std::string_view authority = rest.substr(0, host_end);
    // A host is there (user information before an '@' does not count as one).
    const std::size_t at = authority.rfind('@');
    const std::string_view host = at == std::string_view::npos ? authority : authority.substr(at + 1);
    return !host.empty() && host.front() != ':';
}

bool Platform::open_url(std::string_view address) {
    if (!is_web_address(address)) {
        log_warn("Platform", "not opening \"" + printable(address) + "\": only http and https addresses are opened");
        return false;
    }
    return launch_url(std::string(address));
}

bool Platform::is_debug_build() {
#ifdef NDEBUG
    return false;
#else
    return true;
#endif
}

bool NullPlatform::launch_url(const std::string& address) {
    log_info("Platform", "no browser here; would open " + address);
    opened_.push_back(address);
    return true;
}

}  // namespace eng
