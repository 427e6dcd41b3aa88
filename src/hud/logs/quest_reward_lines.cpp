/*
 * Turns a quest's reward object into display text by walking a fixed table rather than the object
 * itself. For each table row whose key is present, line_for builds a translated line, and the same
 * row may also set the picture and the unlock note. The table's order therefore decides both the
 * order of the lines and which picture wins.
 */
#include "hud/logs/quest_reward_lines.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include <nlohmann/json.hpp>

#include "core/reward_keys.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view PICTURES = "UI/LogPanel/assets/";

enum class Line { CONSUMABLE, STAT, GOLD, POOL, ITEM, SLOTS, CLASS, COSMETIC };

// The kind in line decides how the reward's value is read and which sentence is used. thing_key
// may be null only for POOL and SLOTS, whose sentences do not use it.
struct RewardRow {
    std::string_view key;
    Line line;
    const char* thing_key;  // the item or stat named in the line
    const char* picture;    // under the pictures folder; null keeps the picture
};

// Later rows override the picture of earlier ones: gold with a key shows reward_key, while gold
// with a new class keeps reward_gold, because the class row has no picture. A new row also needs
// the array size raised.
constexpr std::array<RewardRow, 12> ROWS{{
    {reward_key::GOLD, Line::GOLD, "stat_gold", "reward_gold"},
    {reward_key::CONSUMABLE_POTION, Line::CONSUMABLE, "consumable_potion_name", "reward_potion"},
    {reward_key::CONSUMABLE_TORCH, Line::CONSUMABLE, "consumable_torch_name", "reward_torch"},
    {reward_key::BUFF_MAX_HP, Line::STAT, "stat_maximum_hp", "reward_health_gain"},
    {reward_key::BUFF_SPEED, Line::STAT, "stat_speed", "reward_speed_gain"},
    {reward_key::BUFF_MAX_ATTACK, Line::STAT, "stat_maximum_attack", "reward_attack_gain"},
    {reward_key::UNLOCK_ITEM_POOL, Line::POOL, nullptr, "reward_item"},
    {reward_key::UNLOCK_ITEM, Line::ITEM, "reward_special_item", "reward_item"},
    {reward_key::UNLOCK_SLOTS, Line::SLOTS, nullptr, "reward_equipment_slots"},
    {reward_key::CONSUMABLE_KEY, Line::CONSUMABLE, "consumable_key_name", "reward_key"},
    {reward_key::UNLOCK_CLASS, Line::CLASS, "reward_new_class", nullptr},
    {reward_key::UNLOCK_COSMETIC, Line::COSMETIC, "reward_cosmetic", nullptr},
}};

// A value that is not a number reads as "0", and a fraction is cut off, so 2.7 gives "2".
std::string amount_of(const Dict& value) {
    return value.is_number() ? std::to_string(value.get<long long>()) : "0";
}

// The characters pass through unsigned char because std::tolower is undefined for negative values
// other than EOF.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

// Matches part of the id in any letter case, so "Rare_Pool" gives the rare text. "common" is
// tested first and wins if both words occur; a value that is not a string gets the generic text.
const char* pool_kind(const Dict& value) {
    const std::string id = lower(value.is_string() ? value.get<std::string>() : "");
    if (id.find("common") != std::string::npos) return "reward_item_common";
    if (id.find("rare") != std::string::npos) return "reward_item_rare";
    return "reward_item_generic";
}

std::string line_for(const RewardRow& row, const Dict& value) {
    // The switch has no default, which lets a compiler warn when a new kind is added without a
    // case.
    switch (row.line) {
        case Line::GOLD:
            return eng::tr("quest_reward_gold", {{"n", amount_of(value)}, {"gold", eng::tr(row.thing_key)}});
        case Line::CONSUMABLE:
            return eng::tr("quest_reward_consumable", {{"n", amount_of(value)}, {"item", eng::tr(row.thing_key)}});
        case Line::STAT:
            return eng::tr("quest_reward_stat", {{"n", amount_of(value)}, {"stat", eng::tr(row.thing_key)}});
        case Line::POOL:
            return eng::tr("reward_unlock", {{"thing", eng::tr(pool_kind(value))}});
        case Line::SLOTS:
            return eng::tr("quest_reward_equipment");
        case Line::ITEM:
        case Line::CLASS:
        case Line::COSMETIC:
            return eng::tr("reward_unlock", {{"thing", eng::tr(row.thing_key)}});
    }
    return {};
}

}  // namespace

// Anything but an object gives an empty result, and keys outside the table are passed over.
// Presence alone counts, so an amount of 0 still gets its line.
QuestRewardLines describe_quest_rewards(const Dict& rewards) {
    QuestRewardLines out;
    if (!rewards.is_object()) return out;
    for (const RewardRow& row : ROWS) {
        const auto it = rewards.find(std::string(row.key));
        if (it == rewards.end()) continue;
        // The break goes in only before a further line, so the text neither starts nor ends with
        // one.
        if (!out.text.empty()) out.text += "\n";
        out.text += line_for(row, *it);
        if (row.picture) out.picture = std::string(PICTURES) + row.picture + ".png";
        if (row.line == Line::POOL || row.line == Line::ITEM) out.unlock_note = true;
    }
    return out;
}

}  // namespace game
