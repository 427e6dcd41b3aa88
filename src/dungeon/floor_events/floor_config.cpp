/*
 * Fills the floor records from JSON. Plain members go through a table of keys and member pointers
 * that the shared reader works through, while links to other records are resolved by path in the
 * resource cache. Reading a choice therefore fetches its configuration, and reading a
 * configuration fetches its enemy pool. A link that fails leaves a null pointer and does not stop
 * the rest of the record from being read.
 */
#include "dungeon/floor_events/floor_config.hpp"

#include <array>

#include <fmt/format.h>

#include "core/resource_cache.hpp"
#include "engine/console.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "FloorEvents";

// A path field naming another record; a path that names none leaves the field empty, reported.
template <class T>
std::shared_ptr<const T> linked(const Json& data, std::string_view key, ResourceCache& cache, std::string_view source,
                                std::string* path_out = nullptr) {
    // A missing key, a null and an empty string all mean that no link is wanted, so they pass
    // without a warning. Only a value of the wrong type or a path without a record is logged.
    auto found = data.find(key);
    if (found == data.end() || found->is_null()) return nullptr;
    if (!found->is_string()) {
        eng::log_warn(LOG, fmt::format("{}: field \"{}\" should be a resource path; it stays empty", source, key));
        return nullptr;
    }
    const auto& path = found->get_ref<const std::string&>();
    if (path.empty()) return nullptr;
    auto record = cache.get<T>(path);
    if (!record) {
        eng::log_warn(LOG, fmt::format("{}: field \"{}\" names no {} (\"{}\"); it stays empty", source, key,
                                       T::RECORD_KIND, path));
        return nullptr;
    }
    // Written only after the record was found, so a path never stands beside a link that failed.
    if (path_out) *path_out = path;
    return record;
}

const std::array<JsonField<FloorConfig>, 4> CONFIG_FIELDS{{
    {"debug_id", &FloorConfig::debug_id},
    {"map_size_override", &FloorConfig::map_size_override, 0},
    {"torch_remove_chance", &FloorConfig::torch_remove_chance},
    {"gold_pile_remove_chance", &FloorConfig::gold_pile_remove_chance},
}};
// The shared reader is told to skip these keys because they are not in the table above; a new
// linked field needs its key here and its own call of linked.
constexpr std::array<std::string_view, 2> CONFIG_OWN_KEYS{"record", "actor_pool"};

const std::array<JsonField<FloorEventChoice>, 4> CHOICE_FIELDS{{
    {"label", &FloorEventChoice::label},
    {"outcome", &FloorEventChoice::outcome},
    {"chance", &FloorEventChoice::chance},
    {"min_floor", &FloorEventChoice::min_floor},
}};
constexpr std::array<std::string_view, 2> CHOICE_OWN_KEYS{"record", "config"};

const std::array<JsonField<FloorEvent>, 2> EVENT_FIELDS{{
    {"title", &FloorEvent::title},
    {"descriptor", &FloorEvent::descriptor},
}};
constexpr std::array<std::string_view, 1> RECORD_KEY{"record"};

}  // namespace

void FloorConfig::from_json(FloorConfig& out, const Json& data, ResourceCache& cache, std::string_view source) {
    read_json_fields<FloorConfig>(out, data, CONFIG_FIELDS,
                                  {.subsystem = LOG, .source = source, .skip_keys = CONFIG_OWN_KEYS});
    out.actor_pool = linked<ActorPool>(data, "actor_pool", cache, source);
}

void FloorEventChoice::from_json(FloorEventChoice& out, const Json& data, ResourceCache& cache,
                                 std::string_view source) {
    read_json_fields<FloorEventChoice>(out, data, CHOICE_FIELDS,
                                       {.subsystem = LOG, .source = source, .skip_keys = CHOICE_OWN_KEYS});
    // The path is kept with the record because the manager logs and saves the configuration in
    // force by its path.
    out.config = linked<FloorConfig>(data, "config", cache, source, &out.config_path);
}

void FloorEvent::from_json(FloorEvent& out, const Json& data, std::string_view source) {
    read_json_fields<FloorEvent>(out, data, EVENT_FIELDS,
                                 {.subsystem = LOG, .source = source, .skip_keys = RECORD_KEY});
}

}  // namespace game
