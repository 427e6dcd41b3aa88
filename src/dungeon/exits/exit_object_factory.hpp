#pragma once
// Makes the floor's ways out for the lit view's rooms: stairs (an arrival point where the chunk
// marks one) and the portal. Every other object goes to the factory it wraps.
#include "floor/map_object_factory.hpp"

namespace game {

class FloorEventManager;
class Game;
class ThemeManager;
class MasterGridManager;

class ExitObjectFactory final : public MapObjectFactory {
public:
    // All must outlive the objects made; `next` makes the rest (none: stand-in markers).
    ExitObjectFactory(Game& game, ThemeManager& theme, FloorEventManager& floor_events, MasterGridManager& grid,
                      MapObjectFactory* next = nullptr)
        : game_(game), theme_(theme), floor_events_(floor_events), grid_(grid), next_(next) {}

    std::unique_ptr<eng::Node2D> make_object(const ChunkObject& object, eng::Vec2 world_position) override;

private:
    Game& game_;
    ThemeManager& theme_;
    FloorEventManager& floor_events_;
    MasterGridManager& grid_;
    MapObjectFactory* next_;
};

}  // namespace game
