#pragma once
// A villager strolling about the village: at each tick of its timer it may take one tile's step in
// a random direction, unless a wall, a building or another body stands there. The step is made at
// once and the picture slides after it in the map's 17-pixel snaps; each villager's animation
// starts on a frame of its own so they do not move in step.
#include <cstdint>

#include "engine/math.hpp"
#include "engine/node2d.hpp"

namespace eng {
class AnimatedSprite;
class Rng;
class Area2D;
class Timer;
class Tween;
}  // namespace eng

namespace game {

class Game;
class MasterGridManager;

class VillageWalker final : public eng::Node2D {
public:
    static constexpr std::string_view SHEET = "Village/villager.png";
    static constexpr float TILE = 68;
    static constexpr float SLIDE_SNAP = 17;
    static constexpr double WANDER_CHANCE = 0.25;
    static constexpr double TIMER_PERIOD = 1.0;
    static constexpr float BODY_SIDE = 60;
    static constexpr int RESTING_FRAME = 1;  // shown while sliding

    // All must outlive the walker. `rng` is the village's own source for its strolls: how long the
    // player lingers in the village never shifts the gameplay draws that follow (floors, loot).
    VillageWalker(Game& game, const MasterGridManager& grid, eng::Rng& rng);
    ~VillageWalker() override;
    const char* type_name() const override { return "VillageWalker"; }

    // Its own layer, and what it will not step into: other villagers, the hero, the characters.
    std::uint32_t collision_mask() const;

    void _on_timer_timeout();
    void random_wander();
    eng::Vec2 get_new_position();
    bool blocked(eng::Vec2 target_pos) const;

    eng::AnimatedSprite* sprite() const { return sprite_; }
    eng::Area2D* body() const { return body_; }
    eng::Timer* timer() const { return timer_; }

protected:
    void ready() override;

private:
    Game& game_;
    const MasterGridManager& grid_;
    eng::Rng& rng_;
    eng::AnimatedSprite* sprite_ = nullptr;
    eng::Area2D* body_ = nullptr;
    eng::Timer* timer_ = nullptr;
    std::shared_ptr<eng::Tween> slide_;
};

}  // namespace game
