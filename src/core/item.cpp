/*
 * Reads authored items from JSON, levels them, passes combat triggers on to their abilities and
 * turns them into save records and back. A stored item serves as a pattern: make_item copies its
 * info, and set_stats_by_item_level then settles the level, takes that level's stat row and clones
 * the ability templates into live instances. In battle, call_trigger_hook picks a hook, which
 * hands its trigger to proc_abilities together with item_owner. That pointer is null on a new or
 * copied item, and each levelling replaces the ability instances, so owner and equip state have to
 * be set up after those steps.
 */
#include "core/item.hpp"

#include <algorithm>
#include <array>
#include <limits>

#include "core/ability.hpp"
#include "core/character_stats.hpp"
#include "core/record_check.hpp"
#include "core/resource_cache.hpp"
#include "engine/small_list.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Items";

using GlobalEnums::CombatTrigger;

using StatField = int ItemLevelStats::*;
// Pairs a JSON key with the member it fills, so read_row and to_json walk one table and cannot
// disagree. The save record functions below name the five members one by one, so a new stat has to
// be added there as well.
struct StatKey {
    std::string_view key;
    StatField field;
};
// The order item rows and cards list them.
constexpr std::array<StatKey, 5> ROW_KEYS{{
    {"min_attack", &ItemLevelStats::min_attack},
    {"max_attack", &ItemLevelStats::max_attack},
    {"max_hp", &ItemLevelStats::max_hp},
    {"armor", &ItemLevelStats::armor},
    {"speed", &ItemLevelStats::speed},
}};

// The keys from_json accepts without a complaint. A field newly read there needs its key here too,
// or it would be read and still be reported as unknown, which turns the result to false.
constexpr std::array<std::string_view, 9> ITEM_KEYS{"record", "name",      "description",       "texture",  "rarity",
                                                    "levels", "max_level", "ability_templates", "abilities"};

// Null entries are dropped, so the result can be shorter than the source and positions in the two
// lists need not match.
std::vector<std::shared_ptr<Ability>> clone_all(const std::vector<std::shared_ptr<Ability>>& from) {
    std::vector<std::shared_ptr<Ability>> out;
    out.reserve(from.size());
    for (const auto& ability : from)
        if (ability) out.push_back(ability->clone());
    return out;
}

// One stat row: an object of the five keys, each a whole number within the stat limit.
ItemLevelStats read_row(const Json& value, std::string_view field, RecordCheck& check) {
    ItemLevelStats row;
    if (!value.is_object()) {
        check.error(field, "should be an object of the five stat keys; the row is all zeros");
        return row;
    }
    for (const auto& stat : ROW_KEYS) {
        const Json* v = RecordCheck::find(value, stat.key);
        // A missing key is not an error: the stat stays 0, so a row need only list the stats it
        // gives.
        if (!v) continue;
        if (auto n = check.whole(*v, fmt::format("{}.{}", field, stat.key), -STAT_LIMIT, STAT_LIMIT))
            row.*stat.field = static_cast<int>(*n);
    }
    // The loop above finds only keys it knows, so a misspelt one would pass as a missing stat.
    // This second pass goes through the keys actually present and reports those.
    for (auto it = value.begin(); it != value.end(); ++it) {
        bool known = false;
        for (const auto& stat : ROW_KEYS) known = known || stat.key == it.key();
        if (!known) check.error(fmt::format("{}.{}", field, it.key()), "is unknown and ignored");
    }
    return row;
}

// A list of abilities, each a resource path of an ability record or an ability written in place.
template <class A>
std::vector<std::shared_ptr<A>> read_abilities(const Json& list, std::string_view key, ResourceCache& cache,
                                               RecordCheck& check) {
    std::vector<std::shared_ptr<A>> out;
    if (!list.is_array()) {
        check.error(key, "should be a list of ability paths or abilities; it keeps its default");
        return out;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string field = fmt::format("{}[{}]", key, i);
        const Json& entry = list[i];
        if (entry.is_string()) {
            auto record = cache.get<AbilityRecord>(entry.get<std::string>());
            if (record && record->ability) {
                // The cached record is shared by everyone who asks for that path, so the list
                // takes a clone. A set_level on a shared instance would show in every other item
                // using it.
                out.push_back(record->ability->clone());
            } else {
                check.error(field,
                            fmt::format("names no ability record (\"{}\"); it is left out", entry.get<std::string>()));
            }
        } else if (entry.is_object()) {
            AbilityRecord inline_record;
            // The inline ability is read under a source made of the item's source and the field,
            // ending for instance in "ability_templates[0]", so its own reports can be traced. An
            // entry with faults is still added with whatever was read; the loops over ability
            // lists skip null entries.
            if (!AbilityRecord::from_json(inline_record, entry, fmt::format("{} {}", check.source(), field)))
                check.error(field, "has faults (above)");
            out.push_back(inline_record.ability);
        } else {
            check.error(field, "should be an ability path or an ability; it is left out");
        }
    }
    return out;
}

}  // namespace

// ---- ItemLevelStats --------------------------------------------------------------------------

Json ItemLevelStats::to_json() const {
    Json out = Json::object();
    for (const auto& stat : ROW_KEYS) out[std::string(stat.key)] = this->*stat.field;
    return out;
}

// ---- ItemInfo --------------------------------------------------------------------------------

ItemInfo::ItemInfo(const ItemInfo& other)
    : name(other.name),
      description(other.description),
      texture(other.texture),
      rarity(other.rarity),
      ability_templates(other.ability_templates),
      levels(other.levels),
      max_level(other.max_level),
      resource_path(other.resource_path) {}

ItemInfo& ItemInfo::operator=(const ItemInfo& other) {
    // The temporary carries the authored fields with level 1 and zero bonuses, and moving it in
    // overwrites the runtime fields too. Without the self check, assigning an item's info to
    // itself would reset its level and bonuses.
    if (this != &other) *this = ItemInfo(other);
    return *this;
}

ItemLevelStats ItemInfo::get_stats_for_item_level(int item_level) const {
    // The cast to an unsigned type lets one comparison cover both ends, since a negative index
    // would become a huge one. With three rows, index 2 gives the last row and index 3 gives
    // zeros.
    const auto i = static_cast<std::size_t>(Ability::level_index(item_level));
    return i < levels.size() ? levels[i] : ItemLevelStats{};
}

// ---- Item ------------------------------------------------------------------------------------

Item::Item(const Item& other) : info(other.info), abilities(clone_all(other.abilities)) {}

// The target ends up without owner, at level 1 and with zero bonuses, so it has to be levelled and
// given a carrier again. Declaring the copy operations also means Item has no implicit move:
// assigning from a temporary clones the abilities just the same.
Item& Item::operator=(const Item& other) {
    if (this != &other) {
        info = other.info;
        abilities = clone_all(other.abilities);
        item_owner = nullptr;
        created_on_floor = 0;
    }
    return *this;
}

int Item::get_max_level_count() const {
    // Levels past the stat rows would strip the item of its stats, so the rows bound the level when the
    // item has any; an item of abilities alone goes as far as their level data.
    std::size_t count = info.levels.size();
    // Three stat rows and a template with five effect amounts give 3, as the rows decide. Without
    // rows, templates whose longest lists hold 2 and 4 entries give 4, and templates without level
    // data give 0.
    if (count == 0) {
        for (const auto& ability : info.ability_templates) {
            if (!ability) continue;
            count = std::max({count, ability->effect_amounts.size(), ability->proc_chances.size()});
        }
    }
    return static_cast<int>(std::min<std::size_t>(count, static_cast<std::size_t>(Ability::LEVEL_COUNT)));
}

void Item::set_stats_by_item_level(int item_level) {
    // The maximum is computed before the comparisons below because they use it; the authored
    // max_level is overwritten and does not bound the level. With a maximum of 3, a request for 5
    // ends at 3 and one for 0 ends at 1.
    info.max_level = get_max_level_count();
    // Below 1 wins over the maximum, so an item without level data ends at level 0.
    if (item_level < 1) {
        info.level = 1;
    } else if (item_level > info.max_level) {
        info.level = info.max_level;
    } else {
        info.level = item_level;
    }
    // The level must be settled by now: both the row lookup and the rebuilding of the abilities
    // read info.level.
    info.stat_bonuses = info.get_stats_for_item_level(info.level);
    build_abilities_from_templates();
}

void Item::build_abilities_from_templates() {
    // Whatever state the old instances gathered leaves the item with them, and so do abilities
    // that came from somewhere other than the templates.
    abilities.clear();
    abilities.reserve(info.ability_templates.size());
    for (const auto& ability_template : info.ability_templates) {
        if (!ability_template) continue;
        auto instance = ability_template->clone();
        // The level goes on the clone; the template is const and shared by every copy of the
        // definition.
        instance->set_level(info.level);
        abilities.push_back(std::move(instance));
    }
}

void Item::proc_abilities(CombatTrigger trigger) {
    // A snapshot of the abilities that answer the trigger: one may level or rebuild the item while it
    // reacts.
    eng::SmallList<std::shared_ptr<Ability>, 4> answering;
    // All abilities are asked before the first one reacts, so one that an earlier reaction adds
    // does not join this round. The copied pointers keep each instance alive even if a reaction
    // rebuilds the list.
    for (const auto& ability : abilities)
        if (ability && ability->hears(trigger)) answering.push_back(ability);
    // item_owner is read anew for each ability, so a change of carrier during a reaction is seen
    // by the next one. The item itself must outlive the loop.
    for (std::size_t i = 0; i < answering.size(); ++i) answering[i]->try_proc(trigger, item_owner);
}

// The result says whether the trigger has a hook, not whether an ability reacted. A trigger added
// to the enum falls into the default and reaches nothing until it gets a case here, and the
// default keeps the compiler from warning about it.
bool Item::call_trigger_hook(CombatTrigger trigger) {
    switch (trigger) {
        case CombatTrigger::TURN_START:
            on_turn_start();
            return true;
        case CombatTrigger::PRE_STRIKE:
            on_pre_strike();
            return true;
        case CombatTrigger::ON_STRIKE:
            on_strike();
            return true;
        case CombatTrigger::ON_BLOCK:
            on_block();
            return true;
        case CombatTrigger::ON_SPEED_ADV:
            on_speed_advantage();
            return true;
        case CombatTrigger::ON_HURT:
            on_hurt();
            return true;
        case CombatTrigger::ON_BREACHED:
            on_breached();
            return true;
        case CombatTrigger::ON_BATTERED:
            on_battered();
            return true;
        case CombatTrigger::ON_ANY_HP_LOSS:
            on_any_hp_loss();
            return true;
        case CombatTrigger::BATTLE_START:
            battle_start();
            return true;
        case CombatTrigger::ON_DAMAGE_PREVENTED:
            on_damage_prevented();
            return true;
        case CombatTrigger::ON_KILL:
            on_kill();
            return true;
        case CombatTrigger::ROUND_START:
            on_round_start();
            return true;
        case CombatTrigger::ON_HEAL:
            on_heal();
            return true;
        default:
            return false;  // FIRST_TURN, ON_MISS, ON_SPEED_DISADV, STATS_CHANGED
    }
}

// The pairing of hook and trigger stands both here and in the switch above, and the two must
// agree, or a trigger would reach abilities that listen for another.
void Item::on_turn_start() {
    proc_abilities(CombatTrigger::TURN_START);
}
void Item::on_pre_strike() {
    proc_abilities(CombatTrigger::PRE_STRIKE);
}
void Item::on_strike() {
    proc_abilities(CombatTrigger::ON_STRIKE);
}
void Item::on_block() {
    proc_abilities(CombatTrigger::ON_BLOCK);
}
void Item::on_speed_advantage() {
    proc_abilities(CombatTrigger::ON_SPEED_ADV);
}
void Item::on_hurt() {
    proc_abilities(CombatTrigger::ON_HURT);
}
void Item::on_breached() {
    proc_abilities(CombatTrigger::ON_BREACHED);
}
void Item::on_battered() {
    proc_abilities(CombatTrigger::ON_BATTERED);
}
void Item::on_any_hp_loss() {
    proc_abilities(CombatTrigger::ON_ANY_HP_LOSS);
}
void Item::battle_start() {
    proc_abilities(CombatTrigger::BATTLE_START);
}
void Item::on_damage_prevented() {
    proc_abilities(CombatTrigger::ON_DAMAGE_PREVENTED);
}
void Item::on_kill() {
    proc_abilities(CombatTrigger::ON_KILL);
}
void Item::on_round_start() {
    proc_abilities(CombatTrigger::ROUND_START);
}
void Item::on_heal() {
    proc_abilities(CombatTrigger::ON_HEAL);
}

namespace {

// Calls the hook of every ability on a snapshot of the list: one may change the list while it reacts.
void for_each_of(const std::vector<std::shared_ptr<Ability>>& abilities, void (Ability::*hook)()) {
    eng::SmallList<std::shared_ptr<Ability>, 4> current;
    for (const auto& ability : abilities) current.push_back(ability);
    // A shared_ptr has no ->* operator, so the member pointer is applied to the raw pointer.
    for (std::size_t i = 0; i < current.size(); ++i)
        if (current[i]) (current[i].get()->*hook)();
}

}  // namespace

// Levelling replaces the instances without calling these hooks. For an item in use, on_unequipped
// has to run before the levelling, while the equipped instances are still in the list, and
// on_equipped after it, for the new ones.
void Item::on_equipped() {
    for_each_of(abilities, &Ability::on_equipped);
}

void Item::on_unequipped() {
    for_each_of(abilities, &Ability::on_unequipped);
}

// ---- authored records ------------------------------------------------------------------------

bool Item::from_json(Item& out, const Json& data, ResourceCache& cache, std::string_view source) {
    RecordCheck check(LOG, source);
    ItemInfo& info = out.info;
    // This path is what a save stores as item_info_path and what from_item_record looks the item
    // up by, so the source has to be the path the cache knows the item under.
    info.resource_path = source;
    check.read_text(data, "name", info.name);
    if (info.name.empty()) check.error("name", "is missing or empty; the item has no identity");
    check.read_text(data, "description", info.description);
    check.read_text(data, "texture", info.texture);
    check.read_enum(data, "rarity", info.rarity);
    check.read_whole(data, "max_level", info.max_level, 0, Ability::LEVEL_COUNT);

    if (const Json* rows = RecordCheck::find(data, "levels")) {
        if (!rows->is_array()) {
            check.error("levels", "should be a list of stat rows; the item has none");
        } else {
            // Rows are appended, so `out` should start without any. A bad row still takes its
            // place as zeros: if the second of three is not an object, the third remains the row
            // of level 3.
            for (std::size_t i = 0; i < rows->size(); ++i)
                info.levels.push_back(read_row((*rows)[i], fmt::format("levels[{}]", i), check));
            if (info.levels.size() > static_cast<std::size_t>(Ability::LEVEL_COUNT))
                check.error("levels", fmt::format("has {} rows; only the first {} are ever read", info.levels.size(),
                                                  Ability::LEVEL_COUNT));
        }
    }
    if (const Json* templates = RecordCheck::find(data, "ability_templates"))
        info.ability_templates = read_abilities<const Ability>(*templates, "ability_templates", cache, check);
    // These are live instances, not templates. make_item and from_item_record take only info from
    // a stored item, so they do not carry these over, while copying a whole Item clones them.
    if (const Json* authored = RecordCheck::find(data, "abilities"))
        out.abilities = read_abilities<Ability>(*authored, "abilities", cache, check);

    for (auto it = data.begin(); it != data.end(); ++it) {
        bool known = false;
        for (auto k : ITEM_KEYS) known = known || k == it.key();
        if (!known) check.error(it.key(), "is unknown and ignored");
    }
    // False means something was reported, not that `out` is empty: the fields that could be read
    // are filled in.
    return check.clean();
}

std::shared_ptr<Item> make_item(ResourceCache& cache, std::string_view path, int level) {
    const auto authored = cache.get<Item>(path);
    return authored ? make_item(*authored, level) : nullptr;
}

// The new item has no owner and its abilities have not had on_equipped; both are left to the
// caller.
std::shared_ptr<Item> make_item(const Item& authored, int level) {
    // Levelling rebuilds the abilities from the templates, so copying the authored ones would be lost work.
    auto item = std::make_shared<Item>(authored.info);
    item->set_stats_by_item_level(level);
    return item;
}

// ---- the save file's item record -------------------------------------------------------------

ItemRecord Item::to_item_record() const {
    ItemRecord record;
    record.item_info_path = info.resource_path;
    record.level = info.level;
    record.stat_bonuses.max_hp = info.stat_bonuses.max_hp;
    record.stat_bonuses.armor = info.stat_bonuses.armor;
    record.stat_bonuses.min_attack = info.stat_bonuses.min_attack;
    record.stat_bonuses.max_attack = info.stat_bonuses.max_attack;
    record.stat_bonuses.speed = info.stat_bonuses.speed;
    // Abilities cloned from templates without a path are not listed. If none is listed,
    // from_item_record builds the abilities from the templates again.
    for (const auto& ability : abilities)
        if (ability && !ability->original_path.empty()) record.abilities.push_back(ability->original_path);
    record.created_on_floor = created_on_floor;
    return record;
}

// The saved record's levels are the ones an item is read at.
static_assert(MAX_SAVED_ITEM_LEVEL == Ability::LEVEL_COUNT);

// The result is never null: a path that finds nothing still gives a blank item with the saved
// level and bonuses.
std::shared_ptr<Item> Item::from_item_record(const ItemRecord& record, ResourceCache& cache) {
    auto item = std::make_shared<Item>();
    if (!record.item_info_path.empty()) {
        if (auto authored = cache.get<Item>(record.item_info_path)) {
            // Assigning info resets the level and bonuses, so the saved values have to be put in
            // after this.
            item->info = authored->info;
        } else {
            eng::log_error(
                LOG, fmt::format("saved item \"{}\" names no item; a blank item stands in", record.item_info_path));
        }
    }
    // Clamps while the value is still 64 bits wide; narrowing first could turn a huge number into
    // an ordinary looking one.
    auto within = [](std::int64_t value, std::int64_t lowest, std::int64_t highest) {
        return static_cast<int>(std::clamp(value, lowest, highest));
    };
    item->info.level = within(record.level, 0, Ability::LEVEL_COUNT);
    item->info.stat_bonuses.max_hp = within(record.stat_bonuses.max_hp, -STAT_LIMIT, STAT_LIMIT);
    item->info.stat_bonuses.armor = within(record.stat_bonuses.armor, -STAT_LIMIT, STAT_LIMIT);
    item->info.stat_bonuses.min_attack = within(record.stat_bonuses.min_attack, -STAT_LIMIT, STAT_LIMIT);
    item->info.stat_bonuses.max_attack = within(record.stat_bonuses.max_attack, -STAT_LIMIT, STAT_LIMIT);
    item->info.stat_bonuses.speed = within(record.stat_bonuses.speed, -STAT_LIMIT, STAT_LIMIT);
    item->created_on_floor = within(record.created_on_floor, 0, std::numeric_limits<int>::max());
    // The card shows the level against this maximum.
    item->info.max_level = item->get_max_level_count();

    for (const auto& path : record.abilities) {
        if (path.empty()) continue;
        auto ability = copy_ability(cache, path);
        if (!ability) {
            eng::log_error(LOG, fmt::format("saved item \"{}\": ability \"{}\" holds no ability; it is left out",
                                            record.item_info_path, path));
            continue;
        }
        // With a saved level of 2 and floor 7, a tagged ability gets level 7, while abilities
        // rebuilt from templates below get level 2.
        ability->set_level(item->created_on_floor);
        item->abilities.push_back(std::move(ability));
    }
    // This holds for an empty list as well as for one of empty paths. A record whose paths all
    // failed to load does not fall back on the templates and leaves the item without abilities.
    if (std::all_of(record.abilities.begin(), record.abilities.end(), [](const std::string& p) { return p.empty(); }))
        item->build_abilities_from_templates();
    return item;
}

}  // namespace game
