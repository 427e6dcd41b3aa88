/*
 * Turns three kinds of chunk object into their characters and passes every other kind, with its
 * position, to the next factory.
 */
#include "dungeon/npcs/npc_object_factory.hpp"

#include "dungeon/npcs/captured_researcher.hpp"
#include "dungeon/npcs/captured_villager.hpp"
#include "dungeon/npcs/dungeon_vendor.hpp"

namespace game {

std::unique_ptr<eng::Node2D> NpcObjectFactory::make_object(const ChunkObject& object, eng::Vec2 world_position) {
    switch (object.kind) {
        case ChunkObjectKind::VENDOR:
            return std::make_unique<DungeonVendor>(game_, theme_, scenes_);
        case ChunkObjectKind::CAPTIVE:
            return std::make_unique<CapturedVillager>(game_, theme_);
        case ChunkObjectKind::RESEARCHER:
            return std::make_unique<CapturedResearcher>(game_, theme_);
        default:
            // With no next factory the result is null, so callers must accept an empty pointer.
            return next_ ? next_->make_object(object, world_position) : nullptr;
    }
}

}  // namespace game
