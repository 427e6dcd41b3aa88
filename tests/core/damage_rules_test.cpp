/*
 * Plays blows, attack rolls and heals on fighters and compares the resulting numbers, triggers,
 * sounds and bus events with the expected ones. A Defender puts a recording ability in both the
 * bag and the class inventory, so triggers fired on its fighter land in one log, which tests read
 * whole or through triggers(). The single-blow cases sit in a table, and one loop plays each row
 * in a world of its own. For a blow, the Defender is built first, then battle health and armor are
 * set, then conditions and event counters are added, and the attack comes last.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/combat_fakes.hpp"
#include "core/combat_world.hpp"
#include "engine/console.hpp"

using namespace game;
using game::test::CombatWorld;
using game::test::Log;
using GlobalEnums::CombatTrigger;

namespace {

// Writes "conditions <trigger>" whenever the bearer's pass of its trigger reaches it; never runs out.
class ProbeCondition : public Condition {
public:
    ProbeCondition(CombatTrigger trigger, Log* log) : Condition("probe", 1, trigger), log_(log) {}
    void tick(Character&) override {
        // Carries no owner name, unlike the lines of the item recorders. It does not start with
        // "bag ", so triggers() leaves it out.
        log_->push_back(std::string("conditions ") + std::string(to_string(tick_trigger)));
    }

private:
    // Borrowed, not owned: the log has to outlive the condition.
    Log* log_;
};

// A defender whose bag and class items each hold a recording ability, so every trigger fired on it is
// written to `log` as "bag <trigger> <owner>" then "class <trigger> <owner>".
struct Defender {
    CombatWorld& world;
    // The recorders keep the address of this member, so a Defender has to stay where it was built;
    // the fighter of a copy would still write to the first log. Being declared before fighter, it
    // is also destroyed after it.
    Log log;
    std::shared_ptr<Character> fighter;

    // The fighter is authored at full health. Tests that need another starting point set the
    // battle figures afterwards, which leaves max_hp as the base for the battered threshold.
    Defender(CombatWorld& w, int max_hp, int armor, bool hero = false) : world(w) {
        CharacterStats authored;
        authored.name = "enemy_goblin_name";
        authored.max_hp = max_hp;
        authored.current_hp = max_hp;
        authored.max_attack = 2;
        authored.armor = armor;
        fighter = world.make_fighter(authored, hero);
        // The name serves twice: it completes the item's name, as in "item_bag", and it is the
        // first word of each recorded line. triggers() matches on the word "bag", so the two have
        // to change together.
        for (auto [holder, name] :
             {std::pair{fighter->inventory.get(), "bag"}, {fighter->class_inventory.get(), "class"}}) {
            auto item = game::test::add_item(*holder, std::string("item_") + name);
            item->abilities.push_back(game::test::recording_ability(name, &log));
        }
        fighter->claim_inventory();
    }

    // The triggers the bag heard, in order.
    std::vector<std::string> triggers() const {
        // Both the bag and the class item record a trigger, so reading one of them gives one entry
        // per firing. From "bag ON_BLOCK enemy_goblin_name" the next space is at 12, and the 8
        // characters from position 4 give "ON_BLOCK".
        std::vector<std::string> fired;
        for (const auto& line : log)
            if (line.rfind("bag ", 0) == 0) fired.push_back(line.substr(4, line.find(' ', 4) - 4));
        return fired;
    }
};

// One blow and everything it should leave behind. Rows use designated initializers, so the fields
// a row names must follow the declaration order here, and a field left out takes its default, or
// zero or empty if it has none.
struct BlowRow {
    const char* label;
    int armor, max_hp, hp;
    int damage;
    bool ignore_armor = false;
    // Starting stacks; at 0 the condition is not added at all.
    int exposed = 0, ward = 0;
    bool hero = false;
    // expected
    int blocked, prevented, net;
    int armor_after, hp_after;
    // Compared as a whole and in order, so a row that leaves out the triggers or sounds expects
    // none.
    std::vector<std::string> triggers;
    std::vector<std::string> sounds;
    int exposed_after = 0, ward_after = 0;  // 0: not held
    // Also the value expected in the fighter's last_armor_lost.
    int armor_lost_event = 0;               // 0: none sent
    bool blocked_event = false;
    bool breached = false, battered = false;
    // Stays 0 for a fighter that is not the hero, however much it loses.
    int damage_taken = 0;
};

// clang-format off
const std::vector<BlowRow>& blow_rows() {
    // The Ward rows expect half of the damage past armor to be prevented, rounded down, and the
    // stacks to drop by that amount but not below zero: 7 gives 3 and leaves 4 - 3 = 1, while 10
    // gives 5 and uses up a Ward of 2. Battered compares health with half the maximum, also
    // rounded down, so a maximum of 9 has its threshold at 4 and one of 10 at 5. Exposed spends a
    // stack only when there is armor to skip and the blow does not already ignore it.
    static const std::vector<BlowRow> rows = {
        {.label = "armor 3, blow 5: armor breaks and 2 go into health",
         .armor = 3, .max_hp = 10, .hp = 10, .damage = 5,
         .blocked = 3, .prevented = 0, .net = 2, .armor_after = 0, .hp_after = 8,
         .triggers = {"ON_BREACHED", "ON_BLOCK", "ON_ANY_HP_LOSS", "ON_HURT"},
         .sounds = {"block", "hurt"}, .armor_lost_event = 3, .blocked_event = true, .breached = true},
        {.label = "armor 5, blow 3: absorbed, no hurt, battered test still runs",
         .armor = 5, .max_hp = 10, .hp = 4, .damage = 3,
         .blocked = 3, .prevented = 0, .net = 0, .armor_after = 2, .hp_after = 4,
         .triggers = {"ON_BLOCK", "ON_BATTERED"}, .sounds = {"block"},
         .armor_lost_event = 3, .blocked_event = true, .battered = true},
        {.label = "no armor: straight into health, never breached",
         .armor = 0, .max_hp = 10, .hp = 10, .damage = 4,
         .blocked = 0, .prevented = 0, .net = 4, .armor_after = 0, .hp_after = 6,
         .triggers = {"ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}},
        {.label = "the full order: breached, block, prevented, any loss, hurt, battered",
         .armor = 3, .max_hp = 10, .hp = 10, .damage = 13, .ward = 20,
         .blocked = 3, .prevented = 5, .net = 5, .armor_after = 0, .hp_after = 5,
         .triggers = {"ON_BREACHED", "ON_BLOCK", "ON_DAMAGE_PREVENTED", "ON_ANY_HP_LOSS", "ON_HURT", "ON_BATTERED"},
         .sounds = {"block", "hurt"}, .ward_after = 15, .armor_lost_event = 3, .blocked_event = true,
         .breached = true, .battered = true},
        {.label = "Ward 4, 7 past armor: 3 prevented, 1 stack left",
         .armor = 0, .max_hp = 20, .hp = 20, .damage = 7, .ward = 4,
         .blocked = 0, .prevented = 3, .net = 4, .armor_after = 0, .hp_after = 16,
         .triggers = {"ON_DAMAGE_PREVENTED", "ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}, .ward_after = 1},
        {.label = "Ward 2 against 10: 5 prevented whatever the stacks, Ward gone",
         .armor = 0, .max_hp = 20, .hp = 20, .damage = 10, .ward = 2,
         .blocked = 0, .prevented = 5, .net = 5, .armor_after = 0, .hp_after = 15,
         .triggers = {"ON_DAMAGE_PREVENTED", "ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}},
        {.label = "Ward against a blow of 1: nothing prevented, the trigger still fires",
         .armor = 0, .max_hp = 20, .hp = 20, .damage = 1, .ward = 3,
         .blocked = 0, .prevented = 0, .net = 1, .armor_after = 0, .hp_after = 19,
         .triggers = {"ON_DAMAGE_PREVENTED", "ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}, .ward_after = 3},
        {.label = "Exposed with armor: a stack spent, armor skipped, no block and no hurt",
         .armor = 4, .max_hp = 10, .hp = 10, .damage = 3, .exposed = 2,
         .blocked = 0, .prevented = 0, .net = 3, .armor_after = 4, .hp_after = 7,
         .triggers = {"ON_ANY_HP_LOSS"}, .exposed_after = 1},
        {.label = "last Exposed stack: spent and removed",
         .armor = 4, .max_hp = 10, .hp = 10, .damage = 3, .exposed = 1,
         .blocked = 0, .prevented = 0, .net = 3, .armor_after = 4, .hp_after = 7,
         .triggers = {"ON_ANY_HP_LOSS"}},
        {.label = "Exposed without armor is not spent",
         .armor = 0, .max_hp = 10, .hp = 10, .damage = 3, .exposed = 2,
         .blocked = 0, .prevented = 0, .net = 3, .armor_after = 0, .hp_after = 7,
         .triggers = {"ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}, .exposed_after = 2},
        {.label = "ignoring armor: armor untouched, hurt fires",
         .armor = 4, .max_hp = 10, .hp = 10, .damage = 3, .ignore_armor = true, .exposed = 2,
         .blocked = 0, .prevented = 0, .net = 3, .armor_after = 4, .hp_after = 7,
         .triggers = {"ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}, .exposed_after = 2},
        {.label = "max health 9: battered at 4",
         .armor = 0, .max_hp = 9, .hp = 5, .damage = 1,
         .blocked = 0, .prevented = 0, .net = 1, .armor_after = 0, .hp_after = 4,
         .triggers = {"ON_ANY_HP_LOSS", "ON_HURT", "ON_BATTERED"}, .sounds = {"hurt"}, .battered = true},
        {.label = "max health 10: battered at 5, not at 6",
         .armor = 0, .max_hp = 10, .hp = 7, .damage = 1,
         .blocked = 0, .prevented = 0, .net = 1, .armor_after = 0, .hp_after = 6,
         .triggers = {"ON_ANY_HP_LOSS", "ON_HURT"}, .sounds = {"hurt"}},
        {.label = "the hero counts the damage past armor, before Ward",
         .armor = 2, .max_hp = 20, .hp = 20, .damage = 8, .ward = 10, .hero = true,
         .blocked = 2, .prevented = 3, .net = 3, .armor_after = 0, .hp_after = 17,
         .triggers = {"ON_BREACHED", "ON_BLOCK", "ON_DAMAGE_PREVENTED", "ON_ANY_HP_LOSS", "ON_HURT"},
         .sounds = {"block", "hurt"}, .ward_after = 7, .armor_lost_event = 2, .blocked_event = true,
         .breached = true, .damage_taken = 6},
        {.label = "a blank record: max health raised to 1, the blow still lands",
         .armor = 0, .max_hp = 0, .hp = 0, .damage = 2,
         .blocked = 0, .prevented = 0, .net = 2, .armor_after = 0, .hp_after = -2,
         .triggers = {"ON_ANY_HP_LOSS", "ON_HURT", "ON_BATTERED"}, .sounds = {"hurt"}, .battered = true},
        {.label = "a huge blow is capped at the stat limit past armor",
         .armor = 1, .max_hp = 20, .hp = 20, .damage = 2000000000,
         .blocked = 1, .prevented = 0, .net = 9999, .armor_after = 0, .hp_after = 20 - 9999,
         .triggers = {"ON_BREACHED", "ON_BLOCK", "ON_ANY_HP_LOSS", "ON_HURT", "ON_BATTERED"},
         .sounds = {"block", "hurt"}, .armor_lost_event = 1, .blocked_event = true, .breached = true,
         .battered = true},
    };
    // The table is static, so the reference stays valid after the call.
    return rows;
}
// clang-format on

TEST(DamageRules, OneBlowOnADefender) {
    for (const BlowRow& row : blow_rows()) {
        // The expectations below are shared by all rows, so a failure needs the label to tell
        // which one broke.
        SCOPED_TRACE(row.label);
        // Sounds, run progress and bus connections belong to the world; a new one for each row
        // keeps them from adding up across rows.
        CombatWorld world;
        Defender defender(world, row.max_hp, row.armor, row.hero);
        Character& fighter = *defender.fighter;
        CombatWorld::set_battle(fighter, row.hp, row.armor);
        if (row.exposed) fighter.add_condition(std::make_shared<ExposedCondition>(row.exposed));
        if (row.ward) fighter.add_condition(std::make_shared<WardCondition>(row.ward));
        int armor_lost = 0, blocked_events = 0;
        // Sums the amounts for this fighter alone, so an event sent twice would show up as a
        // doubled figure.
        world.bus.armor_lost.connect([&](Character* who, int amount) { armor_lost += who == &fighter ? amount : 0; });
        world.bus.attack_blocked_by_armor.connect([&] { ++blocked_events; });

        Attack attack;
        attack.info.damage = row.damage;
        attack.info.ignore_armor = row.ignore_armor;
        const AttackResult result = fighter.accept_attack(attack);

        // The incoming figure is the blow as sent, before armor, Ward or the cap: the huge blow
        // still reports 2000000000 here while its net is 9999.
        EXPECT_EQ(result.info.incoming_damage, row.damage);
        EXPECT_EQ(result.info.blocked_damage, row.blocked);
        EXPECT_EQ(result.info.prevented_damage, row.prevented);
        // Net is what reaches health. In the full order row, 13 less 3 blocked leaves 10, Ward
        // prevents 5, and the other 5 take health from 10 to 5.
        EXPECT_EQ(result.info.net_damage, row.net);
        EXPECT_EQ(fighter.current_battle_stats->armor, row.armor_after);
        EXPECT_EQ(fighter.current_battle_stats->current_hp, row.hp_after);
        EXPECT_EQ(defender.triggers(), row.triggers);
        EXPECT_EQ(world.sounds(), row.sounds);
        const Condition* exposed = fighter.get_condition("Exposed");
        // A condition whose last stack is spent is removed, so a null result counts as 0 stacks,
        // the same as one that was not added.
        EXPECT_EQ(exposed ? exposed->stacks : 0, row.exposed_after);
        const Condition* ward = fighter.get_condition("Ward");
        EXPECT_EQ(ward ? ward->stacks : 0, row.ward_after);
        EXPECT_EQ(armor_lost, row.armor_lost_event);
        EXPECT_EQ(blocked_events, row.blocked_event ? 1 : 0);
        EXPECT_EQ(fighter.last_armor_lost, row.armor_lost_event);
        EXPECT_EQ(fighter.breached, row.breached);
        EXPECT_EQ(fighter.battered, row.battered);
        EXPECT_EQ(world.progress.damage_taken_this_run, row.damage_taken);
        if (row.ward) {
            EXPECT_EQ(fighter.last_damage_prevented, row.prevented);
        }
    }
}

// Every holder hears a trigger in the same order: bag items, class items, then the conditions.
TEST(DamageRules, EachTriggerReachesBagThenClassItemsThenConditions) {
    CombatWorld world;
    Defender defender(world, 10, 3);
    Character& fighter = *defender.fighter;
    CombatWorld::set_battle(fighter, 10, 3);
    fighter.conditions.push_back(std::make_shared<ProbeCondition>(CombatTrigger::ON_BREACHED, &defender.log));
    fighter.conditions.push_back(std::make_shared<ProbeCondition>(CombatTrigger::ON_BLOCK, &defender.log));
    Attack attack;
    // Equal to the armor, so armor drops exactly to 0: that already counts as breached, yet no
    // health is lost and no further trigger follows.
    attack.info.damage = 3;
    fighter.accept_attack(attack);
    // The whole log is compared, so the order of holders within a trigger and the order of the two
    // triggers are both fixed. ON_BREACHED goes through all its holders before ON_BLOCK starts.
    EXPECT_EQ(defender.log,
              (Log{"bag ON_BREACHED enemy_goblin_name", "class ON_BREACHED enemy_goblin_name", "conditions ON_BREACHED",
                   "bag ON_BLOCK enemy_goblin_name", "class ON_BLOCK enemy_goblin_name", "conditions ON_BLOCK"}));
}

TEST(DamageRules, ZeroOrNegativeBlowDoesNothingButSayIt) {
    for (int damage : {0, -4}) {
        CombatWorld world;
        Defender defender(world, 10, 3);
        CombatWorld::set_battle(*defender.fighter, 10, 3);
        int zero_events = 0, recalculations = 0;
        // Connected after set_battle, so the counters see only what the attack itself sends.
        world.bus.attacked_with_zero_damage.connect([&] { ++zero_events; });
        world.bus.stats_changed.connect([&](Character*, const Dict&, const Dict&) { ++recalculations; });
        Attack attack;
        attack.info.damage = damage;
        const AttackResult result = defender.fighter->accept_attack(attack);
        EXPECT_EQ(zero_events, 1);
        EXPECT_EQ(recalculations, 0);
        // A blow of -4 is reported as 0, not as a negative figure.
        EXPECT_EQ(result.info.incoming_damage, 0);
        EXPECT_EQ(result.info.net_damage, 0);
        EXPECT_TRUE(defender.log.empty());
        EXPECT_EQ(defender.fighter->current_battle_stats->armor, 3);
    }
}

TEST(DamageRules, BreachedAndBatteredFireOncePerBattle) {
    CombatWorld world;
    Defender defender(world, 10, 3);
    Character& fighter = *defender.fighter;
    CombatWorld::set_battle(fighter, 10, 3);
    Attack attack;
    attack.info.damage = 4;
    fighter.accept_attack(attack);  // armor broken, 9 health
    // A fighter without armor cannot be breached, so armor has to come back before the next blow
    // can break it a second time.
    fighter.battle_restore_armor(3);
    fighter.accept_attack(attack);  // broken again, 8 health
    attack.info.damage = 4;
    fighter.accept_attack(attack);  // 4 health: battered
    fighter.battle_heal(6);
    fighter.accept_attack(attack);  // battered again
    const auto triggers = defender.triggers();
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "ON_BREACHED"), 1);
    EXPECT_EQ(std::count(triggers.begin(), triggers.end(), "ON_BATTERED"), 1);
}

// Uses a hero, since the damage figure would stay at 0 for another fighter anyway and the check on
// it would prove nothing.
TEST(DamageRules, DirectDamageSkipsArmorLatchesHurtAndTheFigure) {
    CombatWorld world;
    Defender defender(world, 10, 3, true);
    Character& hero = *defender.fighter;
    CombatWorld::set_battle(hero, 5, 3);
    // The return value is 0 even though all 7 points come off health.
    EXPECT_EQ(hero.apply_direct_damage(7), 0);
    EXPECT_EQ(hero.current_battle_stats->current_hp, -2);  // no lower bound
    EXPECT_EQ(hero.current_battle_stats->armor, 3);
    EXPECT_FALSE(hero.breached);
    // Health of -2 is far below the threshold of 5, but this path does not run the battered test.
    EXPECT_FALSE(hero.battered);
    EXPECT_FALSE(hero.is_alive());
    EXPECT_EQ(defender.triggers(), (std::vector<std::string>{"ON_ANY_HP_LOSS"}));
    EXPECT_EQ(world.progress.damage_taken_this_run, 0);
    // Damage never heals.
    EXPECT_EQ(hero.apply_direct_damage(-5), 0);
    // Subtracting -5 would have brought health up to 3.
    EXPECT_EQ(hero.current_battle_stats->current_hp, -2);
}

TEST(DamageRules, AttackRollCountsOnlyTheHerosDamage) {
    CombatWorld world;
    Defender hero(world, 10, 0, true);
    Defender enemy(world, 10, 0);
    int announced = 0;
    world.bus.hero_dealt_damage.connect([&](int amount) { announced += amount; });
    for (auto* fighter : {hero.fighter.get(), enemy.fighter.get()}) {
        fighter->calc_modified_stats();
        // Written straight to the battle stats after the recalculation, so the range is 2 to 6 and
        // not limited by the authored maximum of 2.
        fighter->current_battle_stats->min_attack = 2;
        fighter->current_battle_stats->max_attack = 6;
    }
    // Both fighters draw from the same queue, so the hero has to attack first to get the 5 and
    // leave the 4 to the enemy.
    world.rng->queue_randi_range({5, 4});
    EXPECT_EQ(hero.fighter->try_attack().info.damage, 5);
    EXPECT_EQ(enemy.fighter->try_attack().info.damage, 4);
    EXPECT_EQ(world.progress.damage_dealt_this_run, 5);
    // The total would be 9 if the enemy's roll were announced too.
    EXPECT_EQ(announced, 5);
    const auto& calls = world.rng->calls();
    // An assertion that ends the test, because the lines after it index into the calls.
    ASSERT_EQ(calls.size(), 2u);
    EXPECT_EQ(calls[0].a, 2);
    EXPECT_EQ(calls[0].b, 6);
}

TEST(DamageRules, HealsStayWithinTheirCeilings) {
    struct Row {
        const char* label;
        int hp, armor, amount;
        enum { BATTLE_HEAL, RESTORE_ARMOR, DUNGEON_HEAL } kind;
        // Read only for DUNGEON_HEAL; the other kinds expect the carried health to stay at 3.
        int hp_after, armor_after, carried_after;
    };
    // The maximum is 12, the authored 10 plus 2 from the item. 7 + 9 = 16 is cut to 12, armor 1 +
    // 10 = 11 to the authored 4, and carried health 3 + 20 = 23 to 12. The heal from below zero
    // has a floor as well: -4 + 2 = -2 ends at 0.
    const Row rows[] = {
        {"battle heal up to battle max", 7, 0, 9, Row::BATTLE_HEAL, 12, 0, 12},
        {"battle heal from below zero", -4, 0, 2, Row::BATTLE_HEAL, 0, 0, 12},
        {"armor up to battle max armor", 12, 1, 10, Row::RESTORE_ARMOR, 12, 4, 12},
        {"dungeon heal up to modified max", 12, 0, 20, Row::DUNGEON_HEAL, 12, 0, 12},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.label);
        CombatWorld world;
        Defender defender(world, 10, 4, true);
        Character& hero = *defender.fighter;
        // Added before set_battle, so the battle maximum is expected to include the bonus.
        game::test::add_item(*hero.inventory, "item_heart", {.max_hp = 2});
        CombatWorld::set_battle(hero, row.hp, row.armor);
        // Carried health is set apart from battle health, so a heal that touched the wrong one of
        // the two would show.
        hero.stats->current_hp = 3;
        switch (row.kind) {
            case Row::BATTLE_HEAL:
                hero.battle_heal(row.amount);
                break;
            case Row::RESTORE_ARMOR:
                hero.battle_restore_armor(row.amount);
                break;
            case Row::DUNGEON_HEAL:
                hero.dungeon_heal(row.amount);
                break;
        }
        EXPECT_EQ(hero.current_battle_stats->current_hp, row.hp_after);
        EXPECT_EQ(hero.current_battle_stats->armor, row.armor_after);
        EXPECT_EQ(hero.stats->current_hp, row.kind == Row::DUNGEON_HEAL ? row.carried_after : 3);
    }
}

}  // namespace
