#pragma once
// Input: named actions bound to keys and gamepad buttons, per-frame pressed state, and the
// dispatch of each event through the input hook, the controls under the pointer (pointer events
// only), the focused control and the unhandled-input listeners. Events from the platform layer
// and injected presses wait in one queue and are handled, in arrival order, in the frame's input
// phase (begin_frame()).
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <deque>
#include <functional>
#include <unordered_map>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/input_event.hpp"
#include "engine/math.hpp"
#include "engine/object.hpp"

namespace eng {

class SceneTree;

// What a UI control implements to receive input while it has the focus.
class InputFocus {
public:
    virtual ~InputFocus() = default;
    // Returns true (or sets ev.handled) to consume the event.
    virtual bool gui_input(InputEvent& ev) = 0;
};

using InputListenerId = std::uint64_t;

class Input;

// An action name whose lookup is kept: code that polls the same action every frame holds one. The
// name must outlive it (a string literal).
class ActionRef {
public:
    explicit constexpr ActionRef(std::string_view name) : name_(name) {}
    std::string_view name() const { return name_; }

private:
    friend class Input;
    std::string_view name_;
    mutable std::uint64_t input_serial_ = 0;  // the Input `index_` belongs to (0: none yet)
    mutable std::size_t index_ = 0;
};

class Input {
public:
    explicit Input(SceneTree& tree);
    ~Input();
    Input(const Input&) = delete;
    Input& operator=(const Input&) = delete;

    SceneTree& tree() const { return tree_; }

    // ---- actions and bindings
    // Returns false when the action already exists (its bindings are kept).
    bool add_action(std::string_view name);
    bool has_action(std::string_view name) const;
    // In the order they were added; events list their actions in this order too.
    std::vector<std::string> action_names() const;
    // Binding to an unknown action warns and returns false. Binding twice is harmless.
    bool bind_key(std::string_view action, Key key);
    bool bind_button(std::string_view action, GamepadButton button);
    // Drops the bindings of one action, or of all. Keys held now still release what they pressed.
    void clear_bindings(std::string_view action);
    void clear_bindings();
    std::vector<Key> keys_for(std::string_view action) const;
    std::vector<GamepadButton> buttons_for(std::string_view action) const;
    // Adds the game's actions and gives each its default keys and buttons (replacing any others).
    void load_default_bindings();

    // ---- events in (all take effect in the next begin_frame)
    void push_event(InputEvent ev);
    // Presses or releases an action as one source of its own (tests, on-screen touch buttons).
    // Pressing an already injected action again changes nothing; an unknown name warns.
    void action_press(std::string_view name);
    void action_release(std::string_view name);
    // Releases the gamepad buttons held on one pad (or on every pad) at this point of the queue:
    // a pad that is unplugged or loses the window's focus sends no releases of its own.
    void release_gamepads(std::optional<std::int64_t> device = std::nullopt);

    // The frame loop's input phase: starts a new frame of just-pressed state, then dispatches
    // the queued events in order. Events queued during the dispatch wait for the next frame.
    void begin_frame();
    std::uint64_t frame() const { return frame_; }

    // ---- polled state. An action is pressed while any of its sources holds it. The just-*
    // queries are true for the frame whose input phase saw the change, whoever handled the event.
    // Unknown names warn once and read false.
    bool is_action_pressed(std::string_view name) const;
    bool is_action_just_pressed(std::string_view name) const;
    bool is_action_just_released(std::string_view name) const;
    bool is_action_pressed(const ActionRef& action) const;
    bool is_action_just_pressed(const ActionRef& action) const;
    bool is_action_just_released(const ActionRef& action) const;

    // Pointer state for hit testing, in canvas pixels.
    Vec2 mouse_position() const { return mouse_position_; }
    // The last mouse or touch position seen.
    Vec2 pointer_position() const { return pointer_position_; }
    bool is_mouse_button_pressed(MouseButton b) const;
    // Fingers down now, by finger id.
    const std::map<std::int64_t, Vec2>& touches() const { return touches_; }

    // ---- dispatch stages
    // Sees every event first; returning true (or setting handled) stops it there.
    void set_input_hook(std::function<bool(InputEvent&)> hook);
    // Mouse and touch events go here after the hook and before the focus: the interface's
    // controls under the pointer (the tree's Gui installs it).
    void set_pointer_handler(std::function<bool(InputEvent&)> handler);
    // The control that gets events after the hook. The focus is dropped by itself once `owner`
    // dies; with a null owner the caller must clear it before the control goes.
    void set_focus(InputFocus* focus, const Object* owner);
    template <class T>
    requires std::derived_from<T, InputFocus> && std::derived_from<T, Object>
    void set_focus(T* control) { set_focus(static_cast<InputFocus*>(control), static_cast<const Object*>(control)); }
    void set_focus(std::nullptr_t) { clear_focus(); }
    void clear_focus();
    InputFocus* focus() const;

    // Listeners get what neither the hook nor the focus took, in registration order, until one
    // handles it. One dropped during a dispatch is skipped from then on; one added during it
    // starts with the next event. A listener goes when its owner dies.
    InputListenerId add_unhandled_listener(std::function<bool(InputEvent&)> fn, const Object* owner);
    // The same rules, but these see every event the hook lets through before the pointer and the
    // focus do (a console that keeps every key from the menus while it is shown).
    InputListenerId add_early_listener(std::function<bool(InputEvent&)> fn, const Object* owner);
    // Drops an unhandled or early listener.
    void remove_unhandled_listener(InputListenerId id);
    std::size_t unhandled_listener_count() const;

private:
    struct Source {
        InputEventKind kind;
        std::int64_t device;
        std::int32_t code;
        bool operator==(const Source&) const = default;
    };
    struct Action {
        std::string name;
        std::vector<Key> keys;
        std::vector<GamepadButton> buttons;
        std::vector<Source> holders;
        std::uint64_t pressed_frame = 0;
        std::uint64_t released_frame = 0;
    };
    struct Held {
        Source source;
        std::vector<std::size_t> actions;
    };
    struct Queued {
        InputEvent event;
        bool release_pads = false;
        std::optional<std::int64_t> pad;
    };
    struct Listener {
        InputListenerId id;
        std::function<bool(InputEvent&)> fn;
        std::weak_ptr<void> owner;
        bool has_owner;
        bool dead;
    };

    const Action* find(std::string_view name) const;  // warns once for unknown names
    const Action* find(const ActionRef& action) const;
    // The polled states of a found action (false for none).
    static bool held(const Action* a);
    bool pressed_this_frame(const Action* a) const;
    bool released_this_frame(const Action* a) const;
    Action* find_mutable(std::string_view name);
    std::optional<std::size_t> index_of(std::string_view name) const;
    std::vector<std::size_t> bound_actions(const Source& s) const;
    void resolve(InputEvent& ev);
    void update_pointer(const InputEvent& ev);
    void dispatch(InputEvent& ev);
    void release_pads_now(const std::optional<std::int64_t>& pad);
    void compact_listeners();
    void run_listeners(std::deque<Listener>& listeners, InputEvent& ev);
    InputListenerId add_listener(std::deque<Listener>& listeners, std::function<bool(InputEvent&)> fn,
                                 const Object* owner);

    SceneTree& tree_;
    std::uint64_t serial_;  // tells the Inputs apart for ActionRef, even at a reused address
    std::vector<Action> actions_;
    // Actions by name: game code asks for actions by name every frame.
    struct NameHash {
        using is_transparent = void;
        std::size_t operator()(std::string_view s) const { return std::hash<std::string_view>{}(s); }
    };
    std::unordered_map<std::string, std::size_t, NameHash, std::equal_to<>> action_index_;
    std::shared_ptr<detail::ActionNames> names_;
    std::vector<Held> held_;
    std::vector<Queued> queue_;
    std::uint64_t frame_ = 0;
    bool in_frame_ = false;

    std::function<bool(InputEvent&)> hook_;
    std::function<bool(InputEvent&)> pointer_handler_;
    InputFocus* focus_ = nullptr;
    std::weak_ptr<void> focus_life_;
    bool focus_tracked_ = false;

    std::deque<Listener> listeners_;
    std::deque<Listener> early_listeners_;
    InputListenerId next_listener_id_ = 1;
    int dispatching_ = 0;
    bool listeners_dirty_ = false;

    Vec2 mouse_position_;
    Vec2 pointer_position_;
    std::uint32_t mouse_buttons_ = 0;
    std::map<std::int64_t, Vec2> touches_;
};

}  // namespace eng
