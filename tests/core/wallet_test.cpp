/*
 * Checks that the wallet keeps its balances in the progress record and reports changes on the
 * signal bus. A test builds a Purse, calls the wallet, then compares two things: the record's
 * fields and the log of events that the bus delivered. Gains and paid spends change both, refused
 * spends change neither, and the setters change the record alone. The last test repeats the
 * changes at the ends of the 64-bit range, where a balance has to stop instead of wrapping.
 */
#include "core/wallet.hpp"

#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "core/progress_record.hpp"
#include "core/signal_bus.hpp"

using namespace game;

namespace {

// The purse on a progress record of its own, with every purse event written down as it is heard.
struct Purse {
    // The order of these members matters: the record takes the bus's address and the wallet takes
    // both, so the bus has to be built first and destroyed after them.
    SignalBus bus;
    ProgressRecord progress{GameProgressLinks{&bus}};
    Wallet wallet{bus, progress};
    std::vector<std::string> events;

    // The handlers capture this, so a Purse has to stay where it was built; the tests keep it as a
    // plain local.
    Purse() {
        bus.gold_gain.connect([this](int n) { events.push_back("gold_gain " + std::to_string(n)); });
        bus.gold_loss.connect([this](int n) { events.push_back("gold_loss " + std::to_string(n)); });
        bus.xp_gain.connect([this](int n) { events.push_back("xp_gain " + std::to_string(n)); });
        bus.sp_gain.connect([this](int n) { events.push_back("sp_gain " + std::to_string(n)); });
        bus.sp_loss.connect([this](int n) { events.push_back("sp_loss " + std::to_string(n)); });
    }
};

using Events = std::vector<std::string>;

}  // namespace

TEST(Wallet, AddsToTheProgressRecordAndAnnouncesEveryGain) {
    Purse p;
    p.wallet.add_gold(25);
    p.wallet.add_gold(-5);  // not checked: lowers the balance and is still a "gain"
    p.wallet.add_xp(1);
    p.wallet.add_sp(2);
    EXPECT_EQ(p.progress.v1_gold, 20);
    EXPECT_EQ(p.progress.v1_xp, 1);
    EXPECT_EQ(p.progress.v1_sp, 2);
    EXPECT_EQ(p.events, (Events{"gold_gain 25", "gold_gain -5", "xp_gain 1", "sp_gain 2"}));
}

TEST(Wallet, SpendingChargesOnlyWhatIsHeld) {
    // Gold and skill points follow the same rule, each with its own event.
    struct Currency {
        const char* name;
        // Member pointers let one loop put both currencies through the same cases.
        bool (Wallet::*spend)(int);
        std::int64_t ProgressRecord::*field;
        const char* loss_event;
    };
    const Currency currencies[] = {
        {"gold", &Wallet::spend_gold, &ProgressRecord::v1_gold, "gold_loss"},
        {"sp", &Wallet::spend_sp, &ProgressRecord::v1_sp, "sp_loss"},
    };
    struct Case {
        std::int64_t held;
        int amount;
        bool paid;
        std::int64_t left;
    };
    // The pair 9 and 10 is refused whole, with no part payment, while 10 and 10 is the exact fit
    // that empties the balance. Asking for 0 counts as paid and is announced as a loss of 0.
    const Case cases[] = {{9, 10, false, 9}, {10, 10, true, 0}, {25, 5, true, 20}, {0, 1, false, 0}, {3, 0, true, 3}};

    for (const auto& currency : currencies) {
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << currency.name << ": " << c.held << " held, " << c.amount << " asked");
            // A new purse per case keeps the log down to that case's own events.
            Purse p;
            p.progress.*currency.field = c.held;
            EXPECT_EQ((p.wallet.*currency.spend)(c.amount), c.paid);
            EXPECT_EQ(p.progress.*currency.field, c.left);
            const Events expected =
                c.paid ? Events{std::string(currency.loss_event) + " " + std::to_string(c.amount)} : Events{};
            EXPECT_EQ(p.events, expected) << "a refusal announces nothing";
        }
    }
}

TEST(Wallet, AssignmentWritesTheRecordSilently) {
    Purse p;
    p.progress.v1_gold = 7;
    p.progress.v1_xp = 8;
    p.progress.v1_sp = 9;
    EXPECT_EQ(p.wallet.gold(), 7);
    EXPECT_EQ(p.wallet.xp(), 8);
    EXPECT_EQ(p.wallet.sp(), 9);
    p.wallet.set_gold(0);
    p.wallet.set_xp(40);
    p.wallet.set_sp(0);
    EXPECT_EQ(p.progress.v1_gold, 0);
    EXPECT_EQ(p.progress.v1_xp, 40);
    EXPECT_EQ(p.progress.v1_sp, 0);
    EXPECT_TRUE(p.events.empty());
}

TEST(Wallet, BalancesStopAtTheEndsOfTheirRange) {
    // A save may bring any 64-bit balance; adding to it never overflows (which would be undefined).
    constexpr std::int64_t HIGHEST = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t LOWEST = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* label;
        std::int64_t held;
        void (*change)(Wallet&);
        std::int64_t left;
        // Rows that name no field test gold; the experience and skill point rows override this.
        std::int64_t ProgressRecord::*field = &ProgressRecord::v1_gold;
    };
    const Case cases[] = {
        {.label = "gold gain at the top", .held = HIGHEST, .change = [](Wallet& w) { w.add_gold(5); }, .left = HIGHEST},
        {.label = "gold gain just below the top",
         .held = HIGHEST - 2,
         .change = [](Wallet& w) { w.add_gold(5); },
         .left = HIGHEST},
        {.label = "negative gold gain at the bottom",
         .held = LOWEST + 1,
         .change = [](Wallet& w) { w.add_gold(-5); },
         .left = LOWEST},
        {.label = "negative spend at the top",
         .held = HIGHEST,
         .change = [](Wallet& w) { EXPECT_TRUE(w.spend_gold(-5)); },
         .left = HIGHEST},
        {.label = "experience gain at the top",
         .held = HIGHEST,
         .change = [](Wallet& w) { w.add_xp(1); },
         .left = HIGHEST,
         .field = &ProgressRecord::v1_xp},
        {.label = "skill point gain at the top",
         .held = HIGHEST,
         .change = [](Wallet& w) { w.add_sp(std::numeric_limits<int>::max()); },
         .left = HIGHEST,
         .field = &ProgressRecord::v1_sp},
        {.label = "negative skill point spend at the top",
         .held = HIGHEST - 1,
         .change = [](Wallet& w) { EXPECT_TRUE(w.spend_sp(-3)); },
         .left = HIGHEST,
         .field = &ProgressRecord::v1_sp},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.label);
        Purse p;
        // The starting balance goes straight into the record, which sends no event, so the single
        // event counted below comes from the change. With HIGHEST - 2 held, a gain of 5 would pass
        // the top by 3 and stops at HIGHEST. A spend of -5 adds 5, so it meets the same limit.
        p.progress.*c.field = c.held;
        c.change(p.wallet);
        EXPECT_EQ(p.progress.*c.field, c.left);
        EXPECT_EQ(p.events.size(), 1u) << "the change is still announced";
    }
}
