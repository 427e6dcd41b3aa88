#pragma once
// A random event: a dialog of a generated title and text with one to three choices, each a trade of a
// cost for a reward, drawn from a budget. The texts come from one authored record of word lists; the
// costs and rewards are made here. Game rules only: the map object and the random-event tester show
// what these build.
#include <array>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/global_enums.hpp"
#include "core/json_fields.hpp"

namespace eng {
class Rng;
}

namespace game {

class Character;
class Game;

// The inline pictures of the consequence texts.
namespace event_icons {
inline constexpr std::string_view GOLD = "UI/Assets/Icons/Events/i3c-event-gold";
inline constexpr std::string_view MAX_HP = "UI/Assets/Icons/Events/i3c-event-hp";
inline constexpr std::string_view MAX_ARMOR = "UI/Assets/Icons/Events/i3c-event-armor";
inline constexpr std::string_view ATTACK = "UI/Assets/Icons/Events/i3c-event-attack";
inline constexpr std::string_view SPEED = "UI/Assets/Icons/Events/i3c-event-speed";
inline constexpr std::string_view POTION = "UI/Assets/Icons/Events/i3c-event-pot";
inline constexpr std::string_view KEY = "UI/Assets/Icons/Events/i3c-event-key";
inline constexpr std::string_view TORCH = "UI/Assets/Icons/Events/i3c-event-torch";
inline constexpr std::string_view PORTAL = "UI/Assets/Icons/Consumables/consume_portal";
// "[img=28x24]" + the picture + "[/img]".
std::string tag(std::string_view icon);
}  // namespace event_icons

// The five amounts a cost takes and a reward gives.
struct EventAmounts {
    int gold = 0;
    int max_hp = 0;
    int max_armor = 0;
    int speed = 0;
    int torchlight = 0;

    bool all_zero() const { return gold == 0 && max_hp == 0 && max_armor == 0 && speed == 0 && torchlight == 0; }
    // "-" or "+" with each amount above 0 and its icon, in the order gold, max HP, max armor, speed,
    // torchlight, with no separator.
    std::string display(char sign) const;
};

struct EventCost {
    EventAmounts amounts;

    // Gold or torchlight with even odds, ten times the budget.
    static EventCost from_budget(int budget, eng::Rng& rng);
    bool is_empty() const { return amounts.all_zero(); }
    // Spending every coin or all the light is allowed; the hero keeps at least 1 max HP and no stat
    // goes below 0.
    bool can_pay(Game& game, const Character& hero) const;
    void apply(Game& game, Character& hero) const;
    std::string build_display_string() const { return amounts.display('-'); }
};

struct EventReward {
    EventAmounts amounts;
    GlobalEnums::ConsumableItem consumable = GlobalEnums::ConsumableItem::NONE;

    // One of gold (R x 10), max HP, max armor, speed (R each), torchlight (R x 6), a healing potion,
    // a basic key or a portal, uniformly, the kinds the cost takes struck out.
    static EventReward from_budget(int budget, const EventCost& cost, eng::Rng& rng);
    bool is_empty() const { return amounts.all_zero() && consumable == GlobalEnums::ConsumableItem::NONE; }
    void apply(Game& game, Character& hero) const;
    std::string build_display_string() const;
};

struct EventConsequence {
    std::optional<EventCost> cost;
    std::optional<EventReward> reward;

    // A cost of the budget B and a reward of B + a whole number from 1 to max(1, B).
    static EventConsequence random_from_budget(int budget, eng::Rng& rng);
    bool can_pay(Game& game, const Character& hero) const;
    // The cost first, then the reward; an empty part is skipped.
    void apply(Game& game, Character& hero) const;
    // The cost's text and the reward's, each only when not empty, joined by one space.
    std::string build_display_string() const;
};

struct EventChoice {
    std::string label;  // translated
    EventConsequence consequence;
};

struct BuiltEvent {
    std::string title;       // translated, markers filled in
    std::string descriptor;  // translated, markers filled in
    std::vector<EventChoice> choices;
};

// The authored record (every text a translation key).
struct RandomEvent {
    static constexpr std::string_view RECORD_KIND = "RandomEvent";
    // The one record the floors' events are made from.
    static constexpr std::string_view LIVING_THINGS = "Events/living_things";
    // Events always trade on this budget.
    static constexpr int CHOICE_BUDGET = 1;

    std::vector<std::string> subjects;
    std::vector<std::string> adjectives;
    std::vector<std::string> flavor_lines;
    std::vector<std::string> choice_labels;
    std::vector<std::string> titles;
    std::vector<std::string> descriptors;
    std::vector<std::string> outcomes;
    int max_choice_count = 3;

    BuiltEvent build_event(eng::Rng& rng) const;
    // A random translated outcome; the label does not choose it.
    std::string resolve_choice(std::string_view label, eng::Rng& rng) const;
    // Every "[SUBJECT]" becomes one subject drawn for the call, every "[FLAVOR]" one flavour line
    // drawn for the call (nothing without any), then each "[ADJECTIVE]", left to right, its own draw.
    std::string resolve(std::string text, eng::Rng& rng) const;

    static void from_json(RandomEvent& out, const Json& data, std::string_view source);
};

}  // namespace game
