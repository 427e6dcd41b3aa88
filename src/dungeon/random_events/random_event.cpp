/*
 * Rolls a random event from the record's word lists and carries out the trades it offers.
 * build_event fills the title and text through resolve, then gives each drawn label a consequence
 * whose cost is rolled before its reward, because the reward leaves out what the cost takes.
 * can_pay reads wallet, stats and torchlight without changing them; apply changes them without
 * asking again, so a caller has to ask first. The draws all come from the Rng passed in, so their
 * order is part of the result.
 */
#include "dungeon/random_events/random_event.hpp"

#include <algorithm>
#include <numeric>

#include <fmt/format.h>
#include <fmt/ranges.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/inventory.hpp"
#include "core/signal_bus.hpp"
#include "core/torchlight_manager.hpp"
#include "core/wallet.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "RandomEvent";
constexpr std::string_view SUBJECT = "[SUBJECT]";
constexpr std::string_view FLAVOR = "[FLAVOR]";
constexpr std::string_view ADJECTIVE = "[ADJECTIVE]";
constexpr std::string_view BUFF_DISPLAY_NAME = "dungeon_encounter";

using Consumable = GlobalEnums::ConsumableItem;

// Every occurrence of `marker` replaced by `with`.
void replace_all(std::string& text, std::string_view marker, std::string_view with) {
    // The search goes on behind the inserted text, so a replacement that contains the marker
    // itself cannot loop forever.
    for (std::size_t at = text.find(marker); at != std::string::npos; at = text.find(marker, at + with.size()))
        text.replace(at, marker.size(), with);
}

std::string translated_pick(const std::vector<std::string>& keys, eng::Rng& rng) {
    // With nothing to pick from there is no key, and the result is an empty text.
    const std::string* key = rng.pick(keys);
    return key ? eng::tr(*key) : std::string();
}

// The run-long stat part of a cost or reward, as the hero's buff.
Buff stat_buff(std::string_view name, int sign, const EventAmounts& a) {
    Buff buff;
    buff.buff_stats.name = std::string(name);
    buff.buff_stats.display_name = std::string(BUFF_DISPLAY_NAME);
    // Amounts are kept positive and get their sign here: a cost of 2 max HP with sign -1 becomes a
    // buff of -2.
    buff.buff_stats.max_hp = sign * a.max_hp;
    buff.buff_stats.max_armor = sign * a.max_armor;
    buff.buff_stats.speed = sign * a.speed;
    return buff;
}

bool has_stats(const EventAmounts& a) {
    return a.max_hp != 0 || a.max_armor != 0 || a.speed != 0;
}

std::string read_list(std::vector<std::string>& out, const Json& value) {
    if (!value.is_array()) return "should be a list of texts";
    // Gathered in a local list first, so a wrong element halfway leaves the field as it was. The
    // returned text is the error; an empty one means success.
    std::vector<std::string> texts;
    for (const Json& v : value) {
        if (!v.is_string()) return "should be a list of texts";
        texts.push_back(v.get<std::string>());
    }
    out = std::move(texts);
    return {};
}

// One function is made per list member, so each row of the table below needs just its address.
template <std::vector<std::string> RandomEvent::*Field>
std::string list_field(RandomEvent& record, const Json& value) {
    return read_list(record.*Field, value);
}

const std::array<JsonField<RandomEvent>, 8> FIELDS{{
    {"subjects", &list_field<&RandomEvent::subjects>},
    {"adjectives", &list_field<&RandomEvent::adjectives>},
    {"flavor_lines", &list_field<&RandomEvent::flavor_lines>},
    {"choice_labels", &list_field<&RandomEvent::choice_labels>},
    {"titles", &list_field<&RandomEvent::titles>},
    {"descriptors", &list_field<&RandomEvent::descriptors>},
    {"outcomes", &list_field<&RandomEvent::outcomes>},
    {"max_choice_count", &RandomEvent::max_choice_count, 0},
}};
constexpr std::array<std::string_view, 1> RECORD_KEY{"record"};

}  // namespace

std::string event_icons::tag(std::string_view icon) {
    return fmt::format("[img=28x24]{}.png[/img]", icon);
}

std::string EventAmounts::display(char sign) const {
    std::string out;
    const auto part = [&](int amount, std::string_view icon) {
        // An amount of 0 leaves no trace: 10 gold and 0 speed with '-' give "-10" and the gold
        // icon alone.
        if (amount > 0) out += fmt::format("{}{}{}", sign, amount, event_icons::tag(icon));
    };
    part(gold, event_icons::GOLD);
    part(max_hp, event_icons::MAX_HP);
    part(max_armor, event_icons::MAX_ARMOR);
    part(speed, event_icons::SPEED);
    part(torchlight, event_icons::TORCH);
    return out;
}

// ---- costs ------------------------------------------------------------------------------------------

EventCost EventCost::from_budget(int budget, eng::Rng& rng) {
    EventCost cost;
    // With the event budget of 1 this asks for 10 gold or 10 torchlight. The stat costs stay 0
    // here, though can_pay and apply handle them.
    if (rng.randi_range(0, 1) == 0)
        cost.amounts.gold = budget * 10;
    else
        cost.amounts.torchlight = budget * 10;
    return cost;
}

bool EventCost::can_pay(Game& game, const Character& hero) const {
    const EventAmounts& a = amounts;
    if (a.gold > 0 && game.wallet().gold() < a.gold) return false;
    if (hero.modified_stats) {
        const CharacterStats& s = *hero.modified_stats;
        // With 5 max HP a cost of 4 passes and leaves 1, while a cost of 5 is refused.
        if (a.max_hp > 0 && s.max_hp - a.max_hp < 1) return false;
        if (a.max_armor > 0 && s.max_armor - a.max_armor < 0) return false;
        if (a.speed > 0 && s.speed - a.speed < 0) return false;
    } else if (has_stats(a)) {
        // Without stats to compare, a stat cost counts as unaffordable; gold and torchlight costs
        // are still judged.
        return false;
    }
    if (a.torchlight > 0 && game.torchlight().current_torchlight() - a.torchlight < 0) return false;
    return true;
}

void EventCost::apply(Game& game, Character& hero) const {
    if (amounts.gold > 0) game.wallet().spend_gold(amounts.gold);
    if (has_stats(amounts)) hero.try_apply_buff(stat_buff("Event_Cost", -1, amounts));
    if (amounts.torchlight > 0) game.torchlight().add_torchlight(-amounts.torchlight);
}

// ---- rewards ----------------------------------------------------------------------------------------

EventReward EventReward::from_budget(int budget, const EventCost& cost, eng::Rng& rng) {
    enum class Kind { GOLD, MAX_HP, MAX_ARMOR, SPEED, TORCHLIGHT, POTION, KEY, PORTAL };
    const EventAmounts& c = cost.amounts;
    std::vector<Kind> kinds;
    if (c.gold == 0) kinds.push_back(Kind::GOLD);
    if (c.max_hp == 0) kinds.push_back(Kind::MAX_HP);
    if (c.max_armor == 0) kinds.push_back(Kind::MAX_ARMOR);
    if (c.speed == 0) kinds.push_back(Kind::SPEED);
    if (c.torchlight == 0) kinds.push_back(Kind::TORCHLIGHT);
    // These three are in every draw, so the list is never empty and the pick below can be
    // dereferenced. After a gold cost seven kinds remain, each with a chance of 1 in 7.
    kinds.insert(kinds.end(), {Kind::POTION, Kind::KEY, Kind::PORTAL});
    EventReward reward;
    switch (*rng.pick(kinds)) {
        case Kind::GOLD:
            reward.amounts.gold = budget * 10;
            break;
        case Kind::MAX_HP:
            reward.amounts.max_hp = budget;
            break;
        case Kind::MAX_ARMOR:
            reward.amounts.max_armor = budget;
            break;
        case Kind::SPEED:
            reward.amounts.speed = budget;
            break;
        case Kind::TORCHLIGHT:
            reward.amounts.torchlight = budget * 6;
            break;
        case Kind::POTION:
            reward.consumable = Consumable::HEALING_POTION;
            break;
        case Kind::KEY:
            reward.consumable = Consumable::BASIC_KEY;
            break;
        case Kind::PORTAL:
            reward.consumable = Consumable::PORTAL;
            break;
    }
    return reward;
}

void EventReward::apply(Game& game, Character& hero) const {
    if (amounts.gold > 0) game.wallet().add_gold(amounts.gold);
    if (has_stats(amounts)) hero.try_apply_buff(stat_buff("Event_Reward", 1, amounts));
    if (amounts.torchlight > 0) game.torchlight().add_torchlight(amounts.torchlight);
    // A hero without a consumable inventory gets no item and no signal goes out; the other parts
    // of the reward are applied before this.
    if (consumable != Consumable::NONE && hero.consumable_inventory) {
        hero.consumable_inventory->try_add_item(consumable);
        game.signal_bus().add_consumable.emit();
    }
}

std::string EventReward::build_display_string() const {
    std::string out = amounts.display('+');
    if (consumable == Consumable::HEALING_POTION) out += "+" + event_icons::tag(event_icons::POTION);
    if (consumable == Consumable::BASIC_KEY) out += "+" + event_icons::tag(event_icons::KEY);
    if (consumable == Consumable::PORTAL) out += "+" + event_icons::tag(event_icons::PORTAL);
    return out;
}

// ---- consequences -----------------------------------------------------------------------------------

EventConsequence EventConsequence::random_from_budget(int budget, eng::Rng& rng) {
    EventConsequence out;
    out.cost = EventCost::from_budget(budget, rng);
    // With a budget of 1 the range is 1 to 1, so the reward budget is 2: 20 gold, 2 of a stat or
    // 12 torchlight. The inner max keeps the range valid for a budget of 0.
    const int reward_budget = budget + rng.randi_range(1, std::max(1, budget));
    out.reward = EventReward::from_budget(reward_budget, *out.cost, rng);
    return out;
}

bool EventConsequence::can_pay(Game& game, const Character& hero) const {
    return !cost || cost->can_pay(game, hero);
}

void EventConsequence::apply(Game& game, Character& hero) const {
    if (cost && !cost->is_empty()) cost->apply(game, hero);
    if (reward && !reward->is_empty()) reward->apply(game, hero);
}

std::string EventConsequence::build_display_string() const {
    std::vector<std::string> parts;
    if (cost && !cost->is_empty()) parts.push_back(cost->build_display_string());
    if (reward && !reward->is_empty()) parts.push_back(reward->build_display_string());
    return fmt::format("{}", fmt::join(parts, " "));
}

// ---- the record -------------------------------------------------------------------------------------

std::string RandomEvent::resolve(std::string text, eng::Rng& rng) const {
    // The draw is made just when the marker is present, so texts without it use up no random
    // numbers.
    if (text.find(SUBJECT) != std::string::npos) replace_all(text, SUBJECT, translated_pick(subjects, rng));
    if (text.find(FLAVOR) != std::string::npos) replace_all(text, FLAVOR, translated_pick(flavor_lines, rng));
    // Adjectives come last, so a marker brought in by a subject or flavour line is filled too.
    // Each step moves past the inserted word; an empty word still makes progress because its
    // marker is gone.
    for (std::size_t at = text.find(ADJECTIVE); at != std::string::npos; at = text.find(ADJECTIVE, at)) {
        const std::string adjective = translated_pick(adjectives, rng);
        text.replace(at, ADJECTIVE.size(), adjective);
        at += adjective.size();
    }
    return text;
}

BuiltEvent RandomEvent::build_event(eng::Rng& rng) const {
    BuiltEvent event;
    // Title and descriptor are resolved in separate calls, so each draws its own subject and the
    // two may differ.
    event.title = resolve(translated_pick(titles, rng), rng);
    event.descriptor = resolve(translated_pick(descriptors, rng), rng);
    // A record with a maximum of 0 still gets the range 1 to 1.
    const int count = rng.randi_range(1, std::max(1, max_choice_count));
    // Positions are shuffled rather than picked one by one, so no list entry is offered twice.
    // With five labels and a count of 2 the first two shuffled positions are taken; with one label
    // and a count of 3, just that one.
    std::vector<std::size_t> order(choice_labels.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    rng.shuffle(order);
    const std::size_t taken = std::min(order.size(), static_cast<std::size_t>(count));
    for (std::size_t i = 0; i < taken; ++i)
        event.choices.push_back(
            {eng::tr(choice_labels[order[i]]), EventConsequence::random_from_budget(CHOICE_BUDGET, rng)});
    return event;
}

std::string RandomEvent::resolve_choice(std::string_view, eng::Rng& rng) const {
    return translated_pick(outcomes, rng);
}

void RandomEvent::from_json(RandomEvent& out, const Json& data, std::string_view source) {
    read_json_fields<RandomEvent>(out, data, FIELDS, {.subsystem = LOG, .source = source, .skip_keys = RECORD_KEY});
}

}  // namespace game
