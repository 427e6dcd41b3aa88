/*
 * Points the hero's stat layers at records held by the resource cache, with a blank record in
 * place of one that cannot be loaded.
 */
#include "core/hero_fighter.hpp"

#include <fmt/format.h>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"

namespace game {

namespace {

std::shared_ptr<CharacterStats> take_record(ResourceCache& cache, std::string_view path,
                                            std::string_view stand_in_name) {
    if (auto record = cache.get<CharacterStats>(path)) return record;
    eng::log_error("Character", fmt::format("hero record \"{}\" is missing; a blank record stands in", path));
    // Made anew for each failed load, so this record is not shared between heroes.
    auto blank = std::make_shared<CharacterStats>();
    blank->name = std::string(stand_in_name);
    return blank;
}

}  // namespace

HeroFighter::HeroFighter(ResourceCache& cache) {
    stats = take_record(cache, HERO_STATS_PATH, HERO_STATS_NAME);
    // Both names refer to the one hero record.
    base_stats = stats;
    modified_stats = take_record(cache, HERO_MODIFIED_STATS_PATH, "");
    current_battle_stats = take_record(cache, HERO_BATTLE_STATS_PATH, "");
}

}  // namespace game
