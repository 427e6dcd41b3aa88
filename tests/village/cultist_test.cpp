// The cultist's card game: the deal's odds over many seeded deals, the gifts, and the overlay in the
// running game opened by its scene path: one payment per pick, a paid pick always delivered, the
// game closed below 2 maximum HP.
#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <map>
#include <set>
#include <string>

#include <fmt/format.h>

#include "core/buff.hpp"
#include "core/character.hpp"
#include "core/character_stats.hpp"
#include "core/inventory.hpp"
#include "core/wallet.hpp"
#include "dungeon/screen_world.hpp"
#include "engine/random.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "ui/q_control.hpp"
#include "village/cultist/cultist_deal.hpp"
#include "village/cultist/cultist_overlay.hpp"

namespace {

namespace cultist = game::cultist;
using dungeon_test::ScreenWorld;
using game::CultistOverlay;
using Consumable = game::GlobalEnums::ConsumableItem;
using State = game::GameState::State;

// The rows take both ends of each gift's range. The ranges 1, 2-3, 4-5, 6, 7-11 and 12-18 are 1,
// 2, 2, 1, 5 and 7 wide, which adds up to the 18 that the odds below are divided by.
TEST(CultistDeal, TheWeightedPickWalksTheGiftsInOrder) {
    const std::map<int, int> expect{{1, 1}, {2, 2}, {3, 2}, {4, 3}, {5, 3}, {6, 4}, {7, 5}, {11, 5}, {12, 6}, {18, 6}};
    for (const auto& [r, code] : expect) EXPECT_EQ(cultist::pick_code(r), code) << r;
}

TEST(CultistDeal, TenThousandDealsMatchTheTablesOdds) {
    constexpr int DEALS = 10000;
    // The fixed seed gives the same deals on each run, so the tolerance below can't fail by chance
    // from one run to the next.
    eng::DefaultRng rng(2024);
    std::map<int, int> codes, values;
    std::map<int, int> kinds;
    int winners = 0;
    for (int d = 0; d < DEALS; ++d) {
        const cultist::Deal deal = cultist::deal(rng);
        int wins = 0;
        for (const cultist::CardReward& card : deal) {
            ASSERT_NE(card.value, 0);
            // Checked before losing cards are skipped, so it holds for them too: a consumable kind
            // is set exactly when the card's code is the consumable one.
            ASSERT_EQ(card.consumable >= 0, card.code == cultist::CONSUMABLE);
            if (!card.wins()) continue;
            ++wins;
            ++codes[card.code];
            ++values[card.value];
            if (card.code == cultist::CONSUMABLE) ++kinds[card.consumable];
        }
        ASSERT_EQ(wins, 2) << "deal " << d;  // every deal: two winning and two losing cards
        winners += wins;
    }
    // Compares a share of the winning cards, not of all cards. Two winners in each of 10000 deals
    // make 20000 samples, so a chance of 0.1 means about 2000 cards, give or take 300.
    const auto near = [&](int count, double chance) {
        EXPECT_NEAR(static_cast<double>(count) / winners, chance, 0.015);
    };
    for (int code = 1; code <= 6; ++code) {
        SCOPED_TRACE(code);
        // Codes start at 1 and the weights at index 0, hence the shift.
        near(codes[code], cultist::WEIGHTS[static_cast<std::size_t>(code - 1)] / 18.0);
    }
    near(values[1], 0.8);
    near(values[2], 0.1);
    near(values[3], 0.1);
    // 7/72 is 7/18 divided by four: the chance of a consumable gift, shared evenly by its kinds.
    for (Consumable kind : cultist::CONSUMABLE_KINDS) near(kinds[static_cast<int>(kind)], 7.0 / 72);
}

// ---- the overlay in the running game ------------------------------------------------------------------

struct CultistWorld {
    ScreenWorld w;
    // Borrowed: the scene tree owns the overlay once `reopen` has added it. It is null before that
    // or when the scene has another type, and it dangles after the overlay closes itself.
    CultistOverlay* overlay = nullptr;

    // In the village, exploring, with the overlay opened by its path.
    bool open() {
        w.enter(true);
        if (!w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0) || !w.until_explore())
            return false;
        return reopen();
    }
    // Puts a new overlay on the message canvas of a village that is already running. It is
    // separate from `open` so that a test can change the hero first and have the overlay start
    // from those stats.
    bool reopen() {
        std::unique_ptr<eng::Node> made = w.services.scenes().instantiate(CultistOverlay::SCENE);
        // The raw pointer is taken before ownership moves into the tree below. If the cast fails,
        // `made` destroys the node and nothing is attached.
        overlay = dynamic_cast<CultistOverlay*>(made.get());
        if (!overlay) return false;
        eng::Node* canvas = w.driver->tree().get_first_node_in_group("overlay_message_canvas");
        canvas->add_child(std::move(made));
        w.driver->step();
        return true;
    }
    game::Character& hero() { return *w.manager().hero; }
    int max_hp() { return hero().modified_stats->max_hp; }
    void set_max_hp(int value) {
        game::Buff down;
        down.buff_stats.name = "test_max_hp";
        // The buff carries the difference, not the wanted value: from 30 down to 2 it is -28.
        down.buff_stats.max_hp = value - max_hp();
        hero().try_apply_buff(down);
    }
    // Each payment leaves a buff of its own on the hero, so counting them by name gives the number
    // of picks paid for, apart from any max-HP gifts.
    int payments() {
        int n = 0;
        for (const game::Buff& b : hero().buffs) n += b.buff_stats.name == "Cultist_Payment_max_hp";
        return n;
    }
    // A pick runs until the next cards are dealt, so this covers the turn, the gift and the new
    // deal. It returns false when the time limit passes first.
    bool until_dealt() {
        return w.driver->run_until([&] { return !overlay->pick_running(); }, 10.0);
    }
};

TEST(CultistOverlay, EachPickIsPaidOnceDeliversItsCardAndDealsAgain) {
    CultistWorld c;
    ASSERT_TRUE(c.open());
    CultistOverlay& o = *c.overlay;
    EXPECT_EQ(c.w.state(), State::VENDOR);
    EXPECT_EQ(o.choose_label()->text(), eng::tr("choose") + ".");
    EXPECT_TRUE(o.card(0)->has_focus());
    EXPECT_FALSE(o.closed_to_hero());
    // Before a pick the results lie behind the backs; every picture shown is drawn.
    std::set<std::string> backs;
    for (int i = 0; i < cultist::CARDS; ++i) {
        EXPECT_EQ(o.card(i)->result()->modulate().a, 0.0f);
        backs.insert(o.card(i)->card_icon()->texture_path());
        for (const eng::TextureRect* picture : {o.card(i)->card_icon(), o.card(i)->result_icon()})
            EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(EMBER_RES_DIR) / picture->texture_path()))
                << picture->texture_path();
        // The amount is shown on winning cards only.
        EXPECT_EQ(o.card(i)->result_amount()->is_visible(), o.rewards()[static_cast<std::size_t>(i)].wins());
    }
    EXPECT_EQ(backs.size(), 4u);

    for (int pick = 0; pick < 3; ++pick) {
        SCOPED_TRACE(pick);
        // Picks cards 1, 2 and 3 in turn. Card 0 is left out because it has the focus at the
        // start, so the focus check at the end of the round shows that the focus really moved.
        const int k = pick % cultist::CARDS + 1;
        // A copy, because the deal that ends this pick replaces the rewards.
        const cultist::CardReward reward = o.rewards()[static_cast<std::size_t>(k)];
        const int hp = c.max_hp();
        const std::int64_t gold = c.w.game().wallet().gold();
        o.card(k)->pressed.emit();
        o.card(k)->pressed.emit();  // while it turns: nothing
        // A different card is refused during the turn as well, so the three attempts together add
        // one payment.
        o.play_card((k + 1) % cultist::CARDS);
        EXPECT_TRUE(o.pick_running());
        EXPECT_EQ(c.payments(), pick + 1);
        // Waits for the gift only, not for the new deal. The checks up to `until_dealt` need this
        // moment, when the gift is given and the cards still lie face up.
        ASSERT_TRUE(c.w.driver->run_until([&] { return !o.gift_pending(); }, 10.0));
        // One of the ten responses of the outcome.
        bool known = false;
        for (int r = 1; r <= 10; ++r)
            known |=
                o.response()->text() == eng::tr(fmt::format("response_{}_{:02}", reward.wins() ? "pos" : "neg", r));
        EXPECT_TRUE(known) << o.response()->text();
        // Win or lose, one point of max HP; a gold or max-HP win gives what the card showed.
        int expect_hp = hp - 1;
        // For example, a hero with 20 max HP who wins 2 ends at 21, since the payment is taken on
        // a win too.
        if (reward.wins() && reward.code == cultist::MAX_HP) expect_hp += reward.value;
        EXPECT_EQ(c.max_hp(), expect_hp);
        if (reward.wins() && reward.code == cultist::GOLD) {
            // One point of a gold card is worth 25 gold, so a value of 3 pays 75 and the card
            // reads "+75".
            EXPECT_EQ(c.w.game().wallet().gold(), gold + reward.value * 25);
            EXPECT_EQ(o.card(k)->result_amount()->text(), "+" + std::to_string(reward.value * 25));
        }
        // All cards are turned over, not just the chosen one.
        for (int i = 0; i < cultist::CARDS; ++i) EXPECT_EQ(o.card(i)->result()->modulate().a, 1.0f);
        ASSERT_TRUE(c.until_dealt());
        EXPECT_TRUE(o.card(k)->has_focus());  // the chosen card keeps the focus in the new deal
    }
    EXPECT_EQ(c.payments(), 3);
}

TEST(CultistOverlay, BelowTwoMaxHpNoCardCanBeChosenAndAtTwoOnePickIsLeft) {
    struct Row {
        const char* name;
        int max_hp;
        // Whether the overlay is already closed to the hero when it opens, before any pick.
        bool closed_at_once;
    };
    const Row rows[] = {{"one max HP: closed at once", 1, true}, {"two max HP: one pick, then closed", 2, false}};
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        CultistWorld c;
        c.w.enter(true);
        ASSERT_TRUE(c.w.driver->run_until([&] { return c.w.driver->saw("village_screen_loaded"); }, 10.0));
        ASSERT_TRUE(c.w.until_explore());
        c.set_max_hp(row.max_hp);
        ASSERT_TRUE(c.reopen());
        CultistOverlay& o = *c.overlay;
        if (!row.closed_at_once) {
            EXPECT_FALSE(o.closed_to_hero());
            // No max-HP gift, so the next deal finds 1.
            std::size_t k = 0;
            while (o.rewards()[k].wins() && o.rewards()[k].code == cultist::MAX_HP) ++k;
            o.play_card(static_cast<int>(k));
            ASSERT_TRUE(c.until_dealt());
            EXPECT_EQ(c.max_hp(), 1);
        }
        EXPECT_TRUE(o.closed_to_hero());
        EXPECT_EQ(o.response()->text(), eng::tr("cant_afford"));
        EXPECT_TRUE(o.exit_button()->has_focus());
        const int paid = c.payments();
        // Emitting the signal directly gets round focus and input, so this checks that the pick
        // itself is refused, not just that the card is hard to reach.
        o.card(0)->pressed.emit();
        c.w.driver->run_for(0.5);
        EXPECT_EQ(c.payments(), paid);
        EXPECT_FALSE(o.pick_running());
        for (int i = 0; i < cultist::CARDS; ++i) EXPECT_EQ(o.card(i)->focus_mode(), eng::FocusMode::NONE);
    }
}

TEST(CultistOverlay, LeavingDuringTheTurnWaitsForThePaidGiftThenClosesToExplore) {
    CultistWorld c;
    ASSERT_TRUE(c.open());
    CultistOverlay& o = *c.overlay;
    // Watches the overlay's lifetime from outside. Once the token has expired `o` refers to a
    // destroyed object, so the checks after the wait read only the world.
    std::weak_ptr<void> alive = o.life_token();
    // A gold win, so the gift shows in the wallet.
    int k = -1;
    for (int tries = 0; tries < 40 && k < 0; ++tries) {
        for (int i = 0; i < cultist::CARDS; ++i)
            if (o.rewards()[static_cast<std::size_t>(i)].wins() &&
                o.rewards()[static_cast<std::size_t>(i)].code == cultist::GOLD)
                k = i;
        if (k < 0) {
            // Without a gold win on the table, card 0 is played to get another deal. Each such
            // pick is paid for like any other.
            o.play_card(0);
            ASSERT_TRUE(c.until_dealt());
        }
    }
    ASSERT_GE(k, 0);
    const int value = o.rewards()[static_cast<std::size_t>(k)].value;
    // Read after the search, since the picks made there may have changed the gold.
    const std::int64_t gold = c.w.game().wallet().gold();
    o.play_card(k);
    // Pressed with no frame in between, so the gift is still owed when the player leaves.
    o.exit_button()->pressed.emit();
    EXPECT_TRUE(o.gift_pending());
    ASSERT_TRUE(c.w.driver->run_until([&] { return alive.expired(); }, 10.0));
    EXPECT_EQ(c.w.game().wallet().gold(), gold + value * 25);
    EXPECT_EQ(c.w.state(), State::EXPLORE);
}

TEST(CultistDeal, GiftsStackAndAConsumableGiftIsCutAtTheLimit) {
    ScreenWorld w;
    w.manager().set_hero();
    game::Character& hero = *w.manager().hero;
    const int hp = hero.modified_stats->max_hp;
    cultist::give_gift(w.game(), hero, {.value = 2, .code = cultist::MAX_HP});
    cultist::give_gift(w.game(), hero, {.value = 1, .code = cultist::MAX_HP});
    // Two separate gifts of 2 and 1 add up to 3; the second doesn't replace the first.
    EXPECT_EQ(hero.modified_stats->max_hp, hp + 3);
    for (const game::Buff& b : hero.buffs) {
        EXPECT_EQ(b.buff_stats.name, "Cultist_Buff_max_hp");
        EXPECT_EQ(b.buff_stats.display_name, "blood_gift");
    }
    // A loss gives nothing.
    cultist::give_gift(w.game(), hero, {.value = -3, .code = cultist::MAX_HP});
    EXPECT_EQ(hero.modified_stats->max_hp, hp + 3);

    hero.consumable_inventory->set_item_count(Consumable::BASIC_KEY, 98);
    // Drops whatever setting the count announced, so the event count below belongs to the gift
    // alone.
    w.driver->clear_events();
    cultist::give_gift(
        w.game(), hero,
        {.value = 3, .code = cultist::CONSUMABLE, .consumable = static_cast<int>(Consumable::BASIC_KEY)});
    // 98 and 3 would make 101, but the stack stops at 99. The gift is still announced, and once
    // rather than once per key.
    EXPECT_EQ(hero.consumable_inventory->get_item_count(Consumable::BASIC_KEY), 99);
    EXPECT_EQ(w.driver->count("add_consumable"), 1u);
    EXPECT_EQ(CultistOverlay::gift_text({.value = 2, .code = cultist::CONSUMABLE, .consumable = 1}), "x2");
    EXPECT_EQ(CultistOverlay::gift_text({.value = 3, .code = cultist::GOLD}), "+75");
}

}  // namespace
