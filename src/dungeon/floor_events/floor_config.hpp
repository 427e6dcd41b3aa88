#pragma once
// The authored records of the flavoured floors: a floor configuration (what a floor overrides), an
// enemy pool (core/actor_pool) it may hand the actor spawners, one flavour a roll may pick, and the floor event
// record the manager keeps. A freshly made FloorConfig is the default: it overrides nothing.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/actor_pool.hpp"
#include "core/json_fields.hpp"

namespace game {

class ResourceCache;

struct FloorConfig {
    static constexpr std::string_view RECORD_KIND = "FloorConfig";
    static constexpr std::string_view DEFAULT_DEBUG_ID = "debug id not set";

    std::string debug_id{DEFAULT_DEBUG_ID};
    std::shared_ptr<const ActorPool> actor_pool;  // none: the spawners keep their own pools
    int map_size_override = 0;                    // above 0: the floor's size in chunks a side
    double torch_remove_chance = -1.0;            // percent; negative overrides nothing
    double gold_pile_remove_chance = -1.0;        // percent; negative overrides nothing

    bool overrides_size() const { return map_size_override > 0; }
    bool overrides_torch_chance() const { return torch_remove_chance >= 0.0; }
    bool overrides_gold_pile_chance() const { return gold_pile_remove_chance >= 0.0; }

    static void from_json(FloorConfig& out, const Json& data, ResourceCache& cache, std::string_view source);
};

// One flavour: the configuration it puts in force when it wins its own draw.
struct FloorEventChoice {
    static constexpr std::string_view RECORD_KIND = "FloorEventChoice";

    std::string label;
    std::string outcome;  // authored description, shown nowhere
    std::string config_path;
    std::shared_ptr<const FloorConfig> config;  // none: the flavour never wins
    double chance = 10.0;                       // percent
    int min_floor = 0;                          // counted on the floor being left

    static void from_json(FloorEventChoice& out, const Json& data, ResourceCache& cache, std::string_view source);
};

// A floor event's text; kept by the manager, read by nothing yet.
struct FloorEvent {
    static constexpr std::string_view RECORD_KIND = "FloorEvent";
    std::string title;
    std::string descriptor;

    static void from_json(FloorEvent& out, const Json& data, std::string_view source);
};

}  // namespace game
