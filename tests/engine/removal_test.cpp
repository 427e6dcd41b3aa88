#include <gtest/gtest.h>

#include <memory>

#include "engine/console.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

// Exit handlers run in the middle of a removal; removing a node of that same removal from
// there would free nodes the removal is still walking.
TEST(Removal, NodesOfARunningRemovalCannotBeRemovedAgain) {
    struct Case {
        const char* what;
        const char* target;  // removed from the exit handler of Parent/Child
    };
    const Case cases[] = {
        {"the exiting node itself", "Child"}, {"its parent", "Parent"}, {"its whole branch", "Holder"}};
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        ConsoleCapture capture;
        SceneTree tree;
        auto* holder = tree.root()->add<Node>("Holder");
        auto* parent = holder->add<Node>("Parent");
        auto* child = parent->add<Node>("Child");
        Node* target = tree.root()->find_child(k.target);
        ASSERT_TRUE(target);
        std::unique_ptr<Node> taken;
        child->tree_exiting.connect([&] { taken = target->parent()->remove_child(target); });

        std::unique_ptr<Node> out = holder->remove_child(parent);
        ASSERT_TRUE(out);
        EXPECT_FALSE(taken);
        EXPECT_TRUE(capture.contains("part of a removal already under way"));
        EXPECT_FALSE(child->is_inside_tree());
        EXPECT_FALSE(parent->is_inside_tree());
        EXPECT_EQ(holder->child_count(), 0u);
        EXPECT_TRUE(holder->is_inside_tree());
        // Once the removal is over, the same call works.
        tree.root()->remove_child(holder).reset();
        EXPECT_EQ(tree.root()->child_count(), 0u);
    }
}

TEST(Removal, QueuedNodeFreedByAnotherQueuedNodesExitIsSkipped) {
    SceneTree tree;
    auto* a = tree.root()->add<Node>("A");
    auto* b = tree.root()->add<Node>("B");
    a->tree_exiting.connect([&] { tree.root()->remove_child(b).reset(); });
    a->queue_free();
    b->queue_free();
    tree.step(1.0 / 60);
    EXPECT_EQ(tree.root()->child_count(), 0u);
}
