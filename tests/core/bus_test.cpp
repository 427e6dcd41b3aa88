/*
 * Checks the bus that carries the game's events: its table of names, the observer that hears all
 * of them, and a coroutine waiting on one. Visiting the events with for_each_event() lets the
 * tests count connections across the whole bus. Listeners run inside emit(), in the order they
 * were connected, so the logs can be read as soon as it returns.
 */
#include <gtest/gtest.h>

#include <memory>
#include <nlohmann/json.hpp>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "core/signal_bus.hpp"
#include "engine/object.hpp"
#include "engine/task.hpp"

using namespace game;

namespace {

using Log = std::vector<std::string>;

// Connections held by each event, in declaration order.
std::vector<std::size_t> connection_counts(SignalBus& bus) {
    std::vector<std::size_t> counts;
    bus.for_each_event([&](std::string_view, auto& signal) { counts.push_back(signal.connection_count()); });
    return counts;
}

}  // namespace

TEST(SignalBus, TableDeclaresEveryEventOnceByName) {
    // The rest of the game meets on these 178 events; a dropped or doubled row breaks someone.
    EXPECT_EQ(SignalBus::EVENT_COUNT, 178u);

    // A set drops repeats, so a doubled name makes it smaller than the array; counting the empty
    // name catches a blank row.
    std::set<std::string_view> unique(SignalBus::EVENT_NAMES.begin(), SignalBus::EVENT_NAMES.end());
    EXPECT_EQ(unique.size(), SignalBus::EVENT_NAMES.size()) << "an event name appears twice";
    EXPECT_EQ(unique.count(""), 0u);

    // The visitor reaches the members themselves, in the order of the names.
    SignalBus bus;
    std::vector<std::string_view> visited;
    bus.for_each_event([&](std::string_view name, auto&) { visited.push_back(name); });
    EXPECT_EQ(visited, std::vector<std::string_view>(SignalBus::EVENT_NAMES.begin(), SignalBus::EVENT_NAMES.end()));
}

TEST(SignalBus, ObserveAllLogsNamesInEmitOrderBetweenTypedListeners) {
    SignalBus bus;
    Log log;
    Character* seen_enemy = nullptr;
    int seen_gold = 0;
    Dict seen_rewards;

    // A typed listener connected first runs first; one connected later runs after the observer.
    bus.gold_gain.connect([&](int amount) {
        seen_gold = amount;
        log.push_back("typed gold_gain");
    });
    // The observer joins after gold_gain's typed listener and before quest_claimed's, so the log
    // must show it second for the first event and first for the other.
    auto conns = bus.observe_all([&](std::string_view name) { log.emplace_back(name); });
    bus.quest_claimed.connect([&](const std::string& id, const Dict& rewards) {
        seen_rewards = rewards;
        log.push_back("typed quest_claimed " + id);
    });
    ASSERT_EQ(conns.size(), SignalBus::EVENT_COUNT);

    auto* fake_enemy = reinterpret_cast<Character*>(&log);  // only the address travels
    bus.hero_set.emit();
    bus.gold_gain.emit(7);
    bus.begin_battle_against.connect([&](Character* c) { seen_enemy = c; });
    bus.begin_battle_against.emit(fake_enemy);
    bus.gamestate_changed.emit(GameState::State::BATTLE);
    bus.quest_claimed.emit("q1", Dict{{"gold", 5}});
    bus.shake_screen.emit(1.5, 0.5, 3);
    bus.start_music.emit();

    EXPECT_EQ(log, (Log{"hero_set", "typed gold_gain", "gold_gain", "begin_battle_against", "gamestate_changed",
                        "quest_claimed", "typed quest_claimed q1", "shake_screen", "start_music"}));
    EXPECT_EQ(seen_gold, 7);
    EXPECT_EQ(seen_enemy, fake_enemy);
    EXPECT_EQ(seen_rewards, (Dict{{"gold", 5}}));
}

TEST(SignalBus, ObserveAllReachesEveryEventAndLetsGo) {
    struct Case {
        const char* what;
        bool via_owner;
    };
    for (const Case c : {Case{"owner dies", true}, Case{"connections disconnected", false}}) {
        SCOPED_TRACE(c.what);
        SignalBus bus;
        Log log;
        auto owner = std::make_unique<eng::Object>();
        // With an owner, the connections end when that object dies; with a null owner, the
        // returned handles are what ends them.
        auto conns = bus.observe_all([&](std::string_view name) { log.emplace_back(name); },
                                     c.via_owner ? owner.get() : nullptr);
        // One connection on each of the 178 events: a skipped event would show 0, a doubled one 2.
        EXPECT_EQ(connection_counts(bus), std::vector<std::size_t>(SignalBus::EVENT_COUNT, 1));

        if (c.via_owner) {
            owner.reset();
        } else {
            for (auto& conn : conns) conn.disconnect();
        }
        EXPECT_EQ(connection_counts(bus), std::vector<std::size_t>(SignalBus::EVENT_COUNT, 0));
        bus.player_moved.emit();
        bus.log_event.emit("after");
        EXPECT_TRUE(log.empty());
    }
}

TEST(SignalBus, RoutineWaitingOnAnEventGetsCopiesOfReferenceArguments) {
    // Listeners receive references; a waiting routine must keep its own copies past the emit.
    SignalBus bus;
    std::string got_id;
    Dict got_rewards;
    // A coroutine lambda reaches its captures through the closure object, so the closure sits in a
    // named local that outlives the task; a temporary would be gone by the time the emit resumes
    // it.
    auto waiter = [&]() -> eng::Task<> {
        auto [id, rewards] = co_await bus.achievement_claimed;
        got_id = id;
        got_rewards = rewards;
    };
    // This call runs as far as the co_await, so the routine is already waiting when the emit
    // comes.
    auto task = waiter();
    {
        // Both arguments die with this block, so the checks after it can pass only on what the
        // routine copied.
        std::string id = "first_blood";
        Dict rewards{{"unlock_item", "res://x"}};
        bus.achievement_claimed.emit(id, rewards);
    }
    EXPECT_TRUE(task.is_done());
    EXPECT_EQ(got_id, "first_blood");
    EXPECT_EQ(got_rewards, (Dict{{"unlock_item", "res://x"}}));
}
