#pragma once
// The lit view's map objects, made for the floor's rooms from their chunk files: doors, switches,
// chests, wall torches with their light masks and rings, fountains, gold and consumable piles,
// random events, blockers and decals. Stairs, vendors, portals, captives, researchers and spawners
// are made elsewhere (the floor keeps its stand-ins for those until they are).
#include "dungeon/objects/object_parts.hpp"
#include "floor/map_object_factory.hpp"

namespace game {

class Game;
class ThemeManager;

class DungeonObjectFactory final : public MapObjectFactory {
public:
    // Every chest carries a pool; the chest window draws from it.
    static constexpr const char* ITEM_POOL = "Inventory/ItemPools/chest_pool";
    static constexpr const char* RARE_ITEM_POOL = "Inventory/ItemPools/rare_chest_pool";

    // All four must outlive the objects made; the objects' prompts take their palette from `theme`.
    DungeonObjectFactory(Game& game, ThemeManager& theme, const FloorRemovalChances& floor,
                         OpenChestScene& chest_window)
        : game_(game), theme_(theme), floor_(floor), chest_window_(chest_window) {}

    std::unique_ptr<eng::Node2D> make_object(const ChunkObject& object, eng::Vec2 world_position) override;

private:
    std::unique_ptr<eng::Node2D> make_kind(const ChunkObject& object, eng::Vec2 world_position);

    Game& game_;
    ThemeManager& theme_;
    const FloorRemovalChances& floor_;
    OpenChestScene& chest_window_;
};

}  // namespace game
