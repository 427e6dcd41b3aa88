/*
 * Checks the abilities that exist to mark an item with a special rule: their item text must be
 * right, and triggering them must queue no effect. The marker helper creates one by class name and
 * gives it values for two levels. The first test compares its description and upgrade text with
 * fixed English sentences, and the second fires it in a battle and looks at the effect queue.
 */
#include "core/marker_abilities.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/combat_world.hpp"
#include "core/effect_queue.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/translation.hpp"

using namespace game;
using GlobalEnums::CombatTrigger;

namespace {

// Level 1 has the given amount and chance; level 2 has amount + 2 and a chance of 0.5, which the
// upgrade texts show. Registration has to come before make_ability can find a class by name, and
// set_level comes after the lists it reads from.
std::shared_ptr<Ability> marker(std::string_view class_name, int amount, double chance) {
    register_marker_ability_classes();
    auto ability = make_ability(class_name);
    EXPECT_NE(ability, nullptr) << class_name;
    // A googletest ASSERT cannot be used in a function that returns a value, so the failure is
    // recorded above and a plain Ability lets the caller go on without a null pointer.
    if (!ability) return std::make_shared<Ability>();
    ability->name = std::string(class_name);
    ability->effect_amounts = {amount, amount + 2};
    ability->proc_chances = {chance, 0.5};
    ability->set_level(1);
    return ability;
}

// The text each marker gives its item at level 1, and its upgrade text to level 2 where it has one of its
// own (the others show the generic form).
TEST(MarkerAbilities, Descriptions) {
    eng::TranslationService::global().set_locale("en");
    struct Row {
        const char* class_name;
        int amount;
        double chance;
        std::string text;
        std::string upgrade;  // "" when the generic form is kept
    };
    // Taken from the manager instead of written out, so the Sneak row follows the label's wording.
    const std::string none_tier = TorchlightManager::get_tier_label(TorchlightTier::NONE);
    // Percentages are cut off, not rounded: 0.29 * 100 is slightly below 29 in a double, so the
    // text says 28%. The Invest row goes from 3 to 5 because the helper adds 2 for the next level.
    const std::vector<Row> rows = {
        {"CriticalHitAbility", 0, 0.25,
         "Strikes at your maximum attack have [color=YELLOW]25%[/color] chance to deal double damage.",
         "Strikes at your maximum attack have 25% → [color=YELLOW]50%[/color] chance to deal double damage."},
        {"MulliganAbility", 0, 0.29,
         "Strikes at your minimum attack have [color=YELLOW]28%[/color] chance to strike once more.",
         "Strikes at your minimum attack have 28% → [color=YELLOW]50%[/color] chance to strike once more."},
        {"InvestAbility", 3, 1.0, "Resting earns [color=YELLOW]3[/color] Gold instead of restoring HP.",
         "Resting earns 3 → [color=YELLOW]5[/color] Gold instead of restoring HP."},
        {"SneakAbility", 1, 1.0, "Enemies do not notice you in " + none_tier + " light.", ""},
        {"RadianceAbility", 1, 1.0, "You use half as much torchlight.", ""},
        {"BalanceAbility", 1, 1.0, "Your maximum health and maximum armor are evened out.", ""},
        {"RepeatedJabsAbility", 1, 1.0, "Your damage becomes that many extra strikes of 1.", ""},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.class_name);
        auto ability = marker(row.class_name, row.amount, row.chance);
        EXPECT_EQ(ability->current_description(), row.text);
        const std::string upgrade =
            ability->generate_upgrade_desc(row.amount, row.amount + 2, row.chance, ability->proc_chances[1]);
        if (!row.upgrade.empty()) {
            EXPECT_EQ(upgrade, row.upgrade);
            EXPECT_EQ(ability->current_description(), row.text) << "the upgrade text is returned, not stored";
        } else {
            EXPECT_EQ(upgrade, ability->build_desc(Ability::format_transition(row.amount, row.amount + 2),
                                                   Ability::format_chance_transition(row.chance, 0.5)));
        }
    }
}

// A marker's trigger does nothing, whatever is authored: its rule lives where its item is named.
TEST(MarkerAbilities, ProcNothing) {
    test::CombatWorld w;
    CharacterStats hero_record;
    hero_record.max_hp = hero_record.current_hp = 10;
    auto hero = w.make_fighter(hero_record, true);
    w.set_battle(*hero, 10, 0);
    for (auto name : {"BalanceAbility", "CriticalHitAbility", "MulliganAbility", "RepeatedJabsAbility",
                      "RadianceAbility", "InvestAbility", "SneakAbility"}) {
        // Chance 1.0 and a trigger equal to the one fired rule out a failed roll or a mismatch as
        // the reason for an empty queue. The healing effect is there to show that even an authored
        // effect is ignored.
        auto ability = marker(name, 2, 1.0);
        ability->trigger = CombatTrigger::TURN_START;
        ability->effect = GlobalEnums::CombatEffect::HEAL_HP;
        ability->try_proc(CombatTrigger::TURN_START, hero.get());
        EXPECT_TRUE(w.queued().empty()) << name;
    }
}

}  // namespace
