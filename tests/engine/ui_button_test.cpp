// Buttons and pointer routing: activation by "interact", mouse and touch, disabled buttons, holds
// that always end, mouse filters, hovering, and hit tests through layers and scaling.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/canvas.hpp"
#include "engine/texture_rect.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::finger;
using ui_test::mouse_button;
using ui_test::mouse_motion;
using ui_test::UiTest;

namespace {

// Each test gets a fresh tree with one button whose three signals are written to `log` in the
// order they fire, so a test can compare the whole sequence and not just a count. `unhandled` gets
// one entry for each pointer event that no control used up and that therefore reached the game.
struct ButtonTest : UiTest {
    Button* button = nullptr;
    std::vector<std::string> log;
    std::vector<std::string> unhandled;

    ButtonTest() {
        button = tree.root()->add<Button>("Ok");
        // Rects are position and size, so the button covers x 100 to 300 and y 100 to 150.
        button->set_rect({{100, 100}, {200, 50}});
        button->pressed.connect([this] { log.push_back("pressed"); });
        button->button_down.connect([this] { log.push_back("down"); });
        button->button_up.connect([this] { log.push_back("up"); });
        input().add_unhandled_listener(
            [this](InputEvent& ev) {
                // Actions and keys are left out, so a non-empty `unhandled` means that a pointer
                // event got past the controls.
                if (ev.kind != InputEventKind::ACTION && ev.kind != InputEventKind::KEY) unhandled.push_back("pointer");
                return false;
            },
            nullptr);
    }
};

// Both points are fixed against the rect set in the fixture: 150,120 falls in the button, while
// 50,20 is left of it and above it.
const Vec2 INSIDE{150, 120};
const Vec2 OUTSIDE{50, 20};

using Script = std::function<void(ButtonTest&)>;

}  // namespace

// The scripts all run on the same button, so each must finish its own hold and leave nothing
// pressed for the next one.
TEST_F(ButtonTest, EachSourceHoldsThenFiresOnTheReleaseInside) {
    struct Case {
        const char* what;
        Script run;
        std::vector<std::string> want;
    };
    // The hold ends before the activation is announced, so "up" comes ahead of "pressed". A hold
    // that ends off the button gives the same pair without the last entry.
    const std::vector<std::string> fired{"down", "up", "pressed"};
    const std::vector<std::string> missed{"down", "up"};
    const Case cases[] = {
        {"interact while focused",
         [](ButtonTest& t) {
             t.button->grab_focus();
             t.tap("interact");
         },
         fired},
        {"interact, no focus", [](ButtonTest& t) { t.tap("interact"); }, {}},
        {"Enter key while focused",
         [](ButtonTest& t) {
             t.button->grab_focus();
             InputEvent k;
             k.kind = InputEventKind::KEY;
             k.key = Key::RETURN;
             k.pressed = true;
             t.push(k);
             // The repeat also arrives with `pressed` set, so without the echo check a second
             // "down" would appear in the log.
             k.echo = true;
             t.push(k);  // a repeat changes nothing
             k.echo = false;
             k.pressed = false;
             t.push(k);
             t.step();
         },
         fired},
        {"click inside", [](ButtonTest& t) { t.click(INSIDE); }, fired},
        {"press inside, release outside",
         [](ButtonTest& t) {
             t.push(mouse_button(INSIDE, true));
             // The pointer leaves while the button is held. The release still ends the hold with
             // "up", but it does not count as an activation.
             t.push(mouse_motion(OUTSIDE));
             t.push(mouse_button(OUTSIDE, false));
             t.step();
         },
         missed},
        {"press outside, release inside",
         [](ButtonTest& t) {
             t.push(mouse_button(OUTSIDE, true));
             // No hold was started on the button, so a release over it must not give even an "up".
             t.push(mouse_button(INSIDE, false));
             t.step();
         },
         {}},
        {"right button",
         [](ButtonTest& t) {
             t.push(mouse_button(INSIDE, true, MouseButton::RIGHT));
             t.push(mouse_button(INSIDE, false, MouseButton::RIGHT));
             t.step();
         },
         {}},
        {"finger down and up inside",
         [](ButtonTest& t) {
             t.push(finger(INSIDE, true, 7));
             t.step();
             // The last argument marks a drag of finger 7, and the event after it is the lift.
             // Moving from 150,120 to 160,125 stays within the rect, so the button still fires.
             t.push(finger({160, 125}, false, 7, true));
             t.push(finger({160, 125}, false, 7));
             t.step();
         },
         fired},
        {"finger slides off",
         [](ButtonTest& t) {
             t.push(finger(INSIDE, true, 7));
             t.push(finger(OUTSIDE, false, 7, true));
             t.push(finger(OUTSIDE, false, 7));
             t.step();
         },
         missed},
        {"two fingers: one hold, one press",
         [](ButtonTest& t) {
             t.push(finger(INSIDE, true, 1));
             // The second finger lands on a button that is already held and must not add another
             // "down". The two lifts together may give just one "up" and one "pressed".
             t.push(finger(INSIDE, true, 2));
             t.push(finger(INSIDE, false, 1));
             t.push(finger(INSIDE, false, 2));
             t.step();
         },
         fired},
    };
    for (const Case& c : cases) {
        log.clear();
        c.run(*this);
        EXPECT_EQ(log, c.want) << c.what;
        // Some scripts leave the focus on the button. Without this the "interact, no focus" case,
        // which follows a focused one, would fire.
        button->release_focus();
    }
}

TEST_F(ButtonTest, DisabledButtonNeverFiresAndStillStopsClicks) {
    button->set_disabled(true);
    button->grab_focus();
    tap("interact");
    click(INSIDE);
    push(finger(INSIDE, true, 3));
    push(finger(INSIDE, false, 3));
    step();
    // Activation called straight from code skips the input path, and it has to respect the
    // disabled state as well.
    button->activate();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(unhandled.empty()) << "clicks on a disabled button do not reach the game";
    EXPECT_EQ(button->state(), ButtonState::DISABLED);
}

TEST_F(ButtonTest, HoldEndsWhenTheButtonIsDisabledHiddenRemovedOrLosesFocus) {
    struct Case {
        const char* what;
        // Runs while the action is still held, and must end the hold by itself without any release
        // event.
        Script end;
    };
    const Case cases[] = {
        {"disabled", [](ButtonTest& t) { t.button->set_disabled(true); }},
        {"hidden", [](ButtonTest& t) { t.button->hide(); }},
        {"focus moved away",
         [](ButtonTest& t) {
             // This button stays in the tree for the rest of the test, but it has no rect set and
             // loses the focus again when the next round grabs it.
             auto* other = t.tree.root()->add<Button>("Other");
             other->grab_focus();
         }},
    };
    for (const Case& c : cases) {
        log.clear();
        // Undoes whatever the previous case did. A disabled, hidden or unfocused button could not
        // start the next hold.
        button->set_disabled(false);
        button->show();
        button->grab_focus();
        // Unlike `tap`, this leaves the action down, so the button can be caught in the middle of
        // a hold.
        input().action_press("interact");
        step();
        ASSERT_TRUE(button->is_down()) << c.what;
        c.end(*this);
        // Checked before any further step: the hold ends inside the call that disables, hides or
        // takes the focus, not in the next frame.
        EXPECT_FALSE(button->is_down()) << c.what;
        // The late release must add nothing to the log, neither a second "up" nor a "pressed". It
        // also frees the action for the next case.
        input().action_release("interact");
        step();
        EXPECT_EQ(log, (std::vector<std::string>{"down", "up"})) << c.what;
    }

    // A finger still on a button that leaves the tree.
    log.clear();
    button->set_disabled(false);
    button->show();
    push(finger(INSIDE, true, 4));
    step();
    // Removal hands ownership to `gone`, which keeps the button alive until the test ends. The
    // "up" is expected from the removal itself, before finger 4 lifts.
    std::unique_ptr<Node> gone = tree.root()->remove_child(button);
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up"}));
    // The lift now belongs to a button outside the tree, and handling it must not fail.
    push(finger(INSIDE, false, 4));
    step();
}

TEST_F(ButtonTest, ToggleModeFlipsOnEachActivation) {
    std::vector<bool> states;
    button->toggled.connect([&](bool on) { states.push_back(on); });
    button->set_toggle_mode(true);
    click(INSIDE);
    EXPECT_TRUE(button->is_button_pressed());
    EXPECT_EQ(button->state(), ButtonState::PRESSED);
    click(INSIDE);
    // The second click left the switch off, so this is a real change and `toggled` fires. It is
    // not an activation, which is why the log below holds only the two clicks.
    button->set_button_pressed(true);
    EXPECT_EQ(states, (std::vector<bool>{true, false, true}));
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "pressed", "down", "up", "pressed"}));
}

TEST_F(ButtonTest, ClickGivesFocusUnlessTheButtonTakesNone) {
    click(INSIDE);
    EXPECT_TRUE(button->has_focus());
    // The first click left the focus here, so it has to go before the second click can show that
    // mode NONE takes none.
    button->release_focus();
    button->set_focus_mode(FocusMode::NONE);
    click(INSIDE);
    EXPECT_FALSE(button->has_focus());
    EXPECT_EQ(log.back(), "pressed");
}

TEST_F(ButtonTest, MouseFiltersDecideWhatIsUnderThePointer) {
    // A panel over the button, and an icon on the panel.
    auto* panel = tree.root()->add<Control>("Panel");
    // Covers only the left half of the button, x 100 to 200, so that x 250 still hits the button
    // alone.
    panel->set_rect({{100, 100}, {100, 50}});
    auto* icon = panel->add<TextureRect>("Icon");  // PASS by default
    // Relative to the panel, so on the canvas the icon covers 100,100 to 120,120. The point
    // 110,105 hits it and 150,120 does not.
    icon->set_rect({{0, 0}, {20, 20}});
    std::vector<std::string> panel_events;
    panel->gui_event.connect([&](InputEvent& ev) {
        if (ev.kind == InputEventKind::MOUSE_BUTTON) panel_events.push_back(ev.pressed ? "press" : "release");
    });

    struct Case {
        MouseFilter panel;
        Vec2 at;
        bool button_fires;
        bool panel_sees;
        bool reaches_game;
    };
    const Case cases[] = {
        {MouseFilter::STOP, {150, 120}, false, true, false},    // the panel takes it
        {MouseFilter::STOP, {110, 105}, false, true, false},    // the icon passes it to the panel
        {MouseFilter::PASS, {150, 120}, false, true, true},     // not used by the panel: on to the game
        {MouseFilter::IGNORE, {150, 120}, true, false, false},  // through the panel to the button
        {MouseFilter::STOP, {250, 120}, true, false, false},    // beside the panel
        {MouseFilter::STOP, {50, 50}, false, false, true},      // nothing there
    };
    for (const Case& c : cases) {
        log.clear();
        panel_events.clear();
        unhandled.clear();
        panel->set_mouse_filter(c.panel);
        click(c.at);
        EXPECT_EQ(!log.empty() && log.back() == "pressed", c.button_fires) << int(c.panel) << " at " << c.at.x;
        EXPECT_EQ(!panel_events.empty(), c.panel_sees) << int(c.panel) << " at " << c.at.x;
        EXPECT_EQ(!unhandled.empty(), c.reaches_game) << int(c.panel) << " at " << c.at.x;
    }
    // A control with the PASS filter is still the one found under the pointer; passing only
    // affects where the event goes next.
    EXPECT_EQ(gui().control_at({110, 105}), icon);
}

TEST_F(ButtonTest, HitTestsFollowLayersZOrderAndScale) {
    // A button in a shifted, scaled layer above the world: 10x10 at (10,5) in the layer covers
    // (1020,1010)..(1040,1030) on the canvas.
    auto* layer = tree.root()->add<CanvasLayer>("Hud", 5);
    layer->set_offset({1000, 1000});
    layer->set_scale({2, 2});
    auto* hud = layer->add<Button>("HudButton");
    hud->set_rect({{10, 5}, {10, 10}});
    // Canvas points map back through the layer: 1025,1015 less the offset, divided by 2, is
    // 12.5,7.5, inside 10..20 by 5..15. At x 1041 the result is 20.5, just past the edge.
    EXPECT_EQ(gui().control_at({1025, 1015}), hud);
    EXPECT_EQ(gui().control_at({1039, 1029}), hud);
    EXPECT_EQ(gui().control_at({1041, 1029}), nullptr);
    EXPECT_EQ(gui().control_at({1019, 1015}), nullptr);
    // 1030,1020 is 15,10 in the layer, and less the button's own position that is 5,5.
    EXPECT_EQ(hud->to_local({1030, 1020}), (Vec2{5, 5}));

    // In the same layer the higher z wins, then the later sibling.
    auto* low = tree.root()->add<Button>("Low");
    low->set_rect({{100, 100}, {50, 50}});
    low->set_z_index(1);
    EXPECT_EQ(gui().control_at({120, 120}), low) << "over the earlier Ok button by z";
    low->set_z_index(0);
    EXPECT_EQ(gui().control_at({120, 120}), low) << "later in the tree";
    low->set_z_index(-1);
    EXPECT_EQ(gui().control_at({120, 120}), button);

    // A scaled parent scales its child's hit area.
    auto* holder = tree.root()->add<Control>("Holder");
    // The holder must not be hit itself, so that a miss on its child gives null.
    holder->set_mouse_filter(MouseFilter::IGNORE);
    holder->set_position({500, 500});
    holder->set_scale({3, 3});
    auto* small = holder->add<Button>("Small");
    small->set_rect({{0, 0}, {10, 10}});
    // Ten units at scale 3 reach from 500 to 530, so 529 is inside and 531 is outside.
    EXPECT_EQ(gui().control_at({529, 529}), small);
    EXPECT_EQ(gui().control_at({531, 520}), nullptr);
}

TEST_F(ButtonTest, HoverEntersAndExitsAlongThePassingChain) {
    auto* icon = button->add<TextureRect>("Icon");  // PASS: the button under it stays hovered
    icon->set_rect({{0, 0}, {20, 20}});
    std::vector<std::string> hover;
    button->mouse_entered.connect([&] { hover.push_back("enter"); });
    button->mouse_exited.connect([&] { hover.push_back("exit"); });
    push(mouse_motion(INSIDE));
    // The icon sits in the button's corner, so the pointer is now over both. The button must not
    // report an exit and a second enter here.
    push(mouse_motion({105, 105}));  // onto the icon
    step();
    EXPECT_TRUE(button->is_hovered());
    EXPECT_TRUE(icon->is_hovered());
    EXPECT_EQ(button->state(), ButtonState::HOVER);
    push(mouse_motion(OUTSIDE));
    step();
    EXPECT_FALSE(icon->is_hovered());
    push(mouse_motion(INSIDE));
    step();
    // Hiding gives the last "exit" at once, with no mouse motion or step in between.
    button->hide();
    EXPECT_EQ(hover, (std::vector<std::string>{"enter", "exit", "enter", "exit"}));
}

TEST_F(ButtonTest, SeveralFingersHoldSeveralButtons) {
    auto* pad = tree.root()->add<Button>("Pad");
    pad->set_rect({{400, 100}, {50, 50}});
    // Keeps a touch on the pad from taking the focus, which is checked at the end.
    pad->set_focus_mode(FocusMode::NONE);
    std::vector<std::string> pad_log;
    pad->button_down.connect([&] { pad_log.push_back("down"); });
    pad->button_up.connect([&] { pad_log.push_back("up"); });
    push(finger({410, 110}, true, 1));  // holds the pad
    push(finger(INSIDE, true, 2));      // taps the button meanwhile
    push(finger(INSIDE, false, 2));
    step();
    EXPECT_EQ(log, (std::vector<std::string>{"down", "up", "pressed"}));
    EXPECT_EQ(pad_log, (std::vector<std::string>{"down"}));
    EXPECT_TRUE(pad->is_down());
    // Still within the pad's 400..450 by 100..150, and matched to the hold by finger id 1,
    // whatever finger 2 did meanwhile.
    push(finger({440, 140}, false, 1));
    step();
    EXPECT_EQ(pad_log, (std::vector<std::string>{"down", "up"}));
    EXPECT_FALSE(pad->has_focus());
}
