#pragma once
// STAND-IN for the enemy roster, which replaces it: an enemy of a kind as a plain Character. It takes
// the kind's authored stats record (Characters/Enemies/EnemyStats/<kind>) and the two records all
// enemies share when those exist, and otherwise a placeholder record carrying the kind's name key
// ("enemy_goblin_name"), so everything that shows or compares an enemy's name works meanwhile.
// No key item and no inventory yet.
#include <memory>
#include <string>
#include <string_view>

#include "core/character.hpp"
#include "core/global_enums.hpp"

namespace game {

class ResourceCache;

inline constexpr std::string_view ENEMY_STATS_FOLDER = "Characters/Enemies/EnemyStats";
inline constexpr std::string_view ENEMY_MODIFIED_STATS_PATH =
    "Characters/Enemies/EnemyStats/current_enemy_modified_stats";
inline constexpr std::string_view ENEMY_BATTLE_STATS_PATH = "Characters/Enemies/EnemyStats/current_enemy_battle_stats";

// The kind's file and name key: "goblin" and "enemy_goblin_name", "last_queen" and "enemy_last_queen_name".
std::string enemy_record_name(GlobalEnums::EnemyID kind);
std::string enemy_name_key(GlobalEnums::EnemyID kind);
bool is_boss_kind(GlobalEnums::EnemyID kind);

// Bosses get the type "boss".
std::shared_ptr<Character> make_placeholder_enemy(ResourceCache& cache, GlobalEnums::EnemyID kind);

}  // namespace game
