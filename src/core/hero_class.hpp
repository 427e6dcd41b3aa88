#pragma once
// The authored description of a hero class: its texts, the starting stats the class panel shows and
// the items it grants as the hero levels up.
#include <optional>
#include <string>
#include <string_view>

#include "core/character_stats.hpp"
#include "core/json_fields.hpp"

namespace game {

class ResourceCache;

// The class every run uses.
inline constexpr std::string_view KNIGHT_CLASS_PATH = "Characters/Classes/knight";

struct HeroClass {
    static constexpr std::string_view RECORD_KIND = "HeroClass";

    std::string name;  // translation key of the class name
    std::string desc;  // translation key of the description
    // Shown by the class panel (max HP, max armor, attack range, speed). Held by value, so a copy of
    // the class owns its own.
    std::optional<CharacterStats> starting_stats;
    std::string torch_buff_desc;  // shown nowhere
    // Resource paths of the items granted at hero levels 5, 10, 15 and 20; "" for none. Only the first
    // is given: the level panel sets it to item level 1 and adds it to the class items.
    std::string level_5_item_path;
    std::string level_10_item_path;
    std::string level_15_item_path;
    std::string level_20_item_path;

    // "starting_stats" is either the resource path of a stats record (copied in) or a record written in
    // place. Item paths must name known resources. Returns true when nothing was reported.
    static bool from_json(HeroClass& out, const Json& data, ResourceCache& cache, std::string_view source);
};

}  // namespace game
