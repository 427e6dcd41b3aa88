/*
 * Plays queued combat effects one after another, with a pause before and after each. Queuing into
 * an idle queue starts a coroutine that takes effects from the front until none are left; queuing
 * during a run only appends. Each effect is applied to its target, then announced on
 * effect_processed, and the end of the run is announced on all_effects_processed, which drain
 * waits for. The processing flag ties these together: it decides who starts a run and whether
 * there is anything to wait for.
 */
#include "core/effect_queue.hpp"

#include <fmt/format.h>

#include "core/attack.hpp"
#include "core/c_pan.hpp"
#include "core/character.hpp"
#include "core/effect_target.hpp"
#include "core/signal_bus.hpp"
#include "engine/console.hpp"
#include "engine/scene_tree.hpp"

namespace game {

namespace {

constexpr std::string_view LOG = "EffectQueue";

using GlobalEnums::CombatEffect;

// A new effect type that acts on a fighter must be listed here, or execute reaches its case with a
// null target.
bool needs_target(CombatEffect type) {
    switch (type) {
        case CombatEffect::HEAL_HP:
        case CombatEffect::DEAL_DAMAGE:
        case CombatEffect::DEAL_DIRECT_HP_DAMAGE:
        case CombatEffect::APPLY_BATTLE_BUFF:
        case CombatEffect::APPLY_CONDITION:
        case CombatEffect::BLEED_DAMAGE:
        case CombatEffect::THORNS_DAMAGE:
            return true;
        default:
            return false;
    }
}

std::string target_text(const Character* target) {
    if (!target) return "none";
    if (target->stats && !target->stats->name.empty()) return target->stats->name;
    return fmt::format("{}", static_cast<const void*>(target));
}

}  // namespace

EffectQueue::EffectQueue(SignalBus* bus, const CPan* c_pan, std::function<double()> turn_speed)
    : bus_(bus), c_pan_(c_pan), turn_speed_(std::move(turn_speed)) {
    // Without a bus no speed change arrives, and effect_delay keeps the value it has.
    if (bus_) bus_->battle_speed_changed.connect(this, &EffectQueue::on_battle_speed_changed);
}

EffectQueue::~EffectQueue() = default;

void EffectQueue::queue_effect(QueuedEffect effect) {
    // The effect may wait through many pauses, so the token is taken now, while the target is
    // known to exist.
    if (effect.target) effect.target_life = effect.target->life_token();
    effect_queue.push_back(std::move(effect));
    if (queue_is_processing) return;
    // Runs up to its first pause before returning: the flag is set, nothing is executed yet.
    eng::Task<> run = process();
    (void)run;
}

// Does not stop a run in progress: the coroutine finds the queue empty after its current pause and
// still announces the end, so waiters in drain are released.
void EffectQueue::clear_queue() {
    effect_queue.clear();
}

eng::Task<> EffectQueue::drain() {
    if (queue_is_processing) co_await all_effects_processed;
}

std::optional<double> EffectQueue::delay_for_speed(double turn_speed) const {
    const CPan defaults;
    const CPan& pan = c_pan_ ? *c_pan_ : defaults;
    // The speeds are the three exact values the run holder steps between.
    if (turn_speed == 1.0) return pan.effect_aura_duration_slow;
    if (turn_speed == 0.5) return pan.effect_aura_duration_medium;
    if (turn_speed == 0.1) return pan.effect_aura_duration_fast;
    // Any other speed, such as 0.25, gives no value, and the caller leaves the current delay
    // unchanged.
    return std::nullopt;
}

void EffectQueue::on_battle_speed_changed() {
    if (!turn_speed_) return;
    if (auto delay = delay_for_speed(turn_speed_())) effect_delay = *delay;
}

eng::Task<> EffectQueue::process() {
    // Set before the first pause, so effects queued meanwhile join this run instead of starting a
    // second one.
    queue_is_processing = true;
    while (!effect_queue.empty()) {
        co_await pause();
        if (effect_queue.empty()) break;  // cleared during the pause
        // Taken out before it is executed, so whatever its execution queues lines up behind the
        // rest: with A and B waiting, a C queued by A runs after B.
        QueuedEffect effect = effect_queue.take_front();
        // Must come before anything reads through the target pointer, which dangles once the token
        // has expired. A skipped effect is neither announced nor followed by the second pause.
        if (effect.target && effect.target_life.expired()) {
            eng::log_info(LOG, fmt::format("{} from \"{}\" skipped: its target is gone", to_string(effect.type),
                                           effect.source_name));
            continue;
        }
        if (eng::debug_logging()) {
            eng::log_debug(LOG,
                           fmt::format("EQ exec: {} target={}", to_string(effect.type), target_text(effect.target)));
        }
        execute(effect);
        // Also sent for effects that execute turned down with a warning, so listeners cannot take
        // it as proof that something changed.
        effect_processed.emit(effect);
        co_await pause();
    }
    // Cleared before the announcement, so a listener that queues again starts a new run.
    queue_is_processing = false;
    all_effects_processed.emit();
}

eng::WaitAwaiter EffectQueue::pause() const {
    // The length is read as each pause begins: a speed change counts from the next one.
    return instant ? eng::next_frame() : eng::wait(effect_delay);
}

void EffectQueue::execute(QueuedEffect& effect) {
    EffectTarget* target = nullptr;
    if (needs_target(effect.type)) {
        // A null target gives null here as well, so one check covers both a missing target and one
        // of the wrong kind.
        target = dynamic_cast<EffectTarget*>(effect.target);
        if (!target) {
            eng::log_warn(LOG, fmt::format("{} from \"{}\" has no target that can take it, skipping",
                                           to_string(effect.type), effect.source_name));
            return;
        }
    }

    switch (effect.type) {
        case CombatEffect::HEAL_HP:
            target->battle_heal(effect.amount);
            // Runs after the heal, so item rules see the health it left, and it runs whatever the
            // amount was.
            target->process_item_triggers(GlobalEnums::CombatTrigger::ON_HEAL);
            break;
        case CombatEffect::RESTORE_TORCHLIGHT:
            if (restore_torchlight) restore_torchlight(effect.amount);
            break;
        case CombatEffect::DEAL_DAMAGE:
        case CombatEffect::DEAL_DIRECT_HP_DAMAGE: {
            Attack attack;
            attack.info.damage = effect.amount;
            attack.info.ignore_armor = effect.type == CombatEffect::DEAL_DIRECT_HP_DAMAGE;
            AttackResult result = target->accept_attack(attack);
            // The screen shows the hit on this fighter's side.
            result.info.defender = effect.target;
            // Direct health damage shares this path, differing in the armor flag, but is not
            // announced on this signal.
            if (effect.type == CombatEffect::DEAL_DAMAGE && bus_) bus_->ability_dealt_damage.emit(result);
            break;
        }
        case CombatEffect::APPLY_BATTLE_BUFF: {
            if (!effect.data.battle_buff) {
                eng::log_warn(LOG, "APPLY_BATTLE_BUFF missing battle_buff data, skipping");
                break;
            }
            const BattleBuff& buff = *effect.data.battle_buff;
            target->try_apply_battle_buff(buff);
            // A unique buff already held is not added again, yet its armor is still restored.
            if (buff.max_armor > 0) target->battle_restore_armor(buff.max_armor);
            break;
        }
        case CombatEffect::APPLY_CONDITION:
            if (!effect.data.condition) {
                eng::log_warn(LOG, "APPLY_CONDITION missing condition data, skipping");
                break;
            }
            target->add_condition(effect.data.condition);
            break;
        case CombatEffect::BLEED_DAMAGE:
            // Bleed skips the attack path: no Attack is built and ability_dealt_damage stays
            // silent.
            target->apply_direct_damage(effect.amount);
            if (bus_) bus_->condition_triggered.emit(effect);
            break;
        case CombatEffect::THORNS_DAMAGE: {
            Attack attack;
            attack.info.damage = effect.amount;
            // Unlike bleed, thorns lands as an ordinary attack with ignore_armor left at its
            // default.
            target->accept_attack(attack);
            if (bus_) bus_->condition_triggered.emit(effect);
            break;
        }
        default:
            break;  // INFO_ONLY and the kinds only shown
    }
}

}  // namespace game
