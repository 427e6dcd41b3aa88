/*
 * Tests Input both ways it can be used: polling action states once per frame, and listening to
 * events as they are dispatched. Events are queued by push_event or action_press and take effect
 * only in the input phase of the next tree step, so nearly every test pushes, steps a frame and
 * then looks. Dispatch goes through the hook, the early listeners, the focus and the unhandled
 * listeners until one of them takes the event. Further tests cover actions held by several
 * sources, listeners and owners that vanish, and names that do not exist.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/input.hpp"
#include "engine/node.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

namespace {

// The echo flag marks the repeats a held key sends, as opposed to a fresh press.
InputEvent key_event(Key k, bool pressed, bool echo = false) {
    InputEvent ev;
    ev.kind = InputEventKind::KEY;
    ev.key = k;
    ev.pressed = pressed;
    ev.echo = echo;
    return ev;
}

// The device number tells pads apart, so the same button on two pads counts as two sources.
InputEvent pad_event(GamepadButton b, bool pressed, std::int64_t device = 0) {
    InputEvent ev;
    ev.kind = InputEventKind::GAMEPAD_BUTTON;
    ev.button = b;
    ev.pressed = pressed;
    ev.device = device;
    return ev;
}

// Serves mouse and touch alike. For a touch, device is the finger's number and pressed says
// whether it is down.
InputEvent pointer_event(InputEventKind kind, Vec2 pos, bool pressed, std::int64_t device = 0) {
    InputEvent ev;
    ev.kind = kind;
    ev.position = pos;
    ev.pressed = pressed;
    ev.device = device;
    // Only button events name a button; for motion and touch the field keeps its default.
    if (kind == InputEventKind::MOUSE_BUTTON) ev.mouse_button = MouseButton::LEFT;
    return ev;
}

struct InputTest : ::testing::Test {
    SceneTree tree;
    // A reference into the tree, so it has to be declared after it: members are set up in this
    // order.
    Input& in = tree.input();
    InputTest() { in.load_default_bindings(); }
    // Steps exactly one frame, input phase included. Pushed events have no effect before this
    // runs.
    void frame() { tree.step(PHYSICS_DT); }
    // What the polled state of one action says this frame.
    std::string state(const char* a) {
        // Fixed positions keep the texts comparable: "PJ-" is a fresh press, "P--" a held action,
        // "--R" the frame of the release, and "-JR" a tap that began and ended within one frame.
        return std::string(in.is_action_pressed(a) ? "P" : "-") + (in.is_action_just_pressed(a) ? "J" : "-") +
               (in.is_action_just_released(a) ? "R" : "-");
    }
};

// A node that can also hold the input focus. It logs each event offered to it, and take decides
// whether it keeps the event from the listeners after it.
struct FocusNode : Node, InputFocus {
    std::vector<std::string>* log;
    bool take = false;
    explicit FocusNode(std::vector<std::string>* l) : Node("Focus"), log(l) {}
    bool gui_input(InputEvent&) override {
        log->push_back("focus");
        return take;
    }
};

}  // namespace

// Lists the default keys and pad buttons and tries them one at a time. An action may have several
// rows, and a key may serve several actions, as escape does for esc_menu and ui_cancel.
TEST_F(InputTest, DefaultBindingsCoverEveryGameAction) {
    struct Row {
        const char* action;
        Key key;
    };
    const Row keys[] = {
        {"up", Key::W},
        {"up", Key::UP},
        {"down", Key::S},
        {"down", Key::DOWN},
        {"left", Key::A},
        {"left", Key::LEFT},
        {"right", Key::D},
        {"right", Key::RIGHT},
        {"interact", Key::RETURN},
        {"interact", Key::SPACE},
        {"action", Key::E},
        {"rest", Key::R},
        {"heal_potion", Key::DIGIT_1},
        {"extra_torch", Key::DIGIT_2},
        {"pocket_portal", Key::DIGIT_3},
        {"esc_menu", Key::ESCAPE},
        {"ui_cancel", Key::ESCAPE},
        {"dungeon_window_focus", Key::DIGIT_4},
        {"equipment_window_focus", Key::DIGIT_5},
        {"character_window_focus", Key::DIGIT_6},
        {"log_window_focus", Key::DIGIT_7},
        {"items_window_focus", Key::DIGIT_8},
        {"boss_window_focus", Key::DIGIT_9},
        {"instant_battle", Key::LEFT_SHIFT},
        {"plus_key", Key::PLUS},
        {"plus_key", Key::KP_PLUS},
        {"minus_key", Key::MINUS},
        {"equal_key", Key::EQUALS},
        {"debug_panel", Key::F1},
        {"toggle_debug_info_panel", Key::F2},
        {"debug_low_torchlight", Key::F3},
        {"debug_room_warp", Key::F4},
        {"hero_original_spawn_warp", Key::F5},
        {"language_swap", Key::F6},
    };
    // A misspelt action in the tables would read as false and also log a warning, so the count of
    // warnings is checked after both loops.
    ConsoleCapture cap;
    for (const Row& r : keys) {
        in.push_event(key_event(r.key, true));
        frame();
        EXPECT_TRUE(in.is_action_just_pressed(r.action)) << r.action << " key " << static_cast<int>(r.key);
        // Released before the next row, because a second key for an action that is still held
        // would not count as a new press.
        in.push_event(key_event(r.key, false));
        frame();
        EXPECT_FALSE(in.is_action_pressed(r.action)) << r.action;
    }
    struct PadRow {
        const char* action;
        GamepadButton button;
    };
    const PadRow pads[] = {
        {"up", GamepadButton::DPAD_UP},       {"down", GamepadButton::DPAD_DOWN}, {"left", GamepadButton::DPAD_LEFT},
        {"right", GamepadButton::DPAD_RIGHT}, {"interact", GamepadButton::A},     {"ui_cancel", GamepadButton::B},
        {"esc_menu", GamepadButton::START},   {"rest", GamepadButton::Y},         {"instant_battle", GamepadButton::X},
    };
    for (const PadRow& r : pads) {
        // Both edges go through the same push and step as for keys, so each button is let go
        // before the next is tried.
        in.push_event(pad_event(r.button, true));
        frame();
        EXPECT_TRUE(in.is_action_just_pressed(r.action)) << r.action;
        in.push_event(pad_event(r.button, false));
        frame();
        EXPECT_FALSE(in.is_action_pressed(r.action)) << r.action;
    }
    EXPECT_EQ(cap.count(LogLevel::WARN), 0u) << cap.text();

    // The console owns backquote: no action may fire with it.
    in.push_event(key_event(Key::BACKQUOTE, true));
    frame();
    // Goes over all the actions the Input knows instead of a list kept here, so an action added
    // later is covered as well.
    for (const auto& name : in.action_names()) EXPECT_FALSE(in.is_action_pressed(name)) << name;
}

TEST_F(InputTest, JustStatesLastOneFrameAndRunWhilePaused) {
    tree.set_paused(true);  // the pause menu still needs its keys
    EXPECT_EQ(state("interact"), "---");
    in.push_event(key_event(Key::SPACE, true));
    EXPECT_EQ(state("interact"), "---") << "nothing changes before the input phase";
    frame();
    EXPECT_EQ(state("interact"), "PJ-");
    // No event was pushed for this frame: the action stays held, but the press is no longer new.
    frame();
    EXPECT_EQ(state("interact"), "P--");
    in.push_event(key_event(Key::SPACE, false));
    frame();
    EXPECT_EQ(state("interact"), "--R");
    frame();
    EXPECT_EQ(state("interact"), "---");

    // A tap inside one frame still counts as a press and a release.
    in.action_press("rest");
    in.action_release("rest");
    frame();
    EXPECT_EQ(state("rest"), "-JR");
}

// An action is held as long as at least one source holds it. Each row names two sources for "up",
// presses them in turn, and lets go of the first one first.
TEST_F(InputTest, ActionHeldByTwoSourcesStaysPressedUntilBothRelease) {
    struct Case {
        const char* name;
        // Called with true to press and false to let go; the Input is passed in so that the table
        // needs no captures.
        std::function<void(Input&, bool)> first, second;
    };
    // The row with two pads uses devices 3 and 7 with the same button: if sources were told apart
    // by button alone, the first release would end the action.
    const Case cases[] = {
        {"two keys", [](Input& i, bool p) { i.push_event(key_event(Key::W, p)); },
         [](Input& i, bool p) { i.push_event(key_event(Key::UP, p)); }},
        {"key and injected", [](Input& i, bool p) { i.push_event(key_event(Key::W, p)); },
         [](Input& i, bool p) { p ? i.action_press("up") : i.action_release("up"); }},
        {"two pads, same button", [](Input& i, bool p) { i.push_event(pad_event(GamepadButton::DPAD_UP, p, 3)); },
         [](Input& i, bool p) { i.push_event(pad_event(GamepadButton::DPAD_UP, p, 7)); }},
        {"key and pad", [](Input& i, bool p) { i.push_event(key_event(Key::UP, p)); },
         [](Input& i, bool p) { i.push_event(pad_event(GamepadButton::DPAD_UP, p)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        c.first(in, true);
        frame();
        c.second(in, true);
        frame();
        EXPECT_EQ(state("up"), "P--") << "a second source is no new press";
        // Letting go of the source that started the press is the harder case, since the second one
        // has to keep the action going by itself.
        c.first(in, false);
        frame();
        EXPECT_EQ(state("up"), "P--");
        c.second(in, false);
        frame();
        EXPECT_EQ(state("up"), "--R");
        // Lets the release edge pass, so the next row starts from a state with nothing pressed.
        frame();
    }
}

// A repeat reaches listeners but leaves the polled state as it is. Listeners see it as a press
// only if they ask for echoes.
TEST_F(InputTest, EchoReportsButNeverChangesState) {
    std::vector<std::string> seen;
    in.add_unhandled_listener(
        [&](InputEvent& ev) {
            // Asks twice, without and with echoes allowed. A fresh press gives both parts, a
            // repeat only the second, and a release neither.
            seen.push_back(std::string(ev.is_action_pressed("interact") ? "press" : "-") +
                           (ev.is_action_pressed("interact", true) ? "/echo-ok" : ""));
            return false;
        },
        nullptr);
    in.push_event(key_event(Key::RETURN, true));
    frame();
    // The third argument makes this a repeat of the key that is already down.
    in.push_event(key_event(Key::RETURN, true, true));
    frame();
    EXPECT_EQ(state("interact"), "P--");
    in.push_event(key_event(Key::RETURN, false));
    frame();
    // Repeats that straggle in after the release must not press again.
    in.push_event(key_event(Key::RETURN, true, true));
    frame();
    EXPECT_EQ(state("interact"), "---");
    // One entry per event: the press, the repeat, the release and the late repeat. The last still
    // counts as an echo press for listeners that want it, though the action stays up.
    EXPECT_EQ(seen, (std::vector<std::string>{"press/echo-ok", "-/echo-ok", "-", "-/echo-ok"}));
}

TEST_F(InputTest, ReleasesThatMatchNoPressAreHarmless) {
    std::vector<bool> released;
    in.add_unhandled_listener(
        [&](InputEvent& ev) {
            // Records one entry for each event that arrives, so the length of the list shows that
            // both releases were passed on.
            released.push_back(ev.is_action_released("interact"));
            return false;
        },
        nullptr);
    // A key let go after being pressed elsewhere (another window), and an injected release.
    in.push_event(key_event(Key::SPACE, false));
    in.action_release("interact");
    frame();
    EXPECT_EQ(state("interact"), "---");
    // Both still go out (key-code readers want the key) but stand for no action.
    EXPECT_EQ(released, (std::vector<bool>{false, false}));

    // Rebinding while a key is held: the release still lets go of what the key pressed.
    in.push_event(key_event(Key::W, true));
    frame();
    // The release below can no longer be looked up in the bindings. Input has to remember what the
    // key pressed, or "up" would stay held for good.
    in.clear_bindings();
    in.push_event(key_event(Key::W, false));
    frame();
    EXPECT_EQ(state("up"), "--R");
    in.push_event(key_event(Key::W, true));
    frame();
    EXPECT_EQ(state("up"), "---") << "the cleared binding no longer presses";
}

// Each row names the stage that takes the event, and the log must end with that stage. With no
// taker all five entries appear.
TEST_F(InputTest, DispatchStagesRunInOrderAndStopWhenHandled) {
    // The names double as the numbers shown in the trace of a failing row.
    enum Stage { NONE, HOOK, EARLY, FOCUS, FIRST_LISTENER };
    struct Case {
        Stage taker;
        std::vector<std::string> expect;
    };
    const Case cases[] = {
        {NONE, {"hook", "early", "focus", "l1", "l2"}},
        {HOOK, {"hook"}},
        {EARLY, {"hook", "early"}},
        {FOCUS, {"hook", "early", "focus"}},
        {FIRST_LISTENER, {"hook", "early", "focus", "l1"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.taker));
        // A new tree for each row, so that listeners, hook and key states of the row before cannot
        // leak in.
        SceneTree t;
        Input& i = t.input();
        i.load_default_bindings();
        std::vector<std::string> log;
        auto* f = t.root()->add<FocusNode>(&log);
        f->take = c.taker == FOCUS;
        i.set_focus(f);
        i.set_input_hook([&](InputEvent&) {
            log.push_back("hook");
            return c.taker == HOOK;
        });
        i.add_early_listener(
            [&](InputEvent&) {
                log.push_back("early");
                return c.taker == EARLY;
            },
            nullptr);
        i.add_unhandled_listener(
            [&](InputEvent& ev) {
                log.push_back("l1");
                if (c.taker == FIRST_LISTENER) ev.set_handled();  // handling by flag works as by return
                return false;
            },
            nullptr);
        i.add_unhandled_listener(
            [&](InputEvent&) {
                log.push_back("l2");
                return false;
            },
            nullptr);
        i.push_event(key_event(Key::SPACE, true));
        t.step(PHYSICS_DT);
        EXPECT_EQ(log, c.expect);
        // Whoever took it, polling sees the press.
        EXPECT_TRUE(i.is_action_just_pressed("interact"));
    }
}

TEST_F(InputTest, ListenersChangingDuringDispatch) {
    std::vector<std::string> log;
    // The ids are known only after the listeners have been added, so the lambda captures these
    // variables by reference and reads them when it runs.
    InputListenerId a = 0, b = 0;
    a = in.add_unhandled_listener(
        [&](InputEvent&) {
            log.push_back("a");
            // Removes itself while it is running, then a listener whose turn for this event is
            // still to come.
            in.remove_unhandled_listener(a);
            in.remove_unhandled_listener(b);
            in.add_unhandled_listener(
                [&](InputEvent&) {
                    log.push_back("late");
                    return false;
                },
                nullptr);
            return false;
        },
        nullptr);
    b = in.add_unhandled_listener(
        [&](InputEvent&) {
            log.push_back("b");
            return false;
        },
        nullptr);
    in.push_event(key_event(Key::SPACE, true));
    // Two events in one frame: the first shows the effect of the changes on a dispatch in
    // progress, the second the effect on the next.
    in.push_event(key_event(Key::SPACE, false));
    frame();
    // The first event: a runs, b was removed before its turn, the late one waits for the next event.
    EXPECT_EQ(log, (std::vector<std::string>{"a", "late"}));
    // Both a and b are gone, and only the listener added during dispatch is left.
    EXPECT_EQ(in.unhandled_listener_count(), 1u);
}

// Nobody unregisters anything here. A listener goes when its owner node is destroyed, and the
// focus is cleared when its node is.
TEST_F(InputTest, DeadOwnersAndFocusAreDroppedSafely) {
    std::vector<std::string> log;
    // Held outside the tree, so the test decides when the owner dies.
    auto owner = std::make_unique<Node>("Owner");
    in.add_unhandled_listener(
        [&](InputEvent&) {
            log.push_back("owned");
            return false;
        },
        owner.get());
    auto* f = tree.root()->add<FocusNode>(&log);
    in.set_focus(f);
    EXPECT_EQ(in.focus(), f);
    owner.reset();
    f->queue_free();
    frame();  // the focus node goes at the end of this frame
    EXPECT_EQ(in.focus(), nullptr);
    // Drops what earlier frames may have logged, so the check below is about the next event alone.
    log.clear();
    in.push_event(key_event(Key::SPACE, true));
    frame();
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(in.unhandled_listener_count(), 0u);

    // A focus that dies while the hook runs for the same event is not called.
    auto* g = tree.root()->add<FocusNode>(&log);
    in.set_focus(g);
    in.set_input_hook([&](InputEvent&) {
        // remove_child hands back ownership and reset destroys the node at once, between the hook
        // stage and the focus stage of the same event. Clearing g keeps a later call of the hook
        // from removing it twice.
        if (g) tree.root()->remove_child(g).reset();
        g = nullptr;
        return false;
    });
    in.push_event(key_event(Key::SPACE, false));
    frame();
    EXPECT_TRUE(log.empty());
}

// Queued events are handled in the order they were pushed, whatever their kind. An action injected
// by a listener waits for the next frame instead of joining the running dispatch.
TEST_F(InputTest, QueuedInArrivalOrderAndInjectedDuringDispatchWaits) {
    std::vector<std::string> log;
    in.add_unhandled_listener(
        [&](InputEvent& ev) {
            if (ev.kind == InputEventKind::TEXT) log.push_back("text " + ev.text);
            // Each event carries the names of the actions it stands for, so W logs "+up" and the
            // text event logs no action.
            for (const auto& a : ev.actions) log.push_back((ev.pressed ? "+" : "-") + a);
            // Fires while the queue is being worked through. The "rest" it asks for is absent from
            // the first frame's log and state, and shows up as a new press in the second.
            if (ev.is_action_pressed("interact")) in.action_press("rest");
            return false;
        },
        nullptr);
    InputEvent text;
    text.kind = InputEventKind::TEXT;
    text.text = "é";
    in.push_event(key_event(Key::W, true));
    in.push_event(text);
    in.action_press("interact");
    in.push_event(key_event(Key::W, false));
    frame();
    // Compared before the second frame, whose "rest" event would add an entry of its own.
    EXPECT_EQ(log, (std::vector<std::string>{"+up", "text é", "+interact", "-up"}));
    EXPECT_FALSE(in.is_action_pressed("rest"));
    frame();
    EXPECT_EQ(state("rest"), "PJ-");
    // "interact" was pressed and never let go, so by now it is held and no longer new.
    EXPECT_EQ(state("interact"), "P--");
}

// A wrong name must neither flood the log nor pass unnoticed: it reads as false, cannot be bound,
// and warns once per name.
TEST_F(InputTest, UnknownActionNamesWarnOnceAndReadFalse) {
    ConsoleCapture cap;
    // Five calls in each of three rounds use the wrong name 15 times, and just one warning is
    // allowed in total.
    for (int i = 0; i < 3; ++i) {
        EXPECT_FALSE(in.is_action_pressed("interacct"));
        EXPECT_FALSE(in.is_action_just_pressed("interacct"));
        EXPECT_FALSE(in.bind_key("interacct", Key::Q));
        in.action_press("interacct");
        in.action_release("interacct");
    }
    in.push_event(key_event(Key::SPACE, true));
    // Shows that the listener ran at all; without it the expectations inside could be skipped and
    // the test would still pass.
    bool asked = false;
    in.add_unhandled_listener(
        [&](InputEvent& ev) {
            asked = true;
            EXPECT_FALSE(ev.is_action_pressed("jump"));
            EXPECT_FALSE(ev.is_action("jump"));
            return false;
        },
        nullptr);
    frame();
    EXPECT_TRUE(asked);
    std::size_t typo = 0, jump = 0;
    for (const auto& l : cap.lines()) {
        if (l.level != LogLevel::WARN) continue;
        // Adds 1 for each line that holds the quoted name, since a true comparison counts as 1.
        typo += l.text.find("\"interacct\"") != std::string::npos;
        jump += l.text.find("\"jump\"") != std::string::npos;
    }
    EXPECT_EQ(typo, 1u) << cap.text();
    EXPECT_EQ(jump, 1u) << cap.text();
    EXPECT_FALSE(in.has_action("interacct")) << "a typo must not create the action";
}

// A kept lookup reads what the name reads, follows the Input it is asked of (a second tree has its
// own state), and an unknown name stays false until the action exists.
TEST_F(InputTest, ActionRefsReadLikeTheirNames) {
    const ActionRef interact("interact");
    const ActionRef later("late_action");
    // A second Input with the same actions but no events, to show that a ref does not tie itself
    // to the first one it was used with.
    SceneTree other_tree;
    Input& other = other_tree.input();
    other.load_default_bindings();
    // Builds the same three letters as state, but through the ref, so the two can be compared
    // directly.
    auto refs = [&](Input& input) {
        return std::string(input.is_action_pressed(interact) ? "P" : "-") +
               (input.is_action_just_pressed(interact) ? "J" : "-") +
               (input.is_action_just_released(interact) ? "R" : "-");
    };
    in.push_event(key_event(Key::SPACE, true));
    frame();
    other_tree.step(PHYSICS_DT);
    EXPECT_EQ(refs(in), state("interact"));
    EXPECT_EQ(refs(in), "PJ-");
    EXPECT_EQ(refs(other), "---") << "the same ref asked of another Input reads that Input";
    // Asked again after the other Input: whatever the ref keeps from that lookup may not spill
    // over to this one.
    EXPECT_EQ(refs(in), "PJ-");
    in.push_event(key_event(Key::SPACE, false));
    frame();
    EXPECT_EQ(refs(in), "--R");

    ConsoleCapture cap;
    // The question comes before the action exists on purpose. If the ref kept this failed lookup,
    // the check after add_action would stay false.
    EXPECT_FALSE(in.is_action_pressed(later));
    ASSERT_TRUE(in.add_action("late_action"));
    // The new action has no key bound to it, so it is pressed by injection.
    in.action_press("late_action");
    frame();
    EXPECT_TRUE(in.is_action_just_pressed(later)) << "an unknown name is looked up again until it exists";
}

TEST_F(InputTest, PointerAndTouchState) {
    in.push_event(pointer_event(InputEventKind::MOUSE_MOTION, {100, 50}, false));
    // The button event has its own position, 10 further on both axes than the motion before it,
    // and the mouse position must follow it.
    in.push_event(pointer_event(InputEventKind::MOUSE_BUTTON, {110, 60}, true));
    frame();
    EXPECT_EQ(in.mouse_position(), (Vec2{110, 60}));
    EXPECT_TRUE(in.is_mouse_button_pressed(MouseButton::LEFT));
    EXPECT_FALSE(in.is_mouse_button_pressed(MouseButton::RIGHT));

    in.push_event(pointer_event(InputEventKind::MOUSE_BUTTON, {110, 60}, false));
    in.push_event(pointer_event(InputEventKind::TOUCH, {300, 400}, true, 1));
    in.push_event(pointer_event(InputEventKind::TOUCH, {500, 600}, true, 2));
    // A drag is a touch event for a finger that is already down, with the drag flag set. It moves
    // finger 1 and adds no third touch.
    InputEvent drag = pointer_event(InputEventKind::TOUCH, {320, 410}, true, 1);
    drag.drag = true;
    in.push_event(drag);
    frame();
    EXPECT_FALSE(in.is_mouse_button_pressed(MouseButton::LEFT));
    EXPECT_EQ(in.mouse_position(), (Vec2{110, 60})) << "touches do not move the mouse";
    // The pointer follows the latest event of either kind: finger 2 came down last, but finger 1
    // moved after that.
    EXPECT_EQ(in.pointer_position(), (Vec2{320, 410}));
    ASSERT_EQ(in.touches().size(), 2u);
    EXPECT_EQ(in.touches().at(1), (Vec2{320, 410}));

    in.push_event(pointer_event(InputEventKind::TOUCH, {320, 410}, false, 1));
    in.push_event(pointer_event(InputEventKind::TOUCH, {0, 0}, false, 9));  // a finger never seen down
    frame();
    // Of the two fingers only number 2 is left. The release for finger 9 neither adds an entry nor
    // removes another.
    ASSERT_EQ(in.touches().size(), 1u);
    EXPECT_TRUE(in.touches().contains(2));
}

// Models pads that vanish while a button is down, so that no release ever arrives from them.
// Releases are made up for one device, or for all pads when none is named.
TEST_F(InputTest, ReleaseGamepadsLetsGoOfLostPads) {
    std::vector<std::string> log;
    in.add_unhandled_listener(
        [&](InputEvent& ev) {
            // Logs the device of each release event, which shows that the releases reach listeners
            // as ordinary events, one for each pad.
            if (ev.is_action_released("interact")) log.push_back("release pad " + std::to_string(ev.device));
            return false;
        },
        nullptr);
    in.push_event(pad_event(GamepadButton::A, true, 0));
    in.push_event(pad_event(GamepadButton::A, true, 1));
    in.push_event(key_event(Key::W, true));
    frame();
    in.release_gamepads(0);
    frame();
    // Pad 1 still holds the button, so the action goes on, although listeners have already been
    // told of pad 0's release.
    EXPECT_EQ(state("interact"), "P--");
    in.release_gamepads();
    frame();
    EXPECT_EQ(state("interact"), "--R");
    EXPECT_EQ(state("up"), "P--") << "keys are not a pad's";
    // Pad 0 appears only once: the second call sends releases only for what is still held.
    EXPECT_EQ(log, (std::vector<std::string>{"release pad 0", "release pad 1"}));
}
