/*
 * Runs a four-phase exchange from per-frame polling and two coroutines that are started and not
 * awaited. process() acts only in COVERED and REVEALED, and it moves the phase on before starting
 * a coroutine, so a press during REVEALING or CLOSING does nothing. reveal() gives control back by
 * setting REVEALED, while close() ends by telling the reward queue to go on.
 */
#include "core/services/headless_reward_reveal.hpp"

#include <string>

#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/item.hpp"
#include "core/services/animator_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/services/run_screens_service.hpp"
#include "engine/input.hpp"
#include "engine/scene_tree.hpp"

namespace game {

HeadlessRewardReveal::HeadlessRewardReveal(Game& game, RecordingRunScreens& screens)
    : eng::CanvasItem(std::string(RecordingRunScreens::REWARD_REVEAL_NAME)),
      game_(game),
      screens_(screens),
      game_life_(screens.life_token()) {}

void HeadlessRewardReveal::ready() {
    if (!game_alive()) return;
    reward_ = game_.reward_unlocks().take_next_reward();
    if (!reward_) {
        queue_free();
        return;
    }
    GameState& state = game_.game_manager().state;
    if (state.current_state() != GameState::State::DEAD) state.set_current_state(GameState::State::MESSAGE);
}

void HeadlessRewardReveal::process(double) {
    // An empty reward_ means ready() had nothing to take, so the dereferences below rely on this
    // check.
    if (!game_alive() || !reward_ || is_queued_for_deletion()) return;
    const GameManager& manager = game_.game_manager();
    if (manager.input_locked || manager.current_esc_state == GameState::ESCState::ESC_MENU) return;
    if (!tree()->input().is_action_just_pressed("interact")) return;

    if (phase_ == Phase::COVERED) {
        phase_ = Phase::REVEALING;
        // The claim happens on the press itself, ahead of the fades.
        shown_item_ = game_.reward_unlocks().claim_reward(*reward_);
        const bool quest = reward_->kind == RewardUnlockManager::GoalKind::QUEST;
        screens_.reward_revealed((quest ? "quest " : "achievement ") + reward_->id,
                                 shown_item_ ? shown_item_->info.name : "no item");
        (void)reveal();
    } else if (phase_ == Phase::REVEALED) {
        phase_ = Phase::CLOSING;
        game_.audio().play_sfx(SfxSlot::SELECT_BUTTON);
        (void)close();
    }
}

eng::Task<> HeadlessRewardReveal::reveal() {
    // The waits add up to 0.25 + 1.0 + 0.25 + 0.25 = 1.75 seconds before a second press counts.
    co_await eng::wait(TITLE_FADE_SECONDS);
    co_await eng::wait(REVEAL_HOLD_SECONDS);
    co_await eng::wait(COVER_FADE_SECONDS);
    co_await eng::wait(DETAILS_FADE_SECONDS);
    phase_ = Phase::REVEALED;
}

eng::Task<> HeadlessRewardReveal::close() {
    // The slide frees this reveal at the end of the frame it finishes in; the rest runs before that.
    co_await game_.animator().overlay_woosh_out(this);
    // The game may have ended during the slide, so its token is tested again after the wait.
    if (game_alive()) game_.reward_unlocks().reward_reveal_closed();
}

}  // namespace game
