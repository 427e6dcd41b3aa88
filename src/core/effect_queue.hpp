#pragma once
// Every combat effect (heals, buffs, conditions, ability damage, bleed and thorns, torchlight, the
// info labels) passes through this first-in, first-out queue. One effect runs at a time with a pause
// before and after it, so the player can follow the fight; the battle waits for the queue to run
// empty (drain) before it goes on.
#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "core/buff.hpp"
#include "core/global_enums.hpp"
#include "engine/object.hpp"
#include "engine/scene_tree.hpp"
#include "engine/signal.hpp"
#include "engine/task.hpp"

namespace game {

class Character;
class Condition;
class SignalBus;
class CPan;

struct QueuedEffect {
    // The payload of the effects that carry a record.
    struct Data {
        std::optional<BattleBuff> battle_buff;  // APPLY_BATTLE_BUFF
        std::shared_ptr<Condition> condition;   // APPLY_CONDITION
    };

    GlobalEnums::CombatEffect type = GlobalEnums::CombatEffect::HEAL_HP;
    Character* target = nullptr;  // whom it is done to; also the side its label shows on
    int amount = 0;               // health, damage or torchlight
    bool is_bad = false;          // harmful: the portrait shows the downward aura
    std::string source_name;      // the label shown with it ("Biscuit", "Thorns", an ability's name...)
    std::string description;      // free text for the creators; the queue does not read it
    Data data;
    // Set by queue_effect: a fighter can be gone before its effect's turn (the run's hero is replaced,
    // a battle's enemy freed), and such an effect is dropped.
    std::weak_ptr<void> target_life;
};

// First in, first out, on one growing buffer: a battle queues a handful of effects at a time and the
// buffer is reused from batch to batch, so taking and adding allocate nothing once it has grown.
class EffectList {
public:
    bool empty() const { return head_ == items_.size(); }
    std::size_t size() const { return items_.size() - head_; }
    QueuedEffect& front() { return items_[head_]; }
    const QueuedEffect& front() const { return items_[head_]; }
    QueuedEffect& back() { return items_.back(); }
    const QueuedEffect& back() const { return items_.back(); }
    auto begin() const { return items_.begin() + static_cast<std::ptrdiff_t>(head_); }
    auto end() const { return items_.end(); }

    void push_back(QueuedEffect effect) { items_.push_back(std::move(effect)); }
    // The oldest effect, moved out.
    QueuedEffect take_front() {
        QueuedEffect effect = std::move(items_[head_]);
        if (++head_ == items_.size()) {
            clear();
        } else if (head_ >= COMPACT_AFTER && head_ * 2 >= items_.size()) {
            // A queue that never runs empty would otherwise keep every effect it has taken.
            items_.erase(items_.begin(), items_.begin() + static_cast<std::ptrdiff_t>(head_));
            head_ = 0;
        }
        return effect;
    }
    void clear() {
        items_.clear();
        head_ = 0;
    }

private:
    static constexpr std::size_t COMPACT_AFTER = 64;
    std::vector<QueuedEffect> items_;
    std::size_t head_ = 0;
};

class EffectQueue : public eng::Object {
public:
    using QueuedEffect = game::QueuedEffect;

    // Pause before the first speed change, whatever the speed.
    static constexpr double DEFAULT_EFFECT_DELAY = 1.0;

    // `turn_speed` reads the run holder's battle speed (1.0, 0.5 or 0.1) on every battle_speed_changed.
    // Either service may be absent in tests: without a bus nothing is announced there and speed changes
    // are never heard.
    EffectQueue(SignalBus* bus, const CPan* c_pan, std::function<double()> turn_speed);
    ~EffectQueue() override;

    EffectList effect_queue;           // waiting effects, oldest first
    bool queue_is_processing = false;  // the processing routine is running
    double effect_delay = DEFAULT_EFFECT_DELAY;
    bool instant = false;  // every pause lasts one frame (instant battles)

    // RESTORE_TORCHLIGHT adds its amount through this (the torchlight service); unset, it does nothing.
    std::function<void(int amount)> restore_torchlight;

    eng::Signal<const QueuedEffect&> effect_processed;  // after each effect is executed
    eng::Signal<> all_effects_processed;                // when the list has run empty

    // Appends the effect and starts processing when idle. Never executes it before returning, and
    // queue_is_processing is already set on return.
    void queue_effect(QueuedEffect effect);
    // Empties the list; the routine notices at its next pause.
    void clear_queue();
    // The one way battle code waits for queued effects: while processing, until all_effects_processed.
    eng::Task<> drain();

    // The pause length the queue takes for a battle speed; nullopt for a speed that is none of the three.
    std::optional<double> delay_for_speed(double turn_speed) const;

private:
    eng::Task<> process();
    eng::WaitAwaiter pause() const;
    void execute(QueuedEffect& effect);
    void on_battle_speed_changed();

    SignalBus* bus_;
    const CPan* c_pan_;
    std::function<double()> turn_speed_;
};

}  // namespace game
