#pragma once
// The purse: how the game adds and spends the hero's gold, experience and skill points. It keeps
// nothing itself: the amounts live in the progress record, which saves them, and every change made
// through an operation is announced on the bus for the panels, quests, achievements and abilities.
#include <cstdint>

#include "core/progress_record.hpp"

namespace game {

class SignalBus;

class Wallet {
public:
    Wallet(SignalBus& bus, ProgressRecord& progress) : bus_(bus), progress_(progress) {}
    Wallet(const Wallet&) = delete;
    Wallet& operator=(const Wallet&) = delete;

    // The record's v1_gold, v1_xp and v1_sp. Assigning writes the field and announces nothing (a new
    // run zeroes them, the save loader restores them).
    std::int64_t gold() const { return progress_.v1_gold; }
    std::int64_t xp() const { return progress_.v1_xp; }
    std::int64_t sp() const { return progress_.v1_sp; }
    void set_gold(std::int64_t value) { progress_.v1_gold = value; }
    void set_xp(std::int64_t value) { progress_.v1_xp = value; }
    void set_sp(std::int64_t value) { progress_.v1_sp = value; }

    // Amounts are not checked: a negative amount lowers the balance and is still announced as a gain.
    // A balance stops at the largest (or lowest) value it holds instead of overflowing.
    void add_gold(int amount);  // gold_gain(amount)
    void add_xp(int amount);    // xp_gain(amount)
    void add_sp(int amount);    // sp_gain(amount)

    // With less than `amount` held: false, nothing taken, nothing announced. Otherwise takes it,
    // announces gold_loss / sp_loss(amount) and returns true. Experience is never spent.
    bool spend_gold(int amount);
    bool spend_sp(int amount);

private:
    SignalBus& bus_;
    ProgressRecord& progress_;
};

}  // namespace game
