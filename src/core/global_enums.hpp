/*
 * Declares twelve enumerations, each driven by one list macro of name and number pairs. Every list
 * is used twice, first inside GlobalEnums to declare the type and then in the enclosing game
 * namespace to attach its traits, so one edit to a list reaches both. The lists are undefined at
 * the end and are not visible to files that include this one. A table between the two passes pairs
 * some of the triggers with text keys.
 */
#pragma once
// The shared vocabulary of every subsystem. Numbers are part of the data: EnemyID values key the
// save file's table of enemies met, and authored ability and item records store CombatTrigger,
// CombatEffect and ItemRarity as numbers. Never renumber; add new values at the end.
#include <array>
#include <string_view>
#include <utility>

#include "core/enum_names.hpp"

// clang-format off
#define EMBER_STAT_TYPE_VALUES(X)                                                                   \
    X(COMBINED_HEALTH, 0) X(MAX_HP, 1) X(CURRENT_HP, 2) X(MIN_ATTACK, 3) X(MAX_ATTACK, 4)           \
    X(ARMOR, 5) X(SPEED, 6) X(STRIKES, 7) X(MAX_ARMOR, 8) X(DODGE, 9) X(GLANCING, 10)               \
    X(COUNTER, 11) X(RETALIATE, 12) X(MOMENTUM, 13) X(BLOODLUST, 14) X(RAGE, 15)

#define EMBER_COMBAT_TRIGGER_VALUES(X)                                                              \
    X(TURN_START, 0) X(FIRST_TURN, 1) X(BATTLE_START, 2) X(ROUND_START, 3) X(ON_STRIKE, 4)          \
    X(ON_HURT, 5) X(ON_BLOCK, 6) X(ON_MISS, 7) X(ON_KILL, 8) X(ON_BREACHED, 9) X(ON_BATTERED, 10)   \
    X(ON_HEAL, 11) X(ON_SPEED_ADV, 12) X(ON_SPEED_DISADV, 13) X(ON_DAMAGE_PREVENTED, 14)            \
    X(ON_ANY_HP_LOSS, 15) X(PRE_STRIKE, 16) X(STATS_CHANGED, 17)

// Each number is written out, so the position of an entry in the list carries no meaning, but
// reusing a number does: a record that stores 6 means SAP_ATTACK, and giving 6 to another effect
// would silently change what that record does.
#define EMBER_COMBAT_EFFECT_VALUES(X)                                                               \
    X(HEAL_HP, 0) X(GAIN_MIN_ATTACK, 1) X(GAIN_MAX_ATTACK, 2) X(GAIN_ARMOR, 3) X(GAIN_SPEED, 4)     \
    X(DEAL_DAMAGE, 5) X(SAP_ATTACK, 6) X(SAP_ARMOR, 7) X(SAP_SPEED, 8) X(GAIN_RESOURCE, 9)          \
    X(STEAL_ATTACK, 10) X(STEAL_ARMOR, 11) X(STEAL_SPEED, 12) X(STEAL_HP, 13) X(INFO_ONLY, 14)      \
    X(APPLY_BATTLE_BUFF, 15) X(APPLY_CONDITION, 16) X(BLEED_DAMAGE, 17) X(THORNS_DAMAGE, 18)        \
    X(RESTORE_TORCHLIGHT, 19) X(DEAL_DIRECT_HP_DAMAGE, 20)

// PAUSE is 0, so a zero-initialised GameSpeed is paused.
#define EMBER_GAME_SPEED_VALUES(X) X(PAUSE, 0) X(SLOW, 1) X(MEDIUM, 2) X(FAST, 3)

#define EMBER_VILLAGE_VALUES(X) X(FOREST, 0) X(SWAMP, 1)

// A direction, not a signed step: DECREASE is 0, so adding the raw number to a speed would leave
// it unchanged.
#define EMBER_SPEED_OPTIONS_VALUES(X) X(DECREASE, 0) X(INCREASE, 1)

// SMOKE_BOMB comes after NONE so that every older value keeps its number; the vendor sells it.
#define EMBER_CONSUMABLE_ITEM_VALUES(X)                                                             \
    X(HEALING_POTION, 0) X(BASIC_KEY, 1) X(EXTRA_TORCH, 2) X(BISCUIT, 3) X(PHOENIX_FEATHER, 4)      \
    X(EQUIPMENT_SLOT, 5) X(PORTAL_STONE, 6) X(PORTAL, 7) X(NONE, 8) X(SMOKE_BOMB, 9)

#define EMBER_MAIN_UI_WINDOW_VALUES(X)                                                              \
    X(CHARACTER, 0) X(EQUIPMENT, 1) X(DUNGEON, 2) X(LOG, 3) X(ITEMS, 4) X(BOSS, 5)

// Starts at 1: 0 is the hero's enemy_id and is deliberately not an enemy kind.
#define EMBER_ENEMY_ID_VALUES(X)                                                                    \
    X(GOBLIN, 1) X(SKELETON, 2) X(BLITZCLAW, 3) X(MIRROR_KNIGHT, 4) X(SHADOW, 5) X(MIMIC, 6)        \
    X(GORGON, 7) X(GOBLIN_SHADOW, 8) X(SKELETON_SHADOW, 9) X(BLITZCLAW_SHADOW, 10)                  \
    X(GORGON_SHADOW, 11) X(MAGE, 12) X(KNIGHT_COMMANDER, 13) X(LAST_QUEEN, 14)

#define EMBER_VILLAGE_LOAD_STATE_VALUES(X) X(NEW_RUN, 0) X(PORTAL, 1) X(STORY, 2) X(DEATH, 3)

#define EMBER_ITEM_RARITY_VALUES(X) X(COMMON, 0) X(RARE, 1) X(UNIQUE, 2)

// Runs 0 to 2 just as ItemRarity does, so a bare 2 could be UNIQUE or FLAWLESS; keep the type with
// the number.
#define EMBER_ITEM_QUALITY_VALUES(X) X(DAMAGED, 0) X(FINE, 1) X(FLAWLESS, 2)
// clang-format on

namespace game {

namespace GlobalEnums {

EMBER_DECLARE_ENUM(StatType, EMBER_STAT_TYPE_VALUES);
// COMBAT_TRIGGER_STRINGS covers 13 of these 18 values; FIRST_TURN, ON_MISS, ON_SPEED_ADV,
// ON_SPEED_DISADV and STATS_CHANGED have no row. Its rows are not in numeric order either
// (ON_HURT, number 5, is at index 1), so search it by key and allow for no match.
EMBER_DECLARE_ENUM(CombatTrigger, EMBER_COMBAT_TRIGGER_VALUES);
EMBER_DECLARE_ENUM(CombatEffect, EMBER_COMBAT_EFFECT_VALUES);
EMBER_DECLARE_ENUM(GameSpeed, EMBER_GAME_SPEED_VALUES);
EMBER_DECLARE_ENUM(Village, EMBER_VILLAGE_VALUES);
EMBER_DECLARE_ENUM(SpeedOptions, EMBER_SPEED_OPTIONS_VALUES);
// NONE is 8, not 0: a zero-initialised value is HEALING_POTION, so an empty slot must be set to
// NONE explicitly. NONE is not the last value either, and a loop that stops there misses
// SMOKE_BOMB.
EMBER_DECLARE_ENUM(ConsumableItem, EMBER_CONSUMABLE_ITEM_VALUES);
EMBER_DECLARE_ENUM(MainUIwindow, EMBER_MAIN_UI_WINDOW_VALUES);
// Valid numbers run from 1 to 14, so a zero-initialised value matches no enumerator and an array
// indexed by kind needs an offset or a spare slot. The shadow kinds have no fixed distance from
// their namesakes: GOBLIN 1 goes to GOBLIN_SHADOW 8, but GORGON 7 goes to GORGON_SHADOW 11, and
// adding 7 to it would give LAST_QUEEN.
EMBER_DECLARE_ENUM(EnemyID, EMBER_ENEMY_ID_VALUES);
// PORTAL is also a ConsumableItem, there with number 7 and here 1. Both types share this
// namespace, so the enumerators must stay scoped to their own type, and a cast between the two
// would not keep the meaning.
EMBER_DECLARE_ENUM(VillageLoadState, EMBER_VILLAGE_LOAD_STATE_VALUES);
EMBER_DECLARE_ENUM(ItemRarity, EMBER_ITEM_RARITY_VALUES);
EMBER_DECLARE_ENUM(ItemQuality, EMBER_ITEM_QUALITY_VALUES);

// Translation keys for the triggers that ability text may name. Kept for the text tables;
// ability descriptions build their own trigger keys.
inline constexpr std::array<std::pair<CombatTrigger, std::string_view>, 13> COMBAT_TRIGGER_STRINGS{{
    {CombatTrigger::TURN_START, "trigger_turn_start"},
    {CombatTrigger::ON_HURT, "trigger_on_hurt"},
    {CombatTrigger::ON_BLOCK, "trigger_on_block"},
    {CombatTrigger::BATTLE_START, "trigger_battle_start"},
    {CombatTrigger::ON_STRIKE, "trigger_on_strike"},
    {CombatTrigger::ON_BREACHED, "trigger_on_breached"},
    {CombatTrigger::ON_BATTERED, "trigger_on_battered"},
    {CombatTrigger::ON_DAMAGE_PREVENTED, "trigger_on_damage_prevented"},
    {CombatTrigger::ON_ANY_HP_LOSS, "trigger_on_any_hp_loss"},
    {CombatTrigger::ON_KILL, "trigger_on_kill"},
    {CombatTrigger::PRE_STRIKE, "trigger_pre_strike"},
    {CombatTrigger::ROUND_START, "trigger_round_start"},
    {CombatTrigger::ON_HEAL, "trigger_on_heal"},
}};

}  // namespace GlobalEnums

EMBER_ENUM_TRAITS(GlobalEnums::StatType, EMBER_STAT_TYPE_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::CombatTrigger, EMBER_COMBAT_TRIGGER_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::CombatEffect, EMBER_COMBAT_EFFECT_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::GameSpeed, EMBER_GAME_SPEED_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::Village, EMBER_VILLAGE_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::SpeedOptions, EMBER_SPEED_OPTIONS_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::ConsumableItem, EMBER_CONSUMABLE_ITEM_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::MainUIwindow, EMBER_MAIN_UI_WINDOW_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::EnemyID, EMBER_ENEMY_ID_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::VillageLoadState, EMBER_VILLAGE_LOAD_STATE_VALUES);
EMBER_ENUM_TRAITS(GlobalEnums::ItemRarity, EMBER_ITEM_RARITY_VALUES);
// The traits must stay above the #undef block: a list is expanded where it is used, and below that
// block its name would no longer be a macro.
EMBER_ENUM_TRAITS(GlobalEnums::ItemQuality, EMBER_ITEM_QUALITY_VALUES);

}  // namespace game

#undef EMBER_STAT_TYPE_VALUES
#undef EMBER_COMBAT_TRIGGER_VALUES
#undef EMBER_COMBAT_EFFECT_VALUES
#undef EMBER_GAME_SPEED_VALUES
#undef EMBER_VILLAGE_VALUES
#undef EMBER_SPEED_OPTIONS_VALUES
#undef EMBER_CONSUMABLE_ITEM_VALUES
#undef EMBER_MAIN_UI_WINDOW_VALUES
#undef EMBER_ENEMY_ID_VALUES
#undef EMBER_VILLAGE_LOAD_STATE_VALUES
#undef EMBER_ITEM_RARITY_VALUES
#undef EMBER_ITEM_QUALITY_VALUES
