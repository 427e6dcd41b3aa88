/*
 * Drives the hero's battle abilities by hand and compares what they queue, change and play with
 * expected values. HeroWorld supplies one hero and one enemy, hero_ability builds an ability from
 * its class name, and try_proc hands it a trigger. pending() then turns the queued effects into
 * text, and run_queue() lets them act. The queue is read before it runs, so that changes made at
 * once can be told apart from those that wait their turn. Table rows get a fresh world and ability
 * each, while the latch rows carry one pair through several steps, because what is tested there is
 * the state left by the step before.
 */
#include "core/hero_battle_abilities.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/combat_world.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/game_manager.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

using namespace game;
using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;

namespace {

// Builds a full-health record: current and maximum health start equal, as do armor and its
// maximum, and the fighter strikes once per turn for at least 1. record("Hero", 10, 3, 2, 5) is a
// fighter with 10 of 10 health, attack 1 to 3, armor 2 of 2 and speed 5.
CharacterStats record(std::string name, int max_hp, int max_attack, int armor, int speed) {
    CharacterStats r;
    r.name = std::move(name);
    r.max_hp = r.current_hp = max_hp;
    r.min_attack = 1;
    r.max_attack = max_attack;
    r.armor = r.max_armor = armor;
    r.speed = speed;
    r.strikes = 1;
    return r;
}

// The hero, who holds the abilities, against the current enemy, both in a battle.
struct HeroWorld : test::CombatWorld {
    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> enemy;

    // Registers the ability classes, builds both fighters and puts them in battle. The numbers
    // given to set_battle repeat the health and armor of the records, so the rows can count from
    // 10 and 2 for the hero and 8 and 1 for the enemy. The audio calls are cleared last, so that
    // no sound made during the setup is counted by a test.
    HeroWorld() {
        register_hero_battle_ability_classes();
        queue.instant = true;
        hero = make_fighter(record("Hero", 10, 3, 2, 5), true);
        enemy = make_fighter(record("enemy_goblin_name", 8, 3, 1, 4));
        manager.enemy = enemy;
        set_battle(*hero, 10, 2);
        set_battle(*enemy, 8, 1);
        audio.clear_calls();
    }

    // Steps one frame at a time until the queue reports that it is idle, and does nothing if it is
    // idle already. The limit of 600 frames ends the wait for a queue that never finishes, so such
    // a test goes on to its checks instead of hanging.
    void run_queue() {
        for (int i = 0; i < 600 && queue.queue_is_processing; ++i) step_frames(1);
    }

    // Tells the fighters apart by address, not by name. A null pointer or a third character gives
    // "nobody", which then shows up as a mismatch in the expected text.
    std::string who(const Character* c) const {
        return c == hero.get() ? "hero" : c == enemy.get() ? "enemy" : "nobody";
    }
    // "TYPE target amount [bad] from SOURCE [buff name unique field=value...] [condition stacks]"
    std::string describe(const QueuedEffect& e) const {
        // For conditions and buffs the amount reads 0 in the expected lines, because the real
        // number sits in the attached condition or buff and is printed further on.
        std::string out = fmt::format("{} {} {}", to_string(e.type), who(e.target), e.amount);
        if (e.is_bad) out += " bad";
        out += " from " + e.source_name;
        if (e.data.battle_buff) {
            const BattleBuff& b = *e.data.battle_buff;
            out += " buff " + b.buff_name + (b.unique ? " unique" : "");
            // Only fields that differ from zero are printed, with their sign. The expected text
            // therefore also proves that an ability left the other listed fields alone: "armor=-2"
            // without "max_armor" means the maximum was not touched.
            for (auto [field, value] : {std::pair{"max_hp", b.max_hp},
                                        {"min_attack", b.min_attack},
                                        {"max_attack", b.max_attack},
                                        {"armor", b.armor},
                                        {"max_armor", b.max_armor},
                                        {"speed", b.speed},
                                        {"strikes", b.strikes}})
                if (value != 0) out += fmt::format(" {}={}", field, value);
        }
        // The tick trigger is part of the text, so a condition with the right name and stacks but
        // the wrong timing still fails. Three stacks of Ward read "Ward 3 ticks on BATTLE_START".
        if (e.data.condition)
            out += fmt::format(" {} {} ticks on {}", e.data.condition->condition_name, e.data.condition->stacks,
                               to_string(e.data.condition->tick_trigger));
        return out;
    }
    // Lists the waiting effects in queue order without taking them out, so it can be called before
    // run_queue() and leaves the queue as it was.
    std::vector<std::string> pending() const {
        std::vector<std::string> out;
        for (const auto& e : queue.effect_queue) out.push_back(describe(e));
        return out;
    }
    // Puts the condition straight into the character's list instead of going through the queue, so
    // arranging a row adds nothing to pending().
    void give(Character& to, std::shared_ptr<Condition> condition) { to.conditions.push_back(std::move(condition)); }
};

// Builds an ability at level 1 from one amount and one chance. The one-entry lists must be filled
// before set_level(1), as they hold that level's values. The name is set to the class name, which
// is why the expected effects read "from BarrierAbility". An unknown class name fails the test but
// still returns a blank Ability, so callers can use the result without a null check.
std::shared_ptr<Ability> hero_ability(std::string_view class_name, CombatTrigger trigger, int amount,
                                      double chance = 1.0, CombatEffect effect = CombatEffect::INFO_ONLY) {
    // Registered here as well as in HeroWorld, because the description test builds abilities
    // without a world. Registration therefore runs many times in one process and has to bear
    // repeating.
    register_hero_battle_ability_classes();
    auto ability = make_ability(class_name);
    EXPECT_NE(ability, nullptr) << class_name;
    if (!ability) return std::make_shared<Ability>();
    ability->name = std::string(class_name);
    ability->trigger = trigger;
    ability->effect = effect;
    ability->effect_amounts = {amount};
    ability->proc_chances = {chance};
    ability->set_level(1);
    return ability;
}

// Each row: an ability on the hero with its record's trigger, amount and chance, the world before the
// proc and the draws scripted for it, the trigger it is handed (twice when `times` says so), what is
// queued at once, and what holds at once and once the queue has run.
TEST(HeroBattleAbilities, ProcsByTheTable) {
    using World = HeroWorld;
    struct Row {
        const char* what;
        const char* class_name;
        CombatTrigger record_trigger;
        int amount;
        double chance;
        // Called without a check, so a row with nothing to prepare passes the `nothing` lambda; an
        // empty std::function would throw when called. The two checks at the end of a row may be
        // null, as the loop tests them first.
        std::function<void(World&)> arrange;
        // Draws are handed out in the order they are listed, and a row that scripts none leaves
        // both lists empty.
        std::vector<double> randf;
        // The Rumble rows script both kinds of draw: with amount 2, {0.1, 0.7} and 6 give
        // armor=-2, and with amount 3, {0.0, 0.2} and 4 give max_hp=3.
        std::vector<std::uint32_t> randi;
        // Usually the same as the record's trigger. Where the two differ, as in "barrier on
        // another trigger", the row expects an empty queue.
        CombatTrigger fired;
        int times;
        // Holds the effects of all the calls together, since the queue does not run between them.
        // A row with `times` at 2 lists two lines.
        std::vector<std::string> queued;
        std::function<void(World&)> at_once;
        std::function<void(World&)> after;
    };
    const auto nothing = [](World&) {};
    // Takes away the live armor only, which is what Fearless looks at: with armor 2 it queues
    // nothing even at chance 1.0, and with armor 0 it queues its speed buff.
    const auto bare = [](World& w) { w.hero->current_battle_stats->armor = 0; };
    // Makes a check for a given health. The inner lambda copies `hp`, as it is called long after
    // this one has returned.
    const auto hero_hp = [](int hp) {
        return [=](World& w) { EXPECT_EQ(w.hero->current_battle_stats->current_hp, hp); };
    };
    const CombatTrigger TS = CombatTrigger::TURN_START;
    const CombatTrigger BS = CombatTrigger::BATTLE_START;
    const CombatTrigger STRIKE = CombatTrigger::ON_STRIKE;
    // Draws that equal the chance are the edge cases. Nibble at 0.5 still succeeds on a draw of
    // 0.5, but HeadsOrTails at 0.75 needs a draw below it, so 0.75 is tails. Two tails queue two
    // buffs that are not unique, and the hero's maximum attack falls from 3 to 1, while two unique
    // Fearless buffs end up as one. Siphon with amount 2 turns four Bleed stacks into a heal of 4
    // * 2 = 8.
    const std::vector<Row> rows = {
        {"barrier wards the owner",
         "BarrierAbility",
         BS,
         3,
         1.0,
         nothing,
         {},
         {},
         BS,
         1,
         {"APPLY_CONDITION hero 0 from BarrierAbility Ward 3 ticks on BATTLE_START"},
         nullptr,
         nullptr},
        {"barrier on another trigger", "BarrierAbility", BS, 3, 1.0, nothing, {}, {}, TS, 1, {}, nullptr, nullptr},
        {"entry hazard gives thorns",
         "EntryHazardAbility",
         BS,
         2,
         1.0,
         nothing,
         {},
         {},
         BS,
         1,
         {"APPLY_CONDITION hero 0 from EntryHazardAbility Thorns 2 ticks on TURN_START"},
         nullptr,
         nullptr},
        {"forced evolution gives thorns when hurt",
         "ForcedEvolutionAbility",
         CombatTrigger::ON_HURT,
         1,
         1.0,
         nothing,
         {},
         {},
         CombatTrigger::ON_HURT,
         1,
         {"APPLY_CONDITION hero 0 from ForcedEvolutionAbility Thorns 1 ticks on TURN_START"},
         nullptr,
         nullptr},
        {"nibble fails its roll", "NibbleAbility", BS, 2, 0.5, nothing, {0.6}, {}, BS, 1, {}, nullptr, nullptr},
        {"nibble bleeds the enemy",
         "NibbleAbility",
         BS,
         2,
         0.5,
         nothing,
         {0.5},
         {},
         BS,
         1,
         {"APPLY_CONDITION enemy 0 bad from NibbleAbility Bleed 2 ticks on TURN_START"},
         nullptr,
         nullptr},
        {"pummel weakens the enemy",
         "PummelAbility",
         STRIKE,
         1,
         0.3,
         nothing,
         {0.1},
         {},
         STRIKE,
         1,
         {"APPLY_CONDITION enemy 0 bad from PummelAbility Weakened 1 ticks on TURN_START"},
         nullptr,
         nullptr},
        {"fearless with armor does nothing even at a sure chance",
         "FearlessAbility",
         TS,
         2,
         1.0,
         nothing,
         {},
         {},
         TS,
         1,
         {},
         nullptr,
         nullptr},
        {"fearless bare: one unique speed buff however often",
         "FearlessAbility",
         TS,
         2,
         1.0,
         bare,
         {},
         {},
         TS,
         2,
         {"APPLY_BATTLE_BUFF hero 0 from FearlessAbility buff FearlessAbility unique speed=2",
          "APPLY_BATTLE_BUFF hero 0 from FearlessAbility buff FearlessAbility unique speed=2"},
         nullptr,
         [](World& w) { EXPECT_EQ(w.hero->battle_buffs.size(), 1u); }},
        {"flourish adds strikes",
         "FlourishAbility",
         BS,
         1,
         0.4,
         nothing,
         {0.2},
         {},
         BS,
         1,
         {"APPLY_BATTLE_BUFF hero 0 from FlourishAbility buff FlourishAbility unique strikes=1"},
         nullptr,
         nullptr},
        {"heads below the chance",
         "HeadsOrTailsAbility",
         TS,
         0,
         0.75,
         nothing,
         {0.7},
         {},
         TS,
         1,
         {"APPLY_BATTLE_BUFF hero 0 from Heads! buff HeadsOrTailsAbility max_attack=1"},
         nullptr,
         nullptr},
        {"tails at the chance, and the flips stack",
         "HeadsOrTailsAbility",
         TS,
         0,
         0.75,
         nothing,
         {0.75, 0.9},
         {},
         TS,
         2,
         {"APPLY_BATTLE_BUFF hero 0 bad from Tails! buff HeadsOrTailsAbility max_attack=-1",
          "APPLY_BATTLE_BUFF hero 0 bad from Tails! buff HeadsOrTailsAbility max_attack=-1"},
         nullptr,
         [](World& w) { EXPECT_EQ(w.hero->current_battle_stats->max_attack, 1); }},
        {"immolate burns light at once and damages the enemy",
         "ImmolateAbility",
         STRIKE,
         2,
         0.5,
         [](World& w) { w.torchlight.set_current_torchlight(10.0); },
         {0.3},
         {},
         STRIKE,
         1,
         {"DEAL_DAMAGE enemy 2 from ImmolateAbility"},
         [](World& w) { EXPECT_DOUBLE_EQ(w.torchlight.current_torchlight(), 8.0); },
         nullptr},
        {"immolate fails its roll and keeps the light",
         "ImmolateAbility",
         STRIKE,
         2,
         0.5,
         [](World& w) { w.torchlight.set_current_torchlight(10.0); },
         {0.8},
         {},
         STRIKE,
         1,
         {},
         [](World& w) { EXPECT_DOUBLE_EQ(w.torchlight.current_torchlight(), 10.0); },
         nullptr},
        {"rebuke returns the prevented damage without a roll",
         "RebukeAbility",
         CombatTrigger::ON_DAMAGE_PREVENTED,
         0,
         0.0,
         [](World& w) { w.hero->last_damage_prevented = 3; },
         {},
         {},
         CombatTrigger::ON_DAMAGE_PREVENTED,
         1,
         {"DEAL_DAMAGE enemy 3 from RebukeAbility"},
         nullptr,
         nullptr},
        {"rumble's armor outcome moves live armor, not its maximum",
         "RumbleAbility",
         TS,
         2,
         0.5,
         nothing,
         {0.1, 0.7},
         {6},
         TS,
         1,
         {"APPLY_BATTLE_BUFF hero 0 from RumbleAbility buff RumbleAbility armor=-2"},
         nullptr,
         nullptr},
        {"rumble raises max hp",
         "RumbleAbility",
         TS,
         3,
         1.0,
         nothing,
         {0.0, 0.2},
         {4},
         TS,
         1,
         {"APPLY_BATTLE_BUFF hero 0 from RumbleAbility buff RumbleAbility max_hp=3"},
         nullptr,
         nullptr},
        {"siphon drains four bleed for a heal of eight",
         "SiphonAbility",
         STRIKE,
         2,
         1.0,
         [](World& w) { w.give(*w.enemy, std::make_shared<BleedCondition>(4)); },
         {},
         {},
         STRIKE,
         1,
         {"HEAL_HP hero 8 from SiphonAbility"},
         [](World& w) { EXPECT_EQ(w.enemy->get_condition("Bleed"), nullptr); },
         nullptr},
        {"siphon with no bleed", "SiphonAbility", STRIKE, 2, 1.0, nothing, {}, {}, STRIKE, 1, {}, nullptr, nullptr},
        {"weighed down slows at once, then strengthens",
         "WeighedDownAbility",
         TS,
         2,
         1.0,
         [](World& w) {
             // The speed is lowered in the base stats, the modified stats are recalculated, and
             // the live battle record is set by hand. All of this happens before the proc, so the
             // hero starts with 1 point of speed left to lose. The next row sets the live speed to
             // 0 and expects no effect at all.
             w.hero->stats->speed = 1;
             w.hero->calc_modified_stats();
             w.hero->current_battle_stats->speed = 1;
         },
         {},
         {},
         TS,
         1,
         {"APPLY_BATTLE_BUFF hero 0 from WeighedDownAbility buff WeighedDownAbility max_attack=2"},
         [](World& w) {
             // Checked before the queue runs: the slowdown is already on the hero, while the
             // max_attack=2 buff is still waiting, so exactly one buff is present. The assertion
             // stops this check before the index below could reach into an empty list.
             ASSERT_EQ(w.hero->battle_buffs.size(), 1u);
             // The slowdown has its own name with a suffix, so it stays distinct from the strength
             // buff, which is called plain WeighedDownAbility.
             EXPECT_EQ(w.hero->battle_buffs[0].buff_name, "WeighedDownAbility_speed");
             EXPECT_EQ(w.hero->battle_buffs[0].speed, -1);
         },
         nullptr},
        {"weighed down at no speed",
         "WeighedDownAbility",
         TS,
         2,
         1.0,
         [](World& w) { w.hero->current_battle_stats->speed = 0; },
         {},
         {},
         TS,
         1,
         {},
         nullptr,
         nullptr},
        {"bloodpact's coin picks the owner",
         "BloodpactCondition",
         BS,
         2,
         1.0,
         nothing,
         {0.3},
         {},
         BS,
         1,
         {"APPLY_CONDITION hero 0 from BloodpactCondition Bleed 2 ticks on TURN_START"},
         nullptr,
         nullptr},
        {"bloodpact's coin picks the enemy at one half",
         "BloodpactCondition",
         BS,
         2,
         1.0,
         nothing,
         {0.5},
         {},
         BS,
         1,
         {"APPLY_CONDITION enemy 0 from BloodpactCondition Bleed 2 ticks on TURN_START"},
         nullptr,
         nullptr},
        {"bloodlet with nothing to cleanse costs nothing",
         "BloodletAbility",
         TS,
         3,
         1.0,
         [](World& w) {
             // Thorns is not among the conditions Bloodlet removes. With it and the lowered armor
             // as the only candidates, all three cleanses find nothing, no effect is queued and
             // the health stays at 10.
             w.give(*w.hero, std::make_shared<ThornsCondition>(2));
             BattleBuff fine;
             fine.armor = -2;  // not a field it cleanses
             w.hero->battle_buffs.push_back(fine);
         },
         {},
         {},
         TS,
         1,
         {},
         hero_hp(10),
         nullptr},
        {"bloodlet stops once its one bleed stack is gone and still pays",
         "BloodletAbility",
         TS,
         3,
         1.0,
         [](World& w) { w.give(*w.hero, std::make_shared<BleedCondition>(1)); },
         {},
         {0},
         TS,
         1,
         {"INFO_ONLY hero 0 from Bloodlet"},
         [](World& w) {
             // The amount allows three cleanses, but the first draw removes the only stack and the
             // rest are dropped, which is why a single integer is scripted. The price does not
             // shrink with them: health goes from 10 to 8.
             EXPECT_EQ(w.hero->get_condition("Bleed"), nullptr);
             EXPECT_EQ(w.hero->current_battle_stats->current_hp, 8);
         },
         nullptr},
        {"bloodlet may raise one lowered field twice",
         "BloodletAbility",
         TS,
         2,
         1.0,
         [](World& w) {
             // One lowered field is the only candidate, so both draws of 0 land on it, and each
             // cleanse raises it by one: -3 becomes -2, then -1. A field stays a candidate as long
             // as it is below zero.
             BattleBuff low;
             low.max_attack = -3;
             w.hero->battle_buffs.push_back(low);
         },
         {},
         {0, 0},
         CombatTrigger::TURN_START,
         1,
         {"INFO_ONLY hero 0 from Bloodlet"},
         [](World& w) { EXPECT_EQ(w.hero->battle_buffs[0].max_attack, -1); },
         nullptr},
        {"bloodlet weighs a condition by its stacks until it is spent",
         "BloodletAbility",
         TS,
         3,
         1.0,
         [](World& w) {
             // Two Weakened stacks and one lowered speed make three things to remove, exactly as
             // many as the amount allows. After two cleanses one candidate is left, and the last
             // draw of 5, though larger than the number of candidates, still lands on it.
             w.give(*w.hero, std::make_shared<WeakenedCondition>(2));
             BattleBuff low;
             low.speed = -1;
             w.hero->battle_buffs.push_back(low);
             // Sets the health to exactly the price of 2, to show that paying may take the hero
             // down to 0 and is not held at 1.
             w.hero->current_battle_stats->current_hp = 2;
         },
         {},
         {1, 0, 5},
         TS,
         1,
         {"INFO_ONLY hero 0 from Bloodlet"},
         [](World& w) {
             EXPECT_EQ(w.hero->get_condition("Weakened"), nullptr);
             EXPECT_EQ(w.hero->battle_buffs[0].speed, 0);
             EXPECT_EQ(w.hero->current_battle_stats->current_hp, 0);
         },
         nullptr},
        {"bloodlet only at turn start",
         "BloodletAbility",
         BS,
         3,
         1.0,
         [](World& w) { w.give(*w.hero, std::make_shared<BleedCondition>(1)); },
         {},
         {},
         BS,
         1,
         {},
         hero_hp(10),
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world for each row, so buffs, conditions, torchlight and scripted draws of one row
        // cannot reach the next.
        World w;
        auto ability = hero_ability(row.class_name, row.record_trigger, row.amount, row.chance);
        row.arrange(w);
        // The draws are scripted after the world is arranged, so that they are still there in full
        // when the ability is called.
        for (double f : row.randf) w.rng->queue_randf({f});
        for (std::uint32_t i : row.randi) w.rng->queue_randi({i});
        // No frame is stepped between the calls, so a second call meets the world before the
        // effects of the first have acted.
        for (int i = 0; i < row.times; ++i) ability->try_proc(row.fired, w.hero.get());
        // Compares the whole list, so an extra effect, a missing one or a changed order fails as
        // well as a wrong value.
        EXPECT_EQ(w.pending(), row.queued);
        // Has to come before run_queue(), since afterwards an immediate change could no longer be
        // told from a queued one.
        if (row.at_once) row.at_once(w);
        w.run_queue();
        if (row.after) row.after(w);
    }
}

// The latches: each row hands the ability its trigger once per step, with the world set before each.
TEST(HeroBattleAbilities, LatchesFollowTheirState) {
    using World = HeroWorld;
    // One call of the ability and what must hold right after it. The ability and the world carry
    // over, so a step's expectations depend on the steps before it.
    struct Step {
        std::function<void(World&)> arrange;
        std::vector<std::string> queued;
        int battle_max_attack;  // the hero's, right after the call
        // How many times "gain_attack" is played in this step. The whole list of sounds is
        // compared, so 0 means that no sound at all is expected.
        int sounds;
    };
    struct Row {
        const char* what;
        const char* class_name;
        std::vector<Step> steps;
    };
    const auto hp = [](int value) { return [=](World& w) { w.hero->current_battle_stats->current_hp = value; }; };
    const auto battered = [](bool value) { return [=](World& w) { w.hero->battered = value; }; };
    // Gives the hero a new battle record copied from the modified stats, dropping whatever the old
    // record had gained, and clears `battered`. The ability is not told. Desperation still holds
    // its latch, so the next call takes its 2 back from the new record, and the expected maximum
    // attack is 3 - 2 = 1.
    const auto new_battle = [](World& w) {
        w.hero->current_battle_stats = std::make_shared<CharacterStats>(*w.hero->modified_stats);
        w.hero->battered = false;
    };
    // Sets the live speed of both fighters, so a row states the comparison in full: (4, 4) is a
    // tie and does not set off Quickdraw, (5, 4) does.
    const auto faster = [](int hero, int enemy) {
        return [=](World& w) {
            w.hero->current_battle_stats->speed = hero;
            w.enemy->current_battle_stats->speed = enemy;
        };
    };
    // Perfectionist shows the pattern: at full health the attack rises once from 3 to 5 with a
    // sound, a second call changes nothing, the first lost point takes the 2 back silently, and
    // further loss changes nothing. Quickdraw reports 2 in its effect but leaves the maximum
    // attack at 3, as its 2 is damage.
    const std::vector<Row> rows = {
        {"perfectionist",
         "Perfectionist",
         {{hp(10), {"INFO_ONLY hero 2 from Perfectionist"}, 5, 1},
          {hp(10), {}, 5, 0},
          {hp(9), {"INFO_ONLY hero -2 from Perfectionist"}, 3, 0},
          {hp(8), {}, 3, 0}}},
        {"desperation across battles",
         "Desperation",
         {{battered(false), {}, 3, 0},
          {battered(true), {"INFO_ONLY hero 2 from Desperation"}, 5, 1},
          {battered(true), {}, 5, 0},
          {new_battle, {"INFO_ONLY hero -2 from Desperation"}, 1, 0}}},
        {"quickdraw once per battle, never at equal speed",
         "Quickdraw",
         {{faster(4, 4), {}, 3, 0},
          {faster(5, 4), {"INFO_ONLY hero 2 from Quickdraw"}, 3, 1},
          {faster(5, 4), {}, 3, 0},
          {[&](World& w) {
               // The record is replaced first, because the speed is written into it; the other way
               // round the hero's 6 would be lost with the old record.
               new_battle(w);
               faster(6, 4)(w);
           },
           {"INFO_ONLY hero 2 from Quickdraw"},
           3,
           1}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        World w;
        w.hero->current_battle_stats->current_hp = 10;
        // Created once per row and kept for all its steps, since the latch would start afresh with
        // a new ability.
        auto ability = hero_ability(row.class_name, CombatTrigger::TURN_START, 2);
        // The expected enemy health, carried from step to step. In the Quickdraw row it goes from
        // 8 to 6, stays there while the latch holds, and drops to 4 in the new battle; the enemy's
        // armor of 1 takes nothing off.
        int enemy_hp = w.enemy->current_battle_stats->current_hp;
        for (std::size_t i = 0; i < row.steps.size(); ++i) {
            SCOPED_TRACE(fmt::format("step {}", i));
            const Step& step = row.steps[i];
            step.arrange(w);
            // Cleared after the step is arranged, so the sounds counted below come from this call
            // alone.
            w.audio.clear_calls();
            ability->try_proc(CombatTrigger::TURN_START, w.hero.get());
            EXPECT_EQ(w.pending(), step.queued);
            EXPECT_EQ(w.hero->current_battle_stats->max_attack, step.battle_max_attack);
            EXPECT_EQ(w.sounds(), std::vector<std::string>(static_cast<std::size_t>(step.sounds), "gain_attack"));
            // Converted to a string because two const char pointers would be compared by address,
            // not by text.
            if (row.class_name == std::string("Quickdraw")) {
                // The draw is direct damage straight to the enemy, before anything queued acts.
                if (step.sounds) enemy_hp -= 2;
                EXPECT_EQ(w.enemy->current_battle_stats->current_hp, enemy_hp);
            }
            // Empties the queue, so that the next step's pending() shows only its own effects and
            // the last check below starts from nothing.
            w.run_queue();
        }
        ability->try_proc(CombatTrigger::ON_HURT, w.hero.get());
        EXPECT_TRUE(w.pending().empty()) << "another trigger does nothing";
    }
}

TEST(HeroBattleAbilities, Descriptions) {
    // The expected texts are English, so the locale is set before any description is built.
    eng::TranslationService::global().set_locale("en");
    struct Row {
        const char* class_name;
        double chance;
        const char* text;
        const char* upgrade;  // from amount 2 and chance 0.5 to amount 3 and chance 0.8
    };
    // Percentages are cut off, not rounded. In double arithmetic 0.29 * 100 is just under 29 and
    // shows as 28%, and 1 - 0.8 is just under 0.2 and shows as 19%, so the two sides of the coin
    // need not add up to 100. Quickdraw has no upgrade text to compare, and its null skips that
    // part.
    const std::vector<Row> rows = {
        {"HeadsOrTailsAbility", 0.8,
         "Turn start: flip a coin. [color=YELLOW]80%[/color] chance to gain 1 maximum attack, "
         "[color=YELLOW]19%[/color] "
         "chance to lose 1.",
         "Turn start: flip a coin. 50% → [color=YELLOW]80%[/color] chance to gain 1 maximum attack, 50% → "
         "[color=YELLOW]19%[/color] chance to lose 1."},
        {"ImmolateAbility", 0.29,
         "On strike: [color=YELLOW]28%[/color] chance to deal [color=YELLOW]2[/color] damage for 2 torchlight.",
         "On strike: 50% → [color=YELLOW]80%[/color] chance to deal 2 → [color=YELLOW]3[/color] damage for 2 "
         "torchlight."},
        {"BloodpactCondition", 1.0,
         "When the battle begins, flip a coin. Apply [color=YELLOW]2[/color] Bleed to you or the enemy.",
         "When the battle begins, flip a coin. Apply 2 → [color=YELLOW]3[/color] Bleed to you or the enemy."},
        {"Quickdraw", 1.0, "Deal 2 damage when faster than your enemy.", nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.class_name);
        auto ability = hero_ability(row.class_name, CombatTrigger::TURN_START, 2, row.chance);
        EXPECT_EQ(ability->current_description(), row.text);
        if (row.upgrade) {
            // Kept as a copy, to be compared after the upgrade text has been built.
            const std::string before = ability->current_description();
            EXPECT_EQ(ability->generate_upgrade_desc(2, 3, 0.5, 0.8), row.upgrade);
            EXPECT_EQ(ability->current_description(), before) << "the upgrade text is returned, not stored";
        }
    }
    // With equal amounts the arrow is still written, "2 → 2": the text does not check whether the
    // upgrade changes anything. The chances are left out here, as this text has none.
    auto bloodpact = hero_ability("BloodpactCondition", CombatTrigger::BATTLE_START, 2);
    EXPECT_EQ(bloodpact->generate_upgrade_desc(2, 2),
              "When the battle begins, flip a coin. Apply 2 → [color=YELLOW]2[/color] Bleed to you or the enemy.");
}

}  // namespace
