/*
 * Makes a new node for each kind of chunk object it knows and gives ownership to the caller; other
 * kinds, such as vendors, give null. Some kinds share a class and are told apart by a flag.
 */
#include "dungeon/objects/dungeon_object_factory.hpp"

#include "dungeon/objects/door.hpp"
#include "dungeon/objects/scenery.hpp"
#include "dungeon/objects/usable_objects.hpp"
#include "dungeon/random_events/random_event_node.hpp"
#include "floor/map_markers.hpp"

namespace game {

std::unique_ptr<eng::Node2D> DungeonObjectFactory::make_object(const ChunkObject& object, eng::Vec2 world_position) {
    using Kind = ChunkObjectKind;
    switch (object.kind) {
        case Kind::DOOR:
        case Kind::SPECIAL_DOOR: {
            auto door = std::make_unique<Door>(game_, theme_, object.kind == Kind::SPECIAL_DOOR);
            // Only plain doors take the switches' trigger id; special doors are given none here.
            if (!door->is_special_door) door->trigger_id = Switch::SWITCH_TRIGGER;
            return door;
        }
        case Kind::SWITCH:
            return std::make_unique<Switch>(game_, theme_);
        case Kind::CHEST:
        case Kind::RARE_CHEST:
            return std::make_unique<Chest>(game_, theme_, chest_window_, object.kind == Kind::RARE_CHEST, ITEM_POOL,
                                           RARE_ITEM_POOL);
        case Kind::WALL_TORCH: {
            auto torch = std::make_unique<DungeonTorch>(game_, theme_, floor_, torch_id_for(world_position));
            // Added under the sprite, the ring moves with it, and its depth of -1 puts it behind.
            auto* ring = torch->sprite()->add<TorchRing>(game_);
            ring->set_z_index(-1);
            return torch;
        }
        case Kind::FOUNTAIN:
            return std::make_unique<HealingFountain>(game_, theme_);
        case Kind::GOLD_PILE:
            // The floor goes along because it can override the removal chance of gold piles, as it
            // can for torches.
            return std::make_unique<GoldPile>(game_, theme_, floor_);
        case Kind::CONSUMABLE_PILE:
            return std::make_unique<RandomPile>(game_, theme_, object.consumable);
        case Kind::BLOCKER:
            return std::make_unique<BaseBlocker>("Blocker", object_picture("boulder", 0));
        case Kind::BREAKABLE_BLOCKER:
            return std::make_unique<BreakableBlocker>(game_, theme_);
        case Kind::RANDOM_EVENT:
            return std::make_unique<RandomEventNode>(game_, theme_);
        case Kind::DECAL:
            // The number depends on the tile alone, so a tile gets the same one each time: tile
            // (2, 5) gives 14 + 15 = 29. Different tiles may share one, as (0, 7) and (3, 0) both
            // give 21.
            return std::make_unique<BaseDecal>(game_, object.tile.x * 7 + object.tile.y * 3);
        default:
            return nullptr;
    }
}

}  // namespace game
