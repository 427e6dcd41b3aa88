/*
 * Writes item records as JSON for the save file and reads them back, checking every value on the
 * way in. Reading goes from the list to the record to the single field, with `where` growing at
 * each step so a warning names the exact place. Most faults cost only the value concerned, but a
 * record that is not an object or names an unknown item is dropped whole. Paths are checked
 * against the registry here; building the live item is left to Item::from_item_record.
 */
#include "core/item_record.hpp"

#include <array>
#include <limits>
#include <utility>

#include "core/character_stats.hpp"
#include "core/resource_cache.hpp"
#include "core/save_values.hpp"

namespace game {

namespace {

// Used for both writing and reading, so a bonus added here is handled in both directions.
constexpr std::array<std::pair<std::string_view, std::int64_t ItemStatBonuses::*>, 5> BONUS_KEYS{{
    {"max_hp", &ItemStatBonuses::max_hp},
    {"armor", &ItemStatBonuses::armor},
    {"min_attack", &ItemStatBonuses::min_attack},
    {"max_attack", &ItemStatBonuses::max_attack},
    {"speed", &ItemStatBonuses::speed},
}};

void warn(std::string_view where, std::string_view key, std::string_view problem) {
    eng::log_warn(SAVE_LOG, fmt::format("{}: \"{}\" {}", where, key, problem));
}

// Reads object[key] as a whole number within [lowest, highest] into `out`; a missing key leaves `out`
// alone, anything else takes `fallback`.
void read_whole(const Json& object, std::string_view key, std::int64_t& out, std::int64_t fallback, std::int64_t lowest,
                std::int64_t highest, std::string_view where) {
    auto found = object.find(key);
    if (found == object.end()) return;
    const std::optional<std::int64_t> number = json_whole_number(*found);
    if (!number) {
        out = fallback;
        warn(where, key, fmt::format("should be a whole number, not {}; it takes its default", shown_value(*found)));
    } else if (*number < lowest || *number > highest) {
        // A number out of range is replaced, not moved to the nearest limit: a bonus just above
        // STAT_LIMIT becomes 0, and a level of 0 becomes 1.
        out = fallback;
        warn(where, key, fmt::format("{} is outside {} to {}; it takes its default", *number, lowest, highest));
    } else {
        out = *number;
    }
}

// Without a registry no path counts as known, so items that name a path are dropped and ability
// paths are skipped.
bool known(const ResourceCache* registry, std::string_view path) {
    return registry != nullptr && registry->is_known(path);
}

}  // namespace

Json write_item_record(const ItemRecord& item, std::int64_t current_floor) {
    Json bonuses = Json::object();
    for (const auto& [key, member] : BONUS_KEYS) bonuses[std::string(key)] = item.stat_bonuses.*member;
    Json abilities = Json::array();
    for (const auto& path : item.abilities)
        if (!path.empty()) abilities.push_back(path);
    Json record = Json::object();
    record["item_info_path"] = item.item_info_path;
    record["level"] = item.level;
    record["stat_bonuses"] = std::move(bonuses);
    record["abilities"] = std::move(abilities);
    // The floor written is the argument, not item.created_on_floor, so reading the save gives back
    // the floor passed at saving.
    record["created_on_floor"] = current_floor;
    return record;
}

std::optional<ItemRecord> read_item_record(const Json& value, const ResourceCache* registry, std::string_view where) {
    if (!value.is_object()) {
        eng::log_warn(SAVE_LOG, fmt::format("{}: an item record should be an object; the item is dropped", where));
        return std::nullopt;
    }
    ItemRecord item;
    if (auto found = value.find("item_info_path"); found != value.end()) {
        if (!found->is_string()) {
            warn(where, "item_info_path", "should be a text; the item keeps a blank data record");
        } else {
            std::string path = found->get<std::string>();
            // An empty path is allowed and stands for a blank item. An unknown one ends the
            // reading here, before the other fields are looked at.
            if (!path.empty() && !known(registry, path)) {
                eng::log_warn(SAVE_LOG, fmt::format("{}: unknown item data path {}; the item is dropped", where,
                                                    shown_text(path)));
                return std::nullopt;
            }
            item.item_info_path = std::move(path);
        }
    }
    read_whole(value, "level", item.level, 1, 1, MAX_SAVED_ITEM_LEVEL, where);
    if (auto found = value.find("stat_bonuses"); found != value.end()) {
        if (!found->is_object()) {
            warn(where, "stat_bonuses", "should be an object; every bonus is 0");
        } else {
            // Each bonus is judged alone, so one bad value does not cost the others.
            for (const auto& [key, member] : BONUS_KEYS) {
                read_whole(*found, key, item.stat_bonuses.*member, 0, -STAT_LIMIT, STAT_LIMIT,
                           fmt::format("{}.stat_bonuses", where));
            }
        }
    }
    // Rebuilt abilities take it as their level, and the item keeps it as its own number.
    read_whole(value, "created_on_floor", item.created_on_floor, 1, 1, std::numeric_limits<int>::max(), where);
    if (auto found = value.find("abilities"); found != value.end()) {
        if (!found->is_array()) {
            warn(where, "abilities", "should be a list of ability paths; the item has none");
        } else {
            for (const auto& entry : *found) {
                // Null and empty entries stand for no ability and are passed over without a
                // warning.
                if (entry.is_null() || (entry.is_string() && entry.get_ref<const std::string&>().empty())) continue;
                if (!entry.is_string()) {
                    warn(where, "abilities",
                         fmt::format("holds {}, which is not a path; it is skipped", shown_value(entry)));
                    continue;
                }
                const auto& path = entry.get_ref<const std::string&>();
                if (!known(registry, path)) {
                    eng::log_warn(SAVE_LOG,
                                  fmt::format("{}: unknown ability path {} is skipped", where, shown_text(path)));
                    continue;
                }
                // Tested after the path checks, so skipped entries do not use up the limit, and
                // before adding, so a list of exactly the limit gives no warning.
                if (item.abilities.size() == MAX_SAVED_ITEM_ABILITIES) {
                    warn(where, "abilities",
                         fmt::format("holds more than {} abilities; the rest are skipped", MAX_SAVED_ITEM_ABILITIES));
                    break;
                }
                item.abilities.push_back(path);
            }
        }
    }
    return item;
}

Json write_item_records(const std::vector<ItemRecord>& items, std::int64_t current_floor) {
    Json list = Json::array();
    for (const auto& item : items) list.push_back(write_item_record(item, current_floor));
    return list;
}

// The limit counts entries looked at, not items kept. With five entries, a limit of 3 and a bad
// second one, the result holds the first and third; the fourth does not move up. Positions in the
// result can therefore differ from those in the save, while warnings use the save's own index.
std::vector<ItemRecord> read_item_records(const Json& value, const ResourceCache* registry, std::string_view where,
                                          std::size_t max_items) {
    std::vector<ItemRecord> items;
    if (!value.is_array()) {
        eng::log_warn(SAVE_LOG, fmt::format("\"{}\" should be a list of item records, not {}; it is read as empty",
                                            where, shown_value(value)));
        return items;
    }
    // This only warns; the loop condition below does the cutting.
    if (value.size() > max_items) {
        eng::log_warn(SAVE_LOG, fmt::format("\"{}\" holds {} items, more than its {} slots; only the first {} are read",
                                            where, value.size(), max_items, max_items));
    }
    for (std::size_t i = 0; i < value.size() && i < max_items; ++i) {
        if (auto item = read_item_record(value[i], registry, fmt::format("{}[{}]", where, i)))
            items.push_back(std::move(*item));
    }
    return items;
}

}  // namespace game
