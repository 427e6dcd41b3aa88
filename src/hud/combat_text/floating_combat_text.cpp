#include "hud/combat_text/floating_combat_text.hpp"

namespace game {

FloatingCombatText::FloatingCombatText(const AttackResult& result)
    : FloatingText("FloatingCombatText"), attack_result(result) {
    health_ = add_row("HealthInfo", HEALTH_ICON);
    armor_ = add_row("ArmorInfo", ARMOR_ICON);
    prevented_ = add_row("PreventDamageInfo", PREVENTED_ICON);
}

void FloatingCombatText::fill() {
    const AttackResult::Info& info = attack_result.info;
    if (info.net_damage != 0) health_.show(loss_text(info.net_damage));
    if (info.blocked_damage != 0) armor_.show(loss_text(info.blocked_damage));
    // The word stays English in every language, as the rows have always shown it.
    if (info.prevented_damage != 0) prevented_.show("(" + std::to_string(info.prevented_damage) + " Prevented)");
}

}  // namespace game
