#include "core/character_stats.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace game {

namespace {

using Field = JsonField<CharacterStats>;

const std::array<Field, 22> FIELDS{{
    {"name", &CharacterStats::name},
    {"description", &CharacterStats::description},
    {"combat_sprite_frames", &CharacterStats::combat_sprite_frames},
    {"map_sprite_frames", &CharacterStats::map_sprite_frames},
    {"combat_corpse_art", &CharacterStats::combat_corpse_art},
    {"gold_value", &CharacterStats::gold_value},
    {"always_has_torchlight_buff", &CharacterStats::always_has_torchlight_buff},
    {"max_hp", &CharacterStats::max_hp},
    {"current_hp", &CharacterStats::current_hp},
    {"min_attack", &CharacterStats::min_attack},
    {"max_attack", &CharacterStats::max_attack},
    {"armor", &CharacterStats::armor},
    {"max_armor", &CharacterStats::max_armor},
    {"speed", &CharacterStats::speed},
    {"strikes", &CharacterStats::strikes},
    {"max_hp_per_tier", &CharacterStats::max_hp_per_tier},
    {"armor_per_tier", &CharacterStats::armor_per_tier},
    {"min_attack_per_tier", &CharacterStats::min_attack_per_tier},
    {"max_attack_per_tier", &CharacterStats::max_attack_per_tier},
    {"speed_per_tier", &CharacterStats::speed_per_tier},
    {"breached", &CharacterStats::breached},
    {"battered", &CharacterStats::battered},
}};

// Every record file names its kind; the registry reads it.
constexpr std::array<std::string_view, 1> RECORD_KEYS{"record"};

}  // namespace

int CharacterStats::grown_value(int base, double growth, int tier) {
    double value = static_cast<double>(base) + growth * static_cast<double>(tier);
    // Authored decimals are not exact in binary: 4.1 x 15 comes out a hair below 61.5 and would round
    // to 61. The nudge lets a half that is meant to be a half round away from zero.
    value += std::copysign(1e-9, value);
    value = std::clamp(value, -static_cast<double>(STAT_LIMIT), static_cast<double>(STAT_LIMIT));
    // Half away from zero, as std::round, without the library call (this runs at every recalculation
    // of an enemy); the value is small, so adding the half is exact enough.
    return static_cast<int>(value >= 0.0 ? value + 0.5 : value - 0.5);
}

void CharacterStats::write_tier_scaling(const CharacterStats& authored, int tier) {
    max_hp = grown_value(authored.max_hp, authored.max_hp_per_tier, tier);
    min_attack = grown_value(authored.min_attack, authored.min_attack_per_tier, tier);
    max_attack = grown_value(authored.max_attack, authored.max_attack_per_tier, tier);
    armor = grown_value(authored.armor, authored.armor_per_tier, tier);
    speed = grown_value(authored.speed, authored.speed_per_tier, tier);
    current_hp = max_hp;
}

bool CharacterStats::from_json(CharacterStats& out, const Json& data, std::string_view source) {
    return read_json_fields<CharacterStats>(out, data, FIELDS,
                                            {.subsystem = "Resources", .source = source, .skip_keys = RECORD_KEYS});
}

}  // namespace game
