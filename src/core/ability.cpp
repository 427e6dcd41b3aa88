/*
 * Carries an ability from its authored record to its effect in battle. Reading fills lists with
 * one amount and one chance per item level; set_level picks one pair, and the proc and the
 * descriptions work from that pair. A proc does not apply its effect itself: it builds a
 * QueuedEffect and gives it to the effect queue found through combat_services. Ability classes are
 * looked up by name in a registry, and copy_ability clones the cached record so that each copy has
 * its own level and text.
 */
#include "core/ability.hpp"

#include <array>
#include <charconv>
#include <cmath>
#include <map>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/combat_services.hpp"
#include "core/effect_queue.hpp"
#include "core/game_manager.hpp"
#include "core/record_check.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "engine/random.hpp"
#include "engine/translation.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Abilities";

using GlobalEnums::CombatEffect;
using GlobalEnums::CombatTrigger;

std::string whole_text(long long value) {
    // The longest long long takes 20 characters with its sign, so 24 leave room.
    std::array<char, 24> buffer{};
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    (void)ec;  // a long long always fits
    return std::string(buffer.data(), end);
}

std::map<std::string, AbilityMaker, std::less<>>& ability_classes() {
    // Made on the first call, so a class can be registered during static initialisation in another
    // source file, whatever the order. The transparent std::less<> lets make_ability search with a
    // string_view.
    static std::map<std::string, AbilityMaker, std::less<>> classes;
    return classes;
}

// Keys that read_base_fields accepts as known, along with "proc_chances", which it tests
// separately. A new shared field has to be added here, or records using it are reported.
constexpr std::array<std::string_view, 8> BASE_KEYS{"record",  "class",  "name",          "description",
                                                    "trigger", "effect", "unique_effect", "effect_amounts"};

}  // namespace

// ---- copies ----------------------------------------------------------------------------------

std::shared_ptr<Ability> Ability::clone() const {
    // The copy is a plain Ability with the authored fields alone. Its level, the amount and chance
    // picked for it and original_path start at their defaults, so the caller sets the level
    // afterwards.
    auto copy = std::make_shared<Ability>();
    copy->copy_authored_from(*this);
    return copy;
}

// The list is kept by hand: an authored field missing from it would be lost in every clone.
void Ability::copy_authored_from(const Ability& other) {
    name = other.name;
    description = other.description;
    trigger = other.trigger;
    effect = other.effect;
    unique_effect = other.unique_effect;
    effect_amounts = other.effect_amounts;
    proc_chances = other.proc_chances;
}

// ---- level data ------------------------------------------------------------------------------

int Ability::level_index(int item_level) {
    // Levels outside the list use its nearest end: level 0 reads index 0, as level 1 does, and a
    // level above LEVEL_COUNT reads the last index.
    return std::clamp(item_level, 1, LEVEL_COUNT) - 1;
}

void Ability::set_level(int item_level) {
    // The level is stored as given; just the index is clamped. A list too short for the index
    // gives amount 0 or chance 1.0, so an ability without "proc_chances" has a full chance at
    // every level.
    level = item_level;
    const auto i = static_cast<std::size_t>(level_index(item_level));
    effect_amount = i < effect_amounts.size() ? effect_amounts[i] : 0;
    proc_chance = i < proc_chances.size() ? proc_chances[i] : 1.0;
}

Ability::DescriptionKey Ability::current_desc_key() const {
    // Everything the built text depends on. The translation revision is part of it, so text built
    // from older translations is rebuilt, and the leading true sets a built key apart from an
    // empty one.
    return {true, effect_amount, proc_chance, eng::TranslationService::global().revision()};
}

// Rebuilds the text just when the amount, the chance or the translations have changed since the
// last build. The reference is to the member itself, so a later rebuild changes what the caller
// sees.
const std::string& Ability::current_description() {
    const DescriptionKey now = current_desc_key();
    if (built_desc_ != now) {
        generate_desc();
        built_desc_ = now;
    }
    return description;
}

void Ability::set_description(std::string text) {
    // Stamping the text with the present key makes current_description() return it as it is. It
    // lasts until that key changes; after that the generated text replaces it.
    description = std::move(text);
    built_desc_ = current_desc_key();
}

int Ability::get_effect_amount_at_level(int target_level) const {
    // Reads the list directly and leaves the current level and amount alone, so another level can
    // be looked at without switching to it. A level the list does not reach gives 0.
    const auto i = static_cast<std::size_t>(level_index(target_level));
    return i < effect_amounts.size() ? effect_amounts[i] : 0;
}

// ---- the generic proc ------------------------------------------------------------------------

void Ability::try_proc(CombatTrigger current_trigger, Character* character) {
    // Picks the amount and chance again from the lists before any test, so a value written
    // straight into effect_amount or proc_chance does not survive this call.
    set_level(level);
    // An unclaimed item has no owner to act for; a fighter without a battle record is not in battle.
    if (!character || !character->current_battle_stats || character->current_battle_stats->current_hp <= 0) return;
    if (current_trigger != trigger) return;
    // The roll comes after the trigger test, so triggers meant for other abilities use up no
    // random numbers. With a chance of 0.25, a roll of 0.2 goes on and a roll of 0.3 ends here.
    if (combat_rng().randf() > proc_chance) return;

    const CombatServices& services = combat_services();
    // A character without stats counts as not being the hero.
    const bool owner_is_hero = character->stats && character->stats->is_hero_record();

    QueuedEffect queued;
    // The owner is the target unless a damage case below changes it, so healing, torchlight and
    // buffs stay with the owner.
    queued.target = character;
    queued.amount = effect_amount;
    queued.source_name = name;

    switch (effect) {
        case CombatEffect::HEAL_HP:
            queued.type = CombatEffect::HEAL_HP;
            break;
        case CombatEffect::DEAL_DAMAGE:
        case CombatEffect::DEAL_DIRECT_HP_DAMAGE: {
            queued.type = effect;
            queued.is_bad = effect == CombatEffect::DEAL_DIRECT_HP_DAMAGE;
            GameManager* manager = services.game_manager;
            // Damage goes to the other side: the manager's enemy for a hero, the manager's hero
            // for any other owner. The signal is sent for a hero's damage alone, as the effect is
            // queued, and carries the ability's amount.
            if (owner_is_hero) {
                if (services.signal_bus) services.signal_bus->hero_dealt_damage.emit(effect_amount);
                queued.target = manager ? manager->enemy.get() : nullptr;
            } else {
                queued.target = manager ? manager->hero.get() : nullptr;
            }
            break;
        }
        case CombatEffect::RESTORE_TORCHLIGHT:
            // Torchlight is the hero's alone: another owner's proc restores nothing.
            if (!owner_is_hero) return;
            queued.type = CombatEffect::RESTORE_TORCHLIGHT;
            queued.description = whole_text(effect_amount) + " Torchlight";
            break;
        // Every effect without a case above becomes a battle buff, with at most one of the four
        // stats filled in. A new CombatEffect that is not a buff needs a case of its own.
        default: {
            BattleBuff buff;
            buff.buff_name = name;
            // Carries the record's "unique_effect" over to the buff, next to the ability's name.
            buff.unique = unique_effect;
            if (effect == CombatEffect::GAIN_MIN_ATTACK) buff.min_attack = effect_amount;
            if (effect == CombatEffect::GAIN_MAX_ATTACK) buff.max_attack = effect_amount;
            if (effect == CombatEffect::GAIN_ARMOR) buff.armor = effect_amount;
            if (effect == CombatEffect::GAIN_SPEED) buff.speed = effect_amount;
            queued.type = CombatEffect::APPLY_BATTLE_BUFF;
            queued.data.battle_buff = buff;
            break;
        }
    }

    // Reached when an effect has been built; the early returns above send no signal. It goes out
    // before queueing, and also when there is no queue to take the effect.
    if (services.signal_bus) services.signal_bus->ability_activated.emit();
    if (services.effect_queue) {
        services.effect_queue->queue_effect(std::move(queued));
    } else {
        eng::log_warn(LOG, fmt::format("\"{}\" fired with no effect queue to take its effect", name));
    }
}

// ---- descriptions ----------------------------------------------------------------------------

std::string Ability::highlight(std::string_view text) {
    // Joined by hand: every item made builds a few of these.
    constexpr std::string_view OPEN = "[color=";
    constexpr std::string_view CLOSE = "[/color]";
    std::string out;
    // Reserves the exact final length, so the appends need one allocation at most; the 1 is the
    // "]" that ends the opening tag.
    out.reserve(OPEN.size() + HIGHLIGHT_COLOR.size() + 1 + text.size() + CLOSE.size());
    out.append(OPEN).append(HIGHLIGHT_COLOR).append("]").append(text).append(CLOSE);
    return out;
}

std::string Ability::percent_text(double chance) {
    // Truncated, not rounded: 0.29 * 100 is just below 29 and shows 28.
    const double percent = std::trunc(chance * 100.0);
    // Converting a double that does not fit a long long is undefined, so the value is limited
    // first. An infinite or NaN chance shows as 0%.
    const long long whole = std::isfinite(percent) ? static_cast<long long>(std::clamp(percent, -1e15, 1e15)) : 0;
    return whole_text(whole) + "%";
}

std::string Ability::decimal_text(double value) {
    std::array<char, 32> buffer{};
    // Without a precision, to_chars writes the shortest text that reads back as the same number,
    // so 0.1 gives "0.1" and not a long row of digits. It does not depend on the locale.
    auto [end, ec] = std::to_chars(buffer.data(), buffer.data() + buffer.size(), value);
    if (ec != std::errc()) return "0";
    return std::string(buffer.data(), end);
}

// From 3 to 5 this gives "3 → 5" with the 5 highlighted; equal amounts give one highlighted number
// with no arrow.
std::string Ability::format_transition(int current, int next) {
    if (current == next) return highlight(whole_text(next));
    return fmt::format("{} → {}", whole_text(current), highlight(whole_text(next)));
}

std::string Ability::format_chance_transition(double current, double next) {
    const std::string from = percent_text(current);
    const std::string to = percent_text(next);
    // Compares the texts, not the numbers: 0.251 and 0.259 both read 25%, and an arrow between
    // equal texts would say nothing. The single text comes back without highlighting, unlike in
    // format_transition.
    if (from == to) return to;
    return fmt::format("{} → {}", from, highlight(to));
}

// Returns a translation key, which build_desc passes through eng::tr. A trigger added to the enum
// needs a case here and a translation, or it reads as "trigger_unknown".
std::string_view Ability::trigger_key() const {
    switch (trigger) {
        case CombatTrigger::TURN_START:
            return "trigger_turn_start";
        case CombatTrigger::ON_HURT:
            return "trigger_on_hurt";
        case CombatTrigger::ON_BLOCK:
            return "trigger_on_block";
        case CombatTrigger::BATTLE_START:
            return "trigger_battle_start";
        case CombatTrigger::ON_STRIKE:
            return "trigger_on_strike";
        case CombatTrigger::ON_BREACHED:
            return "trigger_on_breached";
        case CombatTrigger::ON_BATTERED:
            return "trigger_on_battered";
        case CombatTrigger::ON_KILL:
            return "trigger_on_kill";
        case CombatTrigger::PRE_STRIKE:
            return "trigger_pre_strike";
        case CombatTrigger::ON_HEAL:
            return "trigger_on_heal";
        case CombatTrigger::ROUND_START:
            return "trigger_round_start";
        default:
            return "trigger_unknown";
    }
}

// Has to agree with effect_stat_key, because build_desc puts both words into one sentence:
// DEAL_DAMAGE gives "stat_deal" here and "stat_damage" there. The gain effects share the default.
std::string_view Ability::effect_verb_key() const {
    switch (effect) {
        case CombatEffect::HEAL_HP:
        case CombatEffect::RESTORE_TORCHLIGHT:
            return "stat_restore";
        case CombatEffect::DEAL_DAMAGE:
            return "stat_deal";
        default:
            return "stat_gain";
    }
}

std::string_view Ability::effect_stat_key() const {
    switch (effect) {
        case CombatEffect::GAIN_MIN_ATTACK:
            return "stat_minimum_attack";
        case CombatEffect::GAIN_MAX_ATTACK:
            return "stat_maximum_attack";
        case CombatEffect::HEAL_HP:
            return "stat_hp";
        case CombatEffect::GAIN_ARMOR:
            return "stat_armor";
        case CombatEffect::GAIN_SPEED:
            return "stat_speed";
        case CombatEffect::DEAL_DAMAGE:
            return "stat_damage";
        case CombatEffect::RESTORE_TORCHLIGHT:
            return "stat_torch";
        default:
            return "stat_unknown";
    }
}

// The parts go in by name, so each translation of the sentence can put them in its own order.
// Amount and chance arrive as finished text and may already hold colour tags.
std::string Ability::build_desc(std::string_view amount_str, std::string_view chance_str) const {
    return eng::tr("ability_generic_desc", {
                                               {"trigger", eng::tr(trigger_key())},
                                               {"chance", std::string(chance_str)},
                                               {"chance_to", eng::tr("chance_to")},
                                               {"verb", eng::tr(effect_verb_key())},
                                               {"amount", std::string(amount_str)},
                                               {"stat", eng::tr(effect_stat_key())},
                                           });
}

void Ability::generate_desc() {
    // Passing the same amount twice makes format_transition return the single number, highlighted.
    description = build_desc(format_transition(effect_amount, effect_amount), highlight(percent_text(proc_chance)));
}

std::string Ability::generate_upgrade_desc(int current_amount, int next_amount, double current_chance,
                                           double next_chance) {
    description = build_desc(format_transition(current_amount, next_amount),
                             format_chance_transition(current_chance, next_chance));
    // The upgrade text takes the place of the normal description, so the key is cleared. The next
    // current_description() call then rebuilds the text for the current level instead of showing
    // the transition.
    built_desc_ = {};
    return description;
}

// ---- authored records ------------------------------------------------------------------------

bool Ability::read_authored(const Json& data, std::string_view source) {
    return read_base_fields(data, source, {});
}

// Reads the fields that all abilities share. A class with more fields names their keys in
// `own_keys`, which keeps the last loop from reporting them; reading them is left to that class.
bool Ability::read_base_fields(const Json& data, std::string_view source, std::span<const std::string_view> own_keys) {
    RecordCheck check(LOG, source);
    check.read_text(data, "name", name);
    check.read_text(data, "description", description);
    check.read_enum(data, "trigger", trigger);
    check.read_enum(data, "effect", effect);
    check.read_flag(data, "unique_effect", unique_effect);

    // Reports a list of the wrong length but does not refuse it: by now it is stored, set_level
    // fills in for missing levels, and level_index does not reach past LEVEL_COUNT.
    auto check_length = [&](std::string_view key, std::size_t size) {
        if (size < static_cast<std::size_t>(LEVEL_COUNT)) {
            check.error(key, fmt::format("has {} of the {} levels; the missing levels fall back to {}", size,
                                         LEVEL_COUNT, key == "effect_amounts" ? "amount 0" : "chance 1.0"));
        } else if (size > static_cast<std::size_t>(LEVEL_COUNT)) {
            check.error(key, fmt::format("has {} entries; only the first {} are ever read", size, LEVEL_COUNT));
        }
    };

    if (const Json* amounts = RecordCheck::find(data, "effect_amounts")) {
        if (!amounts->is_array()) {
            check.error("effect_amounts", "should be a list of whole numbers; it keeps its default");
        } else {
            // Entries collect in a separate list, so an entry of the wrong type halfway through
            // leaves effect_amounts as it was and not half replaced.
            std::vector<int> read;
            bool ok = true;
            for (std::size_t i = 0; i < amounts->size() && ok; ++i) {
                const std::string field = fmt::format("effect_amounts[{}]", i);
                // Tests the JSON type, not the value, so 3.0 is refused although it is whole.
                if (!(*amounts)[i].is_number_integer()) {
                    check.error(field, "should be a whole number; the list keeps its default");
                    ok = false;
                } else if (auto n = check.whole((*amounts)[i], field, 0, MAX_AMOUNT)) {
                    read.push_back(static_cast<int>(*n));
                }
            }
            if (ok) {
                effect_amounts = std::move(read);
                check_length("effect_amounts", effect_amounts.size());
            }
        }
    }

    if (const Json* chances = RecordCheck::find(data, "proc_chances")) {
        if (!chances->is_array()) {
            check.error("proc_chances", "should be a list of numbers from 0 to 1; it keeps its default");
        } else {
            std::vector<double> read;
            bool ok = true;
            for (std::size_t i = 0; i < chances->size() && ok; ++i) {
                const std::string field = fmt::format("proc_chances[{}]", i);
                const Json& v = (*chances)[i];
                // A wrong type drops the whole list, while a number outside 0 to 1 is pulled to
                // the nearer end and kept: 1.5 becomes 1.0. Both are reported, so both make the
                // result false.
                if (!v.is_number() || !std::isfinite(v.get<double>())) {
                    check.error(field, "should be a number from 0 to 1; the list keeps its default");
                    ok = false;
                    continue;
                }
                double chance = v.get<double>();
                if (chance < 0.0 || chance > 1.0) {
                    check.error(field, fmt::format("is {}, outside 0 to 1; it is clamped", decimal_text(chance)));
                    chance = std::clamp(chance, 0.0, 1.0);
                }
                read.push_back(chance);
            }
            if (ok) {
                proc_chances = std::move(read);
                check_length("proc_chances", proc_chances.size());
            }
        }
    }

    for (auto it = data.begin(); it != data.end(); ++it) {
        const std::string& key = it.key();
        // Starts from the one shared key that BASE_KEYS does not hold; the two loops then look
        // through the shared and the class's own keys.
        bool known = key == "proc_chances";
        for (auto k : BASE_KEYS) known = known || k == key;
        for (auto k : own_keys) known = known || k == key;
        if (!known) check.error(key, "is unknown and ignored");
    }
    return check.clean();
}

// ---- classes and records ---------------------------------------------------------------------

void register_ability_class(std::string_view class_name, AbilityMaker maker) {
    // A second registration under the same name replaces the first.
    ability_classes().insert_or_assign(std::string(class_name), std::move(maker));
}

std::shared_ptr<Ability> make_ability(std::string_view class_name) {
    // An empty name and "Ability" both mean the plain class and are settled before the registry is
    // searched, so registering a class under either name has no effect.
    if (class_name.empty() || class_name == "Ability") return std::make_shared<Ability>();
    auto& classes = ability_classes();
    auto found = classes.find(class_name);
    // An empty maker counts as unknown too, because calling an empty std::function would throw.
    // What to do about nullptr is left to the caller; from_json puts a plain ability in its place.
    if (found == classes.end() || !found->second) return nullptr;
    return found->second();
}

// Copies the ability, not the pointer, so two records do not share one and a level set through one
// leaves the other alone.
AbilityRecord::AbilityRecord(const AbilityRecord& other) : ability(other.ability ? other.ability->clone() : nullptr) {}

AbilityRecord& AbilityRecord::operator=(const AbilityRecord& other) {
    // Without this test, assigning a record to itself would swap its ability for a fresh clone and
    // lose the level set on it.
    if (this != &other) ability = other.ability ? other.ability->clone() : nullptr;
    return *this;
}

bool AbilityRecord::from_json(AbilityRecord& out, const Json& data, std::string_view source) {
    RecordCheck check(LOG, source);
    std::string class_name;
    check.read_text(data, "class", class_name);
    // The class has to be settled before the fields are read, because it is the new object that
    // reads them.
    out.ability = make_ability(class_name);
    if (!out.ability) {
        check.error("class", fmt::format("names no ability class (\"{}\"); the plain ability stands in", class_name));
        out.ability = std::make_shared<Ability>();
    }
    const bool read = out.ability->read_authored(data, source);
    return check.clean() && read;
}

std::shared_ptr<Ability> copy_ability(ResourceCache& cache, std::string_view path) {
    auto record = cache.get<AbilityRecord>(path);
    if (!record || !record->ability) return nullptr;
    // The cached record may serve other callers, so the level is to be set on a clone and not on
    // the record's own ability.
    auto copy = record->ability->clone();
    // clone() does not carry this field over, so the copy is given the path it was loaded from
    // here.
    copy->original_path = std::string(path);
    return copy;
}

}  // namespace game
