#pragma once
// Abilities that only mark their item: the rule they stand for is written where the item is looked up
// by name (the stat recalculation, the hero's strikes, the light, resting, the enemies' chase), which
// reads the number it needs from the item's first ability. Here they only do nothing in battle and
// give the item its text.
#include <string>

#include "core/ability.hpp"
#include "core/global_enums.hpp"

namespace game {

// Registers the classes below under their names. Done at start-up when this file is linked in; safe to
// call again.
void register_marker_ability_classes();

// Marks the two halves coin: max health and max armor even out.
class BalanceAbility : public AbilityOf<BalanceAbility> {
public:
    BalanceAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
};

// Marks the knife: a strike at max attack may be doubled, at the chance.
class CriticalHitAbility : public AbilityOf<CriticalHitAbility> {
public:
    CriticalHitAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Marks the timekeeper: a strike at min attack may strike once more, at the chance.
class MulliganAbility : public AbilityOf<MulliganAbility> {
public:
    MulliganAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Marks the fork: the damage rolled becomes that many strikes of 1.
class RepeatedJabsAbility : public AbilityOf<RepeatedJabsAbility> {
public:
    RepeatedJabsAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
};

// Marks the dawn tablet: every spending of torchlight is halved.
class RadianceAbility : public AbilityOf<RadianceAbility> {
public:
    RadianceAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
};

// Marks the abacus: resting earns the amount in gold instead of healing.
class InvestAbility : public AbilityOf<InvestAbility> {
public:
    InvestAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
    std::string generate_upgrade_desc(int current_amount, int next_amount, double current_chance = 1.0,
                                      double next_chance = 1.0) override;
};

// Marks the silent slippers: in low light the enemies do not notice the hero.
class SneakAbility : public AbilityOf<SneakAbility> {
public:
    SneakAbility() { set_hearing(Hearing::NOTHING); }
    void try_proc(GlobalEnums::CombatTrigger, Character*) override {}
    void generate_desc() override;
};

}  // namespace game
