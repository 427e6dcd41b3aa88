#pragma once
// The enemy roster: every kind of enemy the game makes, each a table row naming its authored stats
// record, its key item (the ring that carries the kind's signature ability) and its EnemyID. Seven base
// kinds, four darker variants of base kinds that count as their base kind wherever kinds are counted
// (same EnemyID, same ring), and three bosses.
//
// An enemy does all its work when it is made: it takes the kind's records, a fresh inventory holding its
// ring, and its id. Everything it does in battle is the Character's.
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "core/character.hpp"
#include "core/global_enums.hpp"

namespace game {

class ResourceCache;

inline constexpr std::string_view ENEMY_STATS_FOLDER = "Characters/Enemies/EnemyStats";
inline constexpr std::string_view ENEMY_KEY_ITEM_FOLDER = "Inventory/Items/EnemyKeyItems";
// One modified record and one initial battle record shared by every enemy.
inline constexpr std::string_view ENEMY_MODIFIED_STATS_PATH =
    "Characters/Enemies/EnemyStats/current_enemy_modified_stats";
inline constexpr std::string_view ENEMY_BATTLE_STATS_PATH = "Characters/Enemies/EnemyStats/current_enemy_battle_stats";

enum class EnemyKind {
    GOBLIN,
    SKELETON,
    BLITZCLAW,
    MIRROR_KNIGHT,
    SHADOW,
    MIMIC,
    GORGON,
    GOBLIN_SHADOW,
    SKELETON_SHADOW,
    BLITZCLAW_SHADOW,
    GORGON_SHADOW,
    MAGE,
    KNIGHT_COMMANDER,
    LAST_QUEEN,
};

struct EnemyKindInfo {
    EnemyKind kind;
    std::string_view class_name;    // what map actors name in their data: "Goblin", "Goblin_Shadow"
    std::string_view record;        // the stats record's file under ENEMY_STATS_FOLDER: "goblin-shadow"
    std::string_view key_item;      // the ring's file under ENEMY_KEY_ITEM_FOLDER: "goblin_ring"
    bool own_ring_copy;             // false: every enemy of the kind holds the one loaded ring
    GlobalEnums::EnemyID enemy_id;  // a variant carries its base kind's id
    bool boss;
    bool stats_as_base_stats;  // also takes its stats record as base_stats (nothing reads it)

    // Bosses and the mirror knight get their class inventory and own their items when made; the others
    // get a class inventory from their map actor and become owners at battle setup.
    bool claims_items_when_made() const { return boss || kind == EnemyKind::MIRROR_KNIGHT; }
    std::string stats_path() const;
    std::string key_item_path() const;
};

// Every kind, in EnemyKind order.
std::span<const EnemyKindInfo> enemy_roster();
const EnemyKindInfo& enemy_kind_info(EnemyKind kind);
// The kind a map actor's data names ("Goblin_Shadow"); null for a name that is no kind.
const EnemyKindInfo* find_enemy_kind(std::string_view class_name);
// The kind made for an id: a base kind or a boss; the ids of the variants give the variant.
std::optional<EnemyKind> enemy_kind_for_id(GlobalEnums::EnemyID id);

class Enemy final : public Character {
public:
    // Makes the enemy: records, type, inventories, the ring (added through the inventory, so its
    // abilities are equipped and inventory_updated recalculates the hero), ownership and id. A record or
    // ring that cannot be loaded is an install fault: it is reported as an error and a blank stands in
    // (a stats record named after the kind's name key; no ring), so the game never holds an empty layer.
    Enemy(ResourceCache& cache, EnemyKind kind);

    EnemyKind kind() const { return kind_; }
    const EnemyKindInfo& info() const { return enemy_kind_info(kind_); }

private:
    EnemyKind kind_;
};

std::shared_ptr<Enemy> make_enemy(ResourceCache& cache, EnemyKind kind);

}  // namespace game
