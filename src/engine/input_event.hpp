#pragma once
// One input event as the game sees it, and the device codes it carries. The codes are our own so
// that game code never needs SDL; their values equal SDL's (keycodes, game controller buttons,
// mouse buttons), which lets the SDL layer cast instead of translating through a table.
#include <cstdint>
#include <functional>
#include <memory>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "engine/math.hpp"

namespace eng {

namespace detail {
// Bit SDL sets on keycodes of keys that have no character (arrows, F-keys, keypad, modifiers).
constexpr std::int32_t SCANCODE_KEY = 1 << 30;
}  // namespace detail

enum class Key : std::int32_t {
    UNKNOWN = 0,
    BACKSPACE = '\b',
    TAB = '\t',
    RETURN = '\r',
    ESCAPE = 27,
    SPACE = ' ',
    QUOTE = '\'',
    PLUS = '+',
    COMMA = ',',
    MINUS = '-',
    PERIOD = '.',
    SLASH = '/',
    DIGIT_0 = '0',
    DIGIT_1 = '1',
    DIGIT_2 = '2',
    DIGIT_3 = '3',
    DIGIT_4 = '4',
    DIGIT_5 = '5',
    DIGIT_6 = '6',
    DIGIT_7 = '7',
    DIGIT_8 = '8',
    DIGIT_9 = '9',
    SEMICOLON = ';',
    EQUALS = '=',
    LEFT_BRACKET = '[',
    BACKSLASH = '\\',
    RIGHT_BRACKET = ']',
    BACKQUOTE = '`',
    A = 'a',
    B = 'b',
    C = 'c',
    D = 'd',
    E = 'e',
    F = 'f',
    G = 'g',
    H = 'h',
    I = 'i',
    J = 'j',
    K = 'k',
    L = 'l',
    M = 'm',
    N = 'n',
    O = 'o',
    P = 'p',
    Q = 'q',
    R = 'r',
    S = 's',
    T = 't',
    U = 'u',
    V = 'v',
    W = 'w',
    X = 'x',
    Y = 'y',
    Z = 'z',
    DELETE = 127,
    F1 = detail::SCANCODE_KEY | 58,
    F2 = detail::SCANCODE_KEY | 59,
    F3 = detail::SCANCODE_KEY | 60,
    F4 = detail::SCANCODE_KEY | 61,
    F5 = detail::SCANCODE_KEY | 62,
    F6 = detail::SCANCODE_KEY | 63,
    F7 = detail::SCANCODE_KEY | 64,
    F8 = detail::SCANCODE_KEY | 65,
    F9 = detail::SCANCODE_KEY | 66,
    F10 = detail::SCANCODE_KEY | 67,
    F11 = detail::SCANCODE_KEY | 68,
    F12 = detail::SCANCODE_KEY | 69,
    INSERT = detail::SCANCODE_KEY | 73,
    HOME = detail::SCANCODE_KEY | 74,
    PAGE_UP = detail::SCANCODE_KEY | 75,
    END = detail::SCANCODE_KEY | 77,
    PAGE_DOWN = detail::SCANCODE_KEY | 78,
    RIGHT = detail::SCANCODE_KEY | 79,
    LEFT = detail::SCANCODE_KEY | 80,
    DOWN = detail::SCANCODE_KEY | 81,
    UP = detail::SCANCODE_KEY | 82,
    KP_MINUS = detail::SCANCODE_KEY | 86,
    KP_PLUS = detail::SCANCODE_KEY | 87,
    KP_ENTER = detail::SCANCODE_KEY | 88,
    KP_1 = detail::SCANCODE_KEY | 89,
    KP_2 = detail::SCANCODE_KEY | 90,
    KP_3 = detail::SCANCODE_KEY | 91,
    KP_4 = detail::SCANCODE_KEY | 92,
    KP_5 = detail::SCANCODE_KEY | 93,
    KP_6 = detail::SCANCODE_KEY | 94,
    KP_7 = detail::SCANCODE_KEY | 95,
    KP_8 = detail::SCANCODE_KEY | 96,
    KP_9 = detail::SCANCODE_KEY | 97,
    KP_0 = detail::SCANCODE_KEY | 98,
    KP_EQUALS = detail::SCANCODE_KEY | 103,
    LEFT_CTRL = detail::SCANCODE_KEY | 224,
    LEFT_SHIFT = detail::SCANCODE_KEY | 225,
    LEFT_ALT = detail::SCANCODE_KEY | 226,
    RIGHT_CTRL = detail::SCANCODE_KEY | 228,
    RIGHT_SHIFT = detail::SCANCODE_KEY | 229,
    RIGHT_ALT = detail::SCANCODE_KEY | 230,
};

enum class GamepadButton : std::int32_t {
    INVALID = -1,
    A = 0,
    B,
    X,
    Y,
    BACK,
    GUIDE,
    START,
    LEFT_STICK,
    RIGHT_STICK,
    LEFT_SHOULDER,
    RIGHT_SHOULDER,
    DPAD_UP,
    DPAD_DOWN,
    DPAD_LEFT,
    DPAD_RIGHT,
    MISC1,
    PADDLE1,
    PADDLE2,
    PADDLE3,
    PADDLE4,
    TOUCHPAD,
};

enum class MouseButton : std::int32_t { NONE = 0, LEFT = 1, MIDDLE = 2, RIGHT = 3, X1 = 4, X2 = 5 };

enum class InputEventKind { KEY, GAMEPAD_BUTTON, MOUSE_BUTTON, MOUSE_MOTION, MOUSE_WHEEL, TOUCH, TEXT, ACTION };

namespace detail {
// The set of action names an Input knows, shared with the events it dispatches so that an event
// asked about a misspelt action can say so. Events hold it weakly: a stored event outliving its
// Input just stops warning.
struct ActionNames {
    std::set<std::string, std::less<>> known;
    std::set<std::string, std::less<>> warned;
    bool is_known(std::string_view name) const;
    // Logs once per name; returns whether the name is known.
    bool check(std::string_view name);
};
}  // namespace detail

struct InputEvent {
    InputEventKind kind = InputEventKind::ACTION;
    // Down (key, button, finger) or up. Motion is pressed while a mouse button or finger is down.
    bool pressed = false;
    // An automatic key repeat: carries the key's actions but never changes their pressed state.
    bool echo = false;

    Key key = Key::UNKNOWN;                         // KEY
    GamepadButton button = GamepadButton::INVALID;  // GAMEPAD_BUTTON
    MouseButton mouse_button = MouseButton::NONE;   // MOUSE_BUTTON
    std::int64_t device = 0;                        // gamepad instance or touch finger
    Vec2 position;                                  // mouse and touch, in canvas pixels
    Vec2 relative;                                  // MOUSE_MOTION, finger drags
    // MOUSE_WHEEL: notches turned (fractions on smooth wheels and touchpads); y above 0 scrolls
    // the view down (towards the end), x above 0 to the right.
    Vec2 wheel;
    bool drag = false;                              // TOUCH: a finger moved (no press change)
    std::string text;                               // TEXT, UTF-8
    std::string action;                             // ACTION: the injected action

    // The actions this event stands for, filled in when it is dispatched.
    std::vector<std::string> actions;
    // Set by whoever consumed the event; later dispatch stages skip it.
    bool handled = false;

    // Mouse, wheel and touch events: they go to what lies under the pointer, not to the focus.
    bool is_pointer() const {
        return kind == InputEventKind::MOUSE_BUTTON || kind == InputEventKind::MOUSE_MOTION ||
               kind == InputEventKind::MOUSE_WHEEL || kind == InputEventKind::TOUCH;
    }

    bool is_action(std::string_view name) const;
    bool is_action_pressed(std::string_view name, bool allow_echo = false) const;
    bool is_action_released(std::string_view name) const;
    void set_handled() { handled = true; }

    // Set by Input at dispatch; lets the helpers above warn about unknown names.
    std::weak_ptr<detail::ActionNames> names;
};

}  // namespace eng
