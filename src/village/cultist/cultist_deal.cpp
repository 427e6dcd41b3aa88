/*
 * Draws the cards of a deal and turns a picked card into its effect on the hero. deal() fixes
 * every card's sign, amount and gift up front, so the later choice of a card involves no further
 * chance. The caller checks can_pay() and applies payment_buff() itself; give_gift() takes no
 * payment.
 */
#include "village/cultist/cultist_deal.hpp"

#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/game.hpp"
#include "core/inventory.hpp"
#include "core/signal_bus.hpp"
#include "core/wallet.hpp"
#include "engine/random.hpp"

namespace game::cultist {

// The running sums are 1, 3, 5, 6, 11 and 18. For r = 4 the third sum is the first to reach it, so
// the result is 3, MAX_HP; 7 to 11 give GOLD.
int pick_code(int r) {
    int sum = 0;
    for (std::size_t i = 0; i < WEIGHTS.size(); ++i) {
        sum += WEIGHTS[i];
        if (sum >= r) return static_cast<int>(i) + 1;
    }
    // Reached only when r is above the total; it then counts as the last gift.
    return static_cast<int>(WEIGHTS.size());
}

Deal deal(eng::Rng& rng) {
    // Shuffling a fixed set of signs, rather than drawing each one, keeps exactly two winners in
    // each deal.
    std::vector<int> signs{1, 1, -1, -1};
    rng.shuffle(signs);
    Deal out;
    for (int i = 0; i < CARDS; ++i) {
        CardReward& card = out[static_cast<std::size_t>(i)];
        // The sign carries the outcome and the size the amount: a 3 drawn with sign -1 is stored
        // as -3, and wins() is false.
        card.value = AMOUNTS[static_cast<std::size_t>(rng.randi_range(0, static_cast<int>(AMOUNTS.size()) - 1))] *
                     signs[static_cast<std::size_t>(i)];
        card.code = pick_code(rng.randi_range(1, WEIGHT_TOTAL));
        card.consumable = card.code == CONSUMABLE
                              ? static_cast<int>(CONSUMABLE_KINDS[static_cast<std::size_t>(
                                    rng.randi_range(0, static_cast<int>(CONSUMABLE_KINDS.size()) - 1))])
                              : -1;
    }
    return out;
}

// Missing modified stats count as unable to pay. At the limit of 2, the payment takes one point
// and leaves 1.
bool can_pay(const Character& hero) {
    return hero.modified_stats && hero.modified_stats->max_hp >= LEAST_MAX_HP_TO_PLAY;
}

Buff payment_buff() {
    Buff buff;
    buff.buff_stats.name = "Cultist_Payment_max_hp";
    buff.buff_stats.display_name = "paid_in_blood";
    buff.buff_stats.max_hp = -1;
    return buff;
}

std::string_view stat_key(int code) {
    switch (code) {
        case MAX_ARMOR:
            return "max_armor";
        case SPEED:
            return "speed";
        case MAX_HP:
            return "max_hp";
        case MAX_ATTACK:
            return "max_attack";
        default:
            return "";
    }
}

Buff gift_buff(const CardReward& card) {
    Buff buff;
    buff.buff_stats.name = "Cultist_Buff_" + std::string(stat_key(card.code));
    buff.buff_stats.display_name = "blood_gift";
    switch (card.code) {
        case MAX_ARMOR:
            buff.buff_stats.max_armor = card.value;
            break;
        case SPEED:
            buff.buff_stats.speed = card.value;
            break;
        case MAX_HP:
            buff.buff_stats.max_hp = card.value;
            break;
        case MAX_ATTACK:
            buff.buff_stats.max_attack = card.value;
            break;
        default:
            break;
    }
    return buff;
}

void give_gift(Game& game, Character& hero, const CardReward& card) {
    if (!card.wins()) return;
    // This range test relies on the four stat gifts having consecutive codes, 1 to 4.
    if (card.code >= MAX_ARMOR && card.code <= MAX_ATTACK) {
        hero.try_apply_buff(gift_buff(card));
    } else if (card.code == GOLD) {
        // A value of 3 brings 75 gold.
        game.wallet().add_gold(card.value * GOLD_PER_VALUE);
    } else if (card.code == CONSUMABLE && hero.consumable_inventory && card.consumable >= 0) {
        const auto kind = static_cast<GlobalEnums::ConsumableItem>(card.consumable);
        // Each addition stops at the kind's limit: the gift is cut there.
        for (int i = 0; i < card.value; ++i) hero.consumable_inventory->try_add_item(kind);
        // Emitted once after the loop, whatever number of items was accepted.
        game.signal_bus().add_consumable.emit();
    }
}

}  // namespace game::cultist
