/*
 * Checks the life of a condition on a fighter: how it is made, merged with one of its kind, ticked
 * at its trigger and dropped. Apart from the factory test, the tests build a CombatWorld, add
 * conditions to a fighter and then look at the stacks, the effect queue or the bus signals.
 * Effects are read while still in the queue, so the amounts checked are those queued, not damage
 * dealt.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/combat_world.hpp"

using namespace game;
using game::test::CombatWorld;
using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;

namespace {

CharacterStats sturdy() {
    CharacterStats authored;
    authored.max_hp = 30;
    authored.max_attack = 3;
    return authored;
}

// Keeps the queue's order, oldest first, so a countdown can be compared as a list.
std::vector<int> amounts_of(const std::vector<QueuedEffect>& effects) {
    std::vector<int> amounts;
    for (const auto& effect : effects) amounts.push_back(effect.amount);
    return amounts;
}

TEST(Conditions, KindsCarryTheirNameAndTheirMakersTrigger) {
    struct Row {
        std::string_view name;
        CombatTrigger trigger;
    };
    const Row rows[] = {{"Bleed", CombatTrigger::TURN_START},
                        {"Exposed", CombatTrigger::TURN_START},
                        {"Thorns", CombatTrigger::TURN_START},
                        {"Ward", CombatTrigger::BATTLE_START},
                        {"Weakened", CombatTrigger::TURN_START}};
    for (const auto& row : rows) {
        auto condition = make_condition(row.name, 3);
        ASSERT_TRUE(condition) << row.name;
        EXPECT_EQ(condition->condition_name, row.name);
        EXPECT_EQ(condition->tick_trigger, row.trigger) << row.name;
        EXPECT_EQ(condition->stacks, 3);
        EXPECT_EQ(condition->generate_desc(), std::string(row.name) + " 3");
    }
    // An unknown name gives null, not an exception or a default kind.
    EXPECT_EQ(make_condition("Poison", 3), nullptr);
}

// At their own trigger: Bleed and Exposed act and lose a stack; the other three keep theirs.
TEST(Conditions, TickAtTheirTrigger) {
    struct Row {
        std::string_view name;
        int stacks_after;
        CombatEffect queued;  // HEAL_HP: nothing queued
        bool is_bad;
        std::string description;
    };
    const Row rows[] = {{"Bleed", 2, CombatEffect::BLEED_DAMAGE, true, ""},
                        {"Exposed", 2, CombatEffect::INFO_ONLY, false, "Exposed 3"},
                        {"Thorns", 3, CombatEffect::HEAL_HP, false, ""},
                        {"Ward", 3, CombatEffect::HEAL_HP, false, ""},
                        {"Weakened", 3, CombatEffect::HEAL_HP, false, ""}};
    for (const auto& row : rows) {
        // A new world for each row starts with an empty queue, so the single effect found below
        // belongs to this row.
        CombatWorld world;
        auto fighter = world.make_fighter(sturdy());
        auto condition = make_condition(row.name, 3);
        // The fighter holds this very object, not a copy, which is why the stacks can be read
        // through condition afterwards.
        fighter->add_condition(condition);
        (void)fighter->process_conditions_on_trigger(condition->tick_trigger);
        EXPECT_EQ(condition->stacks, row.stacks_after) << row.name;
        const auto queued = world.queued();
        if (row.queued == CombatEffect::HEAL_HP) {
            EXPECT_TRUE(queued.empty()) << row.name;
            continue;
        }
        ASSERT_EQ(queued.size(), 1u) << row.name;
        EXPECT_EQ(queued[0].type, row.queued);
        EXPECT_EQ(queued[0].target, fighter.get());
        EXPECT_EQ(queued[0].source_name, row.name);
        EXPECT_EQ(queued[0].is_bad, row.is_bad);
        EXPECT_EQ(queued[0].description, row.description);
        if (row.queued == CombatEffect::BLEED_DAMAGE) {
            EXPECT_EQ(queued[0].amount, 3);  // the stacks before the drop
        }
    }
}

TEST(Conditions, BleedDealsItsStacksCountingDownAndGoes) {
    CombatWorld world;
    auto fighter = world.make_fighter(sturdy());
    fighter->add_condition(std::make_shared<BleedCondition>(3));
    fighter->add_condition(std::make_shared<BleedCondition>(2));  // before the bearer's turn
    // The second Bleed merges into the first, 3 + 2 = 5, instead of standing beside it.
    ASSERT_EQ(fighter->conditions.size(), 1u);
    // One pass more than the 5 stacks: the sixth finds no Bleed and must queue nothing. Amounts
    // are taken before the drop, hence 5, 4, 3, 2, 1 and not 4 down to 0.
    for (int pass = 0; pass < 6; ++pass) (void)fighter->process_conditions_on_trigger(CombatTrigger::TURN_START);
    EXPECT_EQ(amounts_of(world.queued()), (std::vector<int>{5, 4, 3, 2, 1}));
    EXPECT_TRUE(fighter->conditions.empty());

    // Bleed 1 deals 1 and is removed by that same pass.
    fighter->add_condition(std::make_shared<BleedCondition>(1));
    (void)fighter->process_conditions_on_trigger(CombatTrigger::TURN_START);
    EXPECT_EQ(fighter->get_condition("Bleed"), nullptr);
}

TEST(Conditions, PassOfAnotherTriggerTicksNothingButDropsSpentOnesAndAnnounces) {
    CombatWorld world;
    auto fighter = world.make_fighter(sturdy());
    fighter->add_condition(std::make_shared<BleedCondition>(2));
    fighter->add_condition(std::make_shared<ThornsCondition>(4));
    fighter->get_condition("Thorns")->stacks = 0;  // spent by a rule that changed it directly
    int announced = 0;
    // Connected after the two adds, which announce as well, so the count covers the passes alone.
    // The comparison adds 1 for this fighter and 0 for another.
    world.bus.conditions_changed.connect([&](Character* who) { announced += who == fighter.get(); });
    (void)fighter->process_conditions_on_trigger(CombatTrigger::ROUND_START);
    EXPECT_TRUE(world.queued().empty());
    // Bleed waits for TURN_START, so ROUND_START leaves its 2 stacks, while the spent Thorns goes
    // although this is not its trigger either.
    EXPECT_EQ(fighter->get_condition("Bleed")->stacks, 2);
    EXPECT_EQ(fighter->get_condition("Thorns"), nullptr);
    EXPECT_EQ(announced, 1);

    // Announced even when nothing changed, and the pass ends a frame later.
    auto pass = fighter->process_conditions_on_trigger(CombatTrigger::ROUND_START);
    EXPECT_EQ(announced, 2);
    // The announcement is out when the call returns, yet the pass itself stays open until a frame
    // has gone by, so code that waits on it goes on a frame later.
    EXPECT_FALSE(pass.is_done());
    world.step_frames(1);
    EXPECT_TRUE(pass.is_done());
}

TEST(Conditions, MergingKeepsTheHeldTriggerAndReportsHeroBleedTotals) {
    CombatWorld world;
    auto hero = world.make_fighter(sturdy(), true);
    auto enemy = world.make_fighter(sturdy());
    int announced = 0;
    world.bus.conditions_changed.connect([&](Character*) { ++announced; });

    hero->add_condition(std::make_shared<BleedCondition>(3));
    auto late = std::make_shared<BleedCondition>(2);
    // A different trigger from the one held, to show that merging takes the stacks and ignores the
    // newcomer's trigger.
    late->tick_trigger = CombatTrigger::ROUND_START;
    hero->add_condition(late);
    ASSERT_EQ(hero->conditions.size(), 1u);
    EXPECT_EQ(hero->conditions[0]->stacks, 5);
    EXPECT_EQ(hero->conditions[0]->tick_trigger, CombatTrigger::TURN_START);
    // The total after each add is reported, 3 and then 3 + 2 = 5, not the newcomer's 2.
    EXPECT_EQ(world.bleed_checks, (std::vector<int>{3, 5}));
    EXPECT_EQ(announced, 2);

    enemy->add_condition(std::make_shared<BleedCondition>(4));
    EXPECT_EQ(world.bleed_checks.size(), 2u);  // an enemy's Bleed is no achievement
}

// A condition without stacks would still act where it is looked up (a Ward of 0 halving a blow) until
// the next trigger pass dropped it, so it is never taken in; a merge that spends every stack removes it.
TEST(Conditions, NoConditionIsHeldWithoutStacks) {
    CombatWorld world;
    auto fighter = world.make_fighter(sturdy());
    fighter->add_condition(std::make_shared<WardCondition>(0));
    fighter->add_condition(std::make_shared<ExposedCondition>(-2));
    fighter->add_condition(nullptr);
    EXPECT_TRUE(fighter->conditions.empty());

    fighter->add_condition(std::make_shared<WeakenedCondition>(3));
    // A newcomer of -3 is not turned away here, because there is a held condition to merge with: 3
    // - 3 = 0, and the emptied condition goes. On a fighter without Weakened it would be refused
    // like the -2 above.
    fighter->add_condition(std::make_shared<WeakenedCondition>(-3));
    EXPECT_EQ(fighter->get_condition("Weakened"), nullptr);
}

}  // namespace
