/*
 * Turns one resolved effect into what its floater shows. The constructor builds the text line and
 * one hidden icon row for each Row value; the base class calls fill from ready, and fill picks by
 * the effect's type which of them to reveal. Conditions and battle buffs need a second look into
 * the effect's data, so they have their own helpers, called after the text line is set. Each path
 * reveals at most one icon row.
 */
#include "hud/combat_text/floating_effect_text.hpp"

#include "core/condition.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

using CombatEffect = GlobalEnums::CombatEffect;
using Row = FloatingEffectText::Row;

struct RowSpec {
    const char* name;
    const char* icon;
};
// In Row order.
constexpr std::array<RowSpec, static_cast<std::size_t>(Row::COUNT)> ROW_SPECS{{
    {"HealthInfo", "UI/Screens/Battle/icon_health.png"},
    {"ArmorInfo", "UI/Screens/Battle/icon_armor.png"},
    {"AttackInfo", "UI/Screens/Battle/icon_attack.png"},
    {"SpeedInfo", "UI/Screens/Battle/icon_speed.png"},
    {"WardInfo", "UI/Screens/Battle/icon_ward.png"},
    {"ThornsInfo", "UI/Screens/Battle/icon_thorns.png"},
    {"WeakenedInfo", "UI/Screens/Battle/icon_weakened.png"},
    {"DamageInfo", "UI/Screens/Battle/icon_damage.png"},
}};

// Ability names are keys; the battle rules' own labels ("Critical Hit!") are plain texts.
bool is_key(const std::string& text) {
    // Empty text counts as plain and is not looked up.
    return !text.empty() && eng::TranslationService::global().has(text);
}

// For text that is joined with a number: the joined string is no longer a key, so the name has to
// be translated before joining.
std::string translated(const std::string& text) {
    return is_key(text) ? eng::tr(text) : text;
}

}  // namespace

FloatingEffectText::FloatingEffectText(const QueuedEffect& effect)
    : FloatingText("FloatingEffectText"), effect_result(effect) {
    text_label_ = add_text_line("TextLabel");
    // The index is the Row value that row() later casts back, so ROW_SPECS and the enum must
    // change together, or a number would appear beside another row's icon.
    for (std::size_t i = 0; i < rows_.size(); ++i) rows_[i] = add_row(ROW_SPECS[i].name, ROW_SPECS[i].icon);
}

// Reveals the line whatever the text is, even an empty one; a caller that wants no line then has
// to check first, as the heal case does.
void FloatingEffectText::show_text(const std::string& text) {
    if (is_key(text))
        text_label_->set_text_key(text);
    else
        text_label_->set_text(text);
    text_label_->show();
}

void FloatingEffectText::fill() {
    const QueuedEffect& e = effect_result;
    switch (e.type) {
        // A heal without a source name shows its row alone, with no blank line above it. An amount
        // of 5 reads "+5".
        case CombatEffect::HEAL_HP:
            if (!e.source_name.empty()) show_text(e.source_name);
            show(Row::HEALTH, signed_text(e.amount));
            break;
        case CombatEffect::DEAL_DAMAGE:
        case CombatEffect::DEAL_DIRECT_HP_DAMAGE:
            show(Row::DAMAGE, std::to_string(e.amount));
            break;
        case CombatEffect::INFO_ONLY:
            // A zero amount means there is no number to tell, so the name stands alone; an amount
            // of 3 adds " +3" to it on the same line, with no icon row.
            if (e.amount == 0) {
                show_text(e.source_name);
            } else {
                text_label_->set_text(translated(e.source_name) + " " + signed_text(e.amount));
                text_label_->show();
            }
            break;
        case CombatEffect::APPLY_CONDITION:
            show_text(e.source_name);
            show_condition();
            break;
        // Bleed is shown as lost health, so 4 reads "-4" in the health row, while thorns show a
        // plain "4" in the damage row. Both take a fixed key for their text line and ignore
        // source_name.
        case CombatEffect::BLEED_DAMAGE:
            show_text("cond_bleed_name");
            show(Row::HEALTH, "-" + std::to_string(e.amount));
            break;
        case CombatEffect::THORNS_DAMAGE:
            show_text("cond_thorns_name");
            show(Row::DAMAGE, std::to_string(e.amount));
            break;
        case CombatEffect::APPLY_BATTLE_BUFF:
            show_text(e.source_name);
            show_battle_buff();
            break;
        default:
            break;  // RESTORE_TORCHLIGHT and the rest: an empty floater
    }
}

// With no condition, or one that is not among the three names below, the floater keeps just the
// text line that fill has already shown.
void FloatingEffectText::show_condition() {
    const Condition* condition = effect_result.data.condition.get();
    if (!condition) return;
    const std::string_view name = condition->condition_name;
    const std::string stacks = signed_text(condition->stacks);
    if (name == condition_names::WARD)
        show(Row::WARD, stacks);
    else if (name == condition_names::THORNS)
        show(Row::THORNS, stacks);
    else if (name == condition_names::WEAKENED)
        show(Row::WEAKENED, stacks);
}

void FloatingEffectText::show_battle_buff() {
    if (!effect_result.data.battle_buff) return;
    const BattleBuff& buff = *effect_result.data.battle_buff;
    // The first field that changes, in this order; a buff of strikes alone shows no row.
    const std::pair<int, Row> fields[] = {
        {buff.max_attack, Row::ATTACK}, {buff.min_attack, Row::ATTACK}, {buff.armor, Row::ARMOR},
        {buff.max_armor, Row::ARMOR},   {buff.speed, Row::SPEED},       {buff.max_hp, Row::HEALTH},
    };
    // Returning at the first non-zero field keeps the floater to one row. With min_attack 2 and
    // armor 3, the attack row shows "+2" and the armor change is not shown.
    for (const auto& [value, r] : fields) {
        if (value == 0) continue;
        show(r, signed_text(value));
        return;
    }
}

}  // namespace game
