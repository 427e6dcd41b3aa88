/*
 * Tests the GameDriver helper that other tests lean on: a tap must look like a real press and
 * release to a node, and run_until must stop on its condition or its time limit.
 */
#include <gtest/gtest.h>

#include "core/signal_bus.hpp"
#include "support/game_driver.hpp"

using testing_support::GameDriver;

namespace {
struct Watcher : eng::Node {
    using eng::Node::Node;
    std::vector<std::string> seen;
    void process(double) override {
        eng::Input& in = tree()->input();
        // The order of these checks fixes the order of entries within a frame. A tap gives two
        // entries in its first frame and one in the next.
        if (in.is_action_just_pressed("interact")) seen.push_back("just_pressed");
        if (in.is_action_pressed("interact")) seen.push_back("pressed");
        if (in.is_action_just_released("interact")) seen.push_back("just_released");
    }
};
}  // namespace

TEST(GameDriver, TapIsSeenAsPressThenRelease) {
    GameDriver d;
    auto* w = d.root()->add<Watcher>("W");
    d.tap("interact");
    EXPECT_EQ(w->seen, (std::vector<std::string>{"just_pressed", "pressed", "just_released"}));
}

TEST(GameDriver, RunsUntilAndLogsBusEventsInOrder) {
    GameDriver d;
    game::SignalBus bus;
    d.record_bus(bus);
    bool done = false;
    // The lambda takes references as parameters instead of capturing: captures would live in the
    // temporary lambda object, which is gone when the coroutine resumes.
    auto t = [](game::SignalBus& b, bool& flag) -> eng::Task<> {
        co_await eng::wait(0.5);
        b.circle_wipe_in_finished.emit();
        flag = true;
    }(bus, done);
    // The first limit ends halfway through the 0.5 s wait. The second call carries on from there
    // and stops when the flag is set, so the clock reads 0.5.
    EXPECT_FALSE(d.run_until([&] { return done; }, 0.25));
    EXPECT_TRUE(d.run_until([&] { return done; }, 1.0));
    EXPECT_TRUE(d.saw("circle_wipe_in_finished"));
    EXPECT_NEAR(d.tree().time(), 0.5, 1e-6);
}

