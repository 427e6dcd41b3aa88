/*
 * Checks how a fighter is made ready for a battle or a turn, and what a reset restores. Tests
 * build a CombatWorld, make fighters from record(), call a setup or reset method, then look at the
 * fighter's stats, the waiting effects in world.queued() or the torchlight. Authored stats outlast
 * a battle, while new_battle_setup() replaces current_battle_stats. Queued effects leave the
 * figures alone until step_seconds() moves time on.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/combat_fakes.hpp"
#include "core/combat_world.hpp"

using namespace game;
using game::test::CombatWorld;
using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;
using GlobalEnums::ConsumableItem;

namespace {

// Current health starts at the maximum, so a test that needs a hurt fighter lowers it afterwards.
// The Darkness checks build on the maximum attack of 3.
CharacterStats record(int max_hp, int armor) {
    CharacterStats authored;
    authored.name = "enemy_goblin_name";
    authored.max_hp = max_hp;
    authored.current_hp = max_hp;
    authored.min_attack = 1;
    authored.max_attack = 3;
    authored.armor = armor;
    return authored;
}

Buff max_hp_buff(int amount) {
    Buff buff;
    buff.buff_stats.name = "item_buff_heart";
    buff.buff_stats.max_hp = amount;
    return buff;
}

TEST(BattleSetup, HeroEatsOneBiscuitOnlyWhenHurt) {
    struct Row {
        int carried;
        int biscuits_left;
        bool healed;
    };
    // At 7 of 10 health one biscuit goes and a heal of 3 is queued; at 10 of 10 both biscuits stay
    // and the queue is empty.
    const Row rows[] = {{7, 1, true}, {10, 2, false}};
    for (const auto& row : rows) {
        CombatWorld world;
        auto hero = world.make_fighter(record(10, 2), true);
        hero->consumable_inventory->try_add_item(ConsumableItem::BISCUIT);
        hero->consumable_inventory->try_add_item(ConsumableItem::BISCUIT);
        hero->stats->current_hp = row.carried;
        hero->new_battle_setup();
        EXPECT_EQ(hero->consumable_inventory->get_item_count(ConsumableItem::BISCUIT), row.biscuits_left);
        // Still 7 in the hurt row: setup spends the biscuit at once, but the heal waits in the
        // queue, so battle health has not moved yet.
        EXPECT_EQ(hero->current_battle_stats->current_hp, row.carried);
        const auto queued = world.queued();
        ASSERT_EQ(queued.size(), row.healed ? 1u : 0u) << row.carried;
        if (row.healed) {
            EXPECT_EQ(queued[0].type, CombatEffect::HEAL_HP);
            EXPECT_EQ(queued[0].target, hero.get());
            EXPECT_EQ(queued[0].amount, 3);
            EXPECT_EQ(queued[0].source_name, "Biscuit");
        }
        EXPECT_FALSE(hero->torchlight_buff) << "the hero never has a Darkness buff";
    }
}

TEST(BattleSetup, StartsAFreshBattleAtFullArmor) {
    CombatWorld world;
    world.progress.v1_current_floor = 2;
    auto enemy = world.make_fighter(record(10, 3));
    auto ring = game::test::add_item(*enemy->inventory, "item_goblin_ring");
    const auto previous = enemy->current_battle_stats;
    // Leftovers of an earlier fight, which setup must clear: health below zero, a buff, a bleed
    // and both flags. A surviving buff of 50 would push max_hp past 10.
    enemy->current_battle_stats->current_hp = -3;
    enemy->battle_buffs.push_back({.buff_name = "old", .max_hp = 50});
    enemy->add_condition(std::make_shared<BleedCondition>(2));
    enemy->breached = enemy->battered = true;
    // Queued before new_battle_setup(), which draws both numbers: 1 picks armor, and 2 is added to
    // floor 2 to give the max_armor of 4 checked at the end.
    world.rng->queue_randi_range({1, 2});  // Darkness: armor, floor + 2

    enemy->new_battle_setup();
    const CharacterStats& battle = *enemy->current_battle_stats;
    EXPECT_NE(enemy->current_battle_stats, previous);
    EXPECT_EQ(battle.current_hp, 10);  // an enemy starts at full health
    EXPECT_EQ(battle.max_hp, 10);
    EXPECT_EQ(battle.armor, 3);
    EXPECT_EQ(battle.max_armor, 3);
    EXPECT_TRUE(enemy->battle_buffs.empty());
    EXPECT_TRUE(enemy->conditions.empty());
    EXPECT_FALSE(enemy->breached);
    EXPECT_FALSE(enemy->battered);
    EXPECT_EQ(ring->item_owner, enemy.get());
    ASSERT_TRUE(enemy->torchlight_buff);
    EXPECT_EQ(enemy->torchlight_buff->max_armor, 4);
}

TEST(DarknessBuff, TakenInTheDarkAtTurnStartDroppedInTheLight) {
    CombatWorld world;
    auto enemy = world.make_fighter(record(10, 0));
    enemy->setup_torchlight_buff(CombatEffect::GAIN_MAX_ATTACK, 4);

    enemy->process_torchlight_buff();  // NORMAL light
    EXPECT_TRUE(world.queued().empty());

    world.torchlight.set_current_torchlight(0.5);
    world.torchlight.consume_torchlight(0.5);
    ASSERT_EQ(world.torchlight.current_tier(), TorchlightTier::NONE);
    // Recalculating in the dark leaves max_attack at 3: holding the buff is not enough,
    // process_torchlight_buff() has to take it, and then 3 + 4 gives 7.
    enemy->calc_modified_stats();
    EXPECT_EQ(enemy->current_battle_stats->max_attack, 3);  // nothing changes between turn starts
    enemy->process_torchlight_buff();
    auto queued = world.queued();
    ASSERT_EQ(queued.size(), 1u);
    EXPECT_EQ(queued[0].type, CombatEffect::APPLY_BATTLE_BUFF);
    EXPECT_EQ(queued[0].source_name, "Darkness");
    EXPECT_EQ(queued[0].description, "Darkness");
    ASSERT_TRUE(queued[0].data.battle_buff);
    EXPECT_EQ(queued[0].data.battle_buff->max_attack, 4);
    world.step_seconds(1.1);  // the queue applies it after its pause
    EXPECT_TRUE(enemy->torchlight_buff_active());
    EXPECT_EQ(enemy->current_battle_stats->max_attack, 7);

    // The step above emptied the queue, so finding it empty again shows that an active buff is not
    // queued a second time.
    enemy->process_torchlight_buff();  // still dark: nothing more
    EXPECT_TRUE(world.queued().empty());

    world.torchlight.add_torchlight(10.0);
    // No time is stepped before the checks: this call removes the buff and recalculates by itself,
    // bringing 7 back to 3.
    enemy->process_torchlight_buff();
    EXPECT_FALSE(enemy->torchlight_buff_active());  // dropped at once, not queued
    EXPECT_EQ(enemy->current_battle_stats->max_attack, 3);
}

TEST(DarknessBuff, KindsThatAlwaysHaveItTakeItInAnyLight) {
    CombatWorld world;
    CharacterStats authored = record(10, 0);
    authored.always_has_torchlight_buff = true;
    auto enemy = world.make_fighter(authored);
    enemy->setup_torchlight_buff(CombatEffect::GAIN_SPEED, 2);
    enemy->process_torchlight_buff();
    EXPECT_EQ(world.queued().size(), 1u);

    auto plain = world.make_fighter(record(10, 0));
    plain->process_torchlight_buff();  // no buff rolled: nothing
    // Still 1 because the first enemy's effect is waiting, as no time has passed; a buff taken by
    // plain would make it 2.
    EXPECT_EQ(world.queued().size(), 1u);
}

TEST(TurnSetup, TurnStartReachesItemsAndConditionsThenWaitsForTheQueue) {
    CombatWorld world;
    auto enemy = world.make_fighter(record(10, 0));
    game::test::Log log;
    auto item = game::test::add_item(*enemy->inventory, "item_goblin_ring");
    item->abilities.push_back(game::test::recording_ability("ring", &log));
    enemy->new_battle_setup();
    // Added after new_battle_setup(), which clears conditions; added earlier, the bleed would be
    // gone before the turn starts.
    enemy->add_condition(std::make_shared<BleedCondition>(2));

    // The task runs up to its first wait inside this call, so the trigger log and the queue can be
    // checked before time is stepped. It is kept to ask later whether it has finished.
    auto turn = enemy->new_turn_setup();
    EXPECT_EQ(log, (game::test::Log{"ring TURN_START enemy_goblin_name"}));
    ASSERT_EQ(world.queued().size(), 1u);
    EXPECT_EQ(world.queued()[0].type, CombatEffect::BLEED_DAMAGE);
    world.step_seconds(1.5);  // the bleed has been dealt; the queue's closing pause runs on
    EXPECT_EQ(enemy->current_battle_stats->current_hp, 8);
    EXPECT_FALSE(turn.is_done());
    world.step_seconds(0.6);
    EXPECT_TRUE(turn.is_done());
}

TEST(Resets, FullHealGoesToTheAuthoredMaximumOnly) {
    CombatWorld world;
    auto hero = world.make_fighter(record(10, 0), true);
    hero->try_apply_buff(max_hp_buff(5));
    hero->stats->current_hp = 2;
    hero->full_heal();
    EXPECT_EQ(hero->stats->current_hp, 10);
    EXPECT_EQ(hero->modified_stats->max_hp, 15);
    // set_current_hp() caps at the modified maximum, so 40 becomes 15, while full_heal() above
    // stopped at the authored 10 under the same buff.
    hero->set_current_hp(40);
    EXPECT_EQ(hero->stats->current_hp, 15);
}

TEST(Resets, HeroHardResetEmptiesTheRunAndListensOnce) {
    CombatWorld world;
    world.progress.tutorial_floor_complete = true;
    auto hero = world.make_fighter(record(10, 0), true);
    game::test::add_item(*hero->inventory, "item_the_knife_name", {.max_attack = 2});
    game::test::add_item(*hero->class_inventory, "item_knight_class");
    hero->consumable_inventory->try_add_item(ConsumableItem::HEALING_POTION);
    hero->buffs.push_back(max_hp_buff(5));
    hero->stats->current_hp = 4;
    world.torchlight.set_current_torchlight(12.0);

    // If the second reset connected the handlers again, the counts below would come out as 2 and 4
    // rather than 1 and 2.
    hero->hard_reset();
    hero->hard_reset();
    EXPECT_EQ(hero->stats->current_hp, 10);
    EXPECT_TRUE(hero->inventory->items.empty());
    EXPECT_TRUE(hero->class_inventory->items.empty());
    EXPECT_EQ(hero->consumable_inventory->get_total_item_count(), 0);
    EXPECT_TRUE(hero->buffs.empty());
    EXPECT_EQ(world.torchlight.current_torchlight(), 60.0);

    // The two handlers were connected once each: one bus event, one recalculation.
    int recalculations = 0;
    // Connected after both resets, so stat changes made during them are not counted.
    world.bus.stats_changed.connect(
        [&](Character* who, const Dict&, const Dict&) { recalculations += who == hero.get(); });
    world.bus.inventory_updated.emit();
    EXPECT_EQ(recalculations, 1);
    world.bus.battle_finished.emit();
    EXPECT_EQ(recalculations, 2);
}

TEST(Resets, BeforeTheTutorialIsDoneANewRunHasThreeLightSilently) {
    CombatWorld world;
    world.progress.tutorial_floor_complete = false;
    auto hero = world.make_fighter(record(10, 0), true);
    int light_events = 0;
    world.bus.torchlight_changed.connect([&](double) { ++light_events; });
    hero->hard_reset();
    EXPECT_EQ(world.torchlight.current_torchlight(), 3.0);
    EXPECT_EQ(world.torchlight.current_tier(), TorchlightTier::NORMAL);
    EXPECT_EQ(light_events, 0);
}

TEST(Resets, EnemyHardResetIsAFullHealAlone) {
    CombatWorld world;
    auto enemy = world.make_fighter(record(10, 0));
    game::test::add_item(*enemy->inventory, "item_goblin_ring");
    enemy->stats->current_hp = 1;
    // 20 differs from both values a hero's reset gives, 60 after the tutorial and 3 before it, so
    // finding 20 again shows that an enemy's reset leaves the light alone.
    world.torchlight.set_current_torchlight(20.0);
    enemy->hard_reset();
    EXPECT_EQ(enemy->stats->current_hp, 10);
    EXPECT_EQ(enemy->inventory->items.size(), 1u);
    EXPECT_EQ(world.torchlight.current_torchlight(), 20.0);
    int recalculations = 0;
    world.bus.stats_changed.connect(
        [&](Character* who, const Dict&, const Dict&) { recalculations += who == enemy.get(); });
    world.bus.inventory_updated.emit();
    EXPECT_EQ(recalculations, 0);
}

}  // namespace
