/*
 * Runs enemy ring abilities in a small combat world and checks their procs in two stages: what a
 * proc queues and which sounds it plays at once, then how the fighters stand after the queue has
 * run. The stages must keep that order, because running the queue takes away the effects the first
 * stage reads. Abilities are handed their owner but find the hero through the run holder, so the
 * holder must point at the fighters a test inspects. Random draws are scripted where a result
 * depends on them. The last test takes enemies from the roster and goes through their inventories.
 */
#include "core/enemy_abilities.hpp"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/combat_world.hpp"
#include "core/condition.hpp"
#include "core/effect_queue.hpp"
#include "core/enemy_roster.hpp"
#include "core/game.hpp"
#include "core/game_manager.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "core/torchlight_manager.hpp"
#include "engine/translation.hpp"

using namespace game;
using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;
using GlobalEnums::StatType;

namespace {

// Fills a record at full health and full armor, with a minimum attack of 1. For example, 10, 3, 2,
// 5 gives 10 HP, attack 1 to 3, armor 2 of 2, speed 5 and one strike.
CharacterStats record(std::string name, int max_hp, int max_attack, int armor, int speed, int strikes = 1) {
    CharacterStats r;
    r.name = std::move(name);
    r.max_hp = r.current_hp = max_hp;
    r.min_attack = 1;
    r.max_attack = max_attack;
    r.armor = r.max_armor = armor;
    r.speed = speed;
    r.strikes = strikes;
    return r;
}

// A hero and the current enemy held by the run holder, reached by the rings through the installed
// services. Effects run one frame apart.
struct RingWorld : test::CombatWorld {
    // These pointers serve the tests and the naming of targets, while abilities use the ones in
    // the run holder. A test that swaps a fighter and then reads target names has to set both.
    std::shared_ptr<Character> hero;
    std::shared_ptr<Character> enemy;

    // Classes are registered before an ability can be made by name. The helper that makes
    // abilities registers them again, so registration has to tolerate repeated calls.
    RingWorld() {
        register_enemy_ability_classes();
        queue.instant = true;
        hero = fighter(record("Hero", 10, 3, 2, 5));
        enemy = fighter(record("enemy_goblin_name", 8, 3, 1, 4));
        manager.hero = hero;
        manager.enemy = enemy;
        // Drops sounds played during the set-up, so a test counts those of its own procs.
        audio.clear_calls();
    }

    // Builds a fighter with separate authored, modified and live stats. The authored record is
    // copied, so a test can change one fighter's numbers without touching another's.
    static std::shared_ptr<Character> fighter(const CharacterStats& authored) {
        auto f = std::make_shared<Character>();
        f->stats = std::make_shared<CharacterStats>(authored);
        f->modified_stats = std::make_shared<CharacterStats>();
        f->current_battle_stats = std::make_shared<CharacterStats>();
        f->inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
        f->class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
        f->calc_modified_stats();
        // Live HP and armor are set after the recalculation, so a fighter starts with exactly the
        // authored numbers whatever the recalculation left there.
        f->current_battle_stats->current_hp = authored.max_hp;
        f->current_battle_stats->armor = authored.armor;
        return f;
    }

    // Steps until the run ends, and returns at once if none is going. The limit of 600 frames
    // turns a run that never ends into a failed expectation instead of a hanging test.
    void run_queue() {
        for (int i = 0; i < 600 && queue.queue_is_processing; ++i) step_frames(1);
    }

    // Compares addresses, not names, so a fighter that is neither of the two, or a null target,
    // reads as nobody.
    std::string who(const Character* c) const {
        return c == hero.get() ? "hero" : c == enemy.get() ? "enemy" : "nobody";
    }
    // "TYPE target amount [bad] [buff name unique field=value...] [condition stacks]"
    std::string describe(const QueuedEffect& e) const {
        std::string out = fmt::format("{} {} {}", to_string(e.type), who(e.target), e.amount);
        if (e.is_bad) out += " bad";
        if (e.data.battle_buff) {
            const BattleBuff& b = *e.data.battle_buff;
            out += " buff " + b.buff_name + (b.unique ? " unique" : "");
            // Only fields that differ from zero are printed, so an unexpected change shows up as
            // extra text in the comparison. The first entry names its type and the braces after it
            // are converted to that type.
            for (auto [field, value] : {std::pair{"max_hp", b.max_hp},
                                        {"min_attack", b.min_attack},
                                        {"max_attack", b.max_attack},
                                        {"armor", b.armor},
                                        {"max_armor", b.max_armor},
                                        {"speed", b.speed},
                                        {"strikes", b.strikes}})
                if (value != 0) out += fmt::format(" {}={}", field, value);
        }
        if (e.data.condition)
            out += fmt::format(" {} {} ticks on {}", e.data.condition->condition_name, e.data.condition->stacks,
                               to_string(e.data.condition->tick_trigger));
        return out;
    }
    // Shows what is waiting at this moment, so it has to be read after a proc and before frames
    // are stepped.
    std::vector<std::string> queued() const {
        std::vector<std::string> out;
        for (const auto& e : queue.effect_queue) out.push_back(describe(e));
        return out;
    }
};

// Makes an ability outside any inventory, with its name set to the class name, which is why that
// name appears as the buff name in the expected texts.
std::shared_ptr<Ability> ring_ability(std::string_view class_name, CombatTrigger trigger, CombatEffect effect,
                                      std::vector<int> amounts = {}) {
    register_enemy_ability_classes();
    auto ability = make_ability(class_name);
    EXPECT_NE(ability, nullptr) << class_name;
    // A plain ability stands in after a failed lookup, so the test reports the failure and callers
    // can still dereference the result. A fatal assertion is not possible in a function that
    // returns a value.
    if (!ability) return std::make_shared<Ability>();
    ability->name = std::string(class_name);
    ability->trigger = trigger;
    ability->effect = effect;
    ability->effect_amounts = std::move(amounts);
    return ability;
}

// Each row: a ring ability on the enemy, the world before the proc, the trigger it is handed (and how
// often), what it queues and sounds at once, and what holds once the queue has run.
TEST(EnemyAbilities, ProcsByTheTable) {
    // The trigger on the ability and the trigger it is handed are separate fields, so a row can
    // check that a mismatch does nothing. The last field may be null when the queued text already
    // says enough.
    struct Row {
        const char* what;
        const char* class_name;
        CombatTrigger record_trigger;
        CombatEffect record_effect;
        std::vector<int> amounts;
        std::function<void(RingWorld&, Ability&)> arrange;
        CombatTrigger fired;
        int times;
        std::vector<std::string> queued;
        int sounds;
        std::function<void(RingWorld&)> after;
    };
    // Returns the set-up step with its numbers captured by value, since the parameters are gone
    // when the step runs. Authored stats are changed first and then recalculated, or the abilities
    // would still see the old ones. Blitzclaw raises or lowers attack to the speed difference:
    // speeds 9 and 4 with attack 3 give 5 - 3 = +2, and speeds 6 and 4 with attack 5 give 2 - 5 =
    // -3.
    const auto speeds = [](int enemy_speed, int hero_speed, int enemy_max_attack) {
        return [=](RingWorld& w, Ability&) {
            w.enemy->stats->speed = enemy_speed;
            w.enemy->stats->max_attack = enemy_max_attack;
            w.enemy->calc_modified_stats();
            w.hero->stats->speed = hero_speed;
            w.hero->calc_modified_stats();
        };
    };
    const auto nothing = [](RingWorld&, Ability&) {};
    // In the crush rows a loss of 5 gives 2 damage, which takes the hero from 10 HP to 8 past its
    // 2 armor. The stored loss is then zeroed, so a second strike queues nothing. A loss of 1
    // gives no damage and stays stored.
    const std::vector<Row> rows = {
        {"blitzclaw at equal speeds",
         "BlitzclawAbility",
         CombatTrigger::ON_SPEED_ADV,
         CombatEffect::GAIN_MAX_ATTACK,
         {},
         speeds(7, 7, 3),
         CombatTrigger::ON_SPEED_ADV,
         1,
         {},
         0,
         nullptr},
        {"blitzclaw faster: attack becomes the difference",
         "BlitzclawAbility",
         CombatTrigger::ON_SPEED_ADV,
         CombatEffect::GAIN_MAX_ATTACK,
         {},
         speeds(9, 4, 3),
         CombatTrigger::ON_SPEED_ADV,
         1,
         {"APPLY_BATTLE_BUFF enemy 0 buff BlitzclawAbility unique max_attack=2"},
         1,
         [](RingWorld& w) { EXPECT_EQ(w.enemy->current_battle_stats->max_attack, 5); }},
        {"blitzclaw faster by less than its attack lowers it",
         "BlitzclawAbility",
         CombatTrigger::ON_SPEED_ADV,
         CombatEffect::GAIN_MAX_ATTACK,
         {},
         speeds(6, 4, 5),
         CombatTrigger::ON_SPEED_ADV,
         1,
         {"APPLY_BATTLE_BUFF enemy 0 buff BlitzclawAbility unique max_attack=-3"},
         1,
         [](RingWorld& w) { EXPECT_EQ(w.enemy->current_battle_stats->max_attack, 2); }},
        {"blitzclaw on another trigger",
         "BlitzclawAbility",
         CombatTrigger::ON_SPEED_ADV,
         CombatEffect::GAIN_MAX_ATTACK,
         {},
         speeds(9, 4, 3),
         CombatTrigger::TURN_START,
         1,
         {},
         0,
         nullptr},
        {"blitzclaw twice: the unique buff counts once",
         "BlitzclawAbility",
         CombatTrigger::ON_SPEED_ADV,
         CombatEffect::GAIN_MAX_ATTACK,
         {},
         speeds(9, 4, 3),
         CombatTrigger::ON_SPEED_ADV,
         2,
         {"APPLY_BATTLE_BUFF enemy 0 buff BlitzclawAbility unique max_attack=2",
          "APPLY_BATTLE_BUFF enemy 0 buff BlitzclawAbility unique max_attack=2"},
         2,
         [](RingWorld& w) { EXPECT_EQ(w.enemy->current_battle_stats->max_attack, 5); }},
        {"gorgon's gaze leaves only the hero's other battle buffs",
         "GorgonAbility",
         CombatTrigger::BATTLE_START,
         CombatEffect::GAIN_SPEED,
         {},
         [](RingWorld& w, Ability&) {
             // The gaze takes off the speed without battle buffs, 6, and not the live 8. The bonus
             // of 2 from the other buff therefore survives: 6 + 2 - 6 = 2.
             w.hero->stats->speed = 6;
             BattleBuff haste;
             haste.buff_name = "Haste";
             haste.speed = 2;
             w.hero->try_apply_battle_buff(haste);
         },
         CombatTrigger::BATTLE_START,
         1,
         {"APPLY_BATTLE_BUFF hero 0 bad buff GorgonAbility unique speed=-6"},
         0,
         [](RingWorld& w) { EXPECT_EQ(w.hero->current_battle_stats->speed, 2); }},
        {"crush answers the armor lost",
         "CrushAbility",
         CombatTrigger::ON_STRIKE,
         CombatEffect::DEAL_DIRECT_HP_DAMAGE,
         {},
         [](RingWorld& w, Ability&) { w.hero->last_armor_lost = 5; },
         CombatTrigger::ON_STRIKE,
         1,
         {"DEAL_DIRECT_HP_DAMAGE hero 2 bad"},
         0,
         [](RingWorld& w) { EXPECT_EQ(w.hero->current_battle_stats->current_hp, 8); }},
        {"crush forgets a loss once answered",
         "CrushAbility",
         CombatTrigger::ON_STRIKE,
         CombatEffect::DEAL_DIRECT_HP_DAMAGE,
         {},
         [](RingWorld& w, Ability&) { w.hero->last_armor_lost = 5; },
         CombatTrigger::ON_STRIKE,
         2,
         {"DEAL_DIRECT_HP_DAMAGE hero 2 bad"},
         0,
         [](RingWorld& w) { EXPECT_EQ(w.hero->last_armor_lost, 0); }},
        {"crush on a loss of 1 truncates to nothing",
         "CrushAbility",
         CombatTrigger::ON_STRIKE,
         CombatEffect::DEAL_DIRECT_HP_DAMAGE,
         {},
         [](RingWorld& w, Ability&) { w.hero->last_armor_lost = 1; },
         CombatTrigger::ON_STRIKE,
         1,
         {},
         0,
         [](RingWorld& w) { EXPECT_EQ(w.hero->last_armor_lost, 1); }},
        {"mage twice: the Ward stacks into one",
         "MageAbility",
         CombatTrigger::TURN_START,
         CombatEffect::APPLY_CONDITION,
         {3, 7},
         nothing,
         CombatTrigger::TURN_START,
         2,
         {"APPLY_CONDITION enemy 0 Ward 3 ticks on BATTLE_START",
          "APPLY_CONDITION enemy 0 Ward 3 ticks on BATTLE_START"},
         0,
         [](RingWorld& w) {
             // A fatal check, because reading the front of an empty list would be undefined. The
             // two Wards of 3 must have merged into a single one of 6.
             ASSERT_EQ(w.enemy->conditions.size(), 1u);
             EXPECT_EQ(w.enemy->conditions.front()->condition_name, "Ward");
             EXPECT_EQ(w.enemy->conditions.front()->stacks, 6);
         }},
        {"mage reads level 1 whatever its level",
         "MageAbility",
         CombatTrigger::TURN_START,
         CombatEffect::APPLY_CONDITION,
         {3, 7},
         [](RingWorld&, Ability& a) { a.set_level(2); },
         CombatTrigger::TURN_START,
         1,
         {"APPLY_CONDITION enemy 0 Ward 3 ticks on BATTLE_START"},
         0,
         nullptr},
        {"shadow eats a bite per strike while light lasts",
         "ShadowAbility",
         CombatTrigger::TURN_START,
         CombatEffect::HEAL_HP,
         {},
         [](RingWorld& w, Ability&) {
             // Three strikes mean three heals and three sounds. The light ends at exactly 0.0, so
             // it is used up but not driven below zero.
             w.enemy->stats->strikes = 3;
             w.enemy->calc_modified_stats();
             w.torchlight.set_current_torchlight(2.0);
         },
         CombatTrigger::TURN_START,
         1,
         {"HEAL_HP enemy 1", "HEAL_HP enemy 1", "HEAL_HP enemy 1"},
         3,
         [](RingWorld& w) { EXPECT_DOUBLE_EQ(w.torchlight.current_torchlight(), 0.0); }},
        {"shadow's bites are halved by the dawn tablet",
         "ShadowAbility",
         CombatTrigger::TURN_START,
         CombatEffect::HEAL_HP,
         {},
         [](RingWorld& w, Ability&) {
             // One strike takes 0.5 from the 2.0 of light and leaves 1.5, while the heal stays at
             // 1: the tablet reduces the loss of light, not the enemy's gain.
             w.torchlight.set_current_torchlight(2.0);
             auto tablet = std::make_shared<Item>();
             // The tablet is recognised by its name in the hero's bag, so no other field of the
             // item has to be filled.
             tablet.get()->info.name = std::string(TorchlightManager::DAWN_TABLET_ITEM);
             w.hero->inventory->items.push_back(tablet);
         },
         CombatTrigger::TURN_START,
         1,
         {"HEAL_HP enemy 1"},
         1,
         [](RingWorld& w) { EXPECT_DOUBLE_EQ(w.torchlight.current_torchlight(), 1.5); }},
        {"knight commander: the generic proc at level 1",
         "KnightCommanderAbility",
         CombatTrigger::TURN_START,
         CombatEffect::GAIN_MAX_ATTACK,
         {1, 4},
         [](RingWorld& w, Ability& a) {
             // Raising the level must not change the result: the row expects the first amount, 1,
             // and not the 4 of level 2.
             a.set_level(2);
             // Scripts the random draw so that the outcome of the proc does not depend on chance.
             w.rng->queue_randf({0.0});
         },
         CombatTrigger::TURN_START,
         1,
         {"APPLY_BATTLE_BUFF enemy 1 buff KnightCommanderAbility max_attack=1"},
         0,
         nullptr},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.what);
        // A new world per row keeps buffs, sounds, light and scripted draws from leaking into the
        // next one.
        RingWorld w;
        auto ability = ring_ability(row.class_name, row.record_trigger, row.record_effect, row.amounts);
        row.arrange(w, *ability);
        // No frame passes between repeated procs, so the second one sees the fighters before the
        // first effect has landed. That is why a doubled blitzclaw queues +2 twice, and why it
        // takes the unique flag to keep the attack at 5.
        for (int i = 0; i < row.times; ++i) ability->try_proc(row.fired, w.enemy.get());
        EXPECT_EQ(w.queued(), row.queued);
        // Compares a list with that many copies of the one sound name, so both the count and the
        // name have to match.
        EXPECT_EQ(w.sounds(), std::vector<std::string>(static_cast<std::size_t>(row.sounds), "gain_attack"));
        w.run_queue();
        if (row.after) row.after(w);
    }
}

// The goblin remembers whether its buff is on. Losing the armor switches the latch on and queues
// the buff; regaining armor switches it off and removes the buff. Procs that find the armor state
// unchanged do nothing.
TEST(EnemyAbilities, GoblinLatchFollowsTheHerosArmorAcrossBattles) {
    RingWorld w;
    auto goblin = ring_ability("GoblinAbility", CombatTrigger::TURN_START, CombatEffect::GAIN_MAX_ATTACK, {2, 9});
    Character& owner = *w.enemy;
    const int base_attack = owner.current_battle_stats->max_attack;
    // Sets the live armor directly and procs at once, so the hero's armor is the only thing that
    // differs between the calls.
    auto proc_with_hero_armor = [&](int armor) {
        w.hero->current_battle_stats->armor = armor;
        goblin->try_proc(CombatTrigger::TURN_START, &owner);
    };

    proc_with_hero_armor(0);
    EXPECT_EQ(w.queued(),
              (std::vector<std::string>{"APPLY_BATTLE_BUFF enemy 0 buff GoblinAbility unique max_attack=2"}));
    w.run_queue();
    // The attack goes from 3 to 5. The amount is the first of the two, 2, not 9.
    EXPECT_EQ(owner.current_battle_stats->max_attack, base_attack + 2);
    proc_with_hero_armor(0);
    EXPECT_TRUE(w.queued().empty()) << "nothing more while the latch is on";

    proc_with_hero_armor(3);
    EXPECT_TRUE(w.queued().empty()) << "the buff is taken off at once, not queued";
    EXPECT_TRUE(owner.battle_buffs.empty());
    EXPECT_EQ(owner.current_battle_stats->max_attack, base_attack);

    // A new battle clears the buffs but not the latch, which only the armor moves.
    proc_with_hero_armor(0);
    // Imitates the start of a new battle by hand: the held buffs are cleared, the buff still
    // waiting is dropped, and the remaining pause is run out so that the queue is idle again.
    owner.battle_buffs.clear();
    w.queue.clear_queue();
    w.run_queue();
    proc_with_hero_armor(0);
    EXPECT_TRUE(w.queued().empty());
    // Any armor, even 1, switches the latch off although no buff is left to remove; the next proc
    // without armor can then queue it anew.
    proc_with_hero_armor(1);
    proc_with_hero_armor(0);
    EXPECT_EQ(w.queued().size(), 1u) << "armor gone again: the buff again";
    // One sound for each of the three times the buff was queued. Taking it off makes none.
    EXPECT_EQ(w.sounds().size(), 3u);
    proc_with_hero_armor(0);
    EXPECT_EQ(w.queued().size(), 1u);
}

// The queued change is the hero's value minus the knight's: attack 7 - 3 = 4, speed 9 - 4 = 5, max
// HP 15 - 8 = 7. For armor it is 6 - 2 = 4, measured from the knight's maximum and not from the 1
// it has left.
TEST(EnemyAbilities, MirrorKnightCopiesTheStatDrawnWhenMade) {
    struct Row {
        StatType stat;
        std::string queued;
        std::function<void(RingWorld&)> after;
    };
    // The hero: max attack 7, max armor 6, speed 9, max HP 15; the knight 3, 2, 4, 8 (armor 1 left).
    const std::vector<Row> rows = {
        {StatType::MAX_ATTACK, "APPLY_BATTLE_BUFF enemy 0 buff Mirror unique max_attack=4",
         [](RingWorld& w) { EXPECT_EQ(w.enemy->current_battle_stats->max_attack, 7); }},
        {StatType::SPEED, "APPLY_BATTLE_BUFF enemy 0 buff Mirror unique speed=5",
         [](RingWorld& w) { EXPECT_EQ(w.enemy->current_battle_stats->speed, 9); }},
        {StatType::MAX_HP, "APPLY_BATTLE_BUFF enemy 0 buff Mirror unique max_hp=7",
         [](RingWorld& w) { EXPECT_EQ(w.enemy->current_battle_stats->max_hp, 15); }},
        // Max armor goes to the live armor, which stays within the knight's own maximum.
        {StatType::MAX_ARMOR, "APPLY_BATTLE_BUFF enemy 0 buff Mirror unique armor=4",
         [](RingWorld& w) {
             // The maximum itself must not move. The live armor would reach 1 + 4 = 5 and is held
             // at 2.
             EXPECT_EQ(w.enemy->current_battle_stats->max_armor, 2);
             EXPECT_EQ(w.enemy->current_battle_stats->armor, 2);
         }},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.queued);
        RingWorld w;
        // Both fighters are replaced in the world and in the run holder, so the ability reads the
        // same hero and enemy that the queued text names.
        w.hero = RingWorld::fighter(record("Hero", 15, 7, 6, 9));
        w.enemy = RingWorld::fighter(record("enemy_mirror_knight_name", 8, 3, 2, 4));
        // Starts below the maximum of 2 so that the gain in the armor row is visible.
        w.enemy->current_battle_stats->armor = 1;
        w.manager.hero = w.hero;
        w.manager.enemy = w.enemy;
        auto ability = ring_ability("MirrorKnightAbility", CombatTrigger::BATTLE_START, CombatEffect::INFO_ONLY);
        // A name other than the class name shows that the buff is called after the ability.
        ability->name = "Mirror";
        // Casting to a reference throws if the class name produced another type, so the test stops
        // here instead of working on the wrong object.
        auto& mirror = dynamic_cast<MirrorKnightAbility&>(*ability);
        // Overrides the stat drawn when the ability was made, so each row tests the stat it names.
        mirror.mirrored_stats = {row.stat};
        mirror.try_proc(CombatTrigger::TURN_START, w.enemy.get());
        EXPECT_TRUE(w.queued().empty()) << "only its own trigger";
        mirror.try_proc(CombatTrigger::BATTLE_START, w.enemy.get());
        EXPECT_EQ(w.queued(), std::vector<std::string>{row.queued});
        EXPECT_TRUE(w.sounds().empty());
        w.run_queue();
        row.after(w);
    }

    // The draw: the four stats shuffled (last place first), the first kept. Each copy draws again.
    RingWorld w;
    auto templ = ring_ability("MirrorKnightAbility", CombatTrigger::BATTLE_START, CombatEffect::INFO_ONLY);
    // With no swaps the order is max attack, max armor, speed, max HP. The draws pick the partner
    // of places 3, 2 and 1 in turn. For 3, 0, 1, place 3 stays, place 2 swaps with place 0, and
    // place 1 stays, so speed comes to the front.
    const struct {
        std::initializer_list<int> draws;
        StatType kept;
    } draws[] = {
        {{3, 2, 1}, StatType::MAX_ATTACK},  // nothing moves
        {{0, 2, 1}, StatType::MAX_HP},      // the last swaps to the front
        {{3, 2, 0}, StatType::MAX_ARMOR},
        {{3, 0, 1}, StatType::SPEED},
    };
    for (const auto& d : draws) {
        // Four stats need three draws, and they have to be scripted before the copy is made
        // because cloning uses them up.
        w.rng->queue_randi_range(d.draws);
        auto copy = templ->clone();
        const auto& drawn = dynamic_cast<MirrorKnightAbility&>(*copy).mirrored_stats;
        // The draws of one copy must leave exactly one stat, and reading the front below depends
        // on it.
        ASSERT_EQ(drawn.size(), 1u);
        EXPECT_EQ(drawn.front(), d.kept) << to_string(d.kept);
    }
}

TEST(EnemyAbilities, DescriptionsNameTheirNumbers) {
    auto& tr = eng::TranslationService::global();
    // The translation service is shared by the whole process, so its locale is kept here and put
    // back at the end. The checks between do not leave the test early, so the restoring line is
    // reached even when one fails.
    const std::string previous = tr.locale();
    tr.set_locale("en");
    RingWorld w;
    struct Row {
        const char* class_name;
        std::vector<int> amounts;
        std::string text;  // after set_level(1)
    };
    const std::vector<Row> rows = {
        {"MageAbility", {3}, "At the start of each turn, gain [color=YELLOW]3[/color] Ward."},
        {"GoblinAbility", {2}, "Goblin has 2 base while you have no armor."},
        {"GorgonAbility", {}, "Gaze sets your speed to 0."},
        {"BlitzclawAbility", {}, "If enemy is faster, set Attack equal to the speed difference"},
        {"ShadowAbility", {}, "Living Shadow ate some of your torchlight!"},
    };
    for (const Row& row : rows) {
        auto ability = ring_ability(row.class_name, CombatTrigger::TURN_START, CombatEffect::INFO_ONLY, row.amounts);
        // Setting the level fills in the text along with the amount for that level.
        ability->set_level(1);
        EXPECT_EQ(ability->current_description(), row.text) << row.class_name;
    }
    // The mage rebuilds its text at every call, from level 1.
    auto mage = ring_ability("MageAbility", CombatTrigger::TURN_START, CombatEffect::INFO_ONLY, {4});
    // No level has been applied yet, so the text is built with an amount of 0 although the list
    // holds 4.
    mage->generate_desc();
    EXPECT_EQ(mage->current_description(), "At the start of each turn, gain [color=YELLOW]0[/color] Ward.");
    // The trigger does not match the ability's own, yet the call still updates the text to the
    // level 1 amount.
    mage->try_proc(CombatTrigger::ROUND_START, w.enemy.get());
    EXPECT_EQ(mage->current_description(), "At the start of each turn, gain [color=YELLOW]4[/color] Ward.");

    // The mirror knight names the one stat it copies.
    w.rng->queue_randi_range({3, 0, 1});
    // The stat is drawn while the ability is made, so the numbers had to be scripted first. Draws
    // of 3, 0, 1 bring speed to the front.
    auto mirror = ring_ability("MirrorKnightAbility", CombatTrigger::BATTLE_START, CombatEffect::INFO_ONLY);
    mirror->generate_desc();
    EXPECT_EQ(mirror->current_description(), "Copies your [color=#C9D7E1]Speed[/color].");
    tr.set_locale(previous);
}

// The rings as authored: the roster's enemies fight with them through their inventories.
TEST(EnemyAbilities, AuthoredRingsReachCombatThroughTheEnemysInventory) {
    RingWorld w;
    ResourceCache& cache = w.game->resources();
    auto gorgon = make_enemy(cache, EnemyKind::GORGON);
    // Only the run holder gets the new enemy. The world's own pointer still names the goblin,
    // which does no harm because this test compares stats and not target names.
    w.manager.enemy = gorgon;
    gorgon->claim_inventory();
    w.hero->stats->speed = 6;
    w.hero->calc_modified_stats();
    gorgon->inventory->process_items_on_trigger(CombatTrigger::BATTLE_START);
    // The queue is run to its end before the second enemy takes over, so the gaze has landed:
    // speed 6 - 6 = 0.
    w.run_queue();
    EXPECT_EQ(w.hero->current_battle_stats->speed, 0);

    auto mimic = make_enemy(cache, EnemyKind::MIMIC);
    mimic->calc_modified_stats();
    // The live HP comes from the recalculated maximum, so the recalculation has to run first.
    mimic->current_battle_stats->current_hp = mimic->modified_stats->max_hp;
    w.manager.enemy = mimic;
    mimic->claim_inventory();
    // Without armor nothing can absorb the hit, so the 2 damage shows in full as lost HP.
    w.hero->current_battle_stats->armor = 0;
    // Read just before the ambush, so the check measures this hit alone and does not rely on the
    // hero's starting HP.
    const int hp = w.hero->current_battle_stats->current_hp;
    mimic->inventory->process_items_on_trigger(CombatTrigger::BATTLE_START);
    w.run_queue();
    EXPECT_EQ(w.hero->current_battle_stats->current_hp, hp - 2) << "the ambush hits the hero";
}

}  // namespace
