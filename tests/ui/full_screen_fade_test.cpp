#include "ui/full_screen_fade.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/texture_rect.hpp"
#include "ui_driver.hpp"

using ui_test::UiGame;
using ui_test::watch_changes;

namespace {

constexpr double FRAME = 1.0 / 60;

struct FadeGame : UiGame {
    game::FullScreenFade* fade;
    FadeGame() {
        c_pan().animator_fade_steps = 4;
        fade = d().root()->add<game::FullScreenFade>(bus(), c_pan());
    }
    float opacity() { return fade->cover().modulate().a; }
    bool cover_shown() { return fade->cover().is_visible(); }
};

}  // namespace

TEST(FullScreenFade, StepsTheOpacityToMultiplesOfAQuarterWithMidwayValuesGoingUp) {
    struct Case {
        double value;
        int steps;
        double expected;
    };
    const Case cases[] = {
        {.value = 0, .steps = 4, .expected = 0},
        {.value = 0.1249, .steps = 4, .expected = 0},
        {.value = 0.125, .steps = 4, .expected = 0.25},
        {.value = 0.375, .steps = 4, .expected = 0.5},
        {.value = 1 - 0.625, .steps = 4, .expected = 0.5},
        {.value = 0.8751, .steps = 4, .expected = 1},
        {.value = 1.0 / 6, .steps = 3, .expected = 1.0 / 3},
        {.value = 0.3, .steps = 0, .expected = 0},
        // a midway value a hair short, as a sum of frame times gives it
        {.value = 0.125 - 1e-12, .steps = 4, .expected = 0.25},
    };
    for (const Case& c : cases)
        EXPECT_DOUBLE_EQ(game::stepped_opacity(c.value, c.steps), c.expected) << c.value << " in " << c.steps;
}

// A screen holding the fade starts black; a fade in shows the four quarter steps and then says so.
TEST(FullScreenFade, AFadeInShowsOnlyTheQuarterSteps) {
    FadeGame g;
    EXPECT_FLOAT_EQ(g.opacity(), 1.f);
    EXPECT_TRUE(g.cover_shown());

    g.bus().full_screen_fade_in_requested.emit(1.0);
    EXPECT_FLOAT_EQ(g.opacity(), 0.f);
    double finished_at = -1;
    const double start = g.now();
    g.bus().full_screen_fade_in_finished.connect([&] { finished_at = g.now() - start; }, g.fade);
    auto seen = watch_changes(g.d(), 70, [&] { return g.opacity(); });
    std::vector<float> values;
    for (const auto& c : seen) values.push_back(c.value);
    EXPECT_EQ(values, (std::vector<float>{.25f, .5f, .75f, 1.f}));
    EXPECT_NEAR(finished_at, 1.0, 2 * FRAME);
    EXPECT_EQ(g.d().count("full_screen_fade_in_finished"), 1u);
    EXPECT_TRUE(g.cover_shown());
}

// Eight frames of fade: every other frame lands exactly midway between two steps and goes up.
TEST(FullScreenFade, FramesLandingMidwayShowTheHigherStep) {
    FadeGame g;
    g.bus().full_screen_fade_in_requested.emit(8 * FRAME);
    std::vector<float> per_frame;
    for (int i = 0; i < 8; ++i) {
        g.d().step();
        per_frame.push_back(g.opacity());
    }
    EXPECT_EQ(per_frame, (std::vector<float>{.25f, .25f, .5f, .5f, .75f, .75f, 1.f, 1.f}));
}

// A fade out that overtakes a fade in jumps to black and steps down; the stopped fade announces
// nothing, and the cover goes only after the fade out has said it is clear.
TEST(FullScreenFade, AFadeOutOvertakingAFadeInJumpsToBlackAndStepsDown) {
    FadeGame g;
    g.bus().full_screen_fade_in_requested.emit(1.0);
    g.d().run_for(0.4);
    EXPECT_FLOAT_EQ(g.opacity(), .5f);

    bool cover_at_finish = false;
    g.bus().full_screen_fade_out_finished.connect([&] { cover_at_finish = g.cover_shown(); }, g.fade);
    g.bus().full_screen_fade_out_requested.emit(1.0);
    auto seen = watch_changes(g.d(), 70, [&] { return g.opacity(); });
    std::vector<float> values;
    for (const auto& c : seen) values.push_back(c.value);
    EXPECT_EQ(values, (std::vector<float>{1.f, .75f, .5f, .25f, 0.f}));
    EXPECT_EQ(g.d().count("full_screen_fade_in_finished"), 0u);
    EXPECT_EQ(g.d().count("full_screen_fade_out_finished"), 1u);
    EXPECT_TRUE(cover_at_finish);
    EXPECT_FALSE(g.cover_shown());
}

// A listener of the fade out's end that asks for a fade in at once keeps its cover.
TEST(FullScreenFade, AFadeInAskedForAsTheFadeOutEndsKeepsTheCover) {
    FadeGame g;
    g.bus().full_screen_fade_out_finished.connect([&] { g.bus().full_screen_fade_in_requested.emit(0.5); }, g.fade);
    g.bus().full_screen_fade_out_requested.emit(0.5);
    g.d().run_for(0.6);
    EXPECT_TRUE(g.cover_shown());
    EXPECT_TRUE(g.fade->is_fading());
    g.d().run_for(0.6);
    EXPECT_FLOAT_EQ(g.opacity(), 1.f);
    EXPECT_EQ(g.d().count("full_screen_fade_in_finished"), 1u);
}

// The bus events stay as they are (no finished event for a stopped fade); a caller that waits
// through full_screen_fade learns that its fade was overtaken instead of hanging until the next
// fade of its kind.
TEST(FullScreenFade, AWaiterWhoseFadeIsOvertakenIsReleased) {
    struct Case {
        const char* name;
        std::optional<game::FadeDirection> overtaking;  // what another caller asks for 0.3 s into our fade in
    };
    const Case cases[] = {
        {.name = "left alone", .overtaking = std::nullopt},
        {.name = "overtaken by a fade out", .overtaking = game::FadeDirection::OUT},
        {.name = "overtaken by another fade in", .overtaking = game::FadeDirection::IN},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FadeGame g;
        eng::Task<bool> mine = game::full_screen_fade(g.bus(), game::FadeDirection::IN, 1.0);
        g.d().run_for(0.3);
        if (!c.overtaking) {
            ASSERT_TRUE(g.d().run_until([&] { return mine.is_done(); }, 1.0));
            EXPECT_TRUE(*mine.result());
            EXPECT_EQ(g.d().count("full_screen_fade_in_finished"), 1u);
            continue;
        }
        eng::Task<bool> theirs = game::full_screen_fade(g.bus(), *c.overtaking, 1.0);
        g.d().step();
        ASSERT_TRUE(mine.is_done()) << "the overtaken waiter hangs";
        EXPECT_FALSE(*mine.result());
        ASSERT_TRUE(g.d().run_until([&] { return theirs.is_done(); }, 2.0));
        EXPECT_TRUE(*theirs.result());
        EXPECT_EQ(g.d().count("full_screen_fade_in_finished") + g.d().count("full_screen_fade_out_finished"), 1u);
    }
}

// The death sequence's fades, one after another, each answered by its finished event after its
// duration.
TEST(FullScreenFade, TheDeathSequenceFadesAnswerInTurn) {
    FadeGame g;
    std::vector<std::pair<std::string, double>> log;
    const double start = g.now();
    g.bus().full_screen_fade_in_finished.connect([&] { log.emplace_back("in_finished", g.now() - start); }, g.fade);
    g.bus().full_screen_fade_out_finished.connect([&] { log.emplace_back("out_finished", g.now() - start); }, g.fade);
    auto sequence = [](game::SignalBus& bus) -> eng::Task<void> {
        co_await game::full_screen_fade(bus, game::FadeDirection::IN, 1.0);
        co_await game::full_screen_fade(bus, game::FadeDirection::OUT, 1.0);
        co_await eng::wait(2.0);
        co_await game::full_screen_fade(bus, game::FadeDirection::IN, 1.0);
    };
    eng::Task<void> run = sequence(g.bus());
    ASSERT_TRUE(g.d().run_until([&] { return run.is_done(); }, 6.0));
    ASSERT_EQ(log.size(), 3u);
    const std::pair<std::string, double> expected[] = {
        {"in_finished", 1.0}, {"out_finished", 2.0}, {"in_finished", 5.0}};
    for (std::size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(log[i].first, expected[i].first);
        EXPECT_NEAR(log[i].second, expected[i].second, 3 * FRAME) << log[i].first;
    }
    EXPECT_FLOAT_EQ(g.opacity(), 1.f);
}
