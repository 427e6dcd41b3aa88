/*
 * Builds an enemy from cached stat records, filling gaps with blank ones. The enemy kind is turned
 * into a lower-case name, which forms both the record path and the name key. Each of the three
 * records is looked up separately, so one may come from the cache while another is blank.
 */
#include "core/placeholder_enemy.hpp"

#include <cctype>

#include "core/resource_cache.hpp"

namespace game {

namespace {

std::shared_ptr<CharacterStats> known_record_or(ResourceCache& cache, const std::string& path,
                                                std::string_view stand_in_name) {
    // An unknown path skips the load; a known path whose load returns null also ends in a blank
    // record.
    if (cache.is_known(path))
        if (auto record = cache.get<CharacterStats>(path)) return record;
    auto blank = std::make_shared<CharacterStats>();
    blank->name = std::string(stand_in_name);
    return blank;
}

}  // namespace

std::string enemy_record_name(GlobalEnums::EnemyID kind) {
    std::string name(to_string(kind));
    // The cast to unsigned char is needed because std::tolower is undefined for negative values.
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return name;
}

std::string enemy_name_key(GlobalEnums::EnemyID kind) {
    return "enemy_" + enemy_record_name(kind) + "_name";
}

bool is_boss_kind(GlobalEnums::EnemyID kind) {
    using GlobalEnums::EnemyID;
    return kind == EnemyID::MAGE || kind == EnemyID::KNIGHT_COMMANDER || kind == EnemyID::LAST_QUEEN;
}

std::shared_ptr<Character> make_placeholder_enemy(ResourceCache& cache, GlobalEnums::EnemyID kind) {
    auto enemy = std::make_shared<Character>();
    const std::string path = std::string(ENEMY_STATS_FOLDER) + "/" + enemy_record_name(kind);
    enemy->stats = known_record_or(cache, path, enemy_name_key(kind));
    enemy->modified_stats = known_record_or(cache, std::string(ENEMY_MODIFIED_STATS_PATH), "");
    enemy->current_battle_stats = known_record_or(cache, std::string(ENEMY_BATTLE_STATS_PATH), "");
    if (is_boss_kind(kind)) enemy->type = "boss";
    enemy->enemy_id = to_int(kind);
    return enemy;
}

}  // namespace game
