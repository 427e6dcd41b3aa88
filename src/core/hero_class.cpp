/*
 * Fills a hero class from a JSON record in three passes: the plain string fields through a table,
 * a check of the level item paths against the resource cache, then the starting stats. A problem
 * found in a pass is logged and turns the returned flag false, but reading goes on, so one bad
 * entry does not cost the rest of the record.
 */
#include "core/hero_class.hpp"

#include <array>

#include "core/resource_cache.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "Resources";

using Field = JsonField<HeroClass>;

const std::array<Field, 7> FIELDS{{
    {"name", &HeroClass::name},
    {"desc", &HeroClass::desc},
    {"torch_buff_desc", &HeroClass::torch_buff_desc},
    {"level_5_item", &HeroClass::level_5_item_path},
    {"level_10_item", &HeroClass::level_10_item_path},
    {"level_15_item", &HeroClass::level_15_item_path},
    {"level_20_item", &HeroClass::level_20_item_path},
}};

constexpr std::array<std::string_view, 2> OWN_KEYS{"record", "starting_stats"};

}  // namespace

bool HeroClass::from_json(HeroClass& out, const Json& data, ResourceCache& cache, std::string_view source) {
    bool clean =
        read_json_fields<HeroClass>(out, data, FIELDS, {.subsystem = LOG, .source = source, .skip_keys = OWN_KEYS});

    // Pointers to the members let a bad path be cleared in place; an empty path means no item and
    // is passed over.
    for (std::string* item :
         {&out.level_5_item_path, &out.level_10_item_path, &out.level_15_item_path, &out.level_20_item_path}) {
        if (!item->empty() && !cache.is_known(*item)) {
            eng::log_warn(LOG, fmt::format("{}: level item \"{}\" is not a known resource; the class grants none",
                                           source, *item));
            item->clear();
            clean = false;
        }
    }

    auto stats = data.find("starting_stats");
    // A missing key is no error: starting_stats stays as it was.
    if (stats == data.end()) return clean;
    if (stats->is_string()) {
        auto record = cache.get<CharacterStats>(stats->get_ref<const std::string&>());
        if (record) {
            out.starting_stats = *record;
        } else {
            eng::log_warn(
                LOG, fmt::format("{}: field \"starting_stats\" names no stats record; the class has none", source));
            clean = false;
        }
    } else if (stats->is_object()) {
        CharacterStats inline_stats;
        // The call stands left of && so that the stats are read even when clean is already false.
        clean = CharacterStats::from_json(inline_stats, *stats, fmt::format("{} starting_stats", source)) && clean;
        out.starting_stats = std::move(inline_stats);
    } else {
        eng::log_warn(LOG, fmt::format("{}: field \"starting_stats\" should be a stats record path or a record; "
                                       "the class has none",
                                       source));
        clean = false;
    }
    return clean;
}

}  // namespace game
