/*
 * Checks how SDL events become the engine's input, mostly with events built by hand.
 * translate_sdl_event is tested first: it takes one event and a pointer mapping and gives an input
 * event, or nothing where the event is not input. SdlInput is tested after it, with state that
 * lasts between events, such as open controllers and the last mouse position. It feeds the tree's
 * Input, and the tests step the tree before they look at actions or recorded events.
 */
#include "engine/media/sdl_input.hpp"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "engine/scene_tree.hpp"

using namespace eng;

namespace {

// Only the key code is filled in and the scancode stays zero, so these tests cover translation by
// key code. A repeat is what SDL sends while a key is held, and is expected to arrive as an echo.
SDL_Event key_down(SDL_Keycode sym, bool repeat = false) {
    SDL_Event e{};
    e.type = SDL_KEYDOWN;
    e.key.state = SDL_PRESSED;
    e.key.repeat = repeat ? 1 : 0;
    e.key.keysym.sym = sym;
    return e;
}

// Starts from a key press, so type and state must both be changed for the event to agree with
// itself.
SDL_Event key_up(SDL_Keycode sym) {
    SDL_Event e = key_down(sym);
    e.type = SDL_KEYUP;
    e.key.state = SDL_RELEASED;
    return e;
}

// The state follows from the type, so the two cannot contradict each other. In button events SDL's
// which is the instance id of the controller, not its device index.
SDL_Event pad_button(Uint32 type, SDL_JoystickID which, Uint8 button) {
    SDL_Event e{};
    e.type = type;
    e.cbutton.which = which;
    e.cbutton.button = button;
    e.cbutton.state = type == SDL_CONTROLLERBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
    return e;
}

// The button's state field stays zero even for a press, so only the type tells a press from a
// release. Passing SDL_TOUCH_MOUSEID as which marks the event as one SDL made from a touch.
SDL_Event mouse_button(Uint32 type, Uint32 which, Uint8 button, int x, int y) {
    SDL_Event e{};
    e.type = type;
    e.button.which = which;
    e.button.button = button;
    e.button.x = x;
    e.button.y = y;
    return e;
}

// x and y are fractions of the window from 0 to 1, not pixels. Passing SDL_MOUSE_TOUCHID as touch
// marks an event that SDL made from the mouse.
SDL_Event finger(Uint32 type, SDL_TouchID touch, SDL_FingerID id, float x, float y) {
    SDL_Event e{};
    e.type = type;
    e.tfinger.touchId = touch;
    e.tfinger.fingerId = id;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

}  // namespace

// Equal numbers let a code be converted by a plain cast. Runs of neighbouring keys are sampled at
// their ends, such as A and Z. Letters use SDL's lower-case codes, so Key::A must be 97, the code
// of 'a', and not 65. Keypad 0 has its own row because SDL numbers it after keypad 9.
TEST(SdlInput, OurCodesEqualSdlCodes) {
    struct KeyRow {
        Key ours;
        SDL_Keycode sdl;
    };
    const KeyRow keys[] = {
        {Key::BACKSPACE, SDLK_BACKSPACE},
        {Key::TAB, SDLK_TAB},
        {Key::RETURN, SDLK_RETURN},
        {Key::ESCAPE, SDLK_ESCAPE},
        {Key::SPACE, SDLK_SPACE},
        {Key::QUOTE, SDLK_QUOTE},
        {Key::PLUS, SDLK_PLUS},
        {Key::COMMA, SDLK_COMMA},
        {Key::MINUS, SDLK_MINUS},
        {Key::PERIOD, SDLK_PERIOD},
        {Key::SLASH, SDLK_SLASH},
        {Key::DIGIT_0, SDLK_0},
        {Key::DIGIT_9, SDLK_9},
        {Key::SEMICOLON, SDLK_SEMICOLON},
        {Key::EQUALS, SDLK_EQUALS},
        {Key::LEFT_BRACKET, SDLK_LEFTBRACKET},
        {Key::BACKSLASH, SDLK_BACKSLASH},
        {Key::RIGHT_BRACKET, SDLK_RIGHTBRACKET},
        {Key::BACKQUOTE, SDLK_BACKQUOTE},
        {Key::A, SDLK_a},
        {Key::Z, SDLK_z},
        {Key::DELETE, SDLK_DELETE},
        {Key::F1, SDLK_F1},
        {Key::F6, SDLK_F6},
        {Key::F12, SDLK_F12},
        {Key::INSERT, SDLK_INSERT},
        {Key::HOME, SDLK_HOME},
        {Key::PAGE_UP, SDLK_PAGEUP},
        {Key::END, SDLK_END},
        {Key::PAGE_DOWN, SDLK_PAGEDOWN},
        {Key::RIGHT, SDLK_RIGHT},
        {Key::LEFT, SDLK_LEFT},
        {Key::DOWN, SDLK_DOWN},
        {Key::UP, SDLK_UP},
        {Key::KP_MINUS, SDLK_KP_MINUS},
        {Key::KP_PLUS, SDLK_KP_PLUS},
        {Key::KP_ENTER, SDLK_KP_ENTER},
        {Key::KP_1, SDLK_KP_1},
        {Key::KP_9, SDLK_KP_9},
        {Key::KP_0, SDLK_KP_0},
        {Key::KP_EQUALS, SDLK_KP_EQUALS},
        {Key::LEFT_CTRL, SDLK_LCTRL},
        {Key::LEFT_SHIFT, SDLK_LSHIFT},
        {Key::LEFT_ALT, SDLK_LALT},
        {Key::RIGHT_CTRL, SDLK_RCTRL},
        {Key::RIGHT_SHIFT, SDLK_RSHIFT},
        {Key::RIGHT_ALT, SDLK_RALT},
    };
    for (const KeyRow& r : keys) EXPECT_EQ(static_cast<SDL_Keycode>(r.ours), r.sdl) << SDL_GetKeyName(r.sdl);

    struct PadRow {
        GamepadButton ours;
        SDL_GameControllerButton sdl;
    };
    // SDL's invalid button is -1, so the first row also requires that the engine's enum can hold a
    // negative value.
    const PadRow pads[] = {
        {GamepadButton::INVALID, SDL_CONTROLLER_BUTTON_INVALID},
        {GamepadButton::A, SDL_CONTROLLER_BUTTON_A},
        {GamepadButton::B, SDL_CONTROLLER_BUTTON_B},
        {GamepadButton::X, SDL_CONTROLLER_BUTTON_X},
        {GamepadButton::Y, SDL_CONTROLLER_BUTTON_Y},
        {GamepadButton::BACK, SDL_CONTROLLER_BUTTON_BACK},
        {GamepadButton::GUIDE, SDL_CONTROLLER_BUTTON_GUIDE},
        {GamepadButton::START, SDL_CONTROLLER_BUTTON_START},
        {GamepadButton::LEFT_STICK, SDL_CONTROLLER_BUTTON_LEFTSTICK},
        {GamepadButton::RIGHT_STICK, SDL_CONTROLLER_BUTTON_RIGHTSTICK},
        {GamepadButton::LEFT_SHOULDER, SDL_CONTROLLER_BUTTON_LEFTSHOULDER},
        {GamepadButton::RIGHT_SHOULDER, SDL_CONTROLLER_BUTTON_RIGHTSHOULDER},
        {GamepadButton::DPAD_UP, SDL_CONTROLLER_BUTTON_DPAD_UP},
        {GamepadButton::DPAD_DOWN, SDL_CONTROLLER_BUTTON_DPAD_DOWN},
        {GamepadButton::DPAD_LEFT, SDL_CONTROLLER_BUTTON_DPAD_LEFT},
        {GamepadButton::DPAD_RIGHT, SDL_CONTROLLER_BUTTON_DPAD_RIGHT},
        {GamepadButton::MISC1, SDL_CONTROLLER_BUTTON_MISC1},
        {GamepadButton::PADDLE1, SDL_CONTROLLER_BUTTON_PADDLE1},
        {GamepadButton::PADDLE4, SDL_CONTROLLER_BUTTON_PADDLE4},
        {GamepadButton::TOUCHPAD, SDL_CONTROLLER_BUTTON_TOUCHPAD},
    };
    for (const PadRow& r : pads) EXPECT_EQ(static_cast<int>(r.ours), static_cast<int>(r.sdl));

    EXPECT_EQ(static_cast<int>(MouseButton::LEFT), SDL_BUTTON_LEFT);
    EXPECT_EQ(static_cast<int>(MouseButton::MIDDLE), SDL_BUTTON_MIDDLE);
    EXPECT_EQ(static_cast<int>(MouseButton::RIGHT), SDL_BUTTON_RIGHT);
    EXPECT_EQ(static_cast<int>(MouseButton::X1), SDL_BUTTON_X1);
    EXPECT_EQ(static_cast<int>(MouseButton::X2), SDL_BUTTON_X2);
}

TEST(SdlInput, TranslatesEachKindOfEvent) {
    // The window is taken to be as large as the canvas, so mouse positions must come through
    // unchanged and any difference is the translation's own.
    const PointerMapping canvas = PointerMapping::canvas_sized({1920, 1080});

    auto k = translate_sdl_event(key_down(SDLK_RETURN, true), canvas);
    // The result is optional; the ASSERT ends the test before an empty one is dereferenced below.
    ASSERT_TRUE(k);
    EXPECT_EQ(k->kind, InputEventKind::KEY);
    EXPECT_EQ(k->key, Key::RETURN);
    EXPECT_TRUE(k->pressed);
    EXPECT_TRUE(k->echo);
    k = translate_sdl_event(key_up(SDLK_F4), canvas);
    ASSERT_TRUE(k);
    EXPECT_EQ(k->key, Key::F4);
    EXPECT_FALSE(k->pressed);
    EXPECT_FALSE(k->echo);

    auto p = translate_sdl_event(pad_button(SDL_CONTROLLERBUTTONDOWN, 5, SDL_CONTROLLER_BUTTON_START), canvas);
    ASSERT_TRUE(p);
    EXPECT_EQ(p->kind, InputEventKind::GAMEPAD_BUTTON);
    EXPECT_EQ(p->button, GamepadButton::START);
    EXPECT_EQ(p->device, 5);
    EXPECT_TRUE(p->pressed);

    auto m = translate_sdl_event(mouse_button(SDL_MOUSEBUTTONUP, 0, SDL_BUTTON_RIGHT, 640, 360), canvas);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->kind, InputEventKind::MOUSE_BUTTON);
    EXPECT_EQ(m->mouse_button, MouseButton::RIGHT);
    EXPECT_EQ(m->position, (Vec2{640, 360}));
    EXPECT_FALSE(m->pressed);

    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 10;
    motion.motion.y = 20;
    motion.motion.xrel = -3;
    motion.motion.yrel = 4;
    auto mm = translate_sdl_event(motion, canvas);
    ASSERT_TRUE(mm);
    EXPECT_EQ(mm->kind, InputEventKind::MOUSE_MOTION);
    EXPECT_EQ(mm->position, (Vec2{10, 20}));
    EXPECT_EQ(mm->relative, (Vec2{-3, 4}));

    // Touch positions come normalised to the window, here the canvas's size.
    auto t = translate_sdl_event(finger(SDL_FINGERDOWN, 1, 42, 0.5f, 0.25f), canvas);
    ASSERT_TRUE(t);
    EXPECT_EQ(t->kind, InputEventKind::TOUCH);
    // The device is the finger's id, 42, and not the touch device's id, 1, so fingers on one
    // screen can be told apart.
    EXPECT_EQ(t->device, 42);
    // 0.5 * 1920 = 960 and 0.25 * 1080 = 270.
    EXPECT_EQ(t->position, (Vec2{960, 270}));
    EXPECT_TRUE(t->pressed);
    EXPECT_FALSE(t->drag);
    auto tm = translate_sdl_event(finger(SDL_FINGERMOTION, 1, 42, 0.5f, 0.5f), canvas);
    ASSERT_TRUE(tm);
    // A finger's motion has the same kind of event as its press, and drag is what sets it apart.
    EXPECT_TRUE(tm->drag);
    auto tu = translate_sdl_event(finger(SDL_FINGERUP, 1, 42, 0.5f, 0.5f), canvas);
    ASSERT_TRUE(tu);
    EXPECT_FALSE(tu->pressed);

    SDL_Event text{};
    text.type = SDL_TEXTINPUT;
    // The letter takes two bytes in UTF-8, so a translation that took text byte by byte would
    // break it. With its terminator it fits well within SDL's fixed buffer.
    std::strcpy(text.text.text, "ő");
    auto tx = translate_sdl_event(text, canvas);
    ASSERT_TRUE(tx);
    EXPECT_EQ(tx->kind, InputEventKind::TEXT);
    EXPECT_EQ(tx->text, "ő");

    // Copies SDL makes of one device's events on another would count a tap twice.
    EXPECT_FALSE(translate_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, SDL_TOUCH_MOUSEID, 1, 5, 5), canvas));
    // Copied from the motion accepted above and changed in one field, so the refusal can only come
    // from its source.
    SDL_Event touch_motion = motion;
    touch_motion.motion.which = SDL_TOUCH_MOUSEID;
    EXPECT_FALSE(translate_sdl_event(touch_motion, canvas));
    EXPECT_FALSE(translate_sdl_event(finger(SDL_FINGERDOWN, SDL_MOUSE_TOUCHID, 0, 0.1f, 0.1f), canvas));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(translate_sdl_event(quit, canvas));
}

// A 1280x720 window shows the canvas filtered down by 2/3; a 2000x1200 one at 1x with a border.
TEST(SdlInput, PointerPositionsFollowThePresentation) {
    // The scale is 1280 / 1920 = 2/3 with no border, so window pixels are multiplied by 1.5:
    // 640,360 becomes 960,540.
    const PointerMapping small{{1280, 720}, {1280, 720}, Presentation::fit({1280, 720}, {1920, 1080})};
    auto m = translate_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 640, 360), small);
    ASSERT_TRUE(m);
    EXPECT_EQ(m->position, (Vec2{960, 540}));
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    motion.motion.x = 128;
    motion.motion.y = 72;
    motion.motion.xrel = 2;
    motion.motion.yrel = -4;
    auto mm = translate_sdl_event(motion, small);
    ASSERT_TRUE(mm);
    EXPECT_EQ(mm->position, (Vec2{192, 108}));
    // Relative motion is scaled like a position, 2 * 1.5 = 3 and -4 * 1.5 = -6, so the pointer's
    // travel matches its positions.
    EXPECT_EQ(mm->relative, (Vec2{3, -6}));
    auto t = translate_sdl_event(finger(SDL_FINGERDOWN, 1, 7, 0.25f, 0.5f), small);
    ASSERT_TRUE(t);
    // The fraction is first turned into window pixels, 320,360, and then scaled by 1.5.
    EXPECT_EQ(t->position, (Vec2{480, 540}));

    // The canvas is shown at 1x, which leaves a border of (2000 - 1920) / 2 = 40 pixels at the
    // sides and (1200 - 1080) / 2 = 60 above and below.
    const PointerMapping bordered{{2000, 1200}, {2000, 1200}, Presentation::fit({2000, 1200}, {1920, 1080})};
    auto corner = translate_sdl_event(mouse_button(SDL_MOUSEBUTTONDOWN, 0, SDL_BUTTON_LEFT, 40, 60), bordered);
    ASSERT_TRUE(corner);
    EXPECT_EQ(corner->position, (Vec2{0, 0})) << "the border is outside the canvas";
    auto touch_corner = translate_sdl_event(finger(SDL_FINGERDOWN, 1, 7, 0.5f, 0.5f), bordered);
    ASSERT_TRUE(touch_corner);
    // Touch fractions cover the whole window, border included: 0.5 gives 1000,600, and taking off
    // 40,60 gives the middle of the canvas. Multiplying by the canvas's size would give the same
    // here, as the middle is the middle of both.
    EXPECT_EQ(touch_corner->position, (Vec2{960, 540}));
}

TEST(SdlInput, FeedsActionsAndReleasesPadsOnFocusLoss) {
    SceneTree tree;
    Input& in = tree.input();
    in.load_default_bindings();
    SdlInput sdl(in);

    EXPECT_TRUE(sdl.handle_event(key_down(SDLK_w)));
    EXPECT_TRUE(sdl.handle_event(pad_button(SDL_CONTROLLERBUTTONDOWN, 0, SDL_CONTROLLER_BUTTON_A)));
    // Events are only queued by handle_event; the step makes them visible as actions.
    tree.step(PHYSICS_DT);
    EXPECT_TRUE(in.is_action_just_pressed("up"));
    EXPECT_TRUE(in.is_action_just_pressed("interact"));

    SDL_Event focus_lost{};
    focus_lost.type = SDL_WINDOWEVENT;
    focus_lost.window.event = SDL_WINDOWEVENT_FOCUS_LOST;
    // The result is false although the event has an effect: the pad's button is released by it, as
    // the next step shows. A false result therefore does not mean that the event was ignored.
    EXPECT_FALSE(sdl.handle_event(focus_lost)) << "window events stay the window's";
    tree.step(PHYSICS_DT);
    EXPECT_TRUE(in.is_action_just_released("interact"));
    EXPECT_TRUE(in.is_action_pressed("up")) << "SDL itself releases keys on focus loss";

    // A plug-in notice for a device that cannot be opened only warns.
    SDL_Event added{};
    added.type = SDL_CONTROLLERDEVICEADDED;
    // In a plug-in notice which is a device index, unlike the instance id in button events. The
    // notice still counts as handled, though no controller is opened.
    added.cdevice.which = 99;
    EXPECT_TRUE(sdl.handle_event(added));
    EXPECT_EQ(sdl.open_controller_count(), 0u);
}

TEST(SdlInput, WheelTurnsWhereTheMouseLastWasTowardsTheEndWhenTurnedBack) {
    SceneTree tree;
    Input& in = tree.input();
    SdlInput sdl(in);
    std::vector<InputEvent> seen;
    in.set_input_hook([&](InputEvent& ev) {
        seen.push_back(ev);
        return true;
    });
    SDL_Event motion{};
    motion.type = SDL_MOUSEMOTION;
    // This position is the one the wheel event must take over below.
    motion.motion.x = 300;
    motion.motion.y = 200;
    EXPECT_TRUE(sdl.handle_event(motion));
    SDL_Event turn{};
    turn.type = SDL_MOUSEWHEEL;
    turn.wheel.y = -1;  // towards the player
    // Differs from the whole-number y so that the result shows which was used: 1.5 comes from the
    // precise value, with its sign turned round.
    turn.wheel.preciseY = -1.5f;
    // Had the wheel's own position been used, the event would land at 150,100 instead of 300,200.
    turn.wheel.mouseX = 150;  // window pixels, not the canvas's
    turn.wheel.mouseY = 100;
    EXPECT_TRUE(sdl.handle_event(turn));
    tree.step(PHYSICS_DT);
    // The motion comes first and the wheel second; the ASSERT guards the index used below.
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[1].kind, InputEventKind::MOUSE_WHEEL);
    EXPECT_EQ(seen[1].position, (Vec2{300, 200}));
    EXPECT_EQ(seen[1].wheel, (Vec2{0, 1.5f}));
}

// A virtual controller goes through SDL's own game controller path: plugged in, opened, pressed,
// unplugged while held.
TEST(SdlInput, VirtualControllerPressesAndUnplugReleases) {
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) != 0) GTEST_SKIP() << SDL_GetError();
    // Created only after the subsystem has started, and declared before the tree and sdl, so it
    // shuts the subsystem down after both are gone, also when an ASSERT returns early.
    struct Quit {
        ~Quit() { SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER); }
    } quit;

    SceneTree tree;
    Input& in = tree.input();
    in.load_default_bindings();
    SdlInput sdl(in);
    // The update makes SDL queue what has changed on the controllers, the loop hands over each
    // queued event, and the step turns them into actions. One call follows each change, because a
    // just-pressed state has to be checked right after its step.
    auto pump = [&] {
        SDL_GameControllerUpdate();
        SDL_Event e;
        while (SDL_PollEvent(&e)) sdl.handle_event(e);
        tree.step(PHYSICS_DT);
    };

    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    // With the full number of axes and buttons, SDL's controller button constants can be used
    // directly as button numbers on the virtual joystick.
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    desc.name = "virtual pad";
    const int index = SDL_JoystickAttachVirtualEx(&desc);
    ASSERT_GE(index, 0) << SDL_GetError();
    // Attaching gives a device index, while an open joystick is looked up by its instance id.
    const SDL_JoystickID id = SDL_JoystickGetDeviceInstanceID(index);
    pump();
    ASSERT_EQ(sdl.open_controller_count(), 1u);

    // SDL finds only joysticks that are open, so this relies on the first pump having let sdl open
    // the controller.
    SDL_Joystick* joy = SDL_JoystickFromInstanceID(id);
    ASSERT_NE(joy, nullptr);
    // Only sets the button's state; the event for it comes with the update in the next pump.
    SDL_JoystickSetVirtualButton(joy, SDL_CONTROLLER_BUTTON_DPAD_LEFT, 1);
    pump();
    EXPECT_TRUE(in.is_action_just_pressed("left"));

    // Detached while the button is still down and without the test ever letting it go, so the
    // release has to come from the unplugging.
    SDL_JoystickDetachVirtual(index);
    pump();
    EXPECT_EQ(sdl.open_controller_count(), 0u);
    EXPECT_FALSE(in.is_action_pressed("left")) << "an unplugged pad must not leave its buttons held";
}
