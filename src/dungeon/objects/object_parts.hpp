#pragma once
// What the dungeon objects share: their pictures (rows of 68 x 68 frames drawn with the asset
// maker), the floor's removal chances they read, the chest window they open, and the event-log
// colour of their nouns.
#include <memory>
#include <string>
#include <string_view>

#include "core/global_enums.hpp"
#include "engine/sprite.hpp"

namespace eng {
class Area2D;
}  // namespace eng

namespace game {

inline constexpr std::string_view OBJECT_PICTURES = "Dungeons/Objects/";
inline constexpr float OBJECT_FRAME = 68;
// The nouns of the event log.
inline constexpr std::string_view LOG_NOUN = "[color=#C9D7E1]";
inline constexpr std::string_view LOG_NOUN_END = "[/color]";
// The layer of the bodies that stop the hero's steps (doors, blockers), kept off the hero's own two
// layers so the areas watching for him never report them.
inline constexpr std::uint32_t BLOCKING_LAYER = 1u << 3;
// The solid body of a door or blocker, one tile on that layer, added to `owner` as "StaticBody2D".
eng::Area2D* add_blocking_body(eng::Node& owner);

// Frame `frame` of the object sheet `sheet` ("door" is Dungeons/Objects/door.png).
std::unique_ptr<eng::Sprite> object_picture(std::string_view sheet, int frame, std::string name = "Sprite");

// The floor configuration's removal chances for torches and gold piles; below 0 keeps the object's own.
struct RemovalOverrides {
    double torch_remove_chance = -1.0;
    double gold_pile_remove_chance = -1.0;
};

class FloorRemovalChances {
public:
    virtual ~FloorRemovalChances() = default;
    virtual RemovalOverrides removal_overrides() const = 0;
};

// The chest loot window, built by the in-run interface: a node that is also this.
class ChestLootWindow {
public:
    virtual ~ChestLootWindow() = default;
    // True when the window could make its offers.
    virtual bool prepare_open_chest(GlobalEnums::ItemRarity rarity) = 0;
};

class OpenChestScene {
public:
    virtual ~OpenChestScene() = default;
    // A new window, not yet in the tree; a ChestLootWindow.
    virtual std::unique_ptr<eng::Node> instantiate() = 0;
};

}  // namespace game
