#pragma once
// An actor spawner of a room of the lit floor view. As it enters play it makes its removal draw; on
// spawn_dungeon_actors (the lit view's floor is built) one that was kept puts one actor drawn from
// its pool beside itself, at its own position. Every spawner frees itself on that event: one actor
// per spawner, one spawn per floor.
#include <memory>

#include "core/actor_pool.hpp"
#include "dungeon/enemies/actor_scenes.hpp"
#include "engine/math.hpp"
#include "engine/node2d.hpp"

namespace game {

class ActorSpawner final : public eng::Node2D {
public:
    static constexpr double DEFAULT_REMOVAL_CHANCE = 25.0;

    explicit ActorSpawner(const ActorSceneServices& services);
    const char* type_name() const override { return "ActorSpawner"; }

    // ---- set in the scene --------------------------------------------------------------------------
    // The default pool is loaded when none is set before the spawner enters play.
    std::shared_ptr<const ActorPool> actor_pool;
    bool ignore_floor_override = false;
    double base_removal_chance = DEFAULT_REMOVAL_CHANCE;  // percent

    bool removed() const { return removed_; }

    // One actor at `new_position` (the spawner's own position by default), then the spawner frees
    // itself; nothing is made by a removed spawner, one leaving play, or without a pool.
    void spawn_actor();
    void spawn_actor(eng::Vec2 new_position);

    // The shared removal step: a draw uniform in [1, 100] that is at most the chance removes.
    static bool removal_draw(eng::Rng& rng, double chance);

protected:
    void enter_tree() override;
    void ready() override;

private:
    ActorSceneServices services_;
    bool removed_ = false;
    bool spawned_ = false;
};

}  // namespace game
