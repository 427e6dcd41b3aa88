#pragma once
// What the core asks of the in-run interface. Most of that subsystem only listens on the bus; the one
// thing the core makes of it is the reward reveal that the reward queue opens per unclaimed goal.
// The in-run interface implements it; until it exists, RecordingRunScreens stands in.
#include <memory>
#include <string_view>

#include "core/services/service_call_log.hpp"

namespace eng {
class CanvasItem;
}

namespace game {

class RunScreensService {
public:
    virtual ~RunScreensService() = default;

    // A new reward reveal, not yet in the tree. The reward queue adds it under the first node of the
    // group "overlay_message_canvas" and slides it in; once added, it takes the next unclaimed quest
    // (or, with none left, achievement), frees itself at once if there is none, and on closing emits
    // claim_another_quest.
    virtual std::unique_ptr<eng::CanvasItem> make_reward_reveal() = 0;
};

// Hands out empty canvas items named "overlay_quest_reward".
class RecordingRunScreens final : public RunScreensService, public ServiceCallLog {
public:
    static constexpr std::string_view REWARD_REVEAL_NAME = "overlay_quest_reward";

    RecordingRunScreens() : ServiceCallLog("RunScreens") {}
    std::unique_ptr<eng::CanvasItem> make_reward_reveal() override;
};

}  // namespace game
