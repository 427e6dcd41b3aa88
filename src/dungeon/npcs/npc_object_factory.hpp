#pragma once
// Makes the floor's characters for the lit view's rooms: the vendor, the captive villagers and the
// captured researcher. Every other object goes to the factory it wraps.
#include "floor/map_object_factory.hpp"

namespace game {

class Game;
class SceneCatalogue;
class ThemeManager;

class NpcObjectFactory final : public MapObjectFactory {
public:
    // All must outlive the characters made; the vendor opens his shop from `scenes`; `next` makes
    // the rest (none: stand-in markers).
    NpcObjectFactory(Game& game, ThemeManager& theme, const SceneCatalogue& scenes, MapObjectFactory* next = nullptr)
        : game_(game), theme_(theme), scenes_(scenes), next_(next) {}

    std::unique_ptr<eng::Node2D> make_object(const ChunkObject& object, eng::Vec2 world_position) override;

private:
    Game& game_;
    ThemeManager& theme_;
    const SceneCatalogue& scenes_;
    MapObjectFactory* next_;
};

}  // namespace game
