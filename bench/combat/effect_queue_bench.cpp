// The effect queue in an instant battle: a batch of 1000 effects run through with one frame per pause.
// The frames are stepped back to back, without sleeping, so the figure is the queue's own cost plus the
// cost of the 2000 frames it needs.
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/attack.hpp"
#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/effect_queue.hpp"
#include "core/effect_target.hpp"
#include "core/signal_bus.hpp"
#include "engine/scene_tree.hpp"

using namespace game;

namespace {

constexpr int BATCH = 1000;
constexpr double FRAME = 1.0 / 60.0;

// Takes every effect and keeps a running total, so the execution is not optimised away.
class Dummy : public Character, public EffectTarget {
public:
    long long total = 0;
    void battle_heal(int amount) override { total += amount; }
    AttackResult accept_attack(const Attack& attack) override {
        total += attack.info.damage;
        return {};
    }
    int apply_direct_damage(int amount) override {
        total += amount;
        return 0;
    }
    bool try_apply_battle_buff(const BattleBuff& buff) override {
        total += buff.speed;
        return true;
    }
    void battle_restore_armor(int amount) override { total += amount; }
    void add_condition(std::shared_ptr<Condition>) override { ++total; }
    void process_item_triggers(GlobalEnums::CombatTrigger) override { ++total; }
};

QueuedEffect effect_number(int i, Dummy& target) {
    QueuedEffect e;
    e.target = &target;
    e.amount = i % 7;
    e.source_name = "Bench";
    switch (i % 4) {
        case 0:
            e.type = GlobalEnums::CombatEffect::HEAL_HP;
            break;
        case 1:
            e.type = GlobalEnums::CombatEffect::DEAL_DAMAGE;
            break;
        case 2: {
            e.type = GlobalEnums::CombatEffect::APPLY_BATTLE_BUFF;
            BattleBuff buff;
            buff.buff_name = "Bench";
            buff.speed = 1;
            e.data.battle_buff = buff;
            break;
        }
        default:
            e.type = GlobalEnums::CombatEffect::INFO_ONLY;
            break;
    }
    return e;
}

}  // namespace

static void BM_InstantBatchOfEffects(benchmark::State& st) {
    eng::SceneTree tree;
    SignalBus bus;
    EffectQueue queue(&bus, nullptr, [] { return 0.5; });
    queue.instant = true;
    Dummy target;
    int listeners_heard = 0;
    eng::Object listener;
    queue.effect_processed.connect([&](const QueuedEffect&) { ++listeners_heard; }, &listener);
    long long frames = 0;

    for (auto _ : st) {
        for (int i = 0; i < BATCH; ++i) queue.queue_effect(effect_number(i, target));
        while (queue.queue_is_processing) {
            tree.step(FRAME);
            ++frames;
        }
    }
    benchmark::DoNotOptimize(target.total);
    if (listeners_heard != BATCH * static_cast<int>(st.iterations())) st.SkipWithError("effects went missing");
    st.counters["frames_per_batch"] = static_cast<double>(frames) / static_cast<double>(st.iterations());
    st.counters["per_effect"] =
        benchmark::Counter(BATCH, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_InstantBatchOfEffects)->Unit(benchmark::kMillisecond);

// The same frames with nothing queued: the floor under the figure above. The difference between the two
// is what the queue itself costs (target: at most 0.2 ms per batch of 1000).
static void BM_IdleFramesOfABatch(benchmark::State& st) {
    eng::SceneTree tree;
    for (auto _ : st)
        for (int i = 0; i < 2 * BATCH; ++i) tree.step(FRAME);
    st.counters["frames_per_batch"] = 2 * BATCH;
}
BENCHMARK(BM_IdleFramesOfABatch)->Unit(benchmark::kMillisecond);
