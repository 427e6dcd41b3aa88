#pragma once
// Values that a deployment changes without a rebuild (service addresses, keys): one flat JSON object
// of named values, res/Config/settings.json (its keys are listed in res/Config/README.md), any of
// which an environment variable may override. Some values are secrets, so nothing here ever logs a
// value; console lines name only keys and files.
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace eng {

class Settings {
public:
    // The settings file, under the res/ folder.
    static constexpr std::string_view RESOURCE_PATH = "Config/settings.json";

    Settings() = default;
    // `values` must be a JSON object; anything else gives no settings.
    explicit Settings(nlohmann::json values);

    // Reads `file`. A missing file, one that is not JSON, or one that is not an object gives no
    // settings, with one console line.
    static Settings load(const std::filesystem::path& file);

    // The text under `key`; when the environment variable `env_var` is set (even to nothing, which
    // is how a build turns a feature off) it wins. Empty when neither holds text; a value of another
    // type is reported (by key) and reads as empty.
    std::string text(std::string_view key, std::string_view env_var = {}) const;

private:
    nlohmann::json values_ = nlohmann::json::object();
};

}  // namespace eng
