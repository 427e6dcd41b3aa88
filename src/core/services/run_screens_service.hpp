#pragma once
// What the core asks of the in-run interface. Most of that subsystem only listens on the bus; the one
// thing the core makes of it is the reward reveal that the reward queue opens per unclaimed goal.
// The in-run interface implements it; until it exists, RecordingRunScreens stands in.
#include <memory>
#include <string>
#include <string_view>

#include "core/services/service_call_log.hpp"
#include "engine/object.hpp"

namespace eng {
class CanvasItem;
}

namespace game {

class Game;

class RunScreensService {
public:
    virtual ~RunScreensService() = default;

    // A new reward reveal, not yet in the tree. The reward queue adds it under the first node of the
    // group "overlay_message_canvas" and slides it in; once added, it takes the next unclaimed quest
    // (or, with none left, achievement), frees itself at once if there is none, and on closing emits
    // claim_another_quest.
    virtual std::unique_ptr<eng::CanvasItem> make_reward_reveal() = 0;
};

// Hands out headless reward reveals named "overlay_quest_reward" (see HeadlessRewardReveal), which
// play the reveal's rules without drawing anything and record what each one showed.
class RecordingRunScreens final : public RunScreensService, public ServiceCallLog, public eng::Object {
public:
    static constexpr std::string_view REWARD_REVEAL_NAME = "overlay_quest_reward";

    explicit RecordingRunScreens(Game& game) : ServiceCallLog("RunScreens"), game_(game) {}
    std::unique_ptr<eng::CanvasItem> make_reward_reveal() override;

    // Called by a headless reveal on its first interaction: logs "reward_revealed" with the goal
    // ("quest goblin_slayer") and the item shown, or "no item".
    void reward_revealed(std::string_view goal, std::string_view item);

private:
    Game& game_;
};

}  // namespace game
