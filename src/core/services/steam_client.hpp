#pragma once
// The store client the game registers with at start-up. The game only prints what it answers; nothing
// else depends on it. OfflineSteam is our own provider for builds without the store client: it never
// runs and has no identity.
#include <cstdint>
#include <optional>
#include <string>

namespace game {

class SteamClient {
public:
    virtual ~SteamClient() = default;

    // Registers the game under its application id. Returns whether the client runs.
    virtual bool init(std::uint32_t app_id) = 0;
    virtual bool is_running() const = 0;
    // The player's identity; 0 and "" while the client is not running.
    virtual std::uint64_t steam_id() const = 0;
    virtual std::string persona_name() const = 0;
};

class OfflineSteam final : public SteamClient {
public:
    bool init(std::uint32_t app_id) override {
        app_id_ = app_id;
        return false;
    }
    bool is_running() const override { return false; }
    std::uint64_t steam_id() const override { return 0; }
    std::string persona_name() const override { return {}; }

    // The id the game registered with, once it did.
    std::optional<std::uint32_t> app_id() const { return app_id_; }

private:
    std::optional<std::uint32_t> app_id_;
};

}  // namespace game
