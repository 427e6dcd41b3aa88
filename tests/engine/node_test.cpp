/*
 * Exercises the life of scene tree nodes: entering and leaving the tree, freeing, groups, paths,
 * reparenting, pausing, transforms and changes made while the tree is being walked. Probe nodes
 * append their callbacks to one shared log and count their process calls, so a test performs some
 * tree operations and then compares the log or the counts with exact values. The fixture gives
 * each test its own tree and an empty log, and frame() advances that tree by one step. Tests that
 * care only about later events clear the log again once their nodes are set up.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/node2d.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

namespace {
// Kept outside the nodes because a freed Probe can no longer be asked what happened to it. The
// fixture's tree outlives the test body, so Probes that die with it still write here; SetUp clears
// those lines before the next test.
std::vector<std::string> g_log;

struct Probe : Node2D {
    using Node2D::Node2D;
    int processed = 0;
    void enter_tree() override { g_log.push_back("enter " + name()); }
    void ready() override { g_log.push_back("ready " + name()); }
    void exit_tree() override { g_log.push_back("exit " + name()); }
    void process(double) override { ++processed; }
    // Separates being destroyed from merely leaving the tree: a removed branch whose owner still
    // holds it logs "exit" but no "free".
    ~Probe() override { g_log.push_back("free " + name()); }
};

struct NodeTest : ::testing::Test {
    SceneTree tree;
    void SetUp() override { g_log.clear(); }
    void frame() { tree.step(PHYSICS_DT); }
};
}  // namespace

TEST_F(NodeTest, EnterDownReadyUpExitChildrenFirst) {
    auto a = std::make_unique<Probe>("A");
    // add returns the new child, so the chained call puts C under B, not beside it. The branch is
    // built outside the tree, and the callbacks come only when A is added to the root.
    a->add<Probe>("B")->add<Probe>("C");
    Node* na = tree.root()->add_child(std::move(a));
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "enter B", "enter C", "ready C", "ready B", "ready A"}));
    g_log.clear();
    // The returned pointer owns the whole branch. Dropping it here would destroy the nodes, add
    // "free" lines to the log and leave nothing to put back below.
    auto owned = tree.root()->remove_child(na);
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit C", "exit B", "exit A"}));
    g_log.clear();
    tree.root()->add_child(std::move(owned));  // ready runs only once per node
    EXPECT_EQ(g_log, (std::vector<std::string>{"enter A", "enter B", "enter C"}));
}

TEST_F(NodeTest, QueueFreeAtEndOfFrameChildrenFirstAndTwiceIsHarmless) {
    auto* a = tree.root()->add<Probe>("A");
    auto* b = a->add<Probe>("B");
    // The child is queued before its parent and the parent twice, so B could be freed both by
    // itself and with A. The expected log has one exit and one free for each node.
    b->queue_free();
    a->queue_free();
    a->queue_free();
    g_log.clear();
    EXPECT_EQ(tree.root()->child_count(), 1u);  // nothing goes before the frame ends
    frame();
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit B", "free B", "exit A", "free A"}));
    EXPECT_EQ(tree.root()->child_count(), 0u);
}

TEST_F(NodeTest, QueuedNodeIsNotProcessedAndFreedNodeLeavesItsGroups) {
    auto* a = tree.root()->add<Probe>("A");
    auto* b = tree.root()->add<Probe>("B");
    a->add_to_group("enemy_actor");
    b->add_to_group("enemy_actor");
    frame();
    EXPECT_EQ(a->processed, 1);
    a->queue_free();
    // a is destroyed at the end of this frame, so nothing after it may dereference a. The checks
    // go through b's count and the group's list of pointers.
    frame();
    EXPECT_EQ(b->processed, 2);
    EXPECT_EQ(tree.get_nodes_in_group("enemy_actor"), (std::vector<Node*>{b}));
}

TEST_F(NodeTest, GroupsInTreeOrderNamesAndPaths) {
    auto* x = tree.root()->add<Node>("X");
    auto* y = tree.root()->add<Node>("Y");
    auto* x1 = x->add<Node>("Item");
    auto* x2 = x->add<Node>("Item");  // duplicate sibling names get a suffix
    EXPECT_EQ(x2->name(), "Item2");
    // The nodes join in the reverse of their tree order, so the expected x1, x2, y cannot come
    // from the order of joining.
    for (Node* n : {y, x2, x1}) n->add_to_group("chest");
    EXPECT_EQ(tree.get_nodes_in_group("chest"), (std::vector<Node*>{x1, x2, y}));
    EXPECT_EQ(x2->get_path(), "/root/X/Item2");
    // A relative path starts at the node it is called on: from Y, ".." is the root, then X, then
    // Item2. A leading "/root" starts at the top instead, and a name that matches nothing gives
    // null.
    EXPECT_EQ(y->get_node("../X/Item2"), x2);
    EXPECT_EQ(x1->get_node("/root/Y"), y);
    EXPECT_EQ(y->get_node("Nope"), nullptr);
    x2->set_unique_name(true);
    EXPECT_EQ(y->get_node("%Item2"), x2);
}

TEST_F(NodeTest, ReparentKeepsObjectAndOrder) {
    auto* a = tree.root()->add<Probe>("A");
    auto* b = tree.root()->add<Probe>("B");
    auto* c = a->add<Probe>("C");
    g_log.clear();
    // A move logs exit and enter but neither ready nor free, which shows that the same object was
    // kept.
    c->reparent(b);
    EXPECT_EQ(c->parent(), b);
    EXPECT_EQ(g_log, (std::vector<std::string>{"exit C", "enter C"}));
    // The tree is now root, B, C, A from the top down, so putting B under A would close a loop.
    // The refused call leaves B where it was, under the root.
    a->reparent(c);
    EXPECT_EQ(a->parent(), c);
    b->reparent(a);  // b is an ancestor of a: refused
    EXPECT_EQ(b->parent(), tree.root());
}

TEST_F(NodeTest, PauseStopsPausableNodesOnly) {
    auto* normal = tree.root()->add<Probe>("Normal");
    auto* always = tree.root()->add<Probe>("Always");
    always->set_process_mode(ProcessMode::ALWAYS);
    auto* child = always->add<Probe>("Child");  // inherits ALWAYS
    tree.set_paused(true);
    frame();
    frame();
    EXPECT_EQ(normal->processed, 0);
    EXPECT_EQ(always->processed, 2);
    EXPECT_EQ(child->processed, 2);
    tree.set_paused(false);
    frame();
    EXPECT_EQ(normal->processed, 1);
}

TEST_F(NodeTest, NodesAddedDuringProcessStartNextFrame) {
    struct Spawner : Node {
        using Node::Node;
        Probe* spawned = nullptr;
        void process(double) override {
            // The guard limits this to one child, so spawned still points at the same node when
            // the second frame is checked.
            if (!spawned) spawned = add<Probe>("Spawned");
        }
    };
    auto* s = tree.root()->add<Spawner>("S");
    frame();
    ASSERT_NE(s->spawned, nullptr);
    EXPECT_EQ(s->spawned->processed, 0);
    frame();
    EXPECT_EQ(s->spawned->processed, 1);
}

TEST_F(NodeTest, NodeDestroyedDuringWalkIsSkipped) {
    struct Killer : Node {
        using Node::Node;
        Node* victim = nullptr;
        void process(double) override {
            if (victim) {
                auto gone = parent()->remove_child(victim);  // destroyed now, mid-walk
                victim = nullptr;
            }
        }
    };
    // K is added before V so that the walk reaches K first and V is destroyed while its own turn
    // is still to come.
    auto* k = tree.root()->add<Killer>("K");
    k->victim = tree.root()->add<Probe>("V");
    frame();  // must not touch V after it is gone
    EXPECT_EQ(tree.root()->child_count(), 1u);
}

TEST_F(NodeTest, Node2DGlobalTransformAndDump) {
    auto* a = tree.root()->add<Node2D>("A");
    a->set_position({10, 20});
    a->set_scale({2, 2});
    auto* b = a->add<Node2D>("B");
    b->set_position({5, 5});
    // The parent's scale applies to the child's offset before the parent's position is added: 10 +
    // 2 * 5 = 20 and 20 + 2 * 5 = 30. Setting a global position runs this backwards: (30 - 10) / 2
    // = 10 and (40 - 20) / 2 = 10.
    EXPECT_EQ(b->global_position(), (Vec2{20, 30}));
    b->set_global_position({30, 40});
    EXPECT_EQ(b->position(), (Vec2{10, 10}));
    a->hide();
    EXPECT_FALSE(b->is_visible_in_tree());
    std::string dump = tree.dump_tree();
    EXPECT_NE(dump.find("  A (Node2D) pos=(10,20) visible=false"), std::string::npos) << dump;
    EXPECT_NE(dump.find("    B (Node2D)"), std::string::npos) << dump;
}

TEST_F(NodeTest, GroupLookupDuringTheWalkLeavesTheWalkAlone) {
    struct Spawner : Node {
        using Node::Node;
        std::vector<Probe*> spawned;
        void process(double) override {
            auto* p = tree()->root()->add<Probe>("Late");
            p->add_to_group("late");
            spawned.push_back(p);
        }
    };
    struct Looker : Node {
        using Node::Node;
        std::size_t seen = 0;
        void process(double) override { seen = tree()->get_nodes_in_group("late").size(); }
    };
    // The order of adding matters: the walk has to spawn in S, look the group up in L, and only
    // then come to Early.
    auto* s = tree.root()->add<Spawner>("S");
    auto* l = tree.root()->add<Looker>("L");
    auto* early = tree.root()->add<Probe>("Early");
    frame();
    EXPECT_EQ(l->seen, 1u);             // the lookup sees the node added this frame...
    EXPECT_EQ(early->processed, 1);     // ...without re-walking nodes already processed
    EXPECT_EQ(s->spawned[0]->processed, 0);  // and the new node starts next frame
    frame();
    EXPECT_EQ(early->processed, 2);
    EXPECT_EQ(s->spawned[0]->processed, 1);
}

TEST_F(NodeTest, ChildrenAddedByExitHandlersLeaveWithTheirBranch) {
    struct Adder : Node {
        using Node::Node;
        Node* grown = nullptr;
        void exit_tree() override {
            if (!grown) grown = parent()->add<Node>("Grown");  // a sibling, under a node still leaving
        }
    };
    auto* branch = tree.root()->add<Node>("Branch");
    auto* adder = branch->add<Adder>("Adder");
    // held keeps the branch alive, including the node that Adder's exit handler adds during this
    // call, so the pointers can still be read below.
    auto held = tree.root()->remove_child(branch);
    ASSERT_NE(adder->grown, nullptr);
    EXPECT_FALSE(adder->grown->is_inside_tree());
    EXPECT_FALSE(branch->is_inside_tree());
    // Putting the branch back under one of its own nodes would loop the tree: refused.
    eng::ConsoleCapture cap;
    EXPECT_EQ(adder->grown->add_child(std::move(held)), nullptr);
    EXPECT_TRUE(cap.contains("own descendant"));
}
