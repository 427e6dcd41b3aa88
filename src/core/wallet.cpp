#include "core/wallet.hpp"

#include "core/signal_bus.hpp"

namespace game {

void Wallet::add_gold(int amount) {
    progress_.v1_gold += amount;
    bus_.gold_gain.emit(amount);
}

void Wallet::add_xp(int amount) {
    progress_.v1_xp += amount;
    bus_.xp_gain.emit(amount);
}

void Wallet::add_sp(int amount) {
    progress_.v1_sp += amount;
    bus_.sp_gain.emit(amount);
}

bool Wallet::spend_gold(int amount) {
    if (progress_.v1_gold < amount) return false;
    progress_.v1_gold -= amount;
    bus_.gold_loss.emit(amount);
    return true;
}

bool Wallet::spend_sp(int amount) {
    if (progress_.v1_sp < amount) return false;
    progress_.v1_sp -= amount;
    bus_.sp_loss.emit(amount);
    return true;
}

}  // namespace game
