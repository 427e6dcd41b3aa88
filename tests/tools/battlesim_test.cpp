#include <gtest/gtest.h>

#include <string>

#include "battlesim/battle_sim.hpp"

using battlesim::SimOptions;

namespace {

TEST(Battlesim, BadRequestsAreRefusedWithExitCodeTwo) {
    struct Case {
        const char* name;
        SimOptions options;
        const char* fragment;
    };
    const Case cases[] = {
        {"unknown enemy", {{}, 1, "dragonling", 1, 3, 1}, "unknown enemy \"dragonling\""},
        {"unknown item", {{"caltrops", "no_such_item"}, 1, "goblin", 1, 3, 1}, "unknown item \"no_such_item\""},
        {"no fights", {{}, 1, "goblin", 1, 0, 1}, "at least 1"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const auto outcome = battlesim::run_battles(c.options);
        EXPECT_EQ(outcome.exit_code, 2);
        EXPECT_NE(outcome.error.find(c.fragment), std::string::npos) << outcome.error;
    }
}

// Every fight ends one way or another, and the same seed gives the same figures.
TEST(Battlesim, FightsAreCountedAndRepeatable) {
    const SimOptions options{{"caltrops", "iron_fan"}, 2, "skeleton", 4, 25, 9};
    const auto first = battlesim::run_battles(options);
    ASSERT_EQ(first.exit_code, 0) << first.error;
    EXPECT_EQ(first.report.wins + first.report.losses + first.report.stalemates, options.fights);
    const auto again = battlesim::run_battles(options);
    EXPECT_EQ(battlesim::report_json(again.report), battlesim::report_json(first.report));
    EXPECT_EQ(battlesim::report_json(first.report).rfind("{\"wins\":", 0), 0u);
}

}  // namespace
