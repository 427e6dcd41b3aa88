// The controls screens are built from: touch buttons that hold input actions, sliders and
// switches, seen the way the player uses them (actions, keys, mouse and fingers through Input).
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/check_button.hpp"
#include "engine/slider.hpp"
#include "engine/theme.hpp"
#include "engine/touch_button.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::finger;
using ui_test::key;
using ui_test::mouse_button;
using ui_test::mouse_motion;
using ui_test::RecordingRenderer;
using ui_test::UiTest;

namespace {

// ---- touch buttons ----------------------------------------------------------------------------

const Vec2 ON_PAD{140, 140}, OFF_PAD{400, 400};

// Gives a style that is set apart by its colour alone, so a drawing test can tell which style was
// used from the colours of the recorded draws.
StyleBox flat(Color c) {
    StyleBox s;
    s.color = c;
    return s;
}

// The pad covers 100,100 to 180,180 and holds "interact". The three queries ask Input and not the
// pad, so the tests see the action just as the game would.
struct TouchButtonTest : UiTest {
    TouchButton* pad = nullptr;
    TouchButtonTest() {
        pad = tree.root()->add<TouchButton>("TouchInteract", "interact");
        pad->set_rect({{100, 100}, {80, 80}});
    }
    bool held() { return input().is_action_pressed("interact"); }
    bool just_pressed() { return input().is_action_just_pressed("interact"); }
    bool just_released() { return input().is_action_just_released("interact"); }
};

}  // namespace

// Each case starts the same hold and ends it another way. The action must then go up exactly as it
// would after a lifted finger, and stay up.
TEST_F(TouchButtonTest, HoldsTheActionUntilTheHoldEndsWhateverEndsIt) {
    struct Case {
        const char* what;
        // Also picks the device for the release at the end of the round, so that the event matches
        // the one that started the hold.
        bool mouse = false;  // held by the mouse instead of a finger
        std::function<void(TouchButtonTest&)> end;
    };
    const Case cases[] = {
        {.what = "finger lifted", .end = [](TouchButtonTest& t) { t.push(finger(ON_PAD, false, 7)); }},
        {.what = "finger slides off", .end = [](TouchButtonTest& t) { t.push(finger(OFF_PAD, false, 7, true)); }},
        {.what = "mouse released",
         .mouse = true,
         .end = [](TouchButtonTest& t) { t.push(mouse_button(ON_PAD, false)); }},
        {.what = "mouse slides off", .mouse = true, .end = [](TouchButtonTest& t) { t.push(mouse_motion(OFF_PAD)); }},
        {.what = "button hidden", .end = [](TouchButtonTest& t) { t.pad->hide(); }},
        {.what = "button disabled", .end = [](TouchButtonTest& t) { t.pad->set_disabled(true); }},
        {.what = "button removed",
         .end =
             [](TouchButtonTest& t) {
                 // The returned owner is dropped, so the pad is destroyed while finger 7 still
                 // holds it. The null pointer tells the loop to build a new one.
                 t.tree.root()->remove_child(t.pad);
                 t.pad = nullptr;
             }},
    };
    for (const Case& c : cases) {
        if (!pad) {
            pad = tree.root()->add<TouchButton>("TouchInteract", "interact");
            pad->set_rect({{100, 100}, {80, 80}});
        }
        // Undoes the hiding or disabling of an earlier case, since the pad could not be pressed
        // otherwise.
        pad->show();
        pad->set_disabled(false);
        push(c.mouse ? mouse_button(ON_PAD, true) : finger(ON_PAD, true, 7));
        step();  // the touch; the action it injects is handled in the next input phase
        step();
        EXPECT_TRUE(held()) << c.what;
        EXPECT_TRUE(just_pressed()) << c.what;
        // One frame later the action is still held but no longer new: "just pressed" lasts for a
        // single frame.
        step();
        EXPECT_TRUE(held()) << c.what;
        EXPECT_FALSE(just_pressed()) << c.what;

        // Ended by input, the release comes a frame after the event; ended by code, in the next
        // input phase.
        c.end(*this);
        // Collects over both frames, because the release shows in the first or the second one
        // depending on what ended the hold, and "just released" is gone again a frame later.
        bool released = false;
        for (int frame = 0; frame < 2; ++frame) {
            step();
            released = released || just_released();
        }
        EXPECT_FALSE(held()) << c.what;
        EXPECT_TRUE(released) << c.what;
        // Whatever is still down (a finger that slid off, the mouse) no longer counts.
        push(c.mouse ? mouse_button(OFF_PAD, false) : finger(OFF_PAD, false, 7));
        step();
        step();
        EXPECT_FALSE(held()) << c.what;
        // A second release here would mean that the pad let go of the action twice for one hold.
        EXPECT_FALSE(just_released()) << c.what;
    }
}

TEST_F(TouchButtonTest, TwoFingersHoldTheActionUntilTheLastOneLifts) {
    push(finger(ON_PAD, true, 1));
    // Also on the pad, which starts at 100,100, so two fingers now share one hold.
    push(finger({120, 120}, true, 2));
    // Two frames: one for the touches, one for the action they inject.
    step(2);
    push(finger(ON_PAD, false, 1));
    step(2);
    // Finger 2 is still down, so lifting finger 1 must not release the action.
    EXPECT_TRUE(held());
    push(finger({120, 120}, false, 2));
    step(2);
    EXPECT_FALSE(held());
    EXPECT_TRUE(just_released());
}

// The pad's action goes to whichever control has the focus. If a tap took the focus for the pad
// itself, the button meant to hear the action would lose it.
TEST_F(TouchButtonTest, TapsLeaveTheFocusWhereItIsAndReachTheFocusedControl) {
    auto* first = tree.root()->add<Button>("First");
    first->set_rect({{600, 100}, {100, 40}});
    auto* second = tree.root()->add<Button>("Second");
    // Placed straight below the first button, so that "down" has one clear neighbour to move to.
    second->set_rect({{600, 200}, {100, 40}});
    auto* down = tree.root()->add<TouchButton>("TouchDDown", "down");
    down->set_rect({{100, 300}, {80, 80}});
    int first_pressed = 0;
    first->pressed.connect([&] { ++first_pressed; });
    first->grab_focus();

    // "interact" from the pad presses the focused button, once.
    push(finger(ON_PAD, true, 1));
    step(2);
    push(finger(ON_PAD, false, 1));
    step(2);
    // The injected press and release make one activation, although the touch itself landed far
    // from this button.
    EXPECT_EQ(first_pressed, 1);
    EXPECT_TRUE(first->has_focus());

    // A direction moves the focus one neighbour on, and the game still sees the action.
    push(finger({140, 340}, true, 2));
    step(2);
    // Has to be read before the finger lifts and more frames pass, since the state lasts one
    // frame. The focus move must not hide the action from code that polls Input.
    EXPECT_TRUE(input().is_action_just_pressed("down"));
    push(finger({140, 340}, false, 2));
    step(2);
    EXPECT_TRUE(second->has_focus());
}

// ---- switches ---------------------------------------------------------------------------------

namespace {

// Keeps the two signals apart: `toggles` holds the value sent with each change, while `presses`
// counts activations, so a test can tell a change made by the player from one made by code.
struct SwitchTest : UiTest {
    CheckButton* crt = nullptr;
    std::vector<bool> toggles;
    int presses = 0;
    SwitchTest() {
        crt = tree.root()->add<CheckButton>("CRTButton");
        crt->set_rect({{100, 100}, {60, 30}});
        crt->toggled.connect([this](bool on) { toggles.push_back(on); });
        crt->pressed.connect([this] { ++presses; });
    }
};

}  // namespace

TEST_F(SwitchTest, EveryWayOfPressingFlipsItOnceWithOneSignalEach) {
    struct Case {
        const char* what;
        std::function<void(SwitchTest&)> press;
    };
    const Case cases[] = {
        {.what = "interact while focused",
         .press =
             [](SwitchTest& t) {
                 t.crt->grab_focus();
                 t.tap("interact");
             }},
        {.what = "click", .press = [](SwitchTest& t) { t.click({120, 110}); }},
        {.what = "tap",
         .press =
             [](SwitchTest& t) {
                 t.push(finger({120, 110}, true, 3));
                 t.push(finger({120, 110}, false, 3));
                 t.step();
             }},
    };
    for (const Case& c : cases) {
        // Resets the switch without a signal. Setting it the usual way could add an entry of its
        // own or, after a failed case, leave the start value in doubt.
        crt->set_button_pressed_no_signal(false);
        toggles.clear();
        presses = 0;
        c.press(*this);
        EXPECT_EQ(toggles, (std::vector<bool>{true})) << c.what;
        EXPECT_EQ(presses, 1) << c.what;
        EXPECT_TRUE(crt->is_button_pressed()) << c.what;
        // The same script runs again from the on state, so the list must grow to true, false, with
        // one more press.
        c.press(*this);
        EXPECT_EQ(toggles, (std::vector<bool>{true, false})) << c.what;
        EXPECT_EQ(presses, 2) << c.what;
    }
}

TEST_F(SwitchTest, ShowsASettingSilentlyOrAnnouncesAChangeFromCode) {
    crt->set_button_pressed_no_signal(true);
    EXPECT_TRUE(crt->is_button_pressed());
    EXPECT_TRUE(toggles.empty());
    // The switch was on, so this is a change and is announced. The silent call above must have
    // changed the stored state for that to happen.
    crt->set_button_pressed(false);
    crt->set_button_pressed(false);  // no change, no signal
    EXPECT_EQ(toggles, (std::vector<bool>{false}));
    // Changes from code send `toggled` at most; they never count as a press.
    EXPECT_EQ(presses, 0);
}

TEST_F(SwitchTest, DrawsItsFrameByInteractionAndItsLookByState) {
    RecordingRenderer rec;
    gui().set_renderer(&rec);
    // The colours differ only in red, which is enough to tell them apart in the recorded draws.
    const Color FOCUS{0.1f, 0, 0, 1}, NORMAL{0.2f, 0, 0, 1}, ON{0.3f, 0, 0, 1}, OFF{0.4f, 0, 0, 1},
        OFF_DISABLED{0.5f, 0, 0, 1}, DISABLED{0.6f, 0, 0, 1};
    Theme& th = gui().default_theme();
    const std::pair<const char*, Color> styles[] = {{"focus", FOCUS},     {"normal", NORMAL},
                                                    {"on", ON},           {"off", OFF},
                                                    {"off_disabled", OFF_DISABLED}, {"disabled", DISABLED}};
    for (const auto& [name, colour] : styles) th.set_style("CheckButton", name, flat(colour));
    // Redraws the whole tree from an empty record and returns the colours in drawing order: the
    // frame first, then the on or off look over it.
    auto colours = [&] {
        rec.draws.clear();
        canvas.draw(tree.root(), rec);
        std::vector<Color> out;
        for (const auto& d : rec.draws) out.push_back(d.color);
        return out;
    };
    EXPECT_EQ(colours(), (std::vector<Color>{NORMAL, OFF}));
    crt->grab_focus();
    crt->set_button_pressed(true);
    EXPECT_EQ(colours(), (std::vector<Color>{FOCUS, ON})) << "switched on, the focus still shows";
    // Disabling changes the frame but keeps the switch on. The look falls back to the plain "on"
    // style, as the theme has no disabled version of it.
    crt->set_disabled(true);
    EXPECT_EQ(colours(), (std::vector<Color>{DISABLED, ON})) << "no on_disabled in the theme: on";
    // Code can still flip a disabled switch, and for off the theme does have a disabled look.
    crt->set_button_pressed(false);
    EXPECT_EQ(colours(), (std::vector<Color>{DISABLED, OFF_DISABLED}));
    // `rec` is local to the test, so the fixture's renderer goes back in before `rec` is
    // destroyed.
    gui().set_renderer(&renderer);
}

// ---- sliders ----------------------------------------------------------------------------------

namespace {

// A 220 px slider with a 20 px grabber: the grabber's centre travels from x 110 to x 310.
struct SliderTest : UiTest {
    HSlider* slider = nullptr;
    Button* below = nullptr;
    SliderTest() {
        // With a 20 px grabber, 200 of the slider's 220 px are left for travel, so over a range of
        // 0 to 100 each 2 px are one unit.
        gui().default_theme().set_constant("HSlider", "grabber_width", 20);
        slider = tree.root()->add<HSlider>("MusicVol");
        slider->set_rect({{100, 100}, {220, 20}});
        // Sits under the slider as the neighbour that "down" should reach.
        below = tree.root()->add<Button>("SFXVol");
        below->set_rect({{100, 200}, {220, 20}});
    }
};

}  // namespace

TEST_F(SliderTest, StepsByKeysAndFollowsThePointerWithinItsRange) {
    struct Case {
        const char* what;
        // Defaults for cases that name only what they change: 0 to 100 in steps of 10, starting at
        // 50.
        double min = 0, max = 100, step = 10, start = 50;
        std::function<void(SliderTest&)> act;
        double want;
        int signals;
    };
    // A pointer at x gives min + (x - 110) / 200 * (max - min), kept within the range and set to
    // the nearest step. For the decibel case x 210 is half way, so -60 + 0.5 * 60 = -30. At x 102
    // the pointer is before the travel and gives the minimum.
    const Case cases[] = {
        {.what = "right steps once", .act = [](SliderTest& t) { t.tap("right"); }, .want = 60, .signals = 1},
        {.what = "left steps once", .act = [](SliderTest& t) { t.tap("left"); }, .want = 40, .signals = 1},
        {.what = "held key repeats",
         .act =
             [](SliderTest& t) {
                 t.push(key(Key::RIGHT, true));
                 // Repeats count here, unlike on a button: one press and two echoes move the value
                 // from 50 to 80 with three signals.
                 t.push(key(Key::RIGHT, true, true));
                 t.push(key(Key::RIGHT, true, true));
                 t.push(key(Key::RIGHT, false));
                 t.step();
             },
         .want = 80,
         .signals = 3},
        {.what = "left at the minimum stays",
         .start = 0,
         .act = [](SliderTest& t) { t.tap("left"); },
         .want = 0,
         .signals = 0},
        {.what = "right at the maximum stays",
         .start = 100,
         .act = [](SliderTest& t) { t.tap("right"); },
         .want = 100,
         .signals = 0},
        {.what = "no step: keys do nothing", .step = 0, .act = [](SliderTest& t) { t.tap("right"); }, .want = 50,
         .signals = 0},
        {.what = "click in the middle of decibels",
         .min = -60,
         .max = 0,
         .step = 1,
         .start = 0,
         .act = [](SliderTest& t) { t.click({210, 110}); },
         .want = -30,
         .signals = 1},
        {.what = "click left of the travel", .act = [](SliderTest& t) { t.click({102, 110}); }, .want = 0,
         .signals = 1},
        {.what = "click lands on the nearest step",
         .step = 25,
         .act = [](SliderTest& t) { t.click({236, 110}); },  // 63 -> 75
         .want = 75,
         .signals = 1},
        {.what = "mouse drag past the end",
         .act =
             [](SliderTest& t) {
                 // The press already jumps from 50 to 0, the first signal. The motion to x 200
                 // gives the second, and the one to x 900 is held at 100 and gives the third.
                 t.push(mouse_button({110, 110}, true));
                 t.push(mouse_motion({200, 300}));  // off the slider: it still follows
                 t.push(mouse_motion({900, 300}));
                 t.push(mouse_button({900, 300}, false));
                 // If the slider still followed the mouse, this would pull the value back to 0.
                 t.push(mouse_motion({110, 110}));  // released: no longer steers
                 t.step();
             },
         .want = 100,
         .signals = 3},
        {.what = "finger drag, a second finger ignored",
         .act =
             [](SliderTest& t) {
                 // Finger 1 takes the drag and sets 0. Finger 2 at x 300 would give 95 before
                 // stepping, but it is ignored, so the only other change is finger 1 moving to x
                 // 170, which is 30.
                 t.push(finger({110, 110}, true, 1));
                 t.push(finger({300, 110}, true, 2));
                 t.push(finger({300, 110}, false, 2, true));
                 t.push(finger({170, 110}, false, 1, true));
                 t.push(finger({170, 110}, false, 1));
                 t.step();
             },
         .want = 30,
         .signals = 2},
    };
    for (const Case& c : cases) {
        // The range and step go first, so that the start value is judged by this case's limits and
        // not by those of the case before.
        slider->set_range(c.min, c.max);
        slider->set_step(c.step);
        slider->set_value(c.start);
        slider->grab_focus();
        int signals = 0;
        // Connected after the setup, so the signals from setting the start value are not counted.
        Connection seen = slider->value_changed.connect([&](double) { ++signals; });
        c.act(*this);
        // The handler writes to `signals`, which lives for one round only, so it must be gone
        // before the next round sets its values.
        seen.disconnect();
        EXPECT_DOUBLE_EQ(slider->value(), c.want) << c.what;
        EXPECT_EQ(signals, c.signals) << c.what;
        EXPECT_TRUE(slider->has_focus()) << c.what << ": left and right never move the focus away";
        EXPECT_FALSE(slider->is_dragging()) << c.what;
    }
    // The slider uses left and right for its value but leaves up and down to focus movement.
    tap("down");
    EXPECT_TRUE(below->has_focus());
}

TEST_F(SliderTest, GrabberSitsOnTheValue) {
    RecordingRenderer rec;
    gui().set_renderer(&rec);
    const Color TRACK{0.1f, 0, 0, 1}, AREA{0.2f, 0, 0, 1}, GRAB{0.3f, 0, 0, 1}, LIT{0.4f, 0, 0, 1};
    Theme& th = gui().default_theme();
    th.set_style("HSlider", "slider", flat(TRACK));
    th.set_style("HSlider", "grabber_area", flat(AREA));
    th.set_style("HSlider", "grabber", flat(GRAB));
    th.set_style("HSlider", "grabber_highlight", flat(LIT));
    // A quarter of the 200 px travel puts the grabber's centre at 110 + 50 = 160. The fill is
    // therefore 60 px wide from x 100, and the 20 px grabber starts at x 150.
    slider->set_value(25);
    canvas.draw(tree.root(), rec);
    // Counts draws for the whole tree, so the button below must add none. It is an assertion
    // because the lines after it index into the list.
    ASSERT_EQ(rec.draws.size(), 3u);
    EXPECT_EQ(rec.draws[0].dst, (Rect2{{100, 100}, {220, 20}}));
    EXPECT_EQ(rec.draws[1].dst, (Rect2{{100, 100}, {60, 20}})) << "filled up to the grabber's centre";
    EXPECT_EQ(rec.draws[2].dst, (Rect2{{150, 100}, {20, 20}}));
    EXPECT_EQ(rec.draws[2].color, GRAB);
    slider->grab_focus();
    // The recorder keeps adding draws, so the old ones are cleared before the focused look is
    // drawn.
    rec.draws.clear();
    canvas.draw(tree.root(), rec);
    EXPECT_EQ(rec.draws.back().color, LIT);
    gui().set_renderer(&renderer);
}
