/*
 * Reuses one gathering of step blockers until the tree, its frame or its structure version
 * differs, and patches moved actors in between.
 */
#include "dungeon/enemies/occupants_cache.hpp"

#include "engine/scene_tree.hpp"

namespace game {

const NavOccupants& NavOccupantsCache::get(eng::SceneTree& tree) {
    if (tree_ != &tree || frame_ != tree.frame() || version_ != tree.structure_version()) {
        occupants_ = NavOccupants::from_tree(tree);
        tree_ = &tree;
        frame_ = tree.frame();
        version_ = tree.structure_version();
    }
    return occupants_;
}

void NavOccupantsCache::actor_moved(NavActor actor, eng::Vec2 to) {
    // An actor missing from the gathering is not added.
    for (NavActorPosition& e : occupants_.enemies)
        if (e.actor == actor) e.position = to;
}

}  // namespace game
