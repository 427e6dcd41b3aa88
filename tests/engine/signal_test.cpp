/*
 * Checks how a signal walks its listeners while the list changes under it. Listeners are connected
 * with or without an owner, then disconnected, added or destroyed, often from inside a running
 * emit, and a log or counter shows who ran and in which order. The rule behind the cases is that
 * an emit reaches the listeners connected when it began, less those dropped before their turn.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/node.hpp"
#include "engine/signal.hpp"

using namespace eng;

namespace {
struct Listener : Object {
    std::vector<int>* got;
    explicit Listener(std::vector<int>* g) : got(g) {}
    void on_value(int v) { got->push_back(v); }
};
}  // namespace

TEST(Signal, ListenersRunInConnectionOrderBeforeEmitReturns) {
    Signal<int> s;
    std::vector<std::string> log;
    s.connect([&](int v) { log.push_back("a" + std::to_string(v)); });
    s.connect([&](int v) { log.push_back("b" + std::to_string(v)); });
    s.connect([&](int v) { log.push_back("c" + std::to_string(v)); });
    s.emit(1);
    EXPECT_EQ(log, (std::vector<std::string>{"a1", "b1", "c1"}));
}

TEST(Signal, ConnectDuringEmitWaitsForNextEmit) {
    Signal<> s;
    int late = 0;
    // The first emit adds one inner listener but doesn't run it; the second runs that one and adds
    // another, so the count is 1 and not 2.
    s.connect([&] { s.connect([&] { ++late; }); });
    s.emit();
    EXPECT_EQ(late, 0);
    s.emit();  // the first listener adds another one each time
    EXPECT_EQ(late, 1);
}

TEST(Signal, DisconnectDuringEmitSkipsLaterListener) {
    Signal<> s;
    std::vector<std::string> log;
    // Declared ahead of the first listener, which captures it by reference, and filled in once the
    // second is connected.
    Connection second;
    s.connect([&] {
        log.push_back("first");
        second.disconnect();
    });
    second = s.connect([&] { log.push_back("second"); });
    s.connect([&] { log.push_back("third"); });
    s.emit();
    EXPECT_EQ(log, (std::vector<std::string>{"first", "third"}));
    EXPECT_FALSE(second.is_connected());
    EXPECT_EQ(s.connection_count(), 2u);
}

TEST(Signal, ListenerDisconnectingItselfAndNestedEmit) {
    Signal<int> s;
    std::vector<int> log;
    Connection self;
    self = s.connect([&](int v) {
        log.push_back(v);
        self.disconnect();
        if (v == 1) s.emit(2);  // emitting from a listener: the inner walk skips the tombstone
    });
    s.connect([&](int v) { log.push_back(10 * v); });
    s.emit(1);
    // emit(1) logs 1 and drops the first listener; the nested emit(2) then reaches only the
    // second, which logs 20; the outer walk goes on and logs 10.
    EXPECT_EQ(log, (std::vector<int>{1, 20, 10}));
    s.emit(3);
    EXPECT_EQ(log, (std::vector<int>{1, 20, 10, 30}));
}

TEST(Signal, OneShotFiresOnceEvenWhenReemittedInside) {
    Signal<> s;
    int n = 0;
    s.connect(
        [&] {
            ++n;
            // The connection must be gone before its listener runs, or this call would recurse
            // without end.
            s.emit();
        },
        nullptr, CONNECT_ONE_SHOT);
    s.emit();
    s.emit();
    EXPECT_EQ(n, 1);
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST(Signal, OwnerDestructionDisconnects) {
    Signal<int> s;
    std::vector<int> got;
    auto l = std::make_unique<Listener>(&got);
    Connection c = s.connect(l.get(), &Listener::on_value);
    s.emit(1);
    EXPECT_TRUE(c.is_connected());
    l.reset();
    s.emit(2);
    EXPECT_EQ(got, (std::vector<int>{1}));
    EXPECT_FALSE(c.is_connected());
    EXPECT_EQ(s.connection_count(), 0u);
}

TEST(Signal, OwnerDestroyedByEarlierListenerIsSkipped) {
    Signal<int> s;
    std::vector<int> got;
    auto l = std::make_unique<Listener>(&got);
    // Connected first so that it runs first and destroys the owner before the walk reaches the
    // owner's own listener.
    s.connect([&](int) { l.reset(); });
    s.connect(l.get(), &Listener::on_value);
    s.emit(5);
    EXPECT_TRUE(got.empty());
}

TEST(Signal, SignalDestroyedInsideItsOwnEmit) {
    auto s = std::make_unique<Signal<>>();
    int after = 0;
    s->connect([&] { s.reset(); });
    s->connect([&] { ++after; });  // still walks the snapshot safely
    s->emit();
    EXPECT_EQ(after, 1);
    Connection dangling;
    {
        Signal<> t;
        // The handle outlives its signal, so it has to notice that the signal is gone.
        dangling = t.connect([] {});
    }
    EXPECT_FALSE(dangling.is_connected());
    dangling.disconnect();  // the signal is gone: a no-op
}

TEST(Signal, DisconnectOwnerDropsOnlyThatOwnersListeners) {
    Signal<int> s;
    std::vector<int> a_got, b_got;
    Listener a(&a_got), b(&b_got);
    s.connect(&a, &Listener::on_value);
    s.connect(&b, &Listener::on_value);
    s.disconnect_owner(&a);
    s.emit(4);
    EXPECT_TRUE(a_got.empty());
    EXPECT_EQ(b_got, (std::vector<int>{4}));
}
