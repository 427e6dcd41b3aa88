#pragma once
// The hero. Every hero ever made shares the hero's records, so health carried outside battle survives
// the making of a new hero object until a reset heals it.
#include <string_view>

#include "core/character.hpp"

namespace game {

class ResourceCache;

inline constexpr std::string_view HERO_STATS_PATH = "Characters/Heroes/HeroStats/hero_fighter";
inline constexpr std::string_view HERO_MODIFIED_STATS_PATH = "Characters/Heroes/HeroStats/hero_modified_stats";
inline constexpr std::string_view HERO_BATTLE_STATS_PATH = "Characters/Heroes/HeroStats/hero_battle_stats";

class HeroFighter : public Character {
public:
    // Takes the hero record as both base_stats and stats, and the hero's modified and battle records.
    // A record that cannot be loaded is an install fault: it is reported as an error and a blank record
    // stands in (named "Hero" for the hero record), so the game never holds an empty layer.
    explicit HeroFighter(ResourceCache& cache);
};

}  // namespace game
