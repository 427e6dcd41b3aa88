/*
 * Turns a spot in a room into at most one enemy. Entering the tree settles the pool and the
 * removal draw, ready subscribes to the spawn signal, and the spawn draws a scene path and adds
 * the actor as a sibling.
 */
#include "dungeon/enemies/actor_spawner.hpp"

#include <fmt/format.h>

#include "core/game.hpp"
#include "core/resource_cache.hpp"
#include "core/signal_bus.hpp"
#include "dungeon/enemies/enemy_actor.hpp"
#include "dungeon/floor_events/floor_event_manager.hpp"
#include "engine/console.hpp"
#include "engine/random.hpp"

namespace game {

ActorSpawner::ActorSpawner(const ActorSceneServices& services) : eng::Node2D("ActorSpawner"), services_(services) {}

bool ActorSpawner::removal_draw(eng::Rng& rng, double chance) {
    // With a chance of 25, a randf of 0.24 gives 24.76 and removes, while 0.25 gives 25.75 and
    // keeps; a chance below 1 never removes.
    return 1.0 + rng.randf() * 99.0 <= chance;
}

void ActorSpawner::enter_tree() {
    if (!actor_pool) actor_pool = services_.game.resources().get<ActorPool>(ActorPool::DEFAULT_POOL);
    removed_ = removal_draw(services_.game.rng(), base_removal_chance);
    if (removed_) queue_free();
}

void ActorSpawner::ready() {
    services_.game.signal_bus().spawn_dungeon_actors.connect([this] { spawn_actor(); }, this);
}

void ActorSpawner::spawn_actor() {
    spawn_actor(position());
}

void ActorSpawner::spawn_actor(eng::Vec2 new_position) {
    if (spawned_ || is_queued_for_deletion() || !parent()) return;
    spawned_ = true;
    // A flavoured floor's pool stands in for the spawner's own unless the spawner keeps its own.
    std::shared_ptr<const ActorPool> pool = actor_pool;
    if (!ignore_floor_override && services_.floor_events)
        if (const auto& floor_pool = services_.floor_events->active_floor_config().actor_pool) pool = floor_pool;
    if (!removed_ && pool) {
        if (const auto scene = pool->get_random_actor(services_.game.rng())) {
            if (auto actor = instantiate_actor(services_, *scene)) {
                // Set before add_child, so the actor enters the tree already in place; as a
                // sibling it shares the spawner's coordinate space.
                actor->set_position(new_position);
                parent()->add_child(std::move(actor));
            } else {
                eng::log_warn("ActorSpawner", fmt::format("\"{}\" is no actor scene; nothing spawned", *scene));
            }
        }
    }
    queue_free();
}

}  // namespace game
