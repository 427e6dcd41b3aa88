#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

using namespace eng;

namespace {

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
    auto t = o->await_signal(sig);
    sig.connect([&](int v) { log.push_back("later " + std::to_string(v)); });
    sig.emit(7);
    EXPECT_EQ(log, (std::vector<std::string>{"first 7", "got 7", "later 7"}));
}

TEST(Task, DestroyedSignalCancelsWaiter) {
    SceneTree tree;
    std::vector<std::string> log;
    auto* o = tree.root()->add<Owner>(&log);
    Task<> t;
    {
        Signal<int> sig;
        t = o->await_signal(sig);
    }
    EXPECT_TRUE(t.is_cancelled());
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
