#pragma once
// The village's characters and its quest board: each stands on one tile, blocks it, and opens its
// window by path through the scene catalogue when the hero uses it from a neighbouring tile in
// state EXPLORE. A window nobody has built yet logs and opens nothing. The bagman also marks the
// first talk in the village and lets the village exits appear.
#include <string>
#include <string_view>

#include "engine/node2d.hpp"

namespace eng {
class Area2D;
class AnimatedSprite;
}  // namespace eng

namespace game {

class Game;
class InteractComponent;
class SceneCatalogue;
class ThemeManager;

class VillageActor final : public eng::Node2D {
public:
    // The layer walkers look at when they test a tile: the village's standing bodies.
    static constexpr std::uint32_t BODY_LAYER = 1u << 6;
    static constexpr float BODY_SIDE = 60;

    // One row per character: what it is called in the scene, its picture sheet, its prompt, the
    // window it opens and whether it is the bagman.
    struct Row {
        std::string_view name;
        std::string_view sheet;
        std::string_view prompt;
        std::string_view overlay_scene;
        bool bagman = false;
    };

    // All must outlive the actor.
    VillageActor(Game& game, ThemeManager& theme, const SceneCatalogue& scenes, const Row& row);
    const char* type_name() const override { return "VillageActor"; }

    const std::string& vendor_overlay_scene() const { return vendor_overlay_scene_; }
    InteractComponent* interact_component() const { return interact_component_; }
    eng::Area2D* body() const { return body_; }
    eng::AnimatedSprite* sprite() const { return sprite_; }

    // Present: drawn, blocking and answering the hero; absent: none of it.
    void set_active(bool active);
    bool active() const { return active_; }

    // What a use does; the interaction component calls it.
    void _interact();

protected:
    void ready() override;

private:
    Game& game_;
    const SceneCatalogue& scenes_;
    std::string vendor_overlay_scene_;
    bool bagman_;
    bool active_ = true;
    eng::AnimatedSprite* sprite_ = nullptr;
    eng::Area2D* body_ = nullptr;
    InteractComponent* interact_component_ = nullptr;
};

}  // namespace game
