#include <gtest/gtest.h>

#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

using namespace eng;

namespace {
struct Listener : Object {};

Task<> wait_on(Signal<>& s, bool& resumed) {
    co_await s;
    resumed = true;
}
}  // namespace

// Dropping several listeners at once outside an emit, where each drop used to compact the list
// under the walk and skip the next listener; one of them a task's wake-up, whose loss cancels
// the task and re-enters the signal while it is being compacted.
TEST(Signal, BulkDisconnectDropsEveryListenerAndCancelsWaitingTasks) {
    for (bool by_owner : {false, true}) {
        SCOPED_TRACE(by_owner ? "disconnect_owner" : "disconnect_all");
        Signal<> sig;
        Listener owner;
        int calls = 0;
        sig.connect([&] { ++calls; }, &owner);
        sig.connect([&] { ++calls; }, &owner);
        bool resumed = false;
        auto task = wait_on(sig, resumed);
        if (by_owner) {
            sig.disconnect_owner(&owner);
            EXPECT_EQ(sig.connection_count(), 1u);  // the task's own wait is not the owner's
            sig.emit();
            EXPECT_TRUE(resumed);
        } else {
            sig.disconnect_all();
            EXPECT_EQ(sig.connection_count(), 0u);
            EXPECT_TRUE(task.is_cancelled());
            sig.emit();
            EXPECT_FALSE(resumed);
        }
        EXPECT_EQ(calls, 0);
    }
}
