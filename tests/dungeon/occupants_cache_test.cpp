// The step blockers the actors share: gathered once per frame, an actor's own step written in at
// once, and gathered afresh in the next frame or once the tree changes.
#include <gtest/gtest.h>

#include "dungeon/enemies/occupants_cache.hpp"
#include "engine/node2d.hpp"
#include "engine/scene_tree.hpp"

namespace {

TEST(NavOccupantsCache, OneGatheringAFrameFollowsTheActorsStepsAndRenewsWithTheTree) {
    eng::SceneTree tree;
    auto* a = tree.root()->add<eng::Node2D>("A");
    auto* b = tree.root()->add<eng::Node2D>("B");
    for (eng::Node2D* n : {a, b}) n->add_to_group("enemy_actor");
    a->set_position({34, 34});
    b->set_position({102, 34});
    tree.step(1.0 / 60);

    game::NavOccupantsCache cache;
    const game::NavOccupants& first = cache.get(tree);
    ASSERT_EQ(first.enemies.size(), 2u);
    // Moved by its own step: the shared list follows it within the frame.
    a->set_position({34, 102});
    cache.actor_moved(static_cast<const eng::Node*>(a), {34, 102});
    EXPECT_EQ(cache.get(tree).enemies[0].position, (eng::Vec2{34, 102}));
    // Moved otherwise: seen from the next frame on.
    b->set_position({170, 34});
    EXPECT_EQ(cache.get(tree).enemies[1].position, (eng::Vec2{102, 34}));
    tree.step(1.0 / 60);
    EXPECT_EQ(cache.get(tree).enemies[1].position, (eng::Vec2{170, 34}));
    // A door entering the tree is seen at once.
    auto* door = tree.root()->add<eng::Node2D>("Door");
    door->add_to_group("door");
    EXPECT_EQ(cache.get(tree).doors.size(), 1u);
}

}  // namespace
