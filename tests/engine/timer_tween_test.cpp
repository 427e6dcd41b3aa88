/*
 * Tests tweens, timers and awaiting tasks on a virtual clock: a test builds a SceneTree, steps it
 * by hand and compares the frame numbers at which callbacks ran with numbers worked out
 * beforehand. Sixty steps of PHYSICS_DT make one second, so 0.5 s started before the first frame
 * ends on frame 30. create_timer takes no tree and create_tween accepts a null node, so a
 * SceneTree has to be alive before either is called. Table-driven tests build a fresh tree for
 * each case, which keeps frame counts and pending work from leaking into the next one. The easing
 * and snapping tests are plain function calls without a tree.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <limits>
#include <map>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/console.hpp"
#include "engine/node2d.hpp"
#include "engine/scene_tree.hpp"
#include "engine/task.hpp"
#include "engine/timer.hpp"
#include "engine/tween.hpp"

using namespace eng;

namespace {

// NaN compares false with everything, so a guard written as `x <= 0` lets it through. The tests
// feed it in as progress, snap step and duration for that reason.
const double NOT_A_NUMBER = std::numeric_limits<double>::quiet_NaN();

// The tree's frame counter carries on from one call to the next: run_frames(tree, 10) followed by
// run_frames(tree, 30) covers frames 1 to 10, then 11 to 40.
void run_frames(SceneTree& tree, int n, double dt = PHYSICS_DT) {
    for (int i = 0; i < n; ++i) tree.step(dt);
}

// Calls `on_process` once, from inside the frame's node processing.
struct ProcessHook : Node {
    std::function<void()> on_process;
    ProcessHook() : Node("Hook") {}
    void process(double) override {
        // The function is moved out and the member cleared before the call. A moved-from
        // std::function has an unspecified value, so without the reset it might run again, and a
        // reset after the call would wipe a hook that fn itself had installed.
        if (auto fn = std::move(on_process)) {
            on_process = nullptr;
            fn();
        }
    }
};

// The signal, log and tree are held by reference while the coroutine is suspended, so they must
// still exist if it resumes. The tag is taken by value because callers pass a temporary string,
// which has to live on in the coroutine's own frame.
Task<> log_when(Signal<>& s, std::vector<std::string>& log, std::string tag, SceneTree& tree) {
    co_await s;
    log.push_back(tag + "@" + std::to_string(tree.frame()));
}

Task<> sleep_on_scene_timer(double seconds, std::vector<std::string>& log, SceneTree& tree) {
    // The handle returned by create_timer is a temporary of the awaiting expression, so it lives
    // in the coroutine frame until the wait is over.
    co_await create_timer(seconds)->timeout;
    log.push_back("slept@" + std::to_string(tree.frame()));
}

}  // namespace

// ---- easing and snapping ------------------------------------------------------------------

TEST(Easing, EveryCurveStartsAndEndsExactlyAndClamps) {
    const Transition all[] = {Transition::LINEAR, Transition::SINE, Transition::QUAD,   Transition::CUBIC,
                              Transition::EXPO,   Transition::BACK, Transition::ELASTIC};
    for (Transition tr : all) {
        for (Easing e : {Easing::IN, Easing::OUT, Easing::IN_OUT}) {
            // The trace packs both enums into one number: the last digit is the easing, the digits
            // before it the transition.
            SCOPED_TRACE(static_cast<int>(tr) * 10 + static_cast<int>(e));
            // Exact comparison is intended. A bare exponential curve 2^(10(t-1)) gives about 0.001
            // at t = 0, which would make an animation jump on its first value, so the ends need
            // exact results.
            EXPECT_EQ(ease(0.0, tr, e), 0.0);
            EXPECT_EQ(ease(1.0, tr, e), 1.0);
            EXPECT_EQ(ease(-0.5, tr, e), 0.0);
            EXPECT_EQ(ease(3.0, tr, e), 1.0);
            // NaN progress counts as the start of the curve and does not spread into the animated
            // value.
            EXPECT_EQ(ease(NOT_A_NUMBER, tr, e), 0.0);
        }
    }
}

TEST(Easing, KnownValuesIncludingOvershoot) {
    struct Case {
        Transition tr;
        Easing e;
        double t;
        double want;
    };
    // The expected values follow from the curve formulas. QUAD IN_OUT is 2t² in the first half, so
    // 0.25 gives 0.125, and mirrored in the second, so 0.75 gives 1 - 2·0.25² = 0.875. OUT mirrors
    // IN as 1 - in(1 - t): ELASTIC IN is -0.25 at 0.9, hence OUT is 1.25 at 0.1. BACK IN comes to
    // about -0.088 at the middle, so results may leave the range 0 to 1.
    const Case cases[] = {
        {Transition::LINEAR, Easing::IN_OUT, 0.3, 0.3},
        {Transition::QUAD, Easing::IN, 0.5, 0.25},
        {Transition::QUAD, Easing::OUT, 0.5, 0.75},
        {Transition::QUAD, Easing::IN_OUT, 0.25, 0.125},
        {Transition::QUAD, Easing::IN_OUT, 0.75, 0.875},
        {Transition::CUBIC, Easing::IN, 0.5, 0.125},
        {Transition::CUBIC, Easing::OUT, 0.5, 0.875},
        {Transition::SINE, Easing::IN, 1.0 / 3.0, 1.0 - std::sqrt(3.0) / 2.0},
        {Transition::SINE, Easing::OUT, 0.5, std::sqrt(0.5)},
        {Transition::SINE, Easing::IN_OUT, 0.5, 0.5},
        {Transition::EXPO, Easing::IN, 0.5, 0.03125},
        {Transition::EXPO, Easing::OUT, 0.5, 0.96875},
        {Transition::BACK, Easing::IN, 0.5, 2.70158 * 0.125 - 1.70158 * 0.25},  // dips below 0
        {Transition::ELASTIC, Easing::IN, 0.9, -0.25},
        {Transition::ELASTIC, Easing::OUT, 0.1, 1.25},  // overshoots 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.tr) * 10 + static_cast<int>(c.e));
        EXPECT_NEAR(ease(c.t, c.tr, c.e), c.want, 1e-9);
    }
}

// Halves go towards plus infinity, as floor(x / step + 0.5) * step does, and not away from zero as
// std::round does. For -25.5 by 17 that is floor(-1.5 + 0.5) = -1, so -17; rounding away from zero
// would give -34. A step that is zero, negative or NaN leaves the value as it was.
TEST(Snap, RoundsToNearestMultipleWithHalvesGoingUp) {
    struct Case {
        double x, step, want;
    };
    const Case cases[] = {
        {2.5, 1, 3},        {-2.5, 1, -2},         {-2.4, 1, -2}, {-2.6, 1, -3},  {0.5, 1, 1},
        {-0.5, 1, 0},       {8.5, 17, 17},         {-8.5, 17, 0}, {25.5, 17, 34}, {-25.5, 17, -17},
        {0.375, 0.25, 0.5}, {-0.375, 0.25, -0.25}, {1.3, 0, 1.3}, {1.3, -2, 1.3}, {1.3, NOT_A_NUMBER, 1.3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.x) + " by " + std::to_string(c.step));
        EXPECT_EQ(snap_to(c.x, c.step), c.want);
    }
    // Vectors and colours snap each component the same way.
    EXPECT_EQ(tween_snap(Vec2{-2.5f, 2.5f}, 1.0), (Vec2{-2.0f, 3.0f}));
    // 0.1 is 0.4 of a step and drops to 0, while 0.9 is 3.6 steps and rises to 4 steps, which is
    // 1.0.
    EXPECT_EQ(tween_snap(Color{0.375f, -0.375f, 0.1f, 0.9f}, 0.25), (Color{0.5f, -0.25f, 0.0f, 1.0f}));
}

// ---- stepped and snapped tweens -----------------------------------------------------------

TEST(Tween, SteppedTweenWritesExactlyNValuesAtEqualTimeSteps) {
    struct Case {
        const char* name;
        float from, to;
        double duration;
        int steps;
        Transition tr;
        double dt;
        // Entry k of frames and entry k of values describe the same write, so both lists need the
        // same length.
        std::vector<std::uint64_t> frames;
        std::vector<float> values;
    };
    // In the last case a step is due every 0.1 s but a frame lasts 0.25 s. Frame 1 therefore has
    // to write the steps for 0.1 and 0.2, and frame 2 those for 0.3, 0.4 and 0.5. In the eased
    // case the first value is 10 - 20 * (1 - cos 36°) / 2, about 8.09.
    const Case cases[] = {
        {"quarters", 0.0f, 1.0f, 1.0, 4, Transition::LINEAR, PHYSICS_DT, {15, 30, 45, 60}, {0.25f, 0.5f, 0.75f, 1.0f}},
        {"end value not exact in floats",
         0.1f,
         0.7f,
         0.5,
         3,
         Transition::LINEAR,
         PHYSICS_DT,
         {10, 20, 30},
         {0.3f, 0.5f, 0.7f}},
        {"eased",
         10.0f,
         -10.0f,
         1.0,
         5,
         Transition::SINE,
         PHYSICS_DT,
         {12, 24, 36, 48, 60},
         {8.0901699f, 3.0901699f, -3.0901699f, -8.0901699f, -10.0f}},
        {"a single step", 0.0f, 100.0f, 0.25, 1, Transition::LINEAR, PHYSICS_DT, {15}, {100.0f}},
        {"end value exact though the float sum is not",
         16777216.0f,
         0.3f,
         0.5,
         2,
         Transition::LINEAR,
         PHYSICS_DT,
         {15, 30},
         {8388608.0f, 0.3f}},
        {"long frames still show every step",
         0.0f,
         1.0f,
         0.5,
         5,
         Transition::LINEAR,
         0.25,
         {1, 1, 2, 2, 2},
         {0.2f, 0.4f, 0.6f, 0.8f, 1.0f}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        std::vector<std::pair<std::uint64_t, float>> writes;
        auto tw = create_tween(tree.root());
        // Settings made on the tween before a step is added also shape that later step. The
        // snapping test below chains them after the step instead.
        tw->set_steps(c.steps).set_trans(c.tr).set_ease(Easing::IN_OUT);
        tw->tween_method([&](float v) { writes.emplace_back(tree.frame(), v); }, c.from, c.to, c.duration);
        std::uint64_t finished_at = 0;
        tw->finished.connect([&] { finished_at = tree.frame(); });
        // A hundred frames go well past the end in every case, so a write made after the tween is
        // over would show up in the size check.
        run_frames(tree, 100, c.dt);

        // This has to be an ASSERT: the loop indexes the expected lists by the number of writes,
        // and writes.back() needs at least one element.
        ASSERT_EQ(writes.size(), c.values.size());
        for (std::size_t k = 0; k < writes.size(); ++k) {
            EXPECT_EQ(writes[k].first, c.frames[k]) << "step " << k + 1;
            EXPECT_NEAR(writes[k].second, c.values[k], 1e-5) << "step " << k + 1;
        }
        // The end value has to be written as given, not computed. From 16777216 to 0.3 the
        // difference rounds to -16777216 in float, so start plus difference would land on 0.
        EXPECT_EQ(writes.back().second, c.to);  // exactly, not nearly
        EXPECT_EQ(finished_at, c.frames.back());
        EXPECT_FALSE(tw->is_running());
    }
}

TEST(Tween, SnappedValuesRoundHalvesUpEvenBelowZero) {
    SceneTree tree;
    auto* sprite = tree.root()->add<Node2D>("Sprite");
    std::vector<float> level;
    auto tw = create_tween(sprite);
    // Raw steps -1.5, -3, -4.5, -6: the halves go to the larger neighbour.
    tw->tween_method([&](float v) { level.push_back(v); }, 0.0f, -6.0f, 1.0).set_steps(4).set_snap(1.0);
    // Raw (25.5, -12.75) then (51, -25.5), in 17-pixel jumps.
    tw->parallel()
        .tween_property(sprite, &Node2D::position, &Node2D::set_position, Vec2{51, -25.5f}, 1.0)
        .set_steps(2)
        .set_snap(17);
    // Half a second covers two of the four level steps but only the first of the two sprite steps.
    // The sprite's raw x of 25.5 is 1.5 jumps and goes up to 34; its raw y of -12.75 is -0.75
    // jumps and goes to -17.
    run_frames(tree, 30);
    EXPECT_EQ(level, (std::vector<float>{-1, -3}));
    EXPECT_EQ(sprite->position(), (Vec2{34, -17}));
    run_frames(tree, 40);
    EXPECT_EQ(level, (std::vector<float>{-1, -3, -4, -6}));
    // Snapping applies to the last step too, so y rests at -17 and not at the requested -25.5,
    // which is exactly -1.5 jumps.
    EXPECT_EQ(sprite->position(), (Vec2{51, -17}));
}

TEST(Tween, AnimatesVec2AndColorReadingEachStartWhenItsStepBegins) {
    // A derived type makes the object's class differ from the class named in the member pointers,
    // so tween_property has to accept the two as separate types.
    struct Marker : Node2D {
        using Node2D::Node2D;
    };
    SceneTree tree;
    auto* sprite = tree.root()->add<Marker>("Sprite");  // the setters are its base class's
    Color tint{0, 0, 0, 0};
    auto tw = create_tween(sprite);
    tw->tween_property(sprite, &Node2D::position, &Node2D::set_position, Vec2{10, 0}, 0.5);
    // Starts from (10, 0), where the first step left the sprite, not from where it was at creation.
    tw->tween_property(sprite, &Node2D::position, &Node2D::set_position, Vec2{10, 20}, 0.5);
    // The getter is used to fetch the start value when the step begins. Both lambdas hold tint by
    // reference, so tint must stay alive for as long as the tween runs.
    tw->parallel().tween_property([&] { return tint; }, [&](Color c) { tint = c; }, Color{1, 0.5f, 0.25f, 1}, 0.5);
    // 45 frames are 0.75 s: the first step is over and the parallel pair is halfway. Had the
    // second step taken its start at creation, from (0, 0), x would now be 5 and not 10.
    run_frames(tree, 45);
    EXPECT_NEAR(sprite->position().x, 10.0f, 1e-4);
    EXPECT_NEAR(sprite->position().y, 10.0f, 1e-4);
    EXPECT_NEAR(tint.r, 0.5f, 1e-4);
    EXPECT_NEAR(tint.g, 0.25f, 1e-4);
    EXPECT_NEAR(tint.b, 0.125f, 1e-4);
    EXPECT_NEAR(tint.a, 0.5f, 1e-4);
    run_frames(tree, 15);
    EXPECT_EQ(sprite->position(), (Vec2{10, 20}));
    EXPECT_EQ(tint, (Color{1, 0.5f, 0.25f, 1}));
}

TEST(Tween, WritesToAFreedTargetStopButTheStepRunsOutItsTime) {
    SceneTree tree;
    auto* sprite = tree.root()->add<Node2D>("Sprite");
    std::uint64_t finished_at = 0;
    // The tween is bound to the root and not to the sprite, so freeing the sprite removes only the
    // target and leaves the tween itself running.
    auto tw = create_tween(tree.root());
    tw->tween_property(sprite, &Node2D::position, &Node2D::set_position, Vec2{100, 0}, 0.5);
    tw->finished.connect([&] { finished_at = tree.frame(); });
    run_frames(tree, 10);
    sprite->queue_free();
    run_frames(tree, 40);  // would write into freed memory (caught under the sanitizers)
    // 0.5 s is 30 frames. The step keeps its full length without a target, so whatever is queued
    // after it keeps its timing.
    EXPECT_EQ(finished_at, 30u);
}

// ---- sequences and parallels on the virtual clock -----------------------------------------

TEST(Tween, SequenceAndParallelTiming) {
    using Ends = std::map<std::string, std::uint64_t>;
    struct Case {
        const char* name;
        // Receives the tween, a helper that adds a named step of the given length, the result map
        // and the tree. A case can thus be written down before its tree exists.
        std::function<void(Tween&, const std::function<void(Tween&, std::string, double)>&, Ends&, SceneTree&)> build;
        Ends ends;
        std::uint64_t finished;
    };
    const Case cases[] = {
        {"sequence",
         [](Tween& tw, auto& prop, Ends&, SceneTree&) {
             prop(tw, "A", 0.5);
             prop(tw, "B", 0.5);
         },
         {{"A", 30}, {"B", 60}},
         60},
        {"parallel() joins the next step only",
         [](Tween& tw, auto& prop, Ends&, SceneTree&) {
             prop(tw, "A", 0.5);
             // B shares A's start and C waits for the longer of the two: A ends on frame 30, B on
             // 15, and C on 30 + 15 = 45.
             prop(tw.parallel(), "B", 0.25);
             prop(tw, "C", 0.25);
         },
         {{"A", 30}, {"B", 15}, {"C", 45}},
         45},
        {"parallel mode until chain()",
         [](Tween& tw, auto& prop, Ends&, SceneTree&) {
             tw.set_parallel();
             prop(tw, "A", 0.5);
             prop(tw, "B", 0.25);
             // chain() starts a new group just once, and parallel mode stays on behind it. C and D
             // therefore both start after frame 30 and end on 45 and 60.
             prop(tw.chain(), "C", 0.25);
             prop(tw, "D", 0.5);
         },
         {{"A", 30}, {"B", 15}, {"C", 45}, {"D", 60}},
         60},
        {"time left over by a step goes on to the next",
         [](Tween& tw, auto& prop, Ends&, SceneTree&) {
             // 0.31 s is 18.6 frames, so A is seen to end on frame 19 with some of that frame
             // unused. Handing the rest to B ends the pair at 0.50 s, on frame 30; dropping it
             // would push B to frame 31.
             prop(tw, "A", 0.31);
             prop(tw, "B", 0.19);
         },
         {{"A", 19}, {"B", 30}},
         30},
        {"interval then callback",
         [](Tween& tw, auto& prop, Ends& ends, SceneTree& tree) {
             prop(tw, "A", 0.5);
             tw.tween_interval(0.25);
             tw.tween_callback([&ends, &tree] { ends["cb"] = tree.frame(); });
         },
         {{"A", 30}, {"cb", 45}},
         45},
        {"callback beside a step runs at its start",
         [](Tween& tw, auto& prop, Ends& ends, SceneTree& tree) {
             prop(tw, "A", 0.5);
             // A callback takes no time, so next to A it runs when the group starts, on frame 1,
             // and does not hold back or shorten A.
             tw.parallel().tween_callback([&ends, &tree] { ends["cb"] = tree.frame(); });
         },
         {{"A", 30}, {"cb", 1}},
         30},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        Ends ends;
        std::uint64_t finished = 0;
        auto prop = [&](Tween& tw, std::string name, double seconds) {
            tw.tween_method(
                [&ends, &tree, name](float v) {
                    // Relies on the last write being exactly 1.0, which marks the end of a step.
                    // The count check keeps the first such frame should the value be written
                    // again. The name is captured by value because the lambda outlives this call.
                    if (v == 1.0f && !ends.count(name)) ends[name] = tree.frame();
                },
                0.0f, 1.0f, seconds);
        };
        auto tw = create_tween(tree.root());
        c.build(*tw, prop, ends, tree);
        // Connecting after the steps are built loses nothing, since no time passes until the tree
        // is stepped.
        tw->finished.connect([&] { finished = tree.frame(); });
        run_frames(tree, 90);
        EXPECT_EQ(ends, c.ends);
        EXPECT_EQ(finished, c.finished);
    }
}

// ---- killing and dying --------------------------------------------------------------------

TEST(Tween, KillAndBoundNodeDeathStopWithoutFinished) {
    struct Fixture {
        // The callbacks below capture the fixture by reference, so it must outlive the frames of
        // its case. The tree is the first member and is therefore destroyed last, after the tween
        // handle is dropped.
        SceneTree tree;
        Node* bound = nullptr;
        std::shared_ptr<Tween> tw;
        std::uint64_t last_write = 0;
        bool b_written = false;
        int finished = 0;
    };
    struct Case {
        const char* name;
        std::function<void(Fixture&)> at_half;      // between frames 30 and 31
        std::function<void(Fixture&)> in_callback;  // the callback step between A and B
        std::function<void(Fixture&)> on_finished;
        std::uint64_t last_write;
        bool b_written;
        int finished;
    };
    // Both hooks reach the tween through the fixture, because it does not exist yet when the table
    // is built.
    auto kill = [](Fixture& f) { f.tw->kill(); };
    auto kill_twice = [](Fixture& f) {
        f.tw->kill();
        f.tw->kill();
    };
    // Killing takes effect at once, so the last write stays at frame 30. A node queued for freeing
    // still lives through the next frame, which gives one more write on 31. A kill from the
    // finished listener comes too late to change anything and must not announce the end a second
    // time.
    const Case cases[] = {
        {"no disruption", {}, {}, {}, 90, true, 1},
        {"killed from outside", kill, {}, {}, 30, false, 0},
        {"killed twice", kill_twice, {}, {}, 30, false, 0},
        {"killed from its own callback", {}, kill_twice, {}, 60, false, 0},
        {"killed from its finished listener", {}, {}, kill_twice, 90, true, 1},
        {"bound node queued for freeing", [](Fixture& f) { f.bound->queue_free(); }, {}, {}, 31, false, 0},
        {"bound node destroyed by the tween's callback",
         {},
         [](Fixture& f) { (void)f.tree.root()->remove_child(f.bound); },
         {},
         60,
         false,
         0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Fixture f;
        f.bound = f.tree.root()->add<Node>("Owner");
        f.tw = create_tween(f.bound);
        f.tw->tween_method([&f](float) { f.last_write = f.tree.frame(); }, 0.0f, 1.0f, 1.0);
        // The hook is stored in the closure, and testing it first matters because calling an empty
        // std::function throws.
        f.tw->tween_callback([&f, fn = c.in_callback] {
            if (fn) fn(f);
        });
        f.tw->tween_method(
            [&f](float) {
                f.b_written = true;
                f.last_write = f.tree.frame();
            },
            0.0f, 1.0f, 0.5);
        f.tw->finished.connect([&f, fn = c.on_finished] {
            ++f.finished;
            if (fn) fn(f);
        });
        run_frames(f.tree, 30);
        if (c.at_half) c.at_half(f);
        // This runs on to frame 120, past the undisturbed end at 90, so a tween that wrongly
        // carried on would be caught.
        run_frames(f.tree, 90);
        EXPECT_EQ(f.last_write, c.last_write);
        EXPECT_EQ(f.b_written, c.b_written);
        EXPECT_EQ(f.finished, c.finished);
        EXPECT_FALSE(f.tw->is_running());
        f.tw->kill();  // still harmless once over
    }
}

// ---- timers -------------------------------------------------------------------------------

TEST(Timer, FiresOncePerPeriodInLongFramesKeepingTheRemainder) {
    struct Case {
        const char* name;
        double wait;
        bool one_shot;
        std::vector<double> deltas;
        std::vector<int> counts;
        std::vector<double> time_left;
    };
    // After 0.35 s a 0.1 s timer has fired three times and is 0.05 s into the fourth period; a
    // further 0.05 s lands right on that period's end, so the count is 4 with a full 0.1 s left. A
    // zero period has no such arithmetic: it needs the limit of one firing per frame, or catching
    // up would never end.
    const Case cases[] = {
        {"three periods in one frame", 0.1, false, {0.35, 0.05, 0.1}, {3, 4, 5}, {0.05, 0.1, 0.1}},
        {"one-shot fires once however long the frame", 0.1, true, {1.0, 1.0}, {1, 1}, {0, 0}},
        {"zero period fires once per frame", 0.0, false, {0.5, 0.5}, {1, 2}, {0, 0}},
        {"negative period counts as zero", -1.0, false, {0.5, 0.5}, {1, 2}, {0, 0}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        auto* t = tree.root()->add<Timer>();
        t->set_wait_time(c.wait);
        t->set_one_shot(c.one_shot);
        int count = 0;
        t->timeout.connect([&] { ++count; });
        t->start();
        for (std::size_t i = 0; i < c.deltas.size(); ++i) {
            tree.step(c.deltas[i]);
            EXPECT_EQ(count, c.counts[i]) << "after frame " << i + 1;
            EXPECT_NEAR(t->time_left(), c.time_left[i], 1e-9) << "after frame " << i + 1;
        }
        // Only a one-shot timer stops itself. Repeating ones go on running, even with a zero
        // period.
        EXPECT_EQ(t->is_stopped(), c.one_shot);
    }
}

TEST(Timer, StartStopAutostartAndRestartFromListener) {
    SceneTree tree;
    std::vector<std::uint64_t> fired;
    auto t = std::make_unique<Timer>("Blink");
    t->set_wait_time(0.25);
    t->set_autostart(true);
    // The wait time and autostart are set before this call because autostart takes effect when the
    // timer enters the tree. Ownership moves to the tree here, so only the raw pointer is used
    // from now on.
    auto* blink = static_cast<Timer*>(tree.root()->add_child(std::move(t)));
    EXPECT_FALSE(blink->is_stopped());
    blink->timeout.connect([&] {
        fired.push_back(tree.frame());
        if (fired.size() == 2) blink->start(0.1);  // a restart from the listener sets the new timing
    });
    run_frames(tree, 42);
    // The first two firings are 15 frames apart. The second restarts the timer with 0.1 s, or 6
    // frames, which gives 36 and 42 where the old period would have given 45.
    EXPECT_EQ(fired, (std::vector<std::uint64_t>{15, 30, 36, 42}));
    EXPECT_DOUBLE_EQ(blink->wait_time(), 0.1);

    blink->stop();
    EXPECT_TRUE(blink->is_stopped());
    EXPECT_EQ(blink->time_left(), 0.0);
    run_frames(tree, 60);
    EXPECT_EQ(fired.size(), 4u);

    blink->start(0.5);
    run_frames(tree, 15);
    EXPECT_NEAR(blink->time_left(), 0.25, 1e-9);
    // The time passed to start() replaces the stored wait time, so the tree dump shows 0.5 and no
    // longer 0.1.
    EXPECT_NE(blink->dump_tree().find("wait_time=0.5"), std::string::npos);
}

TEST(Timer, FreedInsideItsOwnTimeoutListener) {
    for (bool at_once : {true, false}) {
        SCOPED_TRACE(at_once ? "destroyed at once" : "queued for freeing");
        SceneTree tree;
        auto* doomed = tree.root()->add<Timer>("Doomed");
        auto* other = tree.root()->add<Timer>("Other");
        int doomed_count = 0, other_count = 0;
        doomed->set_wait_time(0.1);  // repeating: a 0.35 s frame would fire it three times
        other->set_wait_time(0.1);
        // In the first variant the listener destroys the very timer whose signal is calling it, so
        // the code that emits the signal must not touch that timer once the listener returns.
        doomed->timeout.connect([&] {
            ++doomed_count;
            if (at_once) {
                (void)tree.root()->remove_child(doomed);
            } else {
                doomed->queue_free();
            }
        });
        other->timeout.connect([&] { ++other_count; });
        doomed->start();
        other->start();
        tree.step(0.35);
        // Destroying the timer ends the catching up after one firing. A queued timer lives until
        // the frame is over, so it still fires for all three periods that fit in 0.35 s.
        EXPECT_EQ(doomed_count, at_once ? 1 : 3);
        EXPECT_EQ(other_count, 3);
        EXPECT_EQ(tree.root()->find_child("Doomed"), nullptr);
        tree.step(0.35);
        EXPECT_EQ(other_count, 7);  // the 0.05 s left from the first frame counts
    }
}

// ---- pause, start time and bad durations, across timers and tweens ------------------------

namespace {
using Maker = std::function<void(SceneTree&, double seconds, std::function<void()> fire)>;

// Starts a one-shot timer, so a test that collects firing frames expects exactly one entry. The
// timer is returned so that a case can still change its process mode.
Timer* timer_under(Node* parent, double seconds, const std::function<void()>& fire) {
    auto* t = parent->add<Timer>();
    t->set_one_shot(true);
    t->set_wait_time(seconds);
    t->timeout.connect(fire);
    t->start();
    return t;
}
}  // namespace

TEST(TimerTween, PauseStopsOnlyWhatDoesNotRunWhilePaused) {
    struct Case {
        const char* name;
        Maker make;
        // All cases use 0.5 s with a pause from frame 11 to 40. Whatever runs through the pause
        // fires on 30; whatever stops has used 10 frames and needs 20 more after frame 40, so it
        // fires on 60.
        std::uint64_t fires_at;
    };
    // The mode is set on the parent only. A timer or tween placed on this node has to pick it up
    // from there.
    auto always_node = [](SceneTree& tree) {
        auto* n = tree.root()->add<Node>("Menu");
        n->set_process_mode(ProcessMode::ALWAYS);
        return n;
    };
    const Case cases[] = {
        {"timer node", [](SceneTree& tree, double s, auto fire) { timer_under(tree.root(), s, fire); }, 60},
        {"timer node under a node that always runs",
         [=](SceneTree& tree, double s, auto fire) { timer_under(always_node(tree), s, fire); }, 30},
        {"timer node that always runs",
         [](SceneTree& tree, double s, auto fire) {
             timer_under(tree.root(), s, fire)->set_process_mode(ProcessMode::ALWAYS);
         },
         30},
        {"scene timer running while paused",
         [](SceneTree&, double s, auto fire) { create_timer(s, true)->timeout.connect(fire); }, 30},
        {"scene timer stopping while paused",
         [](SceneTree&, double s, auto fire) { create_timer(s, false)->timeout.connect(fire); }, 60},
        {"tween on a pausable node",
         [](SceneTree& tree, double s, auto fire) {
             // The handle returned by create_tween is gone at the end of this statement, so the
             // tree has to keep the tween alive until it finishes.
             create_tween(tree.root()->add<Node>())->tween_interval(s).finished.connect(fire);
         },
         60},
        {"tween on a node that always runs",
         [=](SceneTree& tree, double s, auto fire) {
             create_tween(always_node(tree))->tween_interval(s).finished.connect(fire);
         },
         30},
        {"tween told to run while paused",
         [](SceneTree& tree, double s, auto fire) {
             create_tween(tree.root()->add<Node>())
                 ->set_run_while_paused(true)
                 .tween_interval(s)
                 .finished.connect(fire);
         },
         30},
        {"tween told to stop while paused, on a node that always runs",
         [=](SceneTree& tree, double s, auto fire) {
             // An explicit setting on the tween wins over the process mode of the node it is bound
             // to.
             create_tween(always_node(tree))->set_run_while_paused(false).tween_interval(s).finished.connect(fire);
         },
         60},
        {"unbound tween",
         [](SceneTree&, double s, auto fire) { create_tween(nullptr)->tween_interval(s).finished.connect(fire); }, 60},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        SceneTree tree;
        std::vector<std::uint64_t> fired;
        c.make(tree, 0.5, [&] { fired.push_back(tree.frame()); });
        run_frames(tree, 10);
        tree.set_paused(true);
        run_frames(tree, 30);  // frames 11 to 40
        tree.set_paused(false);
        run_frames(tree, 40);
        EXPECT_EQ(fired, (std::vector<std::uint64_t>{c.fires_at}));
    }
}

TEST(TimerTween, TimeCountsFromTheStartEvenWhenStartedMidFrame) {
    struct Case {
        const char* name;
        Maker make;
    };
    const Case cases[] = {
        {"timer node", [](SceneTree& tree, double s, auto fire) { timer_under(tree.root(), s, fire); }},
        {"scene timer", [](SceneTree&, double s, auto fire) { create_timer(s)->timeout.connect(fire); }},
        {"tween", [](SceneTree& tree, double s,
                     auto fire) { create_tween(tree.root())->tween_interval(s).finished.connect(fire); }},
    };
    for (const auto& c : cases) {
        for (bool mid_frame : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (mid_frame ? ", started in process()" : ", started between frames"));
            SceneTree tree;
            auto* hook = tree.root()->add<ProcessHook>();
            std::vector<std::uint64_t> fired;
            auto fire = [&] { fired.push_back(tree.frame()); };
            run_frames(tree, 4);
            if (mid_frame) {
                // Started from inside frame 5 or right after it, the 30 frames have to end on 35.
                // If the delta of the running frame were counted as well, the first variant would
                // end on 34.
                hook->on_process = [&] { c.make(tree, 0.5, fire); };  // frame 5, its time already counted
                run_frames(tree, 1);
            } else {
                run_frames(tree, 1);
                c.make(tree, 0.5, fire);
            }
            run_frames(tree, 60);
            EXPECT_EQ(fired, (std::vector<std::uint64_t>{35}));
        }
    }
}

// A duration that is not positive still waits for the next frame and does not fire inside the call
// that creates it, which leaves the caller time to connect a listener.
TEST(TimerTween, ZeroNegativeAndNanDurationsEndOnTheNextFrame) {
    struct Case {
        const char* name;
        Maker make;
    };
    const Case cases[] = {
        {"timer node wait time", [](SceneTree& tree, double s, auto fire) { timer_under(tree.root(), s, fire); }},
        {"scene timer", [](SceneTree&, double s, auto fire) { create_timer(s)->timeout.connect(fire); }},
        {"tween interval", [](SceneTree& tree, double s,
                              auto fire) { create_tween(tree.root())->tween_interval(s).finished.connect(fire); }},
        {"tween property, which lands on its end value",
         [](SceneTree& tree, double s, auto fire) {
             auto tw = create_tween(tree.root());
             auto value = std::make_shared<float>(0.0f);
             tw->tween_method([value](float v) { *value = v; }, 0.0f, 5.0f, s).set_steps(3);
             tw->finished.connect([value, fire] {
                 // Firing depends on the value, so this case passes only if the end value was
                 // written before finished was emitted, even with three steps squeezed into no
                 // time.
                 if (*value == 5.0f) fire();
             });
         }},
        {"empty tween", [](SceneTree& tree, double, auto fire) { create_tween(tree.root())->finished.connect(fire); }},
    };
    for (const auto& c : cases) {
        for (double seconds : {0.0, -1.0, NOT_A_NUMBER}) {
            SCOPED_TRACE(std::string(c.name) + " " + std::to_string(seconds));
            SceneTree tree;
            std::vector<std::uint64_t> fired;
            c.make(tree, seconds, [&] { fired.push_back(tree.frame()); });
            EXPECT_TRUE(fired.empty());
            run_frames(tree, 5);
            // One entry after five frames shows that the work ended on frame 1 and did not repeat.
            EXPECT_EQ(fired, (std::vector<std::uint64_t>{1}));
        }
    }
    // start(0) means zero seconds, not "keep the wait time".
    SceneTree tree;
    auto* t = tree.root()->add<Timer>();
    int count = 0;
    t->timeout.connect([&] { ++count; });
    t->set_one_shot(true);
    t->start(0);
    tree.step(PHYSICS_DT);
    EXPECT_EQ(count, 1);
}

// ---- tasks --------------------------------------------------------------------------------

TEST(TimerTween, TasksAwaitTweensAndTimersAndAreCancelledWhenTheyCannotEnd) {
    SceneTree tree;
    std::vector<std::string> log;

    auto* blink = tree.root()->add<Timer>("Blink");
    blink->set_wait_time(0.25);
    blink->start();
    // The timer repeats, but one co_await takes a single emission, so "timer" appears in the log
    // once although the timer goes on firing.
    auto on_timer = log_when(blink->timeout, log, "timer", tree);

    // The task refers to the tween's signal after the local handle is gone, so this works only
    // while the tree keeps the tween alive.
    auto on_tween = [&] {  // the handle is dropped right away
        auto tw = create_tween(tree.root());
        tw->tween_interval(0.5);
        return log_when(tw->finished, log, "tween", tree);
    }();
    auto slept = sleep_on_scene_timer(0.75, log, tree);

    auto killed = create_tween(tree.root());
    killed->tween_interval(0.5);
    auto on_killed = log_when(killed->finished, log, "killed", tree);

    auto* doomed_owner = tree.root()->add<Node>("Doomed");
    auto orphaned = create_tween(doomed_owner);
    orphaned->tween_interval(0.5);
    auto on_orphaned = log_when(orphaned->finished, log, "orphaned", tree);

    auto* gone = tree.root()->add<Timer>("Gone");
    gone->start(0.5);
    auto on_gone = log_when(gone->timeout, log, "gone", tree);

    run_frames(tree, 10);
    killed->kill();
    doomed_owner->queue_free();
    gone->queue_free();
    // kill() cancels the waiting task at once. The two queue_free() calls take effect while the
    // next frame runs, so their tasks are checked only at the end.
    EXPECT_TRUE(on_killed.is_cancelled());
    run_frames(tree, 50);

    // By frame 60 the killed tween, the orphaned tween and the freed timer would each have fired
    // on frame 30. Their absence shows that cancelled tasks are not resumed.
    EXPECT_EQ(log, (std::vector<std::string>{"timer@15", "tween@30", "slept@45"}));
    EXPECT_TRUE(on_timer.is_done());
    EXPECT_TRUE(on_tween.is_done());
    EXPECT_TRUE(slept.is_done());
    EXPECT_TRUE(on_orphaned.is_cancelled());
    EXPECT_TRUE(on_gone.is_cancelled());
}

// ---- lifetimes ----------------------------------------------------------------------------

TEST(TimerTween, TreeTeardownEndsPendingWorkQuietly) {
    // The handles are declared outside the inner block so that they outlive the tree and can be
    // questioned after it is gone.
    std::shared_ptr<Tween> tw;
    std::shared_ptr<SceneTimer> st;
    std::vector<std::string> log;
    Task<> waiting;
    int fired = 0;
    {
        SceneTree tree;
        tw = create_tween(tree.root()->add<Node>());
        tw->tween_interval(1.0);
        tw->finished.connect([&] { ++fired; });
        st = create_timer(1.0);
        st->timeout.connect([&] { ++fired; });
        waiting = log_when(st->timeout, log, "timer", tree);
        // A tween that holds its own handle: teardown must still free it (the sanitizer run checks).
        auto self = create_tween(nullptr);
        self->tween_interval(5.0).tween_callback([self] {});
        run_frames(tree, 10);
    }
    EXPECT_EQ(fired, 0);
    EXPECT_FALSE(tw->is_running());
    tw->kill();
    EXPECT_FALSE(st->has_fired());
    // The waiting task has to be cancelled and not resumed: its next line would call frame() on a
    // tree that no longer exists.
    EXPECT_TRUE(waiting.is_cancelled());
    EXPECT_TRUE(log.empty());

    // With no tree at all, nothing is kept and the caller hears about it.
    ConsoleCapture capture;
    auto lost_timer = create_timer(0.1);
    auto lost_tween = create_tween(nullptr);
    lost_tween->tween_interval(0.1);
    EXPECT_FALSE(lost_tween->is_running());
    EXPECT_TRUE(capture.contains("create_timer"));
    EXPECT_TRUE(capture.contains("create_tween"));

    // A new tree hosts afresh.
    SceneTree next;
    int next_fired = 0;
    create_timer(0.1)->timeout.connect([&] { ++next_fired; });
    // Six frames make up 0.1 s, counted from the new tree's start; nothing from the first tree's
    // ten frames carries over.
    run_frames(next, 6);
    EXPECT_EQ(next_fired, 1);
}
