// Engine hot paths: signal emission, connection churn, task resumption, and a headless frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/node2d.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

using namespace eng;

// The ten lambdas add into one shared sink, which DoNotOptimize keeps alive so the additions are
// not dropped. The counter inverts a rate, so its value is seconds per listener call: 1,000,000
// emits in 0.1 s are 10,000,000 calls, or 1e-8, printed as 10n.
static void BM_EmitToTenListeners(benchmark::State& st) {
    Signal<int> s;
    int sink = 0;
    for (int i = 0; i < 10; ++i) s.connect([&sink](int v) { sink += v; });
    for (auto _ : st) {
        s.emit(1);
        benchmark::DoNotOptimize(sink);
    }
    // Per listener call, snapshot walk included.
    st.counters["ns_per_listener"] = benchmark::Counter(static_cast<double>(st.iterations()) * 10,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_EmitToTenListeners);

static void BM_ConnectDisconnect(benchmark::State& st) {
    Signal<int> s;
    // Four listeners stay connected throughout, so each connect and disconnect works on a list
    // that is not empty.
    for (int i = 0; i < 4; ++i) s.connect([](int) {});
    for (auto _ : st) {
        Connection c = s.connect([](int) {});
        // Without this the list would grow by one per iteration and the cost would depend on the
        // iteration count.
        c.disconnect();
    }
}
BENCHMARK(BM_ConnectDisconnect);

namespace {
// Holds both arguments by reference across every suspension, so the signal and the counter must
// outlive the task.
Task<> ping_forever(Signal<>& s, int& count) {
    for (;;) {
        co_await s;
        ++count;
    }
}
Task<> sleep_forever(int& count) {
    for (;;) {
        // Far longer than one step, so a frame mostly finds these timers still pending;
        // tick_every_frame covers the opposite case.
        co_await wait(1000.0);
        ++count;
    }
}
Task<> tick_every_frame(int& count) {
    for (;;) {
        co_await wait(PHYSICS_DT);
        ++count;
    }
}
}  // namespace

static void BM_ResumeWaitingTask(benchmark::State& st) {
    SceneTree tree;
    Signal<> s;
    int count = 0;
    Task<> t = ping_forever(s, count);
    for (auto _ : st) s.emit();  // one resume (and re-wait) per emit
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_ResumeWaitingTask);

static void BM_TenThousandTimerTasksOneFrame(benchmark::State& st) {
    SceneTree tree;
    int count = 0;
    // Declared after count and tree so that the tasks, which refer to count, are destroyed first.
    std::vector<Task<>> tasks;
    for (int i = 0; i < 10000; ++i) tasks.push_back(sleep_forever(count));
    for (auto _ : st) tree.step(PHYSICS_DT);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_TenThousandTimerTasksOneFrame)->Unit(benchmark::kMillisecond);

// The worst case: all 10,000 timers come due in the same frame and wait again.
static void BM_TenThousandTimerTasksAllDue(benchmark::State& st) {
    SceneTree tree;
    int count = 0;
    std::vector<Task<>> tasks;
    for (int i = 0; i < 10000; ++i) tasks.push_back(tick_every_frame(count));
    for (auto _ : st) tree.step(PHYSICS_DT);
    benchmark::DoNotOptimize(count);
}
BENCHMARK(BM_TenThousandTimerTasksAllDue)->Unit(benchmark::kMillisecond);

namespace {
struct Busy : Node2D {
    using Node2D::Node2D;
    // Gives each process call a small write to the node's own memory.
    float acc = 0;
    void process(double dt) override { acc += static_cast<float>(dt); }
};
}  // namespace

static void BM_HeadlessFrame5000Nodes(benchmark::State& st) {
    SceneTree tree;
    // A realistic shape: 50 rooms of 99 objects each.
    for (int r = 0; r < 50; ++r) {
        Node* room = tree.root()->add<Node2D>("Room");
        // 50 rooms plus 50 * 99 objects make 5,000 nodes below the root; only the 4,950 objects
        // override process.
        for (int i = 0; i < 99; ++i) room->add<Busy>("Obj")->add_to_group("switch");
    }
    st.counters["nodes"] = static_cast<double>(tree.node_count());
    for (auto _ : st) tree.step(PHYSICS_DT);
}
BENCHMARK(BM_HeadlessFrame5000Nodes)->Unit(benchmark::kMillisecond);
