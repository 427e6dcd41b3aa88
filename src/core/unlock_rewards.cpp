/*
 * Carries out the unlock part of a reward map through the unlock service it is handed. reward_text
 * turns a key into an optional text and apply_unlock_rewards acts on the texts it gets, so a
 * malformed reward costs that one unlock and the others still go through.
 */
#include "core/unlock_rewards.hpp"

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "core/reward_keys.hpp"
#include "engine/console.hpp"

namespace game {

// A missing key is normal and stays silent; a value of another type is warned about. Both give
// nullopt.
std::optional<std::string> reward_text(const Dict& rewards, std::string_view key, std::string_view log) {
    auto found = rewards.find(key);
    if (found == rewards.end()) return std::nullopt;
    if (!found->is_string()) {
        eng::log_warn(log, fmt::format("reward \"{}\" should be a text; it is skipped", key));
        return std::nullopt;
    }
    return found->get<std::string>();
}

void apply_unlock_rewards(const Dict& rewards, UnlockRewards* unlocks, std::string_view log,
                          std::string_view pool_line, std::string_view owner) {
    const bool has_unlock = rewards.contains(reward_key::UNLOCK_ITEM_POOL) ||
                            rewards.contains(reward_key::UNLOCK_ITEM) || rewards.contains(reward_key::UNLOCK_CLASS) ||
                            rewards.contains(reward_key::UNLOCK_COSMETIC);
    if (has_unlock && !unlocks)
        eng::log_warn(log, fmt::format("no unlock service: the {}'s unlock reward is lost", owner));
    // Read before the null check below, so the draw is logged even without a service, with nothing
    // after the colon.
    if (auto pool = reward_text(rewards, reward_key::UNLOCK_ITEM_POOL, log)) {
        const std::string path = unlocks ? unlocks->unlock_random_from_pool(*pool) : std::string();
        eng::log_info(log, fmt::format("{} {}: {}", pool_line, *pool, path));
    }
    if (!unlocks) return;
    if (auto path = reward_text(rewards, reward_key::UNLOCK_ITEM, log)) unlocks->unlock_item(*path);
    if (auto path = reward_text(rewards, reward_key::UNLOCK_CLASS, log)) unlocks->unlock_class(*path);
    if (auto path = reward_text(rewards, reward_key::UNLOCK_COSMETIC, log)) unlocks->unlock_cosmetic(*path);
}

}  // namespace game
