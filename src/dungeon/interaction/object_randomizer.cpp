/*
 * Draws a number and queues the root for deletion when the draw is within the chance.
 */
#include "dungeon/interaction/object_randomizer.hpp"

#include "engine/random.hpp"

namespace game {

double ObjectRandomizer::removal_draw(eng::Rng& rng) {
    // A randf of 0.2 gives 20.8, which a chance of 25 removes.
    return 1.0 + rng.randf() * 99.0;
}

bool ObjectRandomizer::maybe_remove_object() {
    if (removal_draw(rng_) > remove_chance) return false;
    if (root) root->queue_free();
    return true;
}

}  // namespace game
