/*
 * Builds the item texts of abilities that do nothing in battle, and registers their classes by
 * name. Each generate_desc stores a translated text in `description`; where the text holds a
 * chance or an amount, generate_upgrade_desc returns the same text with the change in place of the
 * number. Both of these go through one shared helper, so they fill the same placeholders.
 */
#include "core/marker_abilities.hpp"

#include <memory>

#include "core/torchlight_manager.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {


// `stat_hole` is the placeholder's name inside the text and `stat_key` the translation key whose
// text fills it: for the critical hit, {max_attack} receives the translation of
// "stat_maximum_attack". `chance` arrives already formatted, which lets a single value and a
// transition use the same helper.
std::string chance_text(std::string_view key, std::string_view stat_hole, std::string_view stat_key,
                        std::string chance) {
    return eng::tr(key, {{std::string(stat_hole), eng::tr(stat_key)},
                         {"chance", std::move(chance)},
                         {"chance_to", eng::tr("chance_to")}});
}

std::string invest_text(std::string amount) {
    return eng::tr("ability_invest_desc",
                   {{"amount", std::move(amount)}, {"gold", eng::tr("stat_gold")}, {"hp", eng::tr("stat_hp")}});
}

}  // namespace

// The static local runs its lambda on the first call only, so the start-up constant below and
// later callers can both call this without registering a class twice.
void register_marker_ability_classes() {
    static const bool registered = [] {
        register_ability_class_of<BalanceAbility>("BalanceAbility");
        register_ability_class_of<CriticalHitAbility>("CriticalHitAbility");
        register_ability_class_of<MulliganAbility>("MulliganAbility");
        register_ability_class_of<RepeatedJabsAbility>("RepeatedJabsAbility");
        register_ability_class_of<RadianceAbility>("RadianceAbility");
        register_ability_class_of<InvestAbility>("InvestAbility");
        register_ability_class_of<SneakAbility>("SneakAbility");
        return true;
    }();
    (void)registered;
}

namespace {
// Also at start-up, for whatever reads item records before the game is built.
const bool REGISTERED_AT_START = (register_marker_ability_classes(), true);
}  // namespace

void BalanceAbility::generate_desc() {
    description = eng::tr("ability_balance_desc");
}

void CriticalHitAbility::generate_desc() {
    description = chance_text("ability_critical_hit_desc", "max_attack", "stat_maximum_attack",
                              highlight(percent_text(proc_chance)));
}

std::string CriticalHitAbility::generate_upgrade_desc(int, int, double current_chance, double next_chance) {
    return chance_text("ability_critical_hit_desc", "max_attack", "stat_maximum_attack",
                       format_chance_transition(current_chance, next_chance));
}

void MulliganAbility::generate_desc() {
    description =
        chance_text("ability_mulligan_desc", "min_attack", "stat_minimum_attack", highlight(percent_text(proc_chance)));
}

std::string MulliganAbility::generate_upgrade_desc(int, int, double current_chance, double next_chance) {
    return chance_text("ability_mulligan_desc", "min_attack", "stat_minimum_attack",
                       format_chance_transition(current_chance, next_chance));
}

void RepeatedJabsAbility::generate_desc() {
    description =
        eng::tr("ability_repeated_jabs_desc", {{"damage", eng::tr("stat_damage")}, {"strike", eng::tr("stat_strike")}});
}

void RadianceAbility::generate_desc() {
    description = eng::tr("ability_radiance_desc", {{"torch", eng::tr("stat_torch")}});
}

// Passes the same amount as both ends of the transition, so the plain text uses the same formatter
// as the upgrade text.
void InvestAbility::generate_desc() {
    description = invest_text(format_transition(effect_amount, effect_amount));
}

std::string InvestAbility::generate_upgrade_desc(int current_amount, int next_amount, double, double) {
    return invest_text(format_transition(current_amount, next_amount));
}

// The tier label is copied into the stored text, which stays as it is until this runs again.
void SneakAbility::generate_desc() {
    // The slippers work in low light and darkness; the text names the darkest tier.
    description =
        eng::tr("ability_sneak_desc", {{"torch_tier_low", TorchlightManager::get_tier_label(TorchlightTier::NONE)}});
}

}  // namespace game
