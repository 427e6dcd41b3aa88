/*
 * Checks the timing, order and outcome of queued combat effects by stepping a private scene tree
 * one fixed frame at a time and comparing a log. The usual path is to queue effects, step frames,
 * then compare the log as a whole, so a missing, extra or misplaced entry fails. The fake fighter
 * writes its calls without a time, while the queue's two signals write entries stamped with the
 * frame number. An executed effect waits one pause before it acts and another after it, and the
 * expected frame numbers follow from that. The last test works on the bare list and needs no tree.
 */
#include "core/effect_queue.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "combat_fakes.hpp"
#include "core/c_pan.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

using namespace game;
using game::test::FakeFighter;
using game::test::Log;
using GlobalEnums::CombatEffect;

namespace {

constexpr double FRAME = 1.0 / 60.0;

// A queue on its own tree and bus. Events and target calls go into one log with the frame time.
struct QueueRig {
    // Members are built in this order and destroyed in reverse, so the bus, the tuning values and
    // the speed exist before the queue that is given access to them, and outlive it.
    eng::SceneTree tree;
    SignalBus bus;
    CPan c_pan;
    double speed = 0.5;
    // The callback reads the field at the time of the call, so a test can change the speed after
    // the queue has been built.
    EffectQueue queue{&bus, &c_pan, [this] { return speed; }};
    Log log;
    FakeFighter hero{"Hero", &log};
    eng::Object listener;

    QueueRig() {
        // The three values give different frame counts, 48, 24 and 6, and none equals the 60
        // frames of the start-up pause, so a log shows which one was used.
        c_pan.effect_aura_duration_slow = 0.8;
        c_pan.effect_aura_duration_medium = 0.4;
        c_pan.effect_aura_duration_fast = 0.1;
        queue.effect_processed.connect(
            [this](const QueuedEffect& e) { log.push_back(stamp("processed " + e.source_name)); }, &listener);
        queue.all_effects_processed.connect([this] { log.push_back(stamp("all processed")); }, &listener);
    }

    // Rounds instead of truncating: the tree's time is a sum of many inexact 1/60 steps, and a sum
    // just below 1.0 s would otherwise read as frame 59.
    std::string stamp(const std::string& what) const {
        return what + " @" + std::to_string(static_cast<int>(std::lround(tree.time() / FRAME)));
    }
    // An effect that makes no call on its target, so the log holds nothing but the queue's own
    // entries. The hero is still set as target, which keeps the missing-target path out of the
    // timing tests.
    QueuedEffect info(const std::string& name) {
        QueuedEffect e;
        e.type = CombatEffect::INFO_ONLY;
        e.target = &hero;
        e.source_name = name;
        return e;
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) tree.step(FRAME);
    }
    // The field has to change before the signal goes out, because the queue takes its new pause
    // from it then. Changing the field alone does nothing: it starts at 0.5, yet the pause stays
    // at 1.0 s until the first signal.
    void set_speed(double s) {
        speed = s;
        bus.battle_speed_changed.emit();
    }
};

// The frame number of a delay given in seconds.
int at(double seconds) {
    return static_cast<int>(std::lround(seconds / FRAME));
}

}  // namespace

// An effect runs after its first pause and is followed by a second, so effects land on odd
// multiples of the pause. At medium speed a pause is 24 frames: a at 24, b at 72, c at 120, and
// the end at 144.
TEST(EffectQueue, TwoPausesPerEffectAtEverySpeed) {
    struct Case {
        const char* name;
        double speed;  // < 0: no speed change, so the start-up pause of 1.0 s holds
        bool instant;
        double delay;  // seconds per pause; 0 for one frame
    };
    const std::vector<Case> cases = {
        {"start-up, before any speed change", -1.0, false, 1.0},
        {"slow", 1.0, false, 0.8},
        {"medium", 0.5, false, 0.4},
        {"fast", 0.1, false, 0.1},
        {"instant", 0.5, true, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueueRig rig;
        if (c.speed > 0) rig.set_speed(c.speed);
        rig.queue.instant = c.instant;
        // All three are queued before the first frame, so they belong to one run and the end is
        // announced once.
        for (const char* name : {"a", "b", "c"}) rig.queue.queue_effect(rig.info(name));
        // Long enough for the slowest case: six pauses of 1.0 s take 360 frames, and 420 are
        // stepped.
        rig.frames(at(7.0));

        // An instant pause still lasts one frame, not zero, so the same multiples hold: 1, 3, 5
        // and 6.
        const int d = c.instant ? 1 : at(c.delay);
        const Log expected = {
            "processed a @" + std::to_string(d),
            "processed b @" + std::to_string(3 * d),
            "processed c @" + std::to_string(5 * d),
            "all processed @" + std::to_string(6 * d),
        };
        EXPECT_EQ(rig.log, expected);
        EXPECT_FALSE(rig.queue.queue_is_processing);
    }
}

TEST(EffectQueue, SpeedChangesTakeTheTuningValueAndCountFromTheNextPause) {
    QueueRig rig;
    // The rig's speed is already 0.5 here, but no signal has been sent, so the medium value is not
    // in use.
    EXPECT_EQ(rig.queue.effect_delay, 1.0);
    // A speed that is none of the three leaves the pause as it was.
    rig.set_speed(0.3);
    EXPECT_EQ(rig.queue.effect_delay, 1.0);
    rig.set_speed(0.1);
    EXPECT_EQ(rig.queue.effect_delay, 0.1);

    rig.queue.queue_effect(rig.info("a"));
    // One frame lets the first pause begin with its 0.1 s before the speed changes.
    rig.frames(1);
    rig.set_speed(1.0);  // during the first pause, which keeps its 0.1 s
    rig.frames(at(2.0));
    // The first pause ends at frame 6 as begun. The second takes the slow value of 48 frames, so
    // the end falls on frame 54.
    EXPECT_EQ(rig.log, (Log{"processed a @6", "all processed @" + std::to_string(6 + at(0.8))}));
}

TEST(EffectQueue, FlagIsSetOnReturnAndNothingRunsBeforeThePause) {
    QueueRig rig;
    QueuedEffect heal;
    heal.type = CombatEffect::HEAL_HP;
    heal.target = &rig.hero;
    heal.amount = 3;
    rig.queue.queue_effect(heal);
    EXPECT_TRUE(rig.queue.queue_is_processing);
    EXPECT_TRUE(rig.log.empty());
    // Stops one frame short of the 60-frame pause, so the single step that follows shows the exact
    // frame on which the effect runs.
    rig.frames(at(1.0) - 1);
    EXPECT_TRUE(rig.log.empty());
    rig.frames(1);
    // Executed, then announced at once; the end comes a pause later.
    EXPECT_EQ(rig.log, (Log{"Hero: heal 3", "Hero: items ON_HEAL", "processed  @60"}));
}

// The end is decided when the pause after an effect is over, not when the effect runs. An effect
// that arrives during that pause is therefore picked up at frame 120 and runs at 180, with no end
// announced between.
TEST(EffectQueue, EffectsQueuedDuringTheRunJoinTheSameBatch) {
    QueueRig rig;
    rig.queue.queue_effect(rig.info("a"));
    rig.frames(at(1.5));  // inside the pause after "a", the run's last
    rig.queue.queue_effect(rig.info("late"));
    // A listener of the effect that queues another one extends the batch too.
    rig.queue.effect_processed.connect(
        [&](const QueuedEffect& e) {
            // The name check keeps the chain finite. Without it each processed effect would queue
            // another and the end would not come.
            if (e.source_name == "late") rig.queue.queue_effect(rig.info("chained"));
        },
        &rig.listener);
    rig.frames(at(8.0));
    EXPECT_EQ(rig.log, (Log{"processed a @60", "processed late @180", "processed chained @300", "all processed @360"}));
}

// The flag is already down when the end is announced, so an effect queued by the listener begins a
// run of its own: it waits a full pause from frame 120 and is processed at 180.
TEST(EffectQueue, ListenerOfTheEndStartsANewRun) {
    QueueRig rig;
    // Limits the listener to one new run; otherwise each end would start the next.
    bool requeued = false;
    // Starts as true so that the final check also fails if the listener was never called.
    bool flag_at_end = true;
    rig.queue.all_effects_processed.connect(
        [&] {
            flag_at_end = rig.queue.queue_is_processing;
            if (!requeued) {
                requeued = true;
                rig.queue.queue_effect(rig.info("again"));
            }
        },
        &rig.listener);
    rig.queue.queue_effect(rig.info("a"));
    rig.frames(at(5.0));
    EXPECT_EQ(rig.log, (Log{"processed a @60", "all processed @120", "processed again @180", "all processed @240"}));
    EXPECT_FALSE(flag_at_end);
}

// Clearing removes what waits but does not cut the current pause short. The queue is cleared at
// frame 90, b never runs, and the end still comes at 120.
TEST(EffectQueue, ClearedDuringAPauseEndsTheRun) {
    QueueRig rig;
    rig.queue.queue_effect(rig.info("a"));
    rig.queue.queue_effect(rig.info("b"));
    rig.frames(at(1.5));
    rig.queue.clear_queue();
    rig.frames(at(2.0));
    EXPECT_EQ(rig.log, (Log{"processed a @60", "all processed @120"}));
    EXPECT_FALSE(rig.queue.queue_is_processing);
}

TEST(EffectQueue, DrainWaitsOnlyWhileProcessing) {
    QueueRig rig;
    struct Waiter : eng::Object {
        // The parameters are references and a coroutine does not copy what they refer to, so the
        // queue, log and rig must outlive a suspended wait. Here the rig is declared first and
        // goes last.
        eng::Task<> wait_for(EffectQueue& queue, Log& log, const QueueRig& rig) {
            co_await queue.drain();
            log.push_back(rig.stamp("drained"));
        }
    } waiter;

    auto idle = waiter.wait_for(rig.queue, rig.log, rig);
    EXPECT_TRUE(idle.is_done());  // nothing queued: on at once

    rig.queue.queue_effect(rig.info("a"));
    // Queueing has already set the flag, so this wait suspends although no frame has passed. It
    // resumes in the frame of the end, after the listener has logged it.
    auto busy = waiter.wait_for(rig.queue, rig.log, rig);
    rig.frames(at(3.0));
    EXPECT_TRUE(busy.is_done());
    EXPECT_EQ(rig.log, (Log{"drained @0", "processed a @60", "all processed @120", "drained @120"}));
}

// Each row pairs one kind of effect with the calls its target gets, the events on the bus and the
// warning, if one is due. Rows that are skipped or have no action still expect both queue entries,
// so a failed effect does not stall the run.
TEST(EffectQueue, ExecutesEachKindOnItsTarget) {
    BattleBuff armor_buff;
    armor_buff.buff_name = "Plating";
    armor_buff.unique = true;
    armor_buff.max_armor = 4;
    BattleBuff speed_buff;
    speed_buff.buff_name = "Haste";
    speed_buff.speed = 2;

    struct Case {
        const char* name;
        CombatEffect type;
        int amount;
        // Left empty in the rows that check how missing buff data is handled.
        std::optional<BattleBuff> buff;
        bool with_condition;
        Log target_calls;
        Log bus_events;
        // An empty text means that no warning at all may be logged, not that warnings are ignored.
        const char* warning;
    };
    const std::vector<Case> cases = {
        {"heal, then the items' ON_HEAL",
         CombatEffect::HEAL_HP,
         3,
         {},
         false,
         {"Hero: heal 3", "Hero: items ON_HEAL"},
         {},
         ""},
        {"ability damage", CombatEffect::DEAL_DAMAGE, 4, {}, false, {"Hero: attack 4"}, {"ability_dealt_damage 4"}, ""},
        {"direct damage ignores armor",
         CombatEffect::DEAL_DIRECT_HP_DAMAGE,
         4,
         {},
         false,
         {"Hero: attack 4 ignoring armor"},
         {},
         ""},
        {"bleed", CombatEffect::BLEED_DAMAGE, 2, {}, false, {"Hero: direct 2"}, {"condition_triggered"}, ""},
        {"thorns", CombatEffect::THORNS_DAMAGE, 2, {}, false, {"Hero: attack 2"}, {"condition_triggered"}, ""},
        {"buff with max armor restores it",
         CombatEffect::APPLY_BATTLE_BUFF,
         0,
         armor_buff,
         false,
         {"Hero: buff Plating", "Hero: armor 4"},
         {},
         ""},
        {"buff without max armor", CombatEffect::APPLY_BATTLE_BUFF, 0, speed_buff, false, {"Hero: buff Haste"}, {}, ""},
        {"buff without its data",
         CombatEffect::APPLY_BATTLE_BUFF,
         0,
         {},
         false,
         {},
         {},
         "APPLY_BATTLE_BUFF missing battle_buff data, skipping"},
        {"condition", CombatEffect::APPLY_CONDITION, 0, {}, true, {"Hero: condition"}, {}, ""},
        {"condition without its data",
         CombatEffect::APPLY_CONDITION,
         0,
         {},
         false,
         {},
         {},
         "APPLY_CONDITION missing condition data, skipping"},
        {"info only", CombatEffect::INFO_ONLY, 5, {}, false, {}, {}, ""},
        {"a kind nothing acts on", CombatEffect::SAP_ARMOR, 5, {}, false, {}, {}, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        QueueRig rig;
        eng::ConsoleCapture console;
        // Kept apart from the rig's log, so the order between a target call and a bus event is not
        // checked.
        Log bus_events;
        rig.bus.ability_dealt_damage.connect(
            [&](const AttackResult& r) {
                bus_events.push_back("ability_dealt_damage " + std::to_string(r.info.net_damage));
            },
            &rig.listener);
        rig.bus.condition_triggered.connect([&](const QueuedEffect&) { bus_events.push_back("condition_triggered"); },
                                            &rig.listener);
        rig.queue.instant = true;

        QueuedEffect e;
        e.type = c.type;
        e.target = &rig.hero;
        e.amount = c.amount;
        e.source_name = "src";
        e.data.battle_buff = c.buff;
        // The queue hands a condition on without looking into it.
        int opaque = 0;
        // Sharing with an empty owner gives a pointer that is not null but owns nothing, so no
        // attempt is made to delete the local int. It passes a presence check and must never be
        // dereferenced.
        if (c.with_condition)
            e.data.condition =
                std::shared_ptr<Condition>(std::shared_ptr<void>(), reinterpret_cast<Condition*>(&opaque));
        rig.queue.queue_effect(e);
        // The effect runs in frame 1 and the end comes in frame 2; the third frame would show
        // anything logged too late.
        rig.frames(3);

        Log expected = c.target_calls;
        expected.push_back("processed src @1");
        expected.push_back("all processed @2");
        EXPECT_EQ(rig.log, expected);
        EXPECT_EQ(bus_events, c.bus_events);
        if (*c.warning) {
            EXPECT_TRUE(console.contains(c.warning)) << console.text();
        } else {
            EXPECT_EQ(console.count(eng::LogLevel::WARN), 0u) << console.text();
        }
    }
}

// Refusing a second copy of a unique buff must not skip the armor that comes with it: one buff is
// held, but the armor call appears twice.
TEST(EffectQueue, HeldUniqueBuffStillRestoresArmor) {
    QueueRig rig;
    rig.queue.instant = true;
    BattleBuff plating;
    plating.buff_name = "Plating";
    plating.unique = true;
    plating.max_armor = 4;
    QueuedEffect e;
    e.type = CombatEffect::APPLY_BATTLE_BUFF;
    e.target = &rig.hero;
    e.data.battle_buff = plating;
    rig.queue.queue_effect(e);
    rig.queue.queue_effect(e);
    // With one-frame pauses the effects run in frames 1 and 3 and the run ends in frame 4.
    rig.frames(5);
    EXPECT_EQ(rig.hero.battle_buffs.size(), 1u);
    const Log target_calls(rig.log.begin(), rig.log.end());
    EXPECT_EQ(std::count(target_calls.begin(), target_calls.end(), "Hero: armor 4"), 2);
    EXPECT_NE(std::find(target_calls.begin(), target_calls.end(), "Hero: buff Plating refused"), target_calls.end());
}

TEST(EffectQueue, TorchlightGoesThroughItsServiceAndNeedsNoTarget) {
    QueueRig rig;
    rig.queue.instant = true;
    std::vector<int> restored;
    // The queue calls this function with the effect's amount, so the kind works with the target
    // left unset and without a warning.
    rig.queue.restore_torchlight = [&](int amount) { restored.push_back(amount); };
    QueuedEffect e;
    e.type = CombatEffect::RESTORE_TORCHLIGHT;
    e.amount = 5;
    e.source_name = "Torch";
    rig.queue.queue_effect(e);
    rig.frames(3);
    EXPECT_EQ(restored, std::vector<int>{5});
    EXPECT_EQ(rig.log, (Log{"processed Torch @1", "all processed @2"}));
}

// A skipped effect still takes both of its pauses. The next one is therefore processed in frame 3,
// as if the first had worked.
TEST(EffectQueue, AnEffectWithNoTargetIsSkippedAndStillAnnounced) {
    QueueRig rig;
    rig.queue.instant = true;
    eng::ConsoleCapture console;
    QueuedEffect spark;
    spark.type = CombatEffect::DEAL_DAMAGE;
    spark.amount = 3;
    spark.source_name = "Spark";
    rig.queue.queue_effect(spark);
    rig.queue.queue_effect(rig.info("after"));
    rig.frames(6);
    EXPECT_EQ(rig.log, (Log{"processed Spark @1", "processed after @3", "all processed @4"}));
    EXPECT_TRUE(console.contains("DEAL_DAMAGE from \"Spark\" has no target that can take it, skipping"))
        << console.text();
}

// A fighter freed while its effect waits (the run's hero replaced, a battle's enemy gone) is never
// touched: the effect is dropped unannounced and the rest of the batch runs.
TEST(EffectQueue, AnEffectWhoseTargetIsGoneIsDropped) {
    QueueRig rig;
    rig.queue.instant = true;
    eng::ConsoleCapture console;
    auto gone = std::make_unique<FakeFighter>("Gone", &rig.log);
    QueuedEffect hit;
    hit.type = CombatEffect::DEAL_DAMAGE;
    hit.target = gone.get();
    hit.amount = 3;
    hit.source_name = "Hit";
    rig.queue.queue_effect(hit);
    rig.queue.queue_effect(rig.info("after"));
    // Freed after queueing and before the first frame, so the queue has to notice the loss when
    // the effect's turn comes. A dropped effect costs one pause instead of two, which puts the
    // next one in frame 2.
    gone.reset();
    rig.frames(6);
    EXPECT_EQ(rig.log, (Log{"processed after @2", "all processed @3"}));
    EXPECT_TRUE(console.contains("DEAL_DAMAGE from \"Hit\" skipped: its target is gone")) << console.text();
}

TEST(EffectList, KeepsOrderWhileEffectsKeepArriving) {
    // A list that never runs empty: every taken effect is followed by a new one.
    EffectList list;
    int next = 0;
    auto push = [&] {
        QueuedEffect e;
        e.amount = next++;
        list.push_back(e);
    };
    for (int i = 0; i < 3; ++i) push();
    for (int expected = 0; expected < 500; ++expected) {
        // Traced for the first round: the list holds 0, 1, 2; taking 0 and pushing 3 leaves 1 in
        // front and 3 at the back, with the size still 3.
        ASSERT_EQ(list.take_front().amount, expected);
        push();
        ASSERT_EQ(list.size(), 3u);
        ASSERT_EQ(list.front().amount, expected + 1);
        ASSERT_EQ(list.back().amount, expected + 3);
    }
}
