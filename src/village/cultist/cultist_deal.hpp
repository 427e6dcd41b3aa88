#pragma once
// The cultist's game of chance, as rules: four cards a deal, two holding a gift and two nothing, each
// pick paid in advance with one point of maximum health. The overlay shows and plays these.
#include <array>
#include <string_view>

#include "core/buff.hpp"
#include "core/global_enums.hpp"

namespace eng {
class Rng;
}

namespace game {

class Character;
class Game;

namespace cultist {

enum Gift : int { MAX_ARMOR = 1, SPEED = 2, MAX_HP = 3, MAX_ATTACK = 4, GOLD = 5, CONSUMABLE = 6 };
inline constexpr int CARDS = 4;
// The weights of the gifts 1 to 6, summing to 18.
inline constexpr std::array<int, 6> WEIGHTS{1, 2, 2, 1, 5, 7};
inline constexpr int WEIGHT_TOTAL = 18;
// A card's amount: 1 with 80 %, 2 and 3 with 10 % each.
inline constexpr std::array<int, 10> AMOUNTS{1, 1, 1, 1, 1, 1, 1, 1, 2, 3};
inline constexpr std::array<GlobalEnums::ConsumableItem, 4> CONSUMABLE_KINDS{
    GlobalEnums::ConsumableItem::HEALING_POTION, GlobalEnums::ConsumableItem::BASIC_KEY,
    GlobalEnums::ConsumableItem::EXTRA_TORCH, GlobalEnums::ConsumableItem::PORTAL};
inline constexpr int GOLD_PER_VALUE = 25;
// Below this maximum health no pick can be paid.
inline constexpr int LEAST_MAX_HP_TO_PLAY = 2;

// What one card holds: a positive value wins, a negative one loses.
struct CardReward {
    int value = 0;
    int code = 0;
    int consumable = -1;  // a GlobalEnums::ConsumableItem for code 6, else -1

    bool wins() const { return value > 0; }
};
using Deal = std::array<CardReward, CARDS>;

// The first gift whose running weight reaches r (1 to 18).
int pick_code(int r);
// Four cards, the signs +1, +1, -1, -1 shuffled; code and kind drawn for losing cards too.
Deal deal(eng::Rng& rng);
// The hero may pay a pick.
bool can_pay(const Character& hero);
// "Cultist_Payment_max_hp": max HP -1, "paid_in_blood", stacking.
Buff payment_buff();
// The gift's buff ("Cultist_Buff_" + its stat key, "blood_gift", stacking) for codes 1 to 4.
Buff gift_buff(const CardReward& card);
// Gives a winning card's gift: a buff, gold, or the consumable once per unit of value up to the kind's
// limit (then add_consumable once); a losing card gives nothing.
void give_gift(Game& game, Character& hero, const CardReward& card);
// The stat key of codes 1 to 4 ("max_armor", "speed", "max_hp", "max_attack"); "" otherwise.
std::string_view stat_key(int code);

}  // namespace cultist
}  // namespace game
