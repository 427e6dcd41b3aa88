/*
 * Turns a kind of enemy into a ready Character by way of one constant table. The lookups give a
 * row by kind, by class name or by id, and the Enemy constructor follows its row to load stat
 * records, fill an inventory with the kind's ring and set type and id. Records come through the
 * resource cache, so some are shared between enemies, and the row decides whether the ring is
 * shared as well. Failed loads are logged and the enemy is still made.
 */
#include "core/enemy_roster.hpp"

#include <array>

#include <fmt/format.h>

#include "core/ability.hpp"
#include "core/enemy_abilities.hpp"
#include "core/inventory.hpp"
#include "core/item.hpp"
#include "core/resource_cache.hpp"
#include "engine/console.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Enemies";

using GlobalEnums::EnemyID;
using K = EnemyKind;
using ID = GlobalEnums::EnemyID;

// Rows stand in EnemyKind order, because the kind is used as the index. Rings whose ability keeps
// state of its own, such as the goblin's latch or the mirror knight's drawn stat, are marked as
// own copies so that one enemy's state does not reach another.
constexpr std::array<EnemyKindInfo, 14> ROSTER{{
    // kind, class name, stats record, key item, own ring copy, id, boss, stats as base stats
    {K::GOBLIN, "Goblin", "goblin", "goblin_ring", true, ID::GOBLIN, false, false},
    {K::SKELETON, "Skeleton", "skeleton", "skeleton_ring", false, ID::SKELETON, false, true},
    {K::BLITZCLAW, "Blitzclaw", "blitzclaw", "blitzclaw_ring", false, ID::BLITZCLAW, false, true},
    {K::MIRROR_KNIGHT, "MirrorKnight", "mirror_knight", "mirror_knight_ring", true, ID::MIRROR_KNIGHT, false, false},
    {K::SHADOW, "Shadow", "shadow", "shadow_ring", false, ID::SHADOW, false, false},
    {K::MIMIC, "Mimic", "mimic", "mimic_ring", false, ID::MIMIC, false, false},
    {K::GORGON, "Gorgon", "gorgon", "gorgon_ring", true, ID::GORGON, false, false},
    {K::GOBLIN_SHADOW, "Goblin_Shadow", "goblin-shadow", "goblin_ring", true, ID::GOBLIN, false, false},
    {K::SKELETON_SHADOW, "Skeleton_Shadow", "skeleton-shadow", "skeleton_ring", false, ID::SKELETON, false, true},
    {K::BLITZCLAW_SHADOW, "Blitzclaw_Shadow", "blitzclaw-shadow", "blitzclaw_ring", false, ID::BLITZCLAW, false, true},
    {K::GORGON_SHADOW, "Gorgon_Shadow", "gorgon-shadow", "gorgon_ring", true, ID::GORGON, false, false},
    {K::MAGE, "Mage", "mage", "mage_ring", true, ID::MAGE, true, false},
    {K::KNIGHT_COMMANDER, "KnightCommander", "knight_commander", "knight_commander_ring", true, ID::KNIGHT_COMMANDER,
     true, false},
    {K::LAST_QUEEN, "LastQueen", "last_queen", "last_queen_ring", true, ID::LAST_QUEEN, true, false},
}};

// Checked while compiling. It also catches a forgotten row: with 13 entries the last slot would be
// zero-filled, its kind would read as GOBLIN (0) and not 13, and the assert would fail.
constexpr bool roster_in_kind_order() {
    for (std::size_t i = 0; i < ROSTER.size(); ++i)
        if (static_cast<std::size_t>(ROSTER[i].kind) != i) return false;
    return true;
}
static_assert(roster_in_kind_order(), "enemy_kind_info indexes the roster by kind");

// "goblin-shadow" -> "enemy_goblin_shadow_name": the name key the kind's record carries.
std::string name_key_of(std::string_view record) {
    // Only hyphens change; underscores already in a record such as "mirror_knight" pass through.
    std::string key = "enemy_";
    for (char c : record) key += c == '-' ? '_' : c;
    return key + "_name";
}

// Never returns null, so the constructor can assign the layers unchecked. The blank is made anew
// for each failed load and is not put in the cache here, which means enemies with a missing record
// do not share one.
std::shared_ptr<CharacterStats> take_record(ResourceCache& cache, std::string_view path,
                                            std::string_view stand_in_name) {
    if (auto record = cache.get<CharacterStats>(path)) return record;
    eng::log_error(LOG, fmt::format("enemy record \"{}\" is missing; a blank record stands in", path));
    auto blank = std::make_shared<CharacterStats>();
    blank->name = std::string(stand_in_name);
    return blank;
}

}  // namespace

std::string EnemyKindInfo::stats_path() const {
    return fmt::format("{}/{}", ENEMY_STATS_FOLDER, record);
}

std::string EnemyKindInfo::key_item_path() const {
    return fmt::format("{}/{}", ENEMY_KEY_ITEM_FOLDER, key_item);
}

std::span<const EnemyKindInfo> enemy_roster() {
    return ROSTER;
}

const EnemyKindInfo& enemy_kind_info(EnemyKind kind) {
    // No range check: the kind must be one of the enumerators. The reference points into the
    // constant table and stays valid for the whole run.
    return ROSTER[static_cast<std::size_t>(kind)];
}

const EnemyKindInfo* find_enemy_kind(std::string_view class_name) {
    // Exact, case-sensitive match on the class name, so "Goblin_Shadow" is found and the record's
    // spelling "goblin-shadow" is not.
    for (const auto& info : ROSTER)
        if (info.class_name == class_name) return &info;
    return nullptr;
}

std::optional<EnemyKind> enemy_kind_for_id(EnemyID id) {
    // Spelled out because the table cannot answer this: its variants carry their base kind's id,
    // so a search for GOBLIN would match two rows and one for GOBLIN_SHADOW none. For the same
    // reason a variant's stored enemy_id leads back to the base kind.
    switch (id) {
        case EnemyID::GOBLIN:
            return EnemyKind::GOBLIN;
        case EnemyID::SKELETON:
            return EnemyKind::SKELETON;
        case EnemyID::BLITZCLAW:
            return EnemyKind::BLITZCLAW;
        case EnemyID::MIRROR_KNIGHT:
            return EnemyKind::MIRROR_KNIGHT;
        case EnemyID::SHADOW:
            return EnemyKind::SHADOW;
        case EnemyID::MIMIC:
            return EnemyKind::MIMIC;
        case EnemyID::GORGON:
            return EnemyKind::GORGON;
        case EnemyID::GOBLIN_SHADOW:
            return EnemyKind::GOBLIN_SHADOW;
        case EnemyID::SKELETON_SHADOW:
            return EnemyKind::SKELETON_SHADOW;
        case EnemyID::BLITZCLAW_SHADOW:
            return EnemyKind::BLITZCLAW_SHADOW;
        case EnemyID::GORGON_SHADOW:
            return EnemyKind::GORGON_SHADOW;
        case EnemyID::MAGE:
            return EnemyKind::MAGE;
        case EnemyID::KNIGHT_COMMANDER:
            return EnemyKind::KNIGHT_COMMANDER;
        case EnemyID::LAST_QUEEN:
            return EnemyKind::LAST_QUEEN;
    }
    // Reached by an id that has no case above, including a number cast to EnemyID; callers must
    // handle the empty result.
    return std::nullopt;
}

Enemy::Enemy(ResourceCache& cache, EnemyKind kind) : kind_(kind) {
    // The rings name their ability classes; the classes must be known before a ring is first read.
    register_enemy_ability_classes();
    const EnemyKindInfo& row = info();

    stats = take_record(cache, row.stats_path(), name_key_of(row.record));
    // The same object, not a copy: a change made through one pointer shows in the other.
    if (row.stats_as_base_stats) base_stats = stats;
    // Fixed paths, not taken from the row, so enemies of all kinds draw on the same two records.
    modified_stats = take_record(cache, ENEMY_MODIFIED_STATS_PATH, "");
    current_battle_stats = take_record(cache, ENEMY_BATTLE_STATS_PATH, "");

    if (row.boss) type = "boss";

    inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);
    // For the other kinds class_inventory is left as Character made it.
    if (row.claims_items_when_made()) class_inventory = std::make_shared<Inventory>(Inventory::Capacity::UNLIMITED);

    const std::string ring_path = row.key_item_path();
    // A ring taken with get is the cache's own object, so anything its ability remembers is common
    // to all enemies holding it.
    std::shared_ptr<Item> ring = row.own_ring_copy ? cache.copy<Item>(ring_path) : cache.get<Item>(ring_path);
    if (!ring) {
        eng::log_error(LOG, fmt::format("key item \"{}\" of {} is missing; the enemy fights without it", ring_path,
                                        row.class_name));
    } else if (ring->abilities.empty() || !ring->abilities.front()) {
        // The battle screen names the first ability of the ring.
        eng::log_error(LOG, fmt::format("key item \"{}\" of {} holds no ability", ring_path, row.class_name));
    } else if (row.boss) {
        (void)ring->abilities.front()->current_description();  // a boss describes its ability when made
    }
    // Must follow the checks above, since the move empties the pointer. A ring without an ability
    // was reported but is still added.
    if (ring) inventory->try_add_item(std::move(ring));

    // Done once the ring is inside, and for the same kinds that were given a class inventory
    // above, so class_inventory is not null here.
    if (row.claims_items_when_made()) {
        inventory->set_ownership(this);
        class_inventory->set_ownership(this);
    }
    enemy_id = static_cast<int>(row.enemy_id);
}

std::shared_ptr<Enemy> make_enemy(ResourceCache& cache, EnemyKind kind) {
    return std::make_shared<Enemy>(cache, kind);
}

}  // namespace game
