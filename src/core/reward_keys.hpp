#pragma once
// The keys of a reward map, as quests and achievements store them and as quest_claimed and
// achievement_claimed hand them on. Values: whole numbers, except the paths and pool ids of the unlocks
// and the flag of GAME_COMPLETE.
#include <string_view>

namespace game::reward_key {

inline constexpr std::string_view GOLD = "gold";
inline constexpr std::string_view CONSUMABLE_KEY = "consumable_key";
inline constexpr std::string_view CONSUMABLE_POTION = "consumable_potion";
inline constexpr std::string_view CONSUMABLE_TORCH = "consumable_torch";
inline constexpr std::string_view BUFF_MAX_HP = "buff_max_hp";
inline constexpr std::string_view BUFF_SPEED = "buff_speed";
inline constexpr std::string_view BUFF_MAX_ATTACK = "buff_max_attack";
inline constexpr std::string_view BUFF_MAX_ARMOR = "buff_max_armor";
inline constexpr std::string_view UNLOCK_ITEM_POOL = "unlock_item_pool";
inline constexpr std::string_view UNLOCK_ITEM = "unlock_item";
inline constexpr std::string_view UNLOCK_CLASS = "unlock_class";
inline constexpr std::string_view UNLOCK_COSMETIC = "unlock_cosmetic";
inline constexpr std::string_view UNLOCK_SLOTS = "unlock_slots";
// Travels with the last main quest's rewards; no reward step acts on it.
inline constexpr std::string_view GAME_COMPLETE = "game_complete";

// What a goal pays instead when its unlock could no longer be delivered at completion.
inline constexpr int FALLBACK_GOLD = 150;

}  // namespace game::reward_key
