#pragma once
// What the reward queue and the reward reveal need of a service whose completed goals wait for the
// reveal at the end of a run: the quest service and the achievement service each provide it, and the
// game hands both to the reward unlock service once they exist.
#include <optional>
#include <string>

namespace game {

class RewardGoals {
public:
    virtual ~RewardGoals() = default;

    // Some completed goal's reward still waits to be revealed.
    virtual bool has_unclaimed() const = 0;
    // Removes the oldest waiting goal's id from the waiting list and returns it; nullopt when none waits.
    virtual std::optional<std::string> take_first_unclaimed() = 0;
    // Claims a goal taken off the list: marks it claimed and applies its reward. An unlock reward that
    // needs no waiting is applied before the call returns, so the unlock it made can be read at once.
    virtual void claim(const std::string& id) = 0;
};

}  // namespace game
