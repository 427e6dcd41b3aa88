// The hero's rest, pocket portal and the animations other parts ask for.
#include "core/ability.hpp"
#include "core/c_pan.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/services/analytics_service.hpp"
#include "core/services/audio_service.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "dungeon/hero/hero_actor.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"
#include "engine/timer.hpp"

namespace game {

// ---- rest ------------------------------------------------------------------------------------------

void HeroActor::begin_rest() {
    // Resting is this pose, the state and the running timer together; end_rest undoes all three,
    // so a change to one belongs in both methods.
    sprite_->play("rest");
    character_state_ = CharacterState::RESTING;
    rest_timer_->start();
}

void HeroActor::end_rest() {
    sprite_->play("default");
    character_state_ = CharacterState::EXPLORING;
    rest_timer_->stop();
}

// One rest tick does one of two things: with the abacus owned it pays gold and never heals,
// otherwise it heals a hero below full health. Either way the torch pays the same burn.
void HeroActor::on_rest_timer_timeout() {
    // Only while the floor is played: no healing, light or gold behind a dialog, the loot window or
    // a trip to the village.
    if (game_.game_manager().state.current_state() != GameState::State::EXPLORE || !on_home_screen()) return;
    TorchlightManager& light = game_.torchlight();
    // With no torchlight left the tick ends here, so player_rested is not sent either.
    if (light.current_torchlight() <= 0) return;
    Character* hero = game_.game_manager().hero.get();
    if (!hero || !hero->stats || !hero->modified_stats) return;
    const double burn = game_.c_pan().torchlight_consumed_per_rest_step;
    std::shared_ptr<Item> abacus = hero->inventory ? hero->inventory->get_owned_item(ABACUS_ITEM) : nullptr;
    if (abacus) {
        // An abacus without a first ability pays 0 gold, yet the tick still burns light.
        const int gold =
            abacus->abilities.empty() || !abacus->abilities.front() ? 0 : abacus->abilities.front()->effect_amount;
        game_.wallet().add_gold(gold);
        light.consume_torchlight(burn);
    } else if (hero->stats->current_hp < hero->modified_stats->max_hp) {
        hero->dungeon_heal(game_.c_pan().health_restored_per_rest_step);
        light.consume_torchlight(burn);
        game_.audio().play_sfx(SfxSlot::RESTORE_HP);
    }
    // Sent for a hero at full health without the abacus too, although that tick healed nothing and
    // burned no light.
    game_.signal_bus().player_rested.emit();
}

// ---- pocket portal -----------------------------------------------------------------------------------

eng::Task<> HeroActor::pocket_portal() {
    SignalBus& bus = game_.signal_bus();
    // Set here but cleared at the end of portal_animation, so the flag covers both the animation
    // and the wipe.
    is_using_portal_ = true;
    game_.audio().play_sfx(SfxSlot::EQUIP);
    bus.portal_used.emit();
    // portal_animation sends this signal once the sprite has finished; only then does the wipe
    // start, and the village loads after the wipe has ended.
    co_await bus.portal_anim_finished;
    bus.circle_wipe_in.emit();
    co_await bus.circle_wipe_in_finished;
    game_.analytics().write_portal_use();
    // The floor stays standing for the return.
    bus.load_village_screen.emit(GlobalEnums::VillageLoadState::PORTAL);
}

eng::Task<> HeroActor::portal_animation() {
    SignalBus& bus = game_.signal_bus();
    sprite_->play("portal");
    (void)portal_shake();
    // The shake started above is not awaited; it runs beside the animation on its own one-second
    // delay.
    co_await sprite_->animation_finished;
    bus.portal_anim_finished.emit();
    // The last portal frame stays up until the wipe that pocket_portal asks for has finished, so
    // the hero isn't seen back in the default pose.
    co_await bus.circle_wipe_in_finished;
    sprite_->play("default");
    is_using_portal_ = false;
}

eng::Task<> HeroActor::portal_shake() {
    co_await eng::wait(PORTAL_SHAKE_AT);
    game_.signal_bus().shake_screen.emit(0, PORTAL_SHAKE_UD, 1);
}

// ---- level-up, death and the reactions ------------------------------------------------------------------

eng::Task<> HeroActor::level_up_animation() {
    resized_->hide();
    gain_loss_->hide();
    level_up_->show();
    level_up_->play("default");
    co_await level_up_->animation_finished;
    level_up_->hide();
    // Announced before the two usual sprites are shown again.
    game_.signal_bus().level_up_animation_finished.emit();
    resized_->show();
    gain_loss_->show();
}

eng::Task<> HeroActor::death_animation() {
    // No other pose follows, so the sprite is left as the death animation ends.
    sprite_->play("death");
    co_await sprite_->animation_finished;
    game_.signal_bus().hero_death_animation_finished.emit();
}

void HeroActor::play_reaction(std::string_view animation) {
    // From its first frame again, also when the same reaction is still showing.
    gain_loss_->stop();
    gain_loss_->play(std::string(animation));
}

// The new tier alone picks the animation, whether the light rose or fell to it; NONE leaves a
// showing reaction untouched.
void HeroActor::on_torchlight_tier_changed(TorchlightTier tier) {
    switch (tier) {
        case TorchlightTier::HIGH:
            play_reaction("torch-bright-gain");
            break;
        case TorchlightTier::NORMAL:
            play_reaction("torch-mid-gain");
            break;
        case TorchlightTier::LOW:
            play_reaction("torch-dark-gain");
            break;
        case TorchlightTier::NONE:
            break;
    }
}

}  // namespace game
