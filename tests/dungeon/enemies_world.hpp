#pragma once
// A standing floor with its real enemy actors, for the enemies' tests: the actors found, all but
// the ones a test keeps cleared away, and an actor put where a test needs it.
#include <vector>

#include "dungeon/enemies/enemy_actor.hpp"
#include "hero_world.hpp"

namespace dungeon_test {

struct EnemiesWorld : HeroWorld {
    EnemiesWorld() { keep_enemies = true; }
    std::vector<game::EnemyActor*> actors() {
        std::vector<game::EnemyActor*> out;
        for (eng::Node* n : driver->tree().get_nodes_in_group("enemy_actor"))
            if (auto* a = dynamic_cast<game::EnemyActor*>(n); a && !a->is_queued_for_deletion() && !a->is_boss)
                out.push_back(a);
        return out;
    }
    // Keeps `keep` actors of the floor and frees the rest (a frame passes).
    std::vector<game::EnemyActor*> keep_actors(std::size_t keep) {
        std::vector<game::EnemyActor*> all = actors();
        for (std::size_t i = keep; i < all.size(); ++i) all[i]->queue_free();
        all.resize(std::min(keep, all.size()));
        driver->step();
        return all;
    }
    eng::Vec2 hero_at() { return hero()->global_position(); }
    // The actor onto the hero's tile, or `tiles` tiles beside it; overlaps show a tick later.
    void put(game::EnemyActor& a, eng::Vec2 tiles = {}) {
        a.set_global_position(hero_at() + tiles * game::EnemyActor::TILE_SIZE);
        a.nav_component().set_global_position(a.global_position());
    }
    bool in_state(game::GameState::State s) { return state() == s; }
};

}  // namespace dungeon_test
