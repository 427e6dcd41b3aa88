#pragma once
// The one record behind every stat layer of every combatant: the authored record of a kind (the hero,
// an enemy kind, a class's starting stats) and the layers a character computes from it. A plain value:
// copying it copies everything.
#include <string>
#include <string_view>

#include "core/json_fields.hpp"

namespace game {

// Upper bound of every stat.
inline constexpr int STAT_LIMIT = 9999;
// The hero's authored record carries this name; the stat rules recognise the hero by it.
inline constexpr std::string_view HERO_STATS_NAME = "Hero";

struct CharacterStats {
    static constexpr std::string_view RECORD_KIND = "CharacterStats";

    // Identity
    std::string name;         // "Hero", or an enemy kind's name key ("enemy_goblin_name")
    std::string description;  // translation key of the kind's description
    // Art, as resource paths of the sprite sheets; "" for none.
    std::string combat_sprite_frames;
    std::string map_sprite_frames;
    std::string combat_corpse_art;
    int gold_value = 0;                       // added to the run's collected gold after a won battle
    bool always_has_torchlight_buff = false;  // the kind's Darkness buff applies whatever the light

    // Base stats
    int max_hp = 0;
    int current_hp = 0;
    int min_attack = 0;
    int max_attack = 0;
    int armor = 0;      // in an authored record also the source of max armor
    int max_armor = 0;  // authored value shown by the class panel only
    int speed = 0;
    int strikes = 1;  // per turn, before speed and buffs

    // Growth per floor tier: enemies only, on floors above 1.
    double max_hp_per_tier = 0.0;
    double armor_per_tier = 0.0;
    double min_attack_per_tier = 0.0;
    double max_attack_per_tier = 0.0;
    double speed_per_tier = 0.0;

    // State: carried in the record; the character latches its own flags of the same names.
    bool breached = false;
    bool battered = false;

    bool is_hero_record() const { return name == HERO_STATS_NAME; }

    // base + growth x tier, rounded to the nearest whole number with halves away from zero, within
    // -STAT_LIMIT .. STAT_LIMIT.
    static int grown_value(int base, double growth, int tier);
    // Floor scaling into this (modified) record from the kind's authored one: max HP, min and max
    // attack, armor and speed grow by tier; current HP becomes the grown max HP. Max armor, strikes and
    // everything else are left as they are.
    void write_tier_scaling(const CharacterStats& authored, int tier);

    // Takes the fields an authored record lists; the rest keep their defaults. Returns true when no
    // field was reported.
    static bool from_json(CharacterStats& out, const Json& data, std::string_view source);
};

}  // namespace game
