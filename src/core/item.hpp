#pragma once
// What a character carries: a hero's bag item, a hero's class item, or an enemy's key item (the ring
// with its signature ability). ItemInfo is the authored definition with the item's current level and
// bonuses, ItemLevelStats one level's stat row, and Item owns its own ItemInfo, the ability instances
// built for its level and its carrier. Items are told apart by info.name everywhere.
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "core/ability.hpp"
#include "core/global_enums.hpp"
#include "core/item_record.hpp"
#include "core/json_fields.hpp"
#include "engine/shared_text.hpp"

namespace game {

class Character;
class ResourceCache;

// One level's stat row; also the shape of an item's stat bonuses.
struct ItemLevelStats {
    int min_attack = 0;
    int max_attack = 0;
    int max_hp = 0;
    int armor = 0;
    int speed = 0;

    bool operator==(const ItemLevelStats&) const = default;

    // The five keys in the order the game lists them: "min_attack", "max_attack", "max_hp", "armor", "speed".
    Json to_json() const;
};

class ItemInfo {
public:
    // ---- authored fields (the texts are shared by every copy of the definition)
    eng::SharedText name;         // the item's translation key and its identity
    eng::SharedText description;  // translation key of the flavour line
    eng::SharedText texture;      // resource path of the image; "" for none
    GlobalEnums::ItemRarity rarity = GlobalEnums::ItemRarity::COMMON;
    // Authored and never changed: copies of the definition share them. They never proc themselves.
    std::vector<std::shared_ptr<const Ability>> ability_templates;
    std::vector<ItemLevelStats> levels;  // entry k: the stat row of level k + 1
    int max_level = 1;                   // replaced by the computed maximum whenever the item is levelled
    // The resource path of the authored item this definition was read from; "" for a blank one.
    eng::SharedText resource_path;

    // ---- runtime fields (a copy starts at these)
    ItemLevelStats stat_bonuses;  // the current level's row, added to the carrier's stats from the bag
    int level = 1;

    ItemInfo() = default;
    // A copy carries the authored fields (sharing the templates) with the runtime fields at their defaults.
    ItemInfo(const ItemInfo& other);
    ItemInfo& operator=(const ItemInfo& other);
    ItemInfo(ItemInfo&&) noexcept = default;
    ItemInfo& operator=(ItemInfo&&) noexcept = default;

    // The row of the level index of item_level; zeros past the end of `levels`.
    ItemLevelStats get_stats_for_item_level(int item_level) const;
};

class Item {
public:
    static constexpr std::string_view RECORD_KIND = "Item";

    // ---- authored
    ItemInfo info;
    // The live ability instances, rebuilt from info.ability_templates at every levelling.
    std::vector<std::shared_ptr<Ability>> abilities;

    // ---- runtime (a copy starts at these)
    Character* item_owner = nullptr;  // the carrier, set by the inventory; never owns
    int created_on_floor = 0;         // set by the save reader

    Item() = default;
    // An item of that definition, with no abilities until it is levelled.
    explicit Item(const ItemInfo& definition) : info(definition) {}
    // A deep copy of the authored data: its own info, ability instances cloned, no owner.
    Item(const Item& other);
    Item& operator=(const Item& other);

    // The highest level the item can reach: the number of its stat rows, or, for an item without stat rows,
    // the longest level list of its templates; never above Ability::LEVEL_COUNT.
    int get_max_level_count() const;
    // Levels to item_level within 1 .. the maximum, takes that level's stat row as the bonuses and builds
    // every ability instance anew from the templates. Neither unequips nor equips.
    void set_stats_by_item_level(int item_level);
    // Every ability instance built anew from the templates at the current level.
    void build_abilities_from_templates();

    // Trigger hooks: each passes its trigger to every ability in list order.
    void on_turn_start();
    void on_pre_strike();
    void on_strike();
    void on_block();
    void on_speed_advantage();
    void on_hurt();
    void on_breached();
    void on_battered();
    void on_any_hp_loss();
    void battle_start();
    void on_damage_prevented();
    void on_kill();
    void on_round_start();
    void on_heal();
    // The hook of a trigger; false for the triggers no item hears (FIRST_TURN, ON_MISS, ON_SPEED_DISADV,
    // STATS_CHANGED), which then reach nothing.
    bool call_trigger_hook(GlobalEnums::CombatTrigger trigger);
    // try_proc(trigger, item_owner) on every ability in list order.
    void proc_abilities(GlobalEnums::CombatTrigger trigger);

    // Whether any of its abilities answers the trigger (Ability::hears). Inline: the bags ask every
    // item at every trigger of a battle, and most answer none.
    bool hears(GlobalEnums::CombatTrigger trigger) const {
        for (const auto& ability : abilities)
            if (ability && ability->hears(trigger)) return true;
        return false;
    }
    // on_equipped / on_unequipped of every ability, in list order.
    void on_equipped();
    void on_unequipped();

    // ---- authored records (kind "Item")
    // Fields: "name", "description", "texture", "rarity" (a number or a name), "max_level", "levels" (rows of
    // the five stat keys), "ability_templates" and "abilities" (each entry a resource path of an ability or
    // an ability written in place). Every value is checked; a bad one is reported naming `source` and the
    // field and keeps its default. Returns true when nothing was reported.
    static bool from_json(Item& out, const Json& data, ResourceCache& cache, std::string_view source);

    // ---- the save file's item record
    // The saved form: its data path, level, current bonuses and the path tags of its abilities.
    ItemRecord to_item_record() const;
    // A live item from a saved record: its data is a deep copy of the item stored at item_info_path (a blank
    // one for "" or a path that holds no item, the latter reported), the level and bonuses are taken as
    // saved (within the level and stat limits), and the tagged abilities are built, at the saved floor
    // as their level. A record without tagged abilities (every item built from its templates, which
    // tag nothing) gets its template abilities at the saved level, so an item keeps its abilities
    // through a save.
    static std::shared_ptr<Item> from_item_record(const ItemRecord& record, ResourceCache& cache);
};

// A live item: a copy of the item stored at `path`, levelled to `level`; nullptr when none is stored.
std::shared_ptr<Item> make_item(ResourceCache& cache, std::string_view path, int level = 1);
// The same from the stored item itself, for callers that make many of one.
std::shared_ptr<Item> make_item(const Item& authored, int level = 1);

}  // namespace game
