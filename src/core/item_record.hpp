#pragma once
// The saved form of one bag item: what the save file keeps of an item so that it can be rebuilt on
// loading. Items are identified by the resource paths of their authored data; nothing here makes a
// live item (that is the item code's job, from a record read back by read_item_record).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/json_fields.hpp"

namespace game {

class ResourceCache;

// The item's current stat bonuses (the stat row of its level).
struct ItemStatBonuses {
    std::int64_t max_hp = 0;
    std::int64_t armor = 0;
    std::int64_t min_attack = 0;
    std::int64_t max_attack = 0;
    std::int64_t speed = 0;

    bool operator==(const ItemStatBonuses&) const = default;
};

struct ItemRecord {
    // Resource path of the item's data record; "" for an item whose data record has no path (it reads
    // back with a blank data record).
    std::string item_info_path;
    std::int64_t level = 1;
    ItemStatBonuses stat_bonuses;
    // Paths of the item's abilities that were copied from a path and carry it as their "original_path"
    // tag; abilities built from the item's templates carry none and are not listed.
    std::vector<std::string> abilities;
    // The floor the record was written on. The writer ignores this field and stores the run's current
    // floor instead; the reader fills it (1 when absent), and rebuilt abilities take it as their level.
    std::int64_t created_on_floor = 1;

    bool operator==(const ItemRecord&) const = default;
};

// The record's JSON object, keys in file order: "item_info_path", "level", "stat_bonuses" ("max_hp",
// "armor", "min_attack", "max_attack", "speed"), "abilities", "created_on_floor" (= current_floor).
Json write_item_record(const ItemRecord& item, std::int64_t current_floor);

// What a saved record may hold: the levels an item is read at, stat bonuses within the stat bound, a
// floor that fits the item's own number, and a handful of abilities.
inline constexpr std::int64_t MAX_SAVED_ITEM_LEVEL = 10;
inline constexpr std::size_t MAX_SAVED_ITEM_ABILITIES = 16;

// Reads a record back. Missing values take their defaults (level 1, bonuses 0, floor 1, no abilities);
// values of the wrong type or out of range do too, each with a warning naming `where` and the key.
// Paths are taken only when `registry` knows them: an unknown ability path is reported and skipped, and
// a record whose data path is unknown (or that is no object at all) is reported and gives nullopt. ""
// and null ability entries are skipped silently. A null registry knows no path.
std::optional<ItemRecord> read_item_record(const Json& value, const ResourceCache* registry, std::string_view where);

// A JSON array of records (the hero's bag, the last run's bag), in order.
Json write_item_records(const std::vector<ItemRecord>& items, std::int64_t current_floor);
// The readable records of an array, at most `max_items` of them (the rest are reported and dropped);
// a value that is not an array is reported and gives an empty list.
std::vector<ItemRecord> read_item_records(const Json& value, const ResourceCache* registry, std::string_view where,
                                          std::size_t max_items);

}  // namespace game
