/*
 * Pins down the order of work within one SceneTree frame and how frame time turns into fixed
 * physics ticks. Nodes, an updatable, a task and the draw callback append to one global log, which
 * the order tests clear first and then compare with the expected sequence. The remaining tests
 * count ticks and frames instead.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/clock.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

namespace {
std::vector<std::string> g_log;

struct Phases : Node {
    using Node::Node;
    int physics = 0;
    bool free_in_process = true;
    void physics_process(double) override {
        ++physics;
        g_log.push_back("physics");
    }
    void process(double) override {
        g_log.push_back("process");
        // Only asks for the removal. The node leaves the tree later in the frame, which is why
        // "free" is logged after "task".
        if (free_in_process) queue_free();
    }
    void exit_tree() override { g_log.push_back("free"); }
};

struct Updatable : FrameUpdatable {
    void advance(double, bool) override { g_log.push_back("timers"); }
};

// Logs only after it has been resumed, so its entry marks the point in the frame where waiting
// tasks run.
Task<> task_step() {
    co_await next_frame();
    g_log.push_back("task");
}
}  // namespace

TEST(FrameLoop, PhasesRunInOrder) {
    g_log.clear();
    SceneTree tree;
    tree.root()->add<Phases>("P");
    Updatable u;
    tree.add_updatable(&u);
    tree.on_draw = [] { g_log.push_back("draw"); };
    auto t = task_step();
    tree.step(PHYSICS_DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"physics", "process", "timers", "task", "free", "draw"}));
    // The updatable is destroyed before the tree, being declared after it, so it is taken out
    // while the tree still exists.
    tree.remove_updatable(&u);
}

// A tasks-only frame passes time and runs the due tasks and the frees, and nothing else.
TEST(FrameLoop, TasksOnlyFramesRunNoNodeWork) {
    g_log.clear();
    SceneTree tree;
    auto* n = tree.root()->add<Phases>("P");
    Updatable u;
    tree.add_updatable(&u);
    tree.on_draw = [] { g_log.push_back("draw"); };
    auto t = task_step();
    // Queued before the step, since process does not run in a tasks-only frame and could not ask
    // for it.
    n->queue_free();
    tree.step_tasks(PHYSICS_DT);
    EXPECT_EQ(g_log, (std::vector<std::string>{"task", "free"}));
    EXPECT_EQ(tree.frame(), 1u);
    EXPECT_DOUBLE_EQ(tree.time(), PHYSICS_DT);
    tree.remove_updatable(&u);
}

TEST(FrameLoop, FixedPhysicsTicksFollowFrameTime) {
    SceneTree tree;
    auto* n = tree.root()->add<Phases>("P");
    n->free_in_process = false;
    // Frames of 1/30 s give two ticks each; tiny frames accumulate to one.
    tree.step(2 * PHYSICS_DT);
    EXPECT_EQ(n->physics, 2);
    // Four quarter ticks add up to one whole tick, so the count goes from 2 to 3: time left over
    // from a frame is carried to the next.
    for (int i = 0; i < 4; ++i) tree.step(PHYSICS_DT / 4);
    EXPECT_EQ(n->physics, 3);
}

TEST(FrameLoop, RunStopsOnPredicateOrQuit) {
    SceneTree tree;
    VirtualClock clock;
    tree.run(clock, [&] { return tree.frame() < 10; });
    EXPECT_EQ(tree.frame(), 10u);
    EXPECT_NEAR(tree.time(), 10 * PHYSICS_DT, 1e-9);
    struct Quitter : Node {
        using Node::Node;
        void process(double) override { tree()->quit(3); }
    };
    tree.root()->add<Quitter>("Q");
    // This predicate never ends the run, so quit has to. The frame that quits is still counted,
    // giving 10 + 1 = 11, and the exit code comes from its argument.
    tree.run(clock, [] { return true; });
    EXPECT_EQ(tree.frame(), 11u);
    EXPECT_EQ(tree.exit_code(), 3);
}
