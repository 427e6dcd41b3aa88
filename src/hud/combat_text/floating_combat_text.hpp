#pragma once
// The attack floater: what one strike or ability hit did to the combatant it stands over, from its
// AttackResult: the health lost, the armor lost and the damage a Ward prevented, each on its own
// icon row, and only those that are not 0.
#include "core/attack.hpp"
#include "hud/combat_text/floating_text.hpp"

namespace game {

class FloatingCombatText : public FloatingText {
public:
    static constexpr const char* HEALTH_ICON = "UI/Screens/Battle/icon_health.png";
    static constexpr const char* ARMOR_ICON = "UI/Screens/Battle/icon_armor.png";
    static constexpr const char* PREVENTED_ICON = "UI/Screens/Battle/icon_prevented.png";

    explicit FloatingCombatText(const AttackResult& attack_result);
    const char* type_name() const override { return "FloatingCombatText"; }

    const AttackResult attack_result;

    const InfoRow& health_info() const { return health_; }
    const InfoRow& armor_info() const { return armor_; }
    const InfoRow& prevent_damage_info() const { return prevented_; }

protected:
    void fill() override;

private:
    InfoRow health_;
    InfoRow armor_;
    InfoRow prevented_;
};

}  // namespace game
