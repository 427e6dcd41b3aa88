/*
 * Checks how a fighter's stats are built up in layers by calc_modified_stats. The authored record,
 * floor growth, bag items, run-long buffs and light give the modified layer; battle buffs on top
 * of that give the battle layer, whose armor and health are live values carried from one
 * recalculation to the next. A table runs one recalculation per case and compares both layers
 * whole. The remaining tests cover what a single pass cannot show: repeated recalculation, the
 * stats_changed announcement with a listener that re-enters, and the calls that add or remove
 * buffs.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "core/combat_world.hpp"
#include "engine/console.hpp"

using namespace game;
using game::test::CombatWorld;

namespace {

// Starts at full health with max armor equal to armor, so a case that needs the two to differ has
// to say so through with_max_armor.
CharacterStats record(int max_hp, int min_attack, int max_attack, int armor, int speed, int strikes = 1) {
    CharacterStats authored;
    authored.name = "enemy_goblin_name";
    authored.max_hp = max_hp;
    authored.current_hp = max_hp;
    authored.min_attack = min_attack;
    authored.max_attack = max_attack;
    authored.armor = armor;
    authored.max_armor = armor;
    authored.speed = speed;
    authored.strikes = strikes;
    return authored;
}

// The rows fill this by position, so the order of the fields is part of the table: max HP, min and
// max attack, armor, max armor, speed, strikes. Current health is left out and has tests of its
// own.
struct Layer {
    int max_hp, min_attack, max_attack, armor, max_armor, speed, strikes;
    bool operator==(const Layer&) const = default;
};

Layer layer_of(const CharacterStats& s) {
    return {s.max_hp, s.min_attack, s.max_attack, s.armor, s.max_armor, s.speed, s.strikes};
}

// Lets a failed comparison print readable numbers. GoogleTest finds it by argument-dependent
// lookup, so it has to stay in the same namespace as Layer.
std::ostream& operator<<(std::ostream& out, const Layer& l) {
    return out << "{hp " << l.max_hp << ", atk " << l.min_attack << "-" << l.max_attack << ", armor " << l.armor << "/"
               << l.max_armor << ", speed " << l.speed << ", strikes " << l.strikes << "}";
}

// Builds a run-long buff, which feeds the modified layer of a hero; battle buffs are the separate
// BattleBuff type. Uniqueness is left at its default, and tests that need it set it themselves.
Buff buff(int max_hp, int min_attack, int max_attack, int max_armor, int speed) {
    Buff b;
    b.buff_stats = {.name = "item_buff_test",
                    .max_hp = max_hp,
                    .min_attack = min_attack,
                    .max_attack = max_attack,
                    .max_armor = max_armor,
                    .speed = speed};
    return b;
}

// The defaults describe a plain enemy on floor 1 with nothing held, so a case names only what it
// changes. Designated initializers must follow declaration order, so moving a field here breaks
// the rows that use it.
struct Row {
    const char* label;
    CharacterStats authored;
    bool hero = false;
    int floor = 1;
    bool bright = false;  // the light tier is HIGH
    // Speed divided by this, cut toward zero, gives the extra strikes: 25 / 10 gives 2 and -15 /
    // 10 gives -1. Zero turns extra strikes off instead of dividing.
    int speed_per_strike = 10;
    std::vector<ItemLevelStats> bag;
    std::vector<ItemLevelStats> class_items;
    bool coin = false;  // the bag also holds the two-halves coin
    std::vector<Buff> buffs;
    std::vector<BattleBuff> battle_buffs;
    // Battle armor is not derived from the modified layer, which is why most rows expect 0 there
    // even when modified armor is higher.
    int battle_armor = 0;  // live battle armor before the recalculation
    Layer modified;
    Layer battle;
};

CharacterStats with_max_armor(CharacterStats s, int max_armor) {
    s.max_armor = max_armor;
    return s;
}
// Growth is multiplied by the floor number and added to the authored value for enemies only. On
// floor 3, 10 + 3 x 1.5 = 14.5 becomes 15, and 0 + 3 x -0.5 = -1.5 becomes -2.
CharacterStats with_growth(CharacterStats s, double hp, double speed) {
    s.max_hp_per_tier = hp;
    s.speed_per_tier = speed;
    return s;
}

// The order of steps shows in the numbers. A hero's armor 4 gains 2 from the buff before bright
// light doubles it, giving 12; doubling first would give 10. The coin replaces max HP 20 and armor
// 5 by half their sum, 12.5 cut to 12. In the battle layer a speed gain of 10 brings one strike
// and the buff's own strike another, so 1 becomes 3.
const std::vector<Row>& rows() {
    // The layers clamp differently. Modified speed may stay negative or reach INT_MAX, while
    // battle speed is held within 0 and 9999. Modified max attack may be 0, but battle max attack
    // is at least 1. A battle min attack gain is limited by the max attack reached so far: 1 + 5
    // stops at 3, and when max attack has fallen to 5 - 20 = -15 the gain is 0, so min attack
    // stays 1.
    static const std::vector<Row> rows = {
        {.label = "authored values pass through; battle armor stays live",
         .authored = record(12, 1, 4, 2, 5),
         .modified = {12, 1, 4, 2, 2, 5, 1},
         .battle = {12, 1, 4, 0, 2, 5, 1}},
        {.label = "max armor follows armor, not the authored max armor",
         .authored = with_max_armor(record(10, 1, 3, 3, 0), 9),
         .modified = {10, 1, 3, 3, 3, 0, 1},
         .battle = {10, 1, 3, 0, 3, 0, 1}},
        {.label = "hero: run-long max armor, then bright light doubles it",
         .authored = record(10, 1, 3, 4, 0),
         .hero = true,
         .bright = true,
         .buffs = {buff(0, 0, 0, 2, 0)},
         .modified = {10, 1, 3, 12, 12, 0, 1},
         .battle = {10, 1, 3, 0, 12, 0, 1}},
        {.label = "bright light and buffs leave an enemy alone",
         .authored = record(10, 1, 3, 4, 0),
         .bright = true,
         .buffs = {buff(5, 1, 1, 2, 10)},
         .modified = {10, 1, 3, 4, 4, 0, 1},
         .battle = {10, 1, 3, 0, 4, 0, 1}},
        {.label = "two-halves coin: max HP and max armor both become their half sum",
         .authored = record(20, 1, 3, 5, 0),
         .coin = true,
         .modified = {12, 1, 3, 12, 12, 0, 1},
         .battle = {12, 1, 3, 0, 12, 0, 1}},
        {.label = "speed 25 gives two extra strikes",
         .authored = record(10, 1, 3, 0, 25),
         .modified = {10, 1, 3, 0, 0, 25, 3},
         .battle = {10, 1, 3, 0, 0, 25, 3}},
        {.label = "speed 9 gives none",
         .authored = record(10, 1, 3, 0, 9),
         .modified = {10, 1, 3, 0, 0, 9, 1},
         .battle = {10, 1, 3, 0, 0, 9, 1}},
        {.label = "battle speed -15 costs one strike (toward zero), speed shown as 0",
         .authored = record(10, 1, 3, 0, 0, 3),
         .battle_buffs = {{.buff_name = "slow", .speed = -15}},
         .modified = {10, 1, 3, 0, 0, 0, 3},
         .battle = {10, 1, 3, 0, 0, 0, 2}},
        {.label = "strikes never drop below 1",
         .authored = record(10, 1, 3, 0, -40),
         .modified = {10, 1, 3, 0, 0, -40, 1},
         .battle = {10, 1, 3, 0, 0, 0, 1}},
        {.label = "enemy on floor 3: authored + 3 x growth, halves away from zero",
         .authored = with_growth(record(10, 1, 3, 0, 0), 1.5, -0.5),
         .floor = 3,
         .modified = {15, 1, 3, 0, 0, -2, 1},
         .battle = {15, 1, 3, 0, 0, 0, 1}},
        {.label = "the hero is never floor-scaled",
         .authored = with_growth(record(10, 1, 3, 0, 0), 1.5, 2.0),
         .hero = true,
         .floor = 3,
         .modified = {10, 1, 3, 0, 0, 0, 1},
         .battle = {10, 1, 3, 0, 0, 0, 1}},
        {.label = "bag items add their bonuses; class items add nothing",
         .authored = record(10, 1, 3, 1, 0),
         .bag = {{.min_attack = 1, .max_attack = 2, .max_hp = 5, .armor = 2, .speed = 10}},
         .class_items = {{.min_attack = 9, .max_attack = 9, .max_hp = 9, .armor = 9, .speed = 90}},
         .modified = {15, 2, 5, 3, 3, 10, 2},
         .battle = {15, 2, 5, 0, 3, 10, 2}},
        {.label = "battle buffs add to the battle layer only; their strikes count once",
         .authored = record(10, 1, 3, 2, 0),
         .battle_buffs = {{.buff_name = "a", .max_hp = 4, .max_attack = 2, .max_armor = 3, .speed = 10, .strikes = 1}},
         .modified = {10, 1, 3, 2, 2, 0, 1},
         .battle = {14, 1, 5, 0, 5, 10, 3}},
        {.label = "a negative battle min attack adds nothing",
         .authored = record(10, 2, 4, 0, 0),
         .battle_buffs = {{.buff_name = "a", .min_attack = -3}},
         .modified = {10, 2, 4, 0, 0, 0, 1},
         .battle = {10, 2, 4, 0, 0, 0, 1}},
        {.label = "a battle min attack gain is capped by the max attack reached so far",
         .authored = record(10, 1, 3, 0, 0),
         .battle_buffs = {{.buff_name = "a", .min_attack = 5}},
         .modified = {10, 1, 3, 0, 0, 0, 1},
         .battle = {10, 3, 3, 0, 0, 0, 1}},
        {.label = "a battle max armor below zero leaves armor and max armor at 0",
         .authored = record(10, 1, 3, 3, 0),
         .battle_buffs = {{.buff_name = "a", .max_armor = -10}},
         .battle_armor = 3,
         .modified = {10, 1, 3, 3, 3, 0, 1},
         .battle = {10, 1, 3, 0, 0, 0, 1}},
        {.label = "a battle max attack below zero: min gain 0, max attack 1",
         .authored = record(10, 1, 5, 0, 0),
         .battle_buffs = {{.buff_name = "a", .min_attack = 2, .max_attack = -20}},
         .modified = {10, 1, 5, 0, 0, 0, 1},
         .battle = {10, 1, 1, 0, 0, 0, 1}},
        {.label = "no speed per extra strike: no extra strikes",
         .authored = record(10, 1, 3, 0, 25, 2),
         .speed_per_strike = 0,
         .modified = {10, 1, 3, 0, 0, 25, 2},
         .battle = {10, 1, 3, 0, 0, 25, 2}},
        {.label = "huge bonuses saturate at the limit instead of wrapping",
         .authored = record(10, 1, 3, 0, 0),
         .bag = {{.max_attack = INT_MAX, .max_hp = INT_MAX, .armor = INT_MAX, .speed = INT_MAX},
                 {.max_attack = INT_MAX, .max_hp = INT_MAX, .armor = INT_MAX, .speed = INT_MAX}},
         .modified = {9999, 1, 9999, 9999, 9999, INT_MAX, 9999},
         .battle = {9999, 1, 9999, 0, 9999, 9999, 9999}},
        {.label = "a blank record: max HP, battle max attack and strikes at least 1",
         .authored = record(0, 0, 0, 0, 0, 0),
         .modified = {1, 0, 0, 0, 0, 0, 1},
         .battle = {1, 0, 1, 0, 0, 0, 1}},
        {.label = "negative authored attack: max 0, min up to max",
         .authored = record(10, 3, -5, -2, 0),
         .modified = {10, 0, 0, 0, 0, 0, 1},
         .battle = {10, 0, 1, 0, 0, 0, 1}},
    };
    return rows;
}

TEST(StatPipeline, ModifiedAndBattleLayers) {
    for (const Row& row : rows()) {
        SCOPED_TRACE(row.label);
        // Each row gets its own world, so floor, light and buffs cannot leak from one case into
        // the next.
        CombatWorld world;
        world.progress.v1_current_floor = row.floor;
        world.manager.speed_per_extra_strike = row.speed_per_strike;
        // A new light holds 75 but reports NORMAL until a change goes through, so without this
        // gift of nothing the bright rows would run at the wrong tier.
        if (row.bright) world.torchlight.add_torchlight(0.0);  // tiers the full 75 as HIGH
        auto fighter = world.make_fighter(row.authored, row.hero);
        for (const auto& bonus : row.bag) game::test::add_item(*fighter->inventory, "item_test", bonus);
        for (const auto& bonus : row.class_items) game::test::add_item(*fighter->class_inventory, "item_class", bonus);
        if (row.coin) game::test::add_item(*fighter->inventory, std::string(Character::TWO_HALVES_COIN_ITEM));
        // The lists are written directly because the apply calls recalculate by themselves. The
        // call below is then the one pass under test, which matters for values that build up from
        // pass to pass.
        fighter->buffs = row.buffs;
        fighter->battle_buffs = row.battle_buffs;
        fighter->current_battle_stats->armor = row.battle_armor;

        fighter->calc_modified_stats();
        EXPECT_EQ(layer_of(*fighter->modified_stats), row.modified);
        EXPECT_EQ(layer_of(*fighter->current_battle_stats), row.battle);
        // The authored record is the input, never the output.
        EXPECT_EQ(fighter->stats->max_hp, row.authored.max_hp);
    }
}

// The upper bound is the modified max, 10 authored plus 2 from the item, so 50 is cut to 12 and
// not to 10. Zero or less is raised to 1, so the hero does not carry a dead state onward, and 6
// lies in range and stays.
TEST(StatPipeline, CarriedHealthStaysWithinOneAndModifiedMax) {
    const std::pair<int, int> rows[] = {{0, 1}, {-7, 1}, {6, 6}, {50, 12}};
    for (const auto& [carried, after] : rows) {
        CombatWorld world;
        auto hero = world.make_fighter(record(10, 1, 3, 0, 0), true);
        game::test::add_item(*hero->inventory, "item_test", {.max_hp = 2});
        hero->stats->current_hp = carried;
        hero->calc_modified_stats();
        EXPECT_EQ(hero->stats->current_hp, after) << carried;
    }
}

// A held armor buff is added to the live armor at every recalculation, capped by the battle max armor;
// a negative one drains it to 0.
TEST(StatPipeline, BattleArmorBuffActsAtEveryRecalculation) {
    CombatWorld world;
    auto fighter = world.make_fighter(record(10, 1, 3, 8, 0));
    // Sets live health 10 and live armor 5. With the cap of 8 taken from the record, the passes
    // give 5 + 2 = 7, then 9 cut to 8, then 8 again.
    CombatWorld::set_battle(*fighter, 10, 5);
    fighter->battle_buffs.push_back({.buff_name = "plating", .armor = 2});
    std::vector<int> armor;
    for (int i = 0; i < 3; ++i) {
        fighter->calc_modified_stats();
        armor.push_back(fighter->current_battle_stats->armor);
    }
    EXPECT_EQ(armor, (std::vector<int>{7, 8, 8}));

    fighter->battle_buffs = {{.buff_name = "rust", .armor = -2}};
    // Live armor has to go back to 5, since the first run left it at 8. From there -2 per pass
    // gives 3, then 1, then -1 raised to 0.
    CombatWorld::set_battle(*fighter, 10, 5);
    armor.clear();
    for (int i = 0; i < 3; ++i) {
        fighter->calc_modified_stats();
        armor.push_back(fighter->current_battle_stats->armor);
    }
    EXPECT_EQ(armor, (std::vector<int>{3, 1, 0}));
}

// Battle max HP falls to 10 - 5 = 5 while live health stays at 10. Unlike carried health, live
// battle health is not clamped by a recalculation, so current_hp may exceed max_hp here.
TEST(StatPipeline, LoweredBattleMaxHpLeavesLiveHealthAlone) {
    CombatWorld world;
    auto fighter = world.make_fighter(record(10, 1, 3, 0, 0));
    CombatWorld::set_battle(*fighter, 10, 0);
    fighter->battle_buffs.push_back({.buff_name = "frail", .max_hp = -5});
    fighter->calc_modified_stats();
    EXPECT_EQ(fighter->current_battle_stats->max_hp, 5);
    EXPECT_EQ(fighter->current_battle_stats->current_hp, 10);
}

// The announcement carries the stats from before, and comes last: a listener sees the new values and
// may recalculate again from inside.
TEST(StatPipeline, StatsChangedCarriesOldSnapshotsAndComesLast) {
    CombatWorld world;
    auto hero = world.make_fighter(record(10, 1, 3, 2, 15), true);
    // Health 7 differs from the full 10, so the snapshots below can show which layer each
    // CURRENT_HP came from.
    CombatWorld::set_battle(*hero, 7, 2);
    Dict old_battle, old_modified;
    int new_max_hp_seen = 0;
    int calls = 0;
    world.bus.stats_changed.connect([&](Character* who, const Dict& battle, const Dict& modified) {
        ASSERT_EQ(who, hero.get());
        // Only the first announcement is kept. The nested one arrives before this handler returns
        // and carries the stats after the first buff, so storing it as well would overwrite the
        // snapshots being checked.
        if (++calls == 1) {
            old_battle = battle;
            old_modified = modified;
            new_max_hp_seen = hero->modified_stats->max_hp;
            Buff again = buff(1, 0, 0, 0, 0);
            again.buff_stats.name = "item_buff_again";
            again.buff_stats.unique = true;
            hero->try_apply_buff(again);  // re-enters the recalculation
        }
    });
    // Max HP goes from 10 to 15, which the first announcement already sees, and the buff applied
    // inside it makes 16. The outer recalculation must not write its own result after announcing,
    // or the 16 would fall back to 15.
    hero->try_apply_buff(buff(5, 0, 0, 0, 0));
    EXPECT_EQ(calls, 2);
    EXPECT_EQ(new_max_hp_seen, 15);
    EXPECT_EQ(hero->modified_stats->max_hp, 16);
    // The battle snapshot has no STRIKES entry, while the modified one does: one authored strike
    // plus 15 / 10 = 1 extra gives 2.
    EXPECT_EQ(old_battle, (Dict{{"MIN_ATTACK", 1},
                                {"MAX_ATTACK", 3},
                                {"SPEED", 15},
                                {"ARMOR", 2},
                                {"MAX_ARMOR", 2},
                                {"CURRENT_HP", 7},
                                {"MAX_HP", 10}}));
    EXPECT_EQ(old_modified, (Dict{{"MIN_ATTACK", 1},
                                  {"MAX_ATTACK", 3},
                                  {"SPEED", 15},
                                  {"ARMOR", 2},
                                  {"MAX_ARMOR", 2},
                                  {"CURRENT_HP", 10},
                                  {"MAX_HP", 10},
                                  {"STRIKES", 2}}));
}

// Applying a buff recalculates at once, a refused duplicate leaves the list as it was, and
// removing one only edits the list. Code that removes a run-long buff has to recalculate itself
// before it reads the modified layer.
TEST(StatPipeline, RunLongBuffListRecalculatesOnApplyOnly) {
    CombatWorld world;
    auto hero = world.make_fighter(record(10, 1, 3, 0, 0), true);
    hero->calc_modified_stats();
    Buff unique = buff(5, 0, 0, 0, 0);
    unique.buff_stats.unique = true;
    EXPECT_TRUE(hero->try_apply_buff(unique));
    EXPECT_EQ(hero->modified_stats->max_hp, 15);
    EXPECT_FALSE(hero->try_apply_buff(unique));
    EXPECT_EQ(hero->buffs.size(), 1u);
    EXPECT_TRUE(hero->try_remove_buff(unique));
    EXPECT_TRUE(hero->buffs.empty());
    EXPECT_EQ(hero->modified_stats->max_hp, 15);  // until the next recalculation
    hero->calc_modified_stats();
    EXPECT_EQ(hero->modified_stats->max_hp, 10);
}

// Battle buffs differ from run-long ones in that removal recalculates too, bringing speed back
// from 4 to 0. conditions_changed fires once for the accepted buff and once for the removal, but
// not for the refused duplicate. Removal goes by name.
TEST(StatPipeline, BattleBuffListAnnouncesAndRecalculates) {
    CombatWorld world;
    eng::ConsoleCapture console;
    auto fighter = world.make_fighter(record(10, 1, 3, 0, 0));
    int changes = 0;
    world.bus.conditions_changed.connect([&](Character*) { ++changes; });
    const BattleBuff darkness{.buff_name = "Darkness", .unique = true, .speed = 4};
    EXPECT_TRUE(fighter->try_apply_battle_buff(darkness));
    EXPECT_EQ(fighter->current_battle_stats->speed, 4);
    EXPECT_FALSE(fighter->try_apply_battle_buff(darkness));
    EXPECT_TRUE(console.contains("Adding new battle buff, returning: Darkness"));
    EXPECT_TRUE(console.contains("Found unique battle buff, returning: Darkness"));
    EXPECT_EQ(changes, 1);
    fighter->remove_battle_buff("Darkness");
    EXPECT_TRUE(fighter->battle_buffs.empty());
    EXPECT_EQ(fighter->current_battle_stats->speed, 0);
    EXPECT_EQ(changes, 2);
}

}  // namespace
