/*
 * Checks coroutine tasks that wait for time, signals or other tasks, and what cancels them. A task
 * runs at once up to its first wait; after that, stepping the scene tree or emitting a signal
 * resumes it, and a log shows the order. Member coroutines of a node belong to that node and are
 * cancelled with it, while the free functions here have no owner. Cancelling also travels along a
 * wait, from the waiting task to its child and from the child to the waiter. The steps are a
 * sixtieth of a second, so 0.1 s is six of them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

using namespace eng;

namespace {

// The coroutines reach the log through the node, so they must not resume once it is destroyed.
struct Owner : Node {
    std::vector<std::string>* log;
    explicit Owner(std::vector<std::string>* l) : Node("Owner"), log(l) {}
    Task<> wait_then_log(double s) {
        log->push_back("start");
        co_await wait(s);
        log->push_back("after");
    }
    Task<> await_signal(Signal<int>& sig) {
        int v = co_await sig;
        log->push_back("got " + std::to_string(v));
    }
};

Task<int> child_value(double s) {
    co_await wait(s);
    co_return 42;
}

Task<> parent_of(std::vector<std::string>& log, double s) {
    int v = co_await child_value(s);
    log.push_back("child " + std::to_string(v));
}

}  // namespace

TEST(Task, StartsEagerlyAndResumesAfterWait) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* o = tree.root()->add<Owner>(&log);
    auto t = o->wait_then_log(0.5);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    // Half a second is 30 steps: after 29 the task still waits, and the next one resumes it.
    for (int i = 0; i < 29; ++i) tree.step(PHYSICS_DT);
    EXPECT_EQ(log.size(), 1u);
    tree.step(PHYSICS_DT);
    EXPECT_EQ(log.size(), 2u);
    EXPECT_TRUE(t.is_done());
}

TEST(Task, OwnerDestructionCancelsWithoutResuming) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* o = tree.root()->add<Owner>(&log);
    auto t = o->wait_then_log(0.1);
    // Asked for while the 0.1 s wait is still running; the 20 steps go well past the time it would
    // have ended.
    o->queue_free();
    for (int i = 0; i < 20; ++i) tree.step(PHYSICS_DT);
    EXPECT_EQ(log, (std::vector<std::string>{"start"}));
    EXPECT_TRUE(t.is_cancelled());
}

TEST(Task, SignalAwaitResumesAfterEarlierListenersWithArgs) {
    SceneTree tree;
    std::vector<std::string> log;
    Signal<int> sig;
    sig.connect([&](int v) { log.push_back("first " + std::to_string(v)); });
    auto* o = tree.root()->add<Owner>(&log);
    // The wait takes its place in the connection order, between the two listeners.
    auto t = o->await_signal(sig);
    sig.connect([&](int v) { log.push_back("later " + std::to_string(v)); });
    sig.emit(7);
    EXPECT_EQ(log, (std::vector<std::string>{"first 7", "got 7", "later 7"}));
}

TEST(Task, DestroyedSignalCancelsWaiter) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* o = tree.root()->add<Owner>(&log);
    // Declared outside the block so that its state can be read after the signal has died.
    Task<> t;
    {
        Signal<int> sig;
        t = o->await_signal(sig);
    }
    EXPECT_TRUE(t.is_cancelled());
    // A cancelled task also leaves its owner's list.
    EXPECT_EQ(o->owned_task_count(), 0u);
}

TEST(Task, AwaitsChildTaskValue) {
    SceneTree tree;
    std::vector<std::string> log;
    auto t = parent_of(log, 0.1);
    for (int i = 0; i < 10; ++i) tree.step(PHYSICS_DT);
    EXPECT_EQ(log, (std::vector<std::string>{"child 42"}));
    EXPECT_TRUE(t.is_done());
}

namespace {
// The tag is taken by value, so the coroutine frame keeps its own copy after the caller's
// temporary is gone. The signal and the log are references and must outlive the wait.
Task<> log_on(Signal<>& s, std::vector<std::string>& log, std::string tag) {
    co_await s;
    log.push_back(tag);
}

struct Holder : Node {
    using Node::Node;
    std::vector<std::string>* log = nullptr;
    Task<> run_child_forever() {
        co_await forever();
        log->push_back("parent resumed");
    }
    // Static, so there is no node for it to belong to; only its waiter ties it to one.
    static Task<> forever() {
        Signal<> never;
        co_await never;  // never emitted; the signal dies with the frame
    }
    Task<> free_self_then_continue() {
        co_await next_frame();
        // Takes the node out of the tree and into a local pointer, so the reset below destroys it
        // at that very point. Nothing after the reset may touch a member.
        std::unique_ptr<Node> me = parent()->remove_child(this);
        me.reset();  // destroys the owner while its own task is running
        co_return;   // the frame is reaped after it suspends or ends
    }
};
}  // namespace

TEST(Task, TasksWaitingOnOneEmitResumeInWaitOrderAmongListeners) {
    SceneTree tree;
    std::vector<std::string> log;
    Signal<> s;
    auto t1 = log_on(s, log, "task1");
    s.connect([&] { log.push_back("listener"); });
    auto t2 = log_on(s, log, "task2");
    s.emit();
    // Both tasks used up their waits in the first emit, so only the plain listener logs again.
    s.emit();  // each wait is one-shot
    EXPECT_EQ(log, (std::vector<std::string>{"task1", "listener", "task2", "listener"}));
}

namespace {
// Coroutine lambdas must outlive their frames (captures live in the closure), so the
// tests use free functions.
Task<> log_after(WaitAwaiter w, std::vector<std::string>& log, std::string tag) {
    co_await w;
    log.push_back(tag);
}
// Takes the child by reference: the caller keeps the task and must keep it alive while this one
// waits.
Task<> await_and_log(Task<>& child, std::vector<std::string>& log) {
    co_await child;
    log.push_back("waiter resumed");
}
Task<> push_after(double s, std::vector<int>& order, int i) {
    co_await wait(s);
    order.push_back(i);
}
}  // namespace

TEST(Task, NextFrameAndPausableWaits) {
    SceneTree tree;
    std::vector<std::string> log;
    auto nf = log_after(next_frame(), log, "next");
    auto pw = log_after(wait_pausable(2 * PHYSICS_DT), log, "pausable");
    auto aw = log_after(wait(2 * PHYSICS_DT), log, "always");
    EXPECT_TRUE(log.empty());
    tree.set_paused(true);
    tree.step(PHYSICS_DT);
    // Waiting for the next frame ignores the pause.
    EXPECT_EQ(log, (std::vector<std::string>{"next"}));
    for (int i = 0; i < 5; ++i) tree.step(PHYSICS_DT);
    // The plain wait counted its two steps during the pause; the pausable one has not moved, and
    // needs the two unpaused steps below.
    EXPECT_EQ(log, (std::vector<std::string>{"next", "always"}));
    tree.set_paused(false);
    tree.step(PHYSICS_DT);
    tree.step(PHYSICS_DT);
    EXPECT_EQ(log, (std::vector<std::string>{"next", "always", "pausable"}));
}

TEST(Task, CancellingOwnerOfWaiterCancelsUnownedChildAndViceVersa) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* h = tree.root()->add<Holder>("H");
    h->log = &log;
    auto t = h->run_child_forever();
    h->queue_free();
    tree.step(PHYSICS_DT);
    // Freeing the node cancels the parent task, though it was waiting on a child the node doesn't
    // own.
    EXPECT_TRUE(t.is_cancelled());
    EXPECT_TRUE(log.empty());

    // A child that is cancelled takes its waiter with it.
    auto* owner_of_child = tree.root()->add<Holder>("C");
    owner_of_child->log = &log;
    Task<> child = owner_of_child->run_child_forever();
    // This waiter has no owner, so it can only be cancelled through the child it waits on.
    auto waiter = await_and_log(child, log);
    owner_of_child->queue_free();
    tree.step(PHYSICS_DT);
    EXPECT_TRUE(waiter.is_cancelled());
    EXPECT_TRUE(log.empty());
}

TEST(Task, OwnerDestroyedByItsOwnRunningTask) {
    SceneTree tree;
    auto* h = tree.root()->add<Holder>("H");
    auto t = h->free_self_then_continue();
    tree.step(PHYSICS_DT);
    tree.step(PHYSICS_DT);
    EXPECT_EQ(tree.root()->child_count(), 0u);
    // The body gets as far as its co_return, yet the task counts as cancelled because its owner
    // died while it ran.
    EXPECT_TRUE(t.is_cancelled());
}

TEST(Task, TenThousandWaitsResumeInDueThenArrivalOrder) {
    SceneTree tree;
    std::vector<int> order;
    std::vector<Task<>> tasks;
    for (int i = 0; i < 10000; ++i) {
        // Delays of 0, 1 and 2 steps in turn, so tasks due together were not started next to each
        // other.
        tasks.push_back(push_after((i % 3) * PHYSICS_DT, order, i));
    }
    for (int f = 0; f < 3; ++f) tree.step(PHYSICS_DT);
    ASSERT_EQ(order.size(), 10000u);
    for (std::size_t k = 1; k < order.size(); ++k) {
        // Numbers rise within one delay, and a shorter delay comes first: 0, 3, 6 up to 9999, then
        // 1, 4 and so on, then 2, 5 and so on.
        int a = order[k - 1], b = order[k];
        ASSERT_TRUE(a % 3 < b % 3 || (a % 3 == b % 3 && a < b)) << a << " before " << b;
    }
}
