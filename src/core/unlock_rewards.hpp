#pragma once
// What quest and achievement rewards need from the reward-unlock service: lasting unlocks of items,
// classes and cosmetics, and whether a reward pool still has something to give. The game hands the
// unlock service in behind this interface once it exists.
#include <optional>
#include <string>
#include <string_view>

#include "core/fwd.hpp"

namespace game {

class UnlockRewards {
public:
    virtual ~UnlockRewards() = default;

    // Unlocks one locked path of the pool, picked at random; returns it, or "" when the pool is unknown
    // or used up.
    virtual std::string unlock_random_from_pool(const std::string& pool_id) = 0;
    virtual void unlock_item(const std::string& item_path) = 0;
    virtual void unlock_class(const std::string& class_path) = 0;
    virtual void unlock_cosmetic(const std::string& cosmetic_path) = 0;
    // Whether any of the three lists holds the path.
    virtual bool is_unlocked(const std::string& path) const = 0;
    // False for an unknown pool; otherwise whether one of its paths is still locked.
    virtual bool pool_has_available_items(const std::string& pool_id) const = 0;
};

// A reward's text value; reported on `log` and skipped when it is not a text.
std::optional<std::string> reward_text(const Dict& rewards, std::string_view key, std::string_view log);

// The unlock part of a reward map (a pool draw, then an item, a class and a cosmetic), shared by
// quests and achievements. `pool_line` starts the line logged for the pool draw.
void apply_unlock_rewards(const Dict& rewards, UnlockRewards* unlocks, std::string_view log,
                          std::string_view pool_line, std::string_view owner);

}  // namespace game
