/*
 * Changes the balances of the progress record and announces the amounts on the bus. The record is
 * written before the signal goes out, so a listener that reads the balance sees the new one.
 */
#include "core/wallet.hpp"

#include <limits>

#include "core/signal_bus.hpp"

namespace game {

namespace {

// balance + amount, held at the ends of the 64-bit range (a save may hold any 64-bit balance).
void add_held(std::int64_t& balance, std::int64_t amount) {
    // The builtin stores the wrapped sum and returns true on overflow. A sum can overflow only in
    // the direction of amount, so its sign picks the end.
    if (__builtin_add_overflow(balance, amount, &balance))
        balance = amount > 0 ? std::numeric_limits<std::int64_t>::max() : std::numeric_limits<std::int64_t>::min();
}

}  // namespace

void Wallet::add_gold(int amount) {
    add_held(progress_.v1_gold, amount);
    bus_.gold_gain.emit(amount);
}

void Wallet::add_xp(int amount) {
    add_held(progress_.v1_xp, amount);
    bus_.xp_gain.emit(amount);
}

void Wallet::add_sp(int amount) {
    add_held(progress_.v1_sp, amount);
    bus_.sp_gain.emit(amount);
}

bool Wallet::spend_gold(int amount) {
    if (progress_.v1_gold < amount) return false;
    // Widened before negating, because the lowest int has no positive counterpart as an int.
    add_held(progress_.v1_gold, -static_cast<std::int64_t>(amount));
    bus_.gold_loss.emit(amount);
    return true;
}

bool Wallet::spend_sp(int amount) {
    if (progress_.v1_sp < amount) return false;
    add_held(progress_.v1_sp, -static_cast<std::int64_t>(amount));
    bus_.sp_loss.emit(amount);
    return true;
}

}  // namespace game
