#include "ui/animator.hpp"

#include <gtest/gtest.h>

#include <optional>

#include "engine/control.hpp"
#include "ui_driver.hpp"

using ui_test::UiGame;
using ui_test::watch_changes;

namespace {

constexpr double FRAME = 1.0 / 60;

struct Overlay {
    eng::Control* node;
};

eng::Control* add_overlay(UiGame& g, std::string name = "Overlay", eng::Vec2 at = {100, 200}) {
    auto* c = g.d().root()->add<eng::Control>(std::move(name));
    c->set_size({300, 200});
    c->set_position(at);
    return c;
}

// 4 steps over 0.4 s: a step every 6 frames.
void quarter_steps(UiGame& g) {
    g.c_pan().animator_anim_steps = 4;
    g.c_pan().overlay_woosh_duration = 0.4;
    g.c_pan().overlay_woosh_height = 48;
}

}  // namespace

// The first update rewrites the start values at once; four more follow a step time apart, the
// last exactly at the end values, and the input is held for the slide.
TEST(Animator, AnOverlaySlideMakesFiveWritesAndFourWaitsOfAQuarter) {
    UiGame g;
    quarter_steps(g);
    eng::Control* overlay = add_overlay(g);

    eng::Task<void> slide = g.animator().overlay_woosh(overlay);
    EXPECT_EQ(overlay->position(), (eng::Vec2{100, 248}));
    EXPECT_FLOAT_EQ(overlay->modulate().a, 0.f);
    EXPECT_TRUE(g.manager().input_locked);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"overlay_open"});

    struct Reading {
        float y, a;
        bool operator==(const Reading&) const = default;
    };
    auto changes = watch_changes(g.d(), 30, [&] { return Reading{overlay->position().y, overlay->modulate().a}; });
    ASSERT_EQ(changes.size(), 4u);
    const Reading expected[] = {{236, .25f}, {224, .5f}, {212, .75f}, {200, 1.f}};
    for (std::size_t i = 0; i < 4; ++i) {
        EXPECT_NEAR(changes[i].at, 0.1 * static_cast<double>(i + 1), FRAME + 1e-9) << "step " << i;
        EXPECT_FLOAT_EQ(changes[i].value.y, expected[i].y) << "step " << i;
        EXPECT_FLOAT_EQ(changes[i].value.a, expected[i].a) << "step " << i;
    }
    EXPECT_TRUE(slide.is_done());
    EXPECT_FALSE(g.manager().input_locked);
}

// Only vectors and numbers pass through the steps: colours and flags take their end value at the
// first update, and an unknown property is reported and left alone.
TEST(Animator, NonNumericPropertiesJumpAtTheFirstUpdate) {
    UiGame g;
    eng::Control* panel = add_overlay(g, "Panel");
    panel->set_modulate({1, 0, 0, 1});

    const eng::Color blue{0, 0, 1, 1};
    eng::Task<void> run = g.animator().stepped_animate(
        panel,
        {{"modulate", blue}, {"visible", false}, {"scale", eng::Vec2{3, 3}}, {"self_modulate:a", 0}, {"wobble", 1.0}},
        0.4, 4);
    EXPECT_EQ(panel->modulate(), blue);
    EXPECT_FALSE(panel->is_visible());
    EXPECT_EQ(panel->scale(), (eng::Vec2{1, 1}));  // progress 0
    EXPECT_FLOAT_EQ(panel->self_modulate().a, 1.f);
    EXPECT_EQ(g.d().console().count(eng::LogLevel::ERROR), 1u) << g.d().console().text();

    g.d().run_for(0.1 + FRAME);
    EXPECT_EQ(panel->scale(), (eng::Vec2{1.5f, 1.5f}));
    EXPECT_FLOAT_EQ(panel->self_modulate().a, .75f);
    g.d().run_for(0.35);
    EXPECT_TRUE(run.is_done());
    EXPECT_EQ(panel->scale(), (eng::Vec2{3, 3}));
    EXPECT_FLOAT_EQ(panel->self_modulate().a, 0.f);
}

// A freed overlay is no longer written; the slide still runs its time, clears the lock and
// announces its end.
TEST(Animator, AnOverlayFreedDuringItsSlideOutStillEndsTheSlide) {
    UiGame g;
    quarter_steps(g);
    eng::Control* overlay = add_overlay(g);
    const std::weak_ptr<void> life = overlay->life_token();

    eng::Task<void> slide = g.animator().overlay_woosh_out(overlay);
    g.d().run_for(0.15);
    overlay->queue_free();
    g.d().step();
    ASSERT_TRUE(life.expired());
    EXPECT_TRUE(g.manager().input_locked);
    EXPECT_EQ(g.d().count("woosh_out_finished"), 0u);

    g.d().run_for(0.3);
    EXPECT_TRUE(slide.is_done());
    EXPECT_FALSE(g.manager().input_locked);
    EXPECT_EQ(g.d().count("woosh_out_finished"), 1u);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"overlay_close"});
}

// The overlay convention: the overlay closes by sliding out, waits for woosh_out_finished and frees
// itself, while the animator frees it too. Closed a second time during the slide, it still slides,
// sounds, announces and is freed once, and both closers go on.
TEST(Animator, AnOverlayClosedTwiceSlidesOutAndIsFreedOnce) {
    UiGame g;
    quarter_steps(g);
    eng::Control* overlay = add_overlay(g);
    const std::weak_ptr<void> life = overlay->life_token();
    int own_frees = 0;
    g.bus().woosh_out_finished.connect(
        [&] {
            ++own_frees;
            overlay->queue_free();
        },
        overlay);

    eng::Task<void> first = g.animator().overlay_woosh_out(overlay);
    g.d().run_for(0.1);
    eng::Task<void> second = g.animator().overlay_woosh_out(overlay);
    EXPECT_EQ(g.animator().running_overlay_slides(), 1);
    g.d().run_for(0.4);

    EXPECT_TRUE(first.is_done());
    EXPECT_TRUE(second.is_done());
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(own_frees, 1);
    EXPECT_EQ(g.d().count("woosh_out_finished"), 1u);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"overlay_close"});
    EXPECT_FALSE(g.manager().input_locked);
}

// Two overlays sliding at once share one lock, which opens only when the later slide ends.
TEST(Animator, OverlappingSlidesHoldTheInputUntilTheLastEnds) {
    UiGame g;
    quarter_steps(g);
    eng::Control* leaving = add_overlay(g, "Leaving");
    eng::Control* coming = add_overlay(g, "Coming");

    eng::Task<void> out = g.animator().overlay_woosh_out(leaving);
    g.d().run_for(0.2);
    eng::Task<void> in = g.animator().overlay_woosh(coming);
    EXPECT_EQ(g.animator().running_overlay_slides(), 2);

    ASSERT_TRUE(g.d().run_until([&] { return out.is_done(); }, 1.0));
    EXPECT_TRUE(g.manager().input_locked) << "the first slide to end must not open the lock";
    ASSERT_TRUE(g.d().run_until([&] { return in.is_done(); }, 1.0));
    EXPECT_FALSE(g.manager().input_locked);
    EXPECT_EQ(g.animator().running_overlay_slides(), 0);
}

namespace {

struct Popup {
    eng::Control* popup;
    eng::Control* wrapper;
};

Popup add_popup(UiGame& g) {
    auto* popup = g.d().root()->add<eng::Control>("Popup");
    auto* wrapper = popup->add<eng::Control>("Wrapper");
    wrapper->set_size({120, 40});
    wrapper->set_position({10, 30});
    popup->hide();
    return {popup, wrapper};
}

}  // namespace

// A pop-up's wrapper rests where it was at its first slide. However its slides interrupt one
// another, the last one decides what shows, and the wrapper ends at rest.
TEST(Animator, PopUpSlidesKeepTheWrapperRestingWhereItWas) {
    enum class Act { IN, OUT };
    struct Step {
        Act act;
        double then_wait;  // seconds before the next step
    };
    struct Case {
        const char* name;
        std::vector<Step> steps;
        bool expect_visible;
        float expect_alpha;
    };
    const Case cases[] = {
        {.name = "in, then out",
         .steps = {{Act::IN, 0.5}, {Act::OUT, 0.5}},
         .expect_visible = false,
         .expect_alpha = 0},
        {.name = "out before the in ends",
         .steps = {{Act::IN, 0.1}, {Act::OUT, 0.5}},
         .expect_visible = false,
         .expect_alpha = 0},
        {.name = "in during an out",
         .steps = {{Act::IN, 0.5}, {Act::OUT, 0.1}, {Act::IN, 0.5}},
         .expect_visible = true,
         .expect_alpha = 1},
        {.name = "out, in, out in quick turns",
         .steps = {{Act::IN, 0.5}, {Act::OUT, 0.05}, {Act::IN, 0.05}, {Act::OUT, 0.5}},
         .expect_visible = false,
         .expect_alpha = 0},
        {.name = "in, out, in again",
         .steps = {{Act::IN, 0.5}, {Act::OUT, 0.5}, {Act::IN, 0.5}},
         .expect_visible = true,
         .expect_alpha = 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UiGame g;
        g.c_pan().animator_anim_steps = 4;
        g.c_pan().interactive_popup_woosh_duration = 0.2;
        g.c_pan().interactive_popup_woosh_height = 24;
        Popup p = add_popup(g);
        std::vector<eng::Task<void>> outs;
        for (const Step& s : c.steps) {
            if (s.act == Act::IN) {
                g.animator().interactive_popup_woosh(p.popup, p.wrapper);
            } else {
                outs.push_back(g.animator().interactive_popup_woosh_out(p.popup, p.wrapper));
            }
            g.d().run_for(s.then_wait);
        }
        EXPECT_EQ(p.wrapper->position(), (eng::Vec2{10, 30}));
        EXPECT_EQ(p.popup->is_visible(), c.expect_visible);
        EXPECT_FLOAT_EQ(p.wrapper->modulate().a, c.expect_alpha);
        for (const auto& t : outs) EXPECT_TRUE(t.is_done()) << "a slide out left its waiter hanging";
        EXPECT_FALSE(g.manager().input_locked);
    }
}

// A slide in starts below the rest, shows the pop-up and moves up in steps; the sounds name the
// pop-up's open and close.
TEST(Animator, APopUpSlidesInFromBelowWithItsSounds) {
    UiGame g;
    g.c_pan().animator_anim_steps = 4;
    g.c_pan().interactive_popup_woosh_duration = 0.2;
    g.c_pan().interactive_popup_woosh_height = 24;
    Popup p = add_popup(g);

    g.animator().interactive_popup_woosh(p.popup, p.wrapper);
    EXPECT_TRUE(p.popup->is_visible());
    EXPECT_EQ(p.wrapper->position(), (eng::Vec2{10, 54}));
    auto ys = watch_changes(g.d(), 20, [&] { return p.wrapper->position().y; });
    ASSERT_EQ(ys.size(), 4u);
    EXPECT_FLOAT_EQ(ys[0].value, 48);
    EXPECT_FLOAT_EQ(ys[3].value, 30);

    eng::Task<void> out = g.animator().interactive_popup_woosh_out(p.popup, p.wrapper);
    auto out_ys = watch_changes(g.d(), 20, [&] { return p.wrapper->position().y; });
    ASSERT_FALSE(out_ys.empty());
    EXPECT_FLOAT_EQ(out_ys[0].value, 24);
    EXPECT_TRUE(out.is_done());
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"interact_popup_open", "interact_popup_close"}));
}
