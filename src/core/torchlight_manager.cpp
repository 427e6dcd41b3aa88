/*
 * Keeps the torch meter as whole units and turns its changes into events. Steps arrive through
 * record_move and gifts through add_torchlight, while reset restores a fixed level; an accepted
 * change then goes through apply_torchlight_change, which announces a new tier first and the
 * amount second. current_tier_ remembers the last tier handled, so a change within one tier
 * announces only the amount. The services are looked up at each use, and each may be absent.
 */
#include "core/torchlight_manager.hpp"

#include <algorithm>
#include <cmath>

#include <fmt/format.h>

#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/combat_readings.hpp"
#include "core/combat_services.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

// Whole units add up exactly where doubles may not: four costs of 0.25 take exactly 1,000,000
// units, so the tier bounds are met precisely.
constexpr std::int64_t UNITS_PER_LIGHT = 1'000'000;
constexpr std::int64_t MAX_UNITS = 75 * UNITS_PER_LIGHT;
constexpr std::string_view LOG = "Torchlight";

// Text of an amount without binary noise: 15 as "15", 0.25 as "0.25".
std::string light_text(std::int64_t units) {
    std::string text = fmt::format("{}.{:06}", units / UNITS_PER_LIGHT, std::abs(units % UNITS_PER_LIGHT));
    // Division truncates toward zero, so -250,000 units print as "0.250000" and lose their sign;
    // from -1 downward the whole part carries it.
    if (units < 0 && units > -UNITS_PER_LIGHT) text.insert(0, "-");
    while (text.back() == '0') text.pop_back();
    if (text.back() == '.') text.pop_back();
    return text;
}

double to_light(std::int64_t units) {
    return static_cast<double>(units) / static_cast<double>(UNITS_PER_LIGHT);
}

}  // namespace

std::int64_t TorchlightManager::to_units(double amount) {
    // Far beyond any amount the meter can hold, yet safe to add to it.
    constexpr double LIMIT = 1e12;
    // The limit gives at most 1e18 units, which fits in 64 bits with room to add the meter. NaN
    // passes through the clamp, so callers must reject it first.
    return static_cast<std::int64_t>(std::llround(std::clamp(amount, -LIMIT, LIMIT) * UNITS_PER_LIGHT));
}

TorchlightTier TorchlightManager::tier_for_units(std::int64_t units) {
    if (units <= 0) return TorchlightTier::NONE;
    // A bound belongs to the tier below it; one unit more reaches the next tier.
    if (units <= TIER_LOW_CROUTONS * UNITS_PER_LIGHT) return TorchlightTier::LOW;
    if (units <= TIER_HIGH_CROUTONS * UNITS_PER_LIGHT) return TorchlightTier::NORMAL;
    return TorchlightTier::HIGH;
}

TorchlightTier TorchlightManager::tier_for_value(double value) {
    if (std::isnan(value)) return TorchlightTier::NONE;
    return tier_for_units(to_units(value));
}

double TorchlightManager::current_torchlight() const {
    return to_light(units_);
}

int TorchlightManager::get_lit_croutons() const {
    const std::int64_t clamped = std::clamp<std::int64_t>(units_, 0, MAX_UNITS);
    // Adding half a unit of light rounds to nearest: 499,999 units light no crouton, 500,000 light
    // one. The meter can thus show none while the tier is still LOW.
    return static_cast<int>((clamped + UNITS_PER_LIGHT / 2) / UNITS_PER_LIGHT);
}

void TorchlightManager::set_current_torchlight(double amount) {
    if (!std::isfinite(amount)) {
        eng::log_warn(LOG, "refused a torchlight amount that is not a number");
        return;
    }
    // This only stores the value. No event is sent, and current_tier_ is compared with it at the
    // next apply_torchlight_change.
    units_ = std::clamp<std::int64_t>(to_units(amount), 0, MAX_UNITS);
}

void TorchlightManager::record_move(int amount) {
    // The step counts even when it costs no light.
    if (GameProgress* progress = combat_services().game_progress) progress->steps_taken_this_run += amount;
    if (!readings::steps_spend_light()) return;
    consume_torchlight();
}

void TorchlightManager::consume_torchlight() {
    const CPan* panel = combat_services().c_pan;
    consume_torchlight(panel ? panel->torchlight_consumed_per_step : CPan{}.torchlight_consumed_per_step);
}

void TorchlightManager::consume_torchlight(double used_torchlight) {
    const auto& services = combat_services();
    if (services.c_pan && services.c_pan->dev_mode) return;
    if (!std::isfinite(used_torchlight) || used_torchlight < 0.0) {
        // A negative cost would give light past the top of the meter.
        eng::log_warn(LOG, "refused a torchlight cost that is negative or not a number");
        return;
    }
    std::int64_t used = to_units(used_torchlight);
    Character* hero = readings::hero();
    // Halving rounds up, so a cost of 3 units becomes 2 and a cost of 1 stays 1: a real cost never
    // becomes free.
    if (hero && hero->holds_item(DAWN_TABLET_ITEM)) used = (used + 1) / 2;
    units_ = std::max<std::int64_t>(units_ - used, 0);
    apply_torchlight_change();
}

void TorchlightManager::add_torchlight(double amount) {
    if (!std::isfinite(amount)) {
        eng::log_warn(LOG, "refused a torchlight gift that is not a number");
        return;
    }
    const std::int64_t added = to_units(amount);
    // A negative amount lowers the meter, down to zero at most. The log below reports the amount
    // asked for, not what fitted.
    units_ = std::clamp<std::int64_t>(units_ + added, 0, MAX_UNITS);
    apply_torchlight_change();
    eng::log_info(LOG, "You added torchlight: " + light_text(added));
}

void TorchlightManager::reset() {
    // Exactly on the bound, so tier_for_units reports a tier below HIGH.
    units_ = TIER_HIGH_CROUTONS * UNITS_PER_LIGHT;
    apply_torchlight_change();
}

std::string TorchlightManager::get_tier_label(TorchlightTier tier) {
    switch (tier) {
        case TorchlightTier::NONE:
            return eng::TranslationService::global().tr("torch_tier_none");
        case TorchlightTier::LOW:
            return eng::TranslationService::global().tr("torch_tier_low");
        case TorchlightTier::NORMAL:
            return eng::TranslationService::global().tr("torch_tier_normal");
        case TorchlightTier::HIGH:
            return eng::TranslationService::global().tr("torch_tier_high");
    }
    return eng::TranslationService::global().tr("torch_tier_unknown");
}

void TorchlightManager::apply_torchlight_change() {
    // Runs up to its first wait (only the first darkness waits), so the tier event comes first.
    (void)check_tier_change();
    if (SignalBus* bus = combat_services().signal_bus) bus->torchlight_changed.emit(to_light(units_));
}

eng::Task<void> TorchlightManager::check_tier_change() {
    const TorchlightTier tier = tier_for_units(units_);
    if (tier == current_tier_) co_return;
    // Stored before emitting, so a listener that changes the light again is compared with the new
    // tier.
    current_tier_ = tier;
    const CombatServices& services = combat_services();
    if (services.signal_bus) services.signal_bus->torchlight_tier_changed.emit(current_tier_);
    if (Character* hero = readings::hero()) hero->calc_modified_stats();

    GameProgress* progress = services.game_progress;
    if (tier != TorchlightTier::NONE || !progress || progress->showed_low_light_enemies_warning) co_return;
    auto& text = eng::TranslationService::global();
    const std::string message =
        text.tr("notif_danger_dark_1") + get_tier_label(TorchlightTier::NONE) + text.tr("notif_danger_dark_2");
    if (services.signal_bus) services.signal_bus->show_notification.emit(message);
    // Set before the wait, so a second darkness within those two seconds does not start another
    // warning.
    progress->showed_low_light_enemies_warning = true;
    co_await eng::wait(2.0);
    // The installed set may have changed during the wait.
    const CombatServices& later = combat_services();
    if (later.signal_bus) later.signal_bus->display_tutorial_arrow.emit("quest", 5);
    if (!later.accept_quest || !later.accept_quest(TORCH_QUEST))
        eng::log_info(LOG, "Failed to set quest to: " + std::string(TORCH_QUEST));
}

}  // namespace game
