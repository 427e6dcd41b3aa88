/*
 * Builds the stairs or portal a chunk object calls for and passes other kinds along a chain of
 * factories.
 */
#include "dungeon/exits/exit_object_factory.hpp"

#include "dungeon/exits/portal.hpp"
#include "dungeon/exits/stairs.hpp"

namespace game {

std::unique_ptr<eng::Node2D> ExitObjectFactory::make_object(const ChunkObject& object, eng::Vec2 world_position) {
    switch (object.kind) {
        case ChunkObjectKind::STAIRS:
            return std::make_unique<Stairs>(game_, theme_, floor_events_, grid_, object.arrival_marker);
        case ChunkObjectKind::PORTAL:
            return std::make_unique<Portal>(game_, theme_);
        default:
            // At the chain's end an unhandled kind gives null.
            return next_ ? next_->make_object(object, world_position) : nullptr;
    }
}

}  // namespace game
