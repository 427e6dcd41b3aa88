/*
 * Reads settings from a JSON object file and hands them out as text, with an optional environment
 * variable taking precedence over the file. Failures are logged and give empty results instead of
 * exceptions, so callers need to handle empty text.
 */
#include "engine/settings.hpp"

#include <cstdlib>
#include <fstream>
#include <sstream>

#include <fmt/format.h>

#include "engine/console.hpp"

namespace eng {

namespace {
constexpr std::string_view LOG = "Settings";
}  // namespace

Settings::Settings(nlohmann::json values) {
    if (values.is_object()) values_ = std::move(values);
}

Settings Settings::load(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log_warn(LOG, fmt::format("cannot read {}; every setting is empty", file.string()));
        return {};
    }
    std::ostringstream text;
    text << in.rdbuf();
    // With false as the last argument a syntax error yields a discarded value instead of throwing.
    nlohmann::json data = nlohmann::json::parse(text.str(), nullptr, false);
    if (data.is_discarded() || !data.is_object()) {
        log_warn(LOG, fmt::format("{} is not a JSON object; every setting is empty", file.string()));
        return {};
    }
    return Settings(std::move(data));
}

std::string Settings::text(std::string_view key, std::string_view env_var) const {
    // A variable that is set but empty still overrides the file.
    if (!env_var.empty())
        if (const char* from_env = std::getenv(std::string(env_var).c_str())) return from_env;
    const auto it = values_.find(key);
    if (it == values_.end()) return {};
    if (!it->is_string()) {
        log_warn(LOG, fmt::format("\"{}\" should be text; it reads as empty", key));
        return {};
    }
    return it->get<std::string>();
}

}  // namespace eng
