/*
 * Turns a quest's reward object into translated lines by walking a fixed table and looking up each
 * of its keys. quest_reward_lines() picks the rows that are present, and line_for() words each by
 * its kind, asking item_pool_reward_key() where the row names no thing itself.
 */
#include "village/quest_board/quest_reward_text.hpp"

#include <algorithm>
#include <array>
#include <cctype>

#include <nlohmann/json.hpp>

#include "engine/translation.hpp"

namespace game {

namespace {

// The wording of a line; line_for() has one case for each.
enum class Line { GOLD, UNLOCK, CONSUMABLE, STAT, SLOTS };

struct RewardRow {
    std::string_view key;
    Line line;
    std::string_view thing;  // the unlocked thing, the consumable or the stat
};

// The order here is the order on screen. A new reward needs a row and a larger array size; a new
// kind of wording also needs a Line value and a case in line_for().
constexpr std::array<RewardRow, 12> REWARDS{{
    {"gold", Line::GOLD, "stat_gold"},
    {"unlock_item_pool", Line::UNLOCK, ""},
    {"unlock_item", Line::UNLOCK, "reward_special_item"},
    {"unlock_class", Line::UNLOCK, "reward_new_class"},
    {"unlock_cosmetic", Line::UNLOCK, "reward_cosmetic"},
    {"consumable_potion", Line::CONSUMABLE, "consumable_potion_name"},
    {"consumable_torch", Line::CONSUMABLE, "consumable_torch_name"},
    {"consumable_key", Line::CONSUMABLE, "consumable_key_name"},
    {"buff_max_hp", Line::STAT, "stat_maximum_hp"},
    {"buff_speed", Line::STAT, "stat_speed"},
    {"buff_max_attack", Line::STAT, "stat_maximum_attack"},
    {"unlock_slots", Line::SLOTS, ""},
}};

// The first word found wins, so the order matters for names holding two: a pool called epic_boss
// counts as epic.
constexpr std::array<std::pair<std::string_view, std::string_view>, 5> POOL_RARITIES{{
    {"common", "reward_item_common"},
    {"rare", "reward_item_rare"},
    {"epic", "reward_item_epic"},
    {"legendary", "reward_item_legendary"},
    {"boss", "reward_item_boss"},
}};

std::string amount_text(const Dict& value) {
    if (value.is_number_integer()) return std::to_string(value.get<long long>());
    // The cast drops the fraction: 2.9 reads as 2.
    if (value.is_number()) return std::to_string(static_cast<long long>(value.get<double>()));
    if (value.is_string()) return value.get<std::string>();
    // Other JSON values appear as their JSON text, such as true.
    return value.dump();
}

std::string line_for(const RewardRow& row, const Dict& value) {
    const std::string n = amount_text(value);
    switch (row.line) {
        case Line::GOLD:
            return eng::tr("quest_reward_gold", {{"n", n}, {"gold", eng::tr(row.thing)}});
        case Line::UNLOCK: {
            // A pool value that is not a string is passed on as an empty name. Where the row has
            // its own thing, the value does not affect the line.
            const std::string_view thing =
                row.thing.empty() ? item_pool_reward_key(value.is_string() ? value.get<std::string>() : std::string{})
                                  : row.thing;
            return eng::tr("reward_unlock", {{"thing", eng::tr(thing)}});
        }
        case Line::CONSUMABLE:
            return eng::tr("quest_reward_consumable", {{"n", n}, {"item", eng::tr(row.thing)}});
        case Line::STAT:
            return eng::tr("quest_reward_stat", {{"n", n}, {"stat", eng::tr(row.thing)}});
        case Line::SLOTS:
            return eng::tr("reward_slots", {{"n", n}});
    }
    // Reached only by a value outside the enumeration.
    return {};
}

}  // namespace

std::string_view item_pool_reward_key(std::string_view pool) {
    std::string lower(pool);
    // The table's words are lower case, so Rare_Weapons has to be lowered to match rare. The
    // unsigned char parameter matters because tolower is undefined for negative values.
    std::transform(lower.begin(), lower.end(), lower.begin(), [](unsigned char c) { return std::tolower(c); });
    // Matches anywhere in the name; the returned view refers to a string literal and so outlives
    // the lowered copy.
    for (const auto& [word, key] : POOL_RARITIES)
        if (lower.find(word) != std::string::npos) return key;
    return "reward_item_generic";
}

std::vector<std::string> quest_reward_lines(const Dict& rewards) {
    std::vector<std::string> lines;
    // Anything but an object, null included, gives no lines.
    if (!rewards.is_object()) return lines;
    // Walking the table instead of the object fixes the order: buff_speed 2 and gold 50 give the
    // gold line first, however the object is sorted.
    for (const RewardRow& row : REWARDS)
        if (auto it = rewards.find(std::string(row.key)); it != rewards.end()) lines.push_back(line_for(row, *it));
    return lines;
}

}  // namespace game
