/*
 * Turns a reward map into translated display lines by walking a fixed table of known keys and
 * looking each one up in the map, so the table decides both the order and what can be shown.
 */
#include "core/reward_text.hpp"

#include <array>

#include <nlohmann/json.hpp>

#include "core/reward_keys.hpp"
#include "core/save_values.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

struct RewardLine {
    std::string_view key;
    bool has_amount;  // a whole number filled into the text; otherwise any text value
};

// A new reward key stays invisible until it has a row here, and the array size must grow with it.
constexpr std::array<RewardLine, 13> LINES{{
    {reward_key::GOLD, true},
    {reward_key::CONSUMABLE_KEY, true},
    {reward_key::CONSUMABLE_POTION, true},
    {reward_key::CONSUMABLE_TORCH, true},
    {reward_key::BUFF_MAX_HP, true},
    {reward_key::BUFF_SPEED, true},
    {reward_key::BUFF_MAX_ATTACK, true},
    {reward_key::BUFF_MAX_ARMOR, true},
    {reward_key::UNLOCK_ITEM_POOL, false},
    {reward_key::UNLOCK_ITEM, false},
    {reward_key::UNLOCK_CLASS, false},
    {reward_key::UNLOCK_COSMETIC, false},
    {reward_key::UNLOCK_SLOTS, true},
}};

}  // namespace

std::vector<std::string> describe_rewards(const Dict& rewards) {
    std::vector<std::string> lines;
    if (!rewards.is_object()) return lines;
    for (const auto& line : LINES) {
        auto found = rewards.find(line.key);
        if (found == rewards.end()) continue;
        const std::string text_key = "reward_" + std::string(line.key);
        if (!line.has_amount) {
            // The path or pool id itself is not shown; it only has to be a text.
            if (found->is_string()) lines.push_back(eng::tr(text_key));
            continue;
        }
        // A gold value of 150 asks for the text "reward_gold" with amount "150".
        if (const auto amount = json_whole_number(*found))
            lines.push_back(eng::tr(text_key, {{"amount", std::to_string(*amount)}}));
    }
    return lines;
}

std::string_view quest_type_key(QuestType type) {
    return type == QuestType::MAIN ? "quest_type_main" : "quest_type_standard";
}

}  // namespace game
