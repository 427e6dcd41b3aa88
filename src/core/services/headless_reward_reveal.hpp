#pragma once
// A reward reveal without pictures, for headless play and tests until the in-run interface draws its
// own: the same steps and waits as the drawn reveal. As it opens it takes the next waiting goal (or
// frees itself when none waits) and sets the state to MESSAGE (unless DEAD). The first "interact"
// claims the goal and shows what the claim unlocked; after the reveal's fades the second "interact"
// slides it out, and once the slide has finished the reward queue goes on. Interactions are ignored
// while the input is locked or the pause menu is open.
#include <memory>
#include <optional>

#include "core/reward_unlock_manager.hpp"
#include "engine/canvas_item.hpp"
#include "engine/task.hpp"

namespace game {

class Game;
class RecordingRunScreens;

class HeadlessRewardReveal final : public eng::CanvasItem {
public:
    enum class Phase { COVERED, REVEALING, REVEALED, CLOSING };
    // After the claim: the title texts fade out, the revealed item holds, the cover fades out and the
    // details fade in, one after another.
    static constexpr double TITLE_FADE_SECONDS = 0.25;
    static constexpr double REVEAL_HOLD_SECONDS = 1.0;
    static constexpr double COVER_FADE_SECONDS = 0.25;
    static constexpr double DETAILS_FADE_SECONDS = 0.25;

    HeadlessRewardReveal(Game& game, RecordingRunScreens& screens);
    const char* type_name() const override { return "HeadlessRewardReveal"; }

    Phase phase() const { return phase_; }
    const std::optional<RewardUnlockManager::PendingReward>& reward() const { return reward_; }
    // What the claim unlocked; null before it and when it unlocked no item.
    const std::shared_ptr<Item>& shown_item() const { return shown_item_; }

protected:
    void ready() override;
    void process(double delta) override;

private:
    // The game's services are gone once the game is; the tree may outlive it.
    bool game_alive() const { return !game_life_.expired(); }
    eng::Task<> reveal();
    eng::Task<> close();

    Game& game_;
    RecordingRunScreens& screens_;
    std::weak_ptr<void> game_life_;
    Phase phase_ = Phase::COVERED;
    std::optional<RewardUnlockManager::PendingReward> reward_;
    std::shared_ptr<Item> shown_item_;
};

}  // namespace game
