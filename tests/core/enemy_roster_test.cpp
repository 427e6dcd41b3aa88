/*
 * Makes enemies through make_enemy and compares them with expected tables: identity, shared
 * records, ring ownership, and stats as they grow by floor. The expected rows are written out by
 * hand, so a change to the roster or to the authored records has to be repeated here. Much of what
 * is compared is pointer identity, which works because a ResourceCache hands out one shared object
 * per path. Ring tests go through ring_of, and the stat test makes a new enemy for each reading,
 * after setting the floor in the shared progress record.
 */
#include "core/enemy_roster.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "core/ability.hpp"
#include "core/combat_world.hpp"
#include "core/hero_fighter.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"
#include "temp_res.hpp"

using namespace game;
using game::test::CombatWorld;
using GlobalEnums::EnemyID;

namespace {

// The enemy must hold at least one item. EXPECT_EQ records a wrong count but does not stop, so
// front() would still run on an empty container. The test for missing content looks at the items
// directly for that reason. The reference points into the enemy's inventory and is valid while
// that item lives.
const Item& ring_of(const Enemy& enemy) {
    EXPECT_EQ(enemy.inventory->items.size(), 1u);
    return *enemy.inventory->items.front();
}

TEST(EnemyRoster, EveryKindIsMadeWithItsRecordsRingIdAndType) {
    struct Row {
        EnemyKind kind;
        const char* name_key;
        EnemyID id;
        bool boss;
        bool base_stats;      // also holds its stats record as base_stats
        bool owns_items_now;  // class inventory made and items claimed when made
    };
    const std::vector<Row> rows = {
        {EnemyKind::GOBLIN, "enemy_goblin_name", EnemyID::GOBLIN, false, false, false},
        {EnemyKind::SKELETON, "enemy_skeleton_name", EnemyID::SKELETON, false, true, false},
        {EnemyKind::BLITZCLAW, "enemy_blitzclaw_name", EnemyID::BLITZCLAW, false, true, false},
        {EnemyKind::MIRROR_KNIGHT, "enemy_mirror_knight_name", EnemyID::MIRROR_KNIGHT, false, false, true},
        {EnemyKind::SHADOW, "enemy_shadow_name", EnemyID::SHADOW, false, false, false},
        {EnemyKind::MIMIC, "enemy_mimic_name", EnemyID::MIMIC, false, false, false},
        {EnemyKind::GORGON, "enemy_gorgon_name", EnemyID::GORGON, false, false, false},
        // The darker variants count as their base kind for kill quests and the kinds already met.
        {EnemyKind::GOBLIN_SHADOW, "enemy_goblin_shadow_name", EnemyID::GOBLIN, false, false, false},
        {EnemyKind::SKELETON_SHADOW, "enemy_skeleton_shadow_name", EnemyID::SKELETON, false, true, false},
        {EnemyKind::BLITZCLAW_SHADOW, "enemy_blitzclaw_shadow_name", EnemyID::BLITZCLAW, false, true, false},
        {EnemyKind::GORGON_SHADOW, "enemy_gorgon_shadow_name", EnemyID::GORGON, false, false, false},
        // Each boss has an id of its own, so meeting a second boss shows its card again.
        {EnemyKind::MAGE, "enemy_mage_name", EnemyID::MAGE, true, false, true},
        {EnemyKind::KNIGHT_COMMANDER, "enemy_knight_commander_name", EnemyID::KNIGHT_COMMANDER, true, false, true},
        {EnemyKind::LAST_QUEEN, "enemy_last_queen_name", EnemyID::LAST_QUEEN, true, false, true},
    };
    // Compares sizes alone, so a kind added to the roster without a row stops the test here, while
    // a row entered twice in place of another would not be noticed.
    ASSERT_EQ(rows.size(), enemy_roster().size()) << "every kind has a row";

    CombatWorld world;
    // One cache serves all rows, so the pointer comparisons below hold only if make_enemy takes
    // its records from this same cache.
    ResourceCache cache;
    eng::ConsoleCapture console;
    for (const Row& row : rows) {
        const EnemyKindInfo& info = enemy_kind_info(row.kind);
        SCOPED_TRACE(std::string(info.class_name));
        // Compares addresses: the lookup by class name must return the very entry that
        // enemy_kind_info returns, not an equal copy.
        EXPECT_EQ(find_enemy_kind(info.class_name), &info) << "map actors name the kind by its class";

        auto enemy = make_enemy(cache, row.kind);
        ASSERT_NE(enemy->stats, nullptr);
        EXPECT_EQ(enemy->stats, cache.get<CharacterStats>(info.stats_path())) << "the kind's shared record";
        EXPECT_EQ(enemy->stats->name, row.name_key);
        // When present, base_stats is the same object as stats, so a write through one shows in
        // the other.
        EXPECT_EQ(enemy->base_stats, row.base_stats ? enemy->stats : nullptr);
        // These two records sit at fixed paths and are shared by all enemies from one cache.
        // Values calculated for one enemy are overwritten by the next calculation.
        EXPECT_EQ(enemy->modified_stats, cache.get<CharacterStats>(ENEMY_MODIFIED_STATS_PATH));
        EXPECT_EQ(enemy->current_battle_stats, cache.get<CharacterStats>(ENEMY_BATTLE_STATS_PATH));
        EXPECT_EQ(enemy->enemy_id, static_cast<int>(row.id));
        EXPECT_EQ(enemy->type, row.boss ? "boss" : "");
        EXPECT_FALSE(enemy->is_hero());

        // The battle screen names the ring's first ability.
        const Item& ring = ring_of(*enemy);
        ASSERT_FALSE(ring.abilities.empty());
        EXPECT_FALSE(ring.abilities.front()->name.empty());
        EXPECT_EQ(ring.info.resource_path, info.key_item_path());
        // True on both sides or false on both: a kind without its own copy wears the cached ring
        // object itself, and a kind with one must not.
        EXPECT_EQ(&ring == cache.get<Item>(info.key_item_path()).get(), !info.own_ring_copy);

        EXPECT_EQ(enemy->class_inventory != nullptr, row.owns_items_now);
        // A shared ring that is not yet claimed gets no owner check, because an earlier row may
        // have claimed the same object: SKELETON claims its ring at the end of its pass, and
        // SKELETON_SHADOW then receives that ring.
        if (row.owns_items_now) {
            EXPECT_EQ(ring.item_owner, enemy.get());
        } else if (info.own_ring_copy) {
            EXPECT_EQ(ring.item_owner, nullptr) << "the others claim their ring at battle setup";
        }
        // Also runs for kinds that claimed their items when made, so claiming a second time has to
        // leave the owner as it was.
        enemy->claim_inventory();
        EXPECT_EQ(ring.item_owner, enemy.get());
    }
    // Counted before the two failing lookups below, so it covers the making of the enemies and not
    // those lookups.
    EXPECT_EQ(console.count(eng::LogLevel::ERROR), 0u) << console.text();
    EXPECT_EQ(find_enemy_kind("GoblinChief"), nullptr) << "not in the roster";
    EXPECT_EQ(find_enemy_kind(""), nullptr);
}

TEST(EnemyRoster, CopiedRingsAreOwnedPerEnemySharedRingsAreOneObject) {
    CombatWorld world;
    ResourceCache cache;
    auto goblin_a = make_enemy(cache, EnemyKind::GOBLIN);
    auto goblin_b = make_enemy(cache, EnemyKind::GOBLIN);
    auto goblin_shadow = make_enemy(cache, EnemyKind::GOBLIN_SHADOW);
    // Both goblins come from the same cache, so different addresses prove a copy was made for each
    // enemy.
    EXPECT_NE(&ring_of(*goblin_a), &ring_of(*goblin_b));
    EXPECT_NE(ring_of(*goblin_a).abilities.front(), ring_of(*goblin_b).abilities.front())
        << "a copy has abilities of its own, so each goblin keeps its own latch";
    EXPECT_EQ(ring_of(*goblin_shadow).info.name, ring_of(*goblin_a).info.name) << "the variant wears the same ring";

    // Skeletons and their variant hold the one loaded ring, abilities and all.
    auto skeleton_a = make_enemy(cache, EnemyKind::SKELETON);
    auto skeleton_b = make_enemy(cache, EnemyKind::SKELETON);
    auto skeleton_shadow = make_enemy(cache, EnemyKind::SKELETON_SHADOW);
    EXPECT_EQ(&ring_of(*skeleton_a), &ring_of(*skeleton_b));
    EXPECT_EQ(&ring_of(*skeleton_a), &ring_of(*skeleton_shadow));
    // The shared ring follows whoever claimed it last.
    skeleton_a->claim_inventory();
    // The order matters: the variant claims second, and the owner is then read through the plain
    // skeleton's inventory. It names the variant because both inventories point at one ring.
    skeleton_shadow->claim_inventory();
    EXPECT_EQ(ring_of(*skeleton_a).item_owner, skeleton_shadow.get());
}

TEST(EnemyRoster, MakingAnyEnemyRecalculatesTheHeroOnce) {
    CombatWorld world;
    ResourceCache cache;
    world.manager.set_hero();  // the hero now follows every inventory change
    // A plain pointer is enough, as the manager keeps this hero for the whole test. Another
    // set_hero call would replace the hero and leave the filter below comparing with the old one.
    const Character* hero = world.manager.hero.get();
    int recalculated = 0;
    // The bus is shared by all characters, so the filter on the hero keeps an enemy's own
    // recalculation out of the count.
    world.bus.stats_changed.connect([&](Character* who, const Dict&, const Dict&) {
        if (who == hero) ++recalculated;
    });
    for (const auto& info : enemy_roster()) {
        SCOPED_TRACE(std::string(info.class_name));
        // Reset for each kind, so that two recalculations for one kind cannot hide a missing one
        // for another.
        recalculated = 0;
        auto enemy = make_enemy(cache, info.kind);
        EXPECT_EQ(recalculated, 1);
    }
}

TEST(EnemyRoster, BossesDescribeTheirAbilityWhenMade) {
    CombatWorld world;
    ResourceCache cache;
    for (EnemyKind kind : {EnemyKind::MAGE, EnemyKind::KNIGHT_COMMANDER, EnemyKind::LAST_QUEEN}) {
        auto boss = make_enemy(cache, kind);
        // Read straight after make_enemy, with no claim, battle setup or stat calculation between,
        // so the description must be filled in while the boss is made.
        const auto& first = ring_of(*boss).abilities.front();
        EXPECT_FALSE(first->current_description().empty()) << enemy_kind_info(kind).class_name;
    }
}

TEST(EnemyRoster, MissingContentIsReportedAndABlankNamedAfterTheKindStandsIn) {
    // Declared before the cache, which reads from this folder, so the folder is removed only after
    // the cache is gone.
    test::TempRes res;  // an install without the enemy records
    CombatWorld world;
    ResourceCache cache(res.root());
    eng::ConsoleCapture console;
    auto enemy = make_enemy(cache, EnemyKind::BLITZCLAW_SHADOW);
    ASSERT_NE(enemy->stats, nullptr);
    EXPECT_EQ(enemy->stats->name, "enemy_blitzclaw_shadow_name") << "name comparisons still work";
    EXPECT_NE(enemy->modified_stats, nullptr);
    EXPECT_NE(enemy->current_battle_stats, nullptr);
    // With no ring loaded the inventory stays empty instead of holding a blank item, so code that
    // reads the first item must check first.
    EXPECT_TRUE(enemy->inventory->items.empty());
    EXPECT_EQ(enemy->enemy_id, static_cast<int>(EnemyID::BLITZCLAW));
    // The variant has a stats record of its own but wears its base kind's ring, so the two
    // reported paths carry different names.
    EXPECT_TRUE(console.contains("Characters/Enemies/EnemyStats/blitzclaw-shadow"));
    EXPECT_TRUE(console.contains("Inventory/Items/EnemyKeyItems/blitzclaw_ring"));
    // A lower bound, as other records may be reported missing besides the two named above.
    EXPECT_GE(console.count(eng::LogLevel::ERROR), 2u);
}

TEST(EnemyRoster, IdsMapToTheKindsTheRunHolderMakes) {
    // Ids are the kind's value plus one, which leaves 0 free. GOBLIN_SHADOW shows the difference:
    // an enemy of that kind carries EnemyID::GOBLIN, but the id made from its own kind value must
    // lead back to GOBLIN_SHADOW.
    for (const auto& info : enemy_roster()) {
        // Each variant's own id value names the variant, though the variant carries its base kind's id.
        const auto id = static_cast<EnemyID>(static_cast<int>(info.kind) + 1);
        EXPECT_EQ(enemy_kind_for_id(id), info.kind) << info.class_name;
    }
    EXPECT_FALSE(enemy_kind_for_id(static_cast<EnemyID>(0)).has_value()) << "0 is the hero";
}

// The authored numbers and how they grow: max HP, attack range, armor and speed at floors 1, 5 and 10
// (value = base + growth x floor, halves away from zero). Every darker variant is at least as strong
// as its base kind and every boss outlasts every regular kind on the boss floors.
TEST(EnemyRoster, StatsAndGrowthPerTier) {
    // The rows below fill these fields by position: {5, 1, 2, 0, 4} is 5 HP, attack 1 to 2, no
    // armor and speed 4. The defaulted comparison covers all five.
    struct Stats {
        int max_hp, min_attack, max_attack, armor, speed;
        bool operator==(const Stats&) const = default;
    };
    struct Row {
        EnemyKind kind;
        Stats floor_1, floor_5, floor_10;
        int gold;
    };
    // clang-format off
    const std::vector<Row> rows = {
        {EnemyKind::GOBLIN,           {5, 1, 2, 0, 4},   {9, 2, 4, 1, 5},   {13, 3, 5, 2, 6},   3},
        {EnemyKind::SKELETON,         {7, 1, 2, 2, 3},   {12, 2, 4, 4, 4},  {17, 3, 5, 5, 4},   4},
        {EnemyKind::BLITZCLAW,        {5, 1, 2, 0, 8},   {9, 2, 3, 1, 10},  {12, 3, 5, 1, 12},  5},
        {EnemyKind::MIRROR_KNIGHT,    {8, 1, 3, 3, 4},   {14, 2, 5, 5, 5},  {19, 3, 6, 6, 6},   8},
        {EnemyKind::SHADOW,           {6, 1, 3, 0, 6},   {11, 2, 5, 1, 7},  {15, 3, 6, 1, 8},   6},
        {EnemyKind::MIMIC,            {10, 2, 3, 2, 2},  {16, 3, 5, 3, 3},  {22, 4, 6, 5, 3},   15},
        {EnemyKind::GORGON,           {8, 1, 3, 1, 3},   {13, 2, 5, 2, 4},  {18, 3, 6, 3, 4},   7},
        {EnemyKind::GOBLIN_SHADOW,    {7, 1, 3, 1, 5},   {12, 2, 5, 2, 6},  {17, 3, 7, 3, 7},   5},
        {EnemyKind::SKELETON_SHADOW,  {9, 2, 3, 3, 4},   {15, 3, 5, 5, 5},  {21, 4, 7, 7, 6},   6},
        {EnemyKind::BLITZCLAW_SHADOW, {7, 2, 3, 0, 10},  {12, 3, 5, 1, 12}, {16, 4, 6, 2, 14},  7},
        {EnemyKind::GORGON_SHADOW,    {10, 2, 4, 2, 4},  {16, 3, 6, 3, 5},  {22, 5, 8, 5, 6},   9},
        {EnemyKind::MAGE,             {16, 2, 4, 1, 6},  {24, 4, 6, 2, 7},  {32, 5, 8, 3, 8},   30},
        {EnemyKind::KNIGHT_COMMANDER, {20, 2, 4, 4, 4},  {29, 4, 6, 6, 5},  {38, 5, 8, 8, 6},   35},
        {EnemyKind::LAST_QUEEN,       {18, 3, 5, 2, 5},  {27, 5, 7, 4, 6},  {35, 6, 10, 5, 7},  40},
    };
    // clang-format on
    ASSERT_EQ(rows.size(), enemy_roster().size());

    CombatWorld world;
    ResourceCache cache;
    // The floor is set first because the calculation reads it. The result is copied out by value,
    // since modified_stats is one record shared by all enemies of this cache and the next call
    // overwrites it. That copy is what lets two kinds be compared further down.
    auto at_floor = [&](EnemyKind kind, int floor) {
        world.progress.v1_current_floor = floor;
        auto enemy = make_enemy(cache, kind);
        enemy->calc_modified_stats();
        const CharacterStats& m = *enemy->modified_stats;
        EXPECT_EQ(m.max_armor, m.armor);
        return Stats{m.max_hp, m.min_attack, m.max_attack, m.armor, m.speed};
    };
    auto shape = [](const Stats& s) {
        return testing::Message() << "{" << s.max_hp << ", " << s.min_attack << "-" << s.max_attack << ", armor "
                                  << s.armor << ", speed " << s.speed << "}";
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string(enemy_kind_info(row.kind).class_name));
        // Spelling out the first std::pair fixes the element type, so the bare braces after it can
        // convert to the same pair.
        for (auto [floor, expected] : {std::pair{1, row.floor_1}, {5, row.floor_5}, {10, row.floor_10}}) {
            const Stats got = at_floor(row.kind, floor);
            EXPECT_TRUE(got == expected) << "floor " << floor << ": " << shape(got) << ", expected " << shape(expected);
        }
        // Gold is read from the loaded record, not from the calculated stats, so there is one
        // figure per kind whatever the floor.
        EXPECT_EQ(cache.get<CharacterStats>(enemy_kind_info(row.kind).stats_path())->gold_value, row.gold);
    }

    // MIRROR_KNIGHT, SHADOW and MIMIC have no darker variant and are left out.
    const std::vector<std::pair<EnemyKind, EnemyKind>> variants = {
        {EnemyKind::GOBLIN, EnemyKind::GOBLIN_SHADOW},
        {EnemyKind::SKELETON, EnemyKind::SKELETON_SHADOW},
        {EnemyKind::BLITZCLAW, EnemyKind::BLITZCLAW_SHADOW},
        {EnemyKind::GORGON, EnemyKind::GORGON_SHADOW},
    };
    // Goes well past floor 10, because a variant that starts ahead but grows more slowly would
    // fall behind only on later floors.
    for (int floor : {1, 2, 3, 5, 8, 10, 15, 20, 30}) {
        for (auto [base, dark] : variants) {
            const Stats b = at_floor(base, floor);
            const Stats d = at_floor(dark, floor);
            // Ties are allowed: BLITZCLAW and its variant both have 0 armor on floor 1.
            EXPECT_TRUE(d.max_hp >= b.max_hp && d.min_attack >= b.min_attack && d.max_attack >= b.max_attack &&
                        d.armor >= b.armor && d.speed >= b.speed)
                << enemy_kind_info(dark).class_name << " on floor " << floor << ": " << shape(d) << " against "
                << shape(b);
        }
    }
    for (int floor : {5, 10, 15, 20, 25, 30}) {
        // On floor 10 this reaches 22, from MIMIC and GORGON_SHADOW, and the weakest boss, MAGE,
        // has 32. The comparison below is strict, so a tie would fail.
        int strongest_regular = 0;
        for (const auto& info : enemy_roster())
            if (!info.boss) strongest_regular = std::max(strongest_regular, at_floor(info.kind, floor).max_hp);
        for (EnemyKind boss : {EnemyKind::MAGE, EnemyKind::KNIGHT_COMMANDER, EnemyKind::LAST_QUEEN})
            EXPECT_GT(at_floor(boss, floor).max_hp, strongest_regular)
                << enemy_kind_info(boss).class_name << " on floor " << floor;
    }
}

}  // namespace
