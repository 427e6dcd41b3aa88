/*
 * Pins the rule for holding buffs of the same name and the values fresh combat records start with.
 * One table of add and remove steps is replayed twice, on a list of Buff and on a list of
 * BattleBuff, so the two sets of functions cannot drift apart unnoticed. A newcomer marked unique
 * is refused when its name is already held, while a non-unique one is taken whatever the list
 * holds. After the steps the names left are compared in order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/attack.hpp"
#include "core/buff.hpp"
#include "core/character_stats.hpp"

using namespace game;

namespace {

// One step on a held list: add a buff of that name (unique or not) and expect it taken or refused, or
// remove every buff of the name.
struct Step {
    enum { ADD, REMOVE } action;
    const char* name;
    bool unique = false;
    // The answer the add function should give; REMOVE steps read neither this nor unique.
    bool accepted = true;
};

struct ListCase {
    const char* label;
    std::vector<Step> steps;
    // Compared in order, so a removal that reshuffled the survivors would fail.
    std::vector<std::string> held_after;
};

const std::vector<ListCase>& list_cases() {
    // Built on the first call and shared by both list tests.
    static const std::vector<ListCase> cases = {
        {"non-unique buffs of one name stack; removal takes them all",
         {{Step::ADD, "item_buff_a"}, {Step::ADD, "item_buff_a"}, {Step::ADD, "item_buff_b"}},
         {"item_buff_a", "item_buff_a", "item_buff_b"}},
        {"removal by name keeps the others",
         {{Step::ADD, "item_buff_a"},
          {Step::ADD, "item_buff_b"},
          {Step::ADD, "item_buff_a"},
          {Step::REMOVE, "item_buff_a"}},
         {"item_buff_b"}},
        {"a unique newcomer is refused while a non-unique one of its name is held",
         {{Step::ADD, "item_buff_a"}, {Step::ADD, "item_buff_a", true, false}},
         {"item_buff_a"}},
        {"a non-unique newcomer is taken while a unique one of its name is held",
         {{Step::ADD, "item_buff_a", true}, {Step::ADD, "item_buff_a"}},
         {"item_buff_a", "item_buff_a"}},
        {"a unique newcomer is taken beside other names, then refused",
         {{Step::ADD, "item_buff_b"}, {Step::ADD, "item_buff_a", true}, {Step::ADD, "item_buff_a", true, false}},
         {"item_buff_b", "item_buff_a"}},
        {"after removal a unique buff of the name is taken again",
         {{Step::ADD, "Darkness", true}, {Step::REMOVE, "Darkness"}, {Step::ADD, "Darkness", true}},
         {"Darkness"}},
        {"removing an absent name changes nothing",
         {{Step::ADD, "item_buff_a"}, {Step::REMOVE, "item_buff_z"}},
         {"item_buff_a"}},
    };
    return cases;
}

TEST(BuffLists, RunLongBuffsFollowTheUniquenessRule) {
    for (const auto& c : list_cases()) {
        SCOPED_TRACE(c.label);
        std::vector<Buff> held;
        for (const auto& step : c.steps) {
            if (step.action == Step::REMOVE) {
                remove_buffs_named(held, step.name);
                continue;
            }
            Buff buff;
            buff.buff_stats.name = step.name;
            buff.buff_stats.unique = step.unique;
            buff.buff_stats.max_hp = 2;
            EXPECT_EQ(try_add_buff(held, buff), step.accepted) << step.name;
        }
        std::vector<std::string> names;
        for (const auto& buff : held) names.push_back(buff.buff_stats.name);
        EXPECT_EQ(names, c.held_after);
    }
}

TEST(BuffLists, BattleBuffsFollowTheSameRule) {
    for (const auto& c : list_cases()) {
        SCOPED_TRACE(c.label);
        std::vector<BattleBuff> held;
        for (const auto& step : c.steps) {
            if (step.action == Step::REMOVE) {
                remove_battle_buffs_named(held, step.name);
                // Holds for an absent name too, so a REMOVE step needs no expected result of its
                // own.
                EXPECT_FALSE(holds_battle_buff(held, step.name));
                continue;
            }
            // Designated initializers must follow the member order of BattleBuff, so reordering
            // that struct breaks this line at compile time.
            BattleBuff buff{.buff_name = step.name, .unique = step.unique, .armor = 2};
            EXPECT_EQ(try_add_battle_buff(held, buff), step.accepted) << step.name;
            // True after a refusal as well, since a buff is refused because one of its name is
            // already there.
            EXPECT_TRUE(holds_battle_buff(held, step.name));
        }
        std::vector<std::string> names;
        for (const auto& buff : held) names.push_back(buff.buff_name);
        EXPECT_EQ(names, c.held_after);
    }
}

// The values every rule starts from when it makes a fresh record.
TEST(CombatRecords, FreshRecordsHoldTheirStartingValues) {
    // A const object without an initializer compiles because the type supplies its own starting
    // values; with plain members left bare and no constructor of its own, the declaration would be
    // rejected.
    const Attack attack;
    EXPECT_EQ(attack.info.damage, 0);
    EXPECT_FALSE(attack.info.ignore_armor);

    const AttackResult result;
    EXPECT_EQ(result.info.incoming_damage, 0);
    EXPECT_EQ(result.info.blocked_damage, 0);
    EXPECT_EQ(result.info.prevented_damage, 0);
    EXPECT_EQ(result.info.net_damage, 0);
    EXPECT_FALSE(result.info.dodged);
    EXPECT_EQ(result.info.attacker, nullptr);
    EXPECT_EQ(result.info.defender, nullptr);

    const Buff buff;
    EXPECT_EQ(buff.buff_stats.display_name, "???");
    EXPECT_FALSE(buff.buff_stats.unique);

    // Battle setup starts every fight from a fresh record: one strike, everything else zero.
    const CharacterStats stats;
    EXPECT_EQ(stats.strikes, 1);
    EXPECT_EQ(stats.max_hp, 0);
    EXPECT_EQ(stats.current_hp, 0);
    // A record without the hero's name must not be mistaken for the hero's.
    EXPECT_FALSE(stats.is_hero_record());
}

}  // namespace
