/*
 * Queues input events and, once per frame, turns each into the actions bound to it, updates what
 * is held, and offers it to handlers until one uses it. Pushing an event changes no state by
 * itself: begin_frame takes the whole queue and runs dispatch on each entry. There resolve and
 * update_pointer come first, then the hook, the early listeners, the pointer handler, the focus
 * and the unhandled listeners, so the state queries already reflect an event while its handlers
 * run. Actions sit in a vector that only grows, which lets plain indices stand for them in held
 * sources and in ActionRef caches.
 */
#include "engine/input.hpp"

#include <algorithm>
#include <initializer_list>
#include <utility>

#include "engine/console.hpp"

namespace eng {

// ---- events -------------------------------------------------------------------------------

bool detail::ActionNames::is_known(std::string_view name) const {
    return known.find(name) != known.end();
}

// An unknown name is logged once and then remembered in warned, so a misspelled name queried every
// frame gives one line in the log. Events and their Input share this object, hence also the memory
// of what was reported.
bool detail::ActionNames::check(std::string_view name) {
    if (is_known(name)) return true;
    if (warned.find(name) == warned.end()) {
        warned.emplace(name);
        log_warn("Input", "unknown input action \"" + std::string(name) + "\"");
    }
    return false;
}

// Looks at the names resolve stored in the event, so later changes to the bindings do not alter
// the answer. The link to the known names is weak: an event that was never dispatched, or that
// outlives its Input, still answers but logs nothing.
bool InputEvent::is_action(std::string_view name) const {
    if (std::find(actions.begin(), actions.end(), name) != actions.end()) return true;
    if (auto n = names.lock()) n->check(name);
    return false;
}

// Holding a key gives one event with echo false and then repeats with echo true; the repeats count
// here only when allow_echo is set.
bool InputEvent::is_action_pressed(std::string_view name, bool allow_echo) const {
    if (!is_action(name)) return false;
    return pressed && (allow_echo || !echo);
}

// A release whose press was not counted carries no action names, so it is false for that one too.
bool InputEvent::is_action_released(std::string_view name) const {
    return is_action(name) && !pressed;
}

// ---- default bindings ---------------------------------------------------------------------

namespace {

// The lists only refer to their elements. Those live as long as the table entry they were written
// in, so a copy of an entry must not outlast the table.
struct DefaultBinding {
    const char* action;
    std::initializer_list<Key> keys;
    std::initializer_list<GamepadButton> buttons;
};

// The game's actions and their default keys and buttons.
//
//   action                     keys                    gamepad
//   up / down / left / right   W S A D, arrow keys     d-pad
//   interact                   Enter, keypad Enter,    A
//                              Space
//   action                     E                       -
//   rest                       R                       Y
//   heal_potion                1                       left shoulder
//   extra_torch                2                       right shoulder
//   pocket_portal              3                       Back
//   esc_menu                   Escape                  Start
//   ui_cancel                  Escape                  B
//   ui_page_up / ui_page_down  Page Up / Page Down     -
//   dungeon_window_focus       4                       -
//   equipment_window_focus     5                       -
//   character_window_focus     6                       -
//   log_window_focus           7                       -
//   items_window_focus         8                       -
//   boss_window_focus          9                       -
//   instant_battle             left/right Shift        X
//   plus_key                   +, keypad +             -
//   minus_key                  -, keypad -             -
//   equal_key                  =, keypad =             -
//   debug_panel                F1                      -
//   toggle_debug_info_panel    F2                      -
//   debug_low_torchlight       F3                      -
//   debug_room_warp            F4                      -
//   hero_original_spawn_warp   F5                      -
//   language_swap              F6                      -
//
// The backquote key belongs to the developer console, which reads it by key code; giving it to an
// action too would open the console and that action together. Battle speed also listens to
// left/right, so the pad needs no speed buttons.
const DefaultBinding DEFAULT_BINDINGS[] = {
    {"up", {Key::W, Key::UP}, {GamepadButton::DPAD_UP}},
    {"down", {Key::S, Key::DOWN}, {GamepadButton::DPAD_DOWN}},
    {"left", {Key::A, Key::LEFT}, {GamepadButton::DPAD_LEFT}},
    {"right", {Key::D, Key::RIGHT}, {GamepadButton::DPAD_RIGHT}},
    {"interact", {Key::RETURN, Key::KP_ENTER, Key::SPACE}, {GamepadButton::A}},
    {"action", {Key::E}, {}},
    {"rest", {Key::R}, {GamepadButton::Y}},
    {"heal_potion", {Key::DIGIT_1}, {GamepadButton::LEFT_SHOULDER}},
    {"extra_torch", {Key::DIGIT_2}, {GamepadButton::RIGHT_SHOULDER}},
    {"pocket_portal", {Key::DIGIT_3}, {GamepadButton::BACK}},
    {"esc_menu", {Key::ESCAPE}, {GamepadButton::START}},
    {"ui_cancel", {Key::ESCAPE}, {GamepadButton::B}},
    {"ui_page_up", {Key::PAGE_UP}, {}},
    {"ui_page_down", {Key::PAGE_DOWN}, {}},
    {"dungeon_window_focus", {Key::DIGIT_4}, {}},
    {"equipment_window_focus", {Key::DIGIT_5}, {}},
    {"character_window_focus", {Key::DIGIT_6}, {}},
    {"log_window_focus", {Key::DIGIT_7}, {}},
    {"items_window_focus", {Key::DIGIT_8}, {}},
    {"boss_window_focus", {Key::DIGIT_9}, {}},
    {"instant_battle", {Key::LEFT_SHIFT, Key::RIGHT_SHIFT}, {GamepadButton::X}},
    {"plus_key", {Key::PLUS, Key::KP_PLUS}, {}},
    {"minus_key", {Key::MINUS, Key::KP_MINUS}, {}},
    {"equal_key", {Key::EQUALS, Key::KP_EQUALS}, {}},
    {"debug_panel", {Key::F1}, {}},
    {"toggle_debug_info_panel", {Key::F2}, {}},
    {"debug_low_torchlight", {Key::F3}, {}},
    {"debug_room_warp", {Key::F4}, {}},
    {"hero_original_spawn_warp", {Key::F5}, {}},
    {"language_swap", {Key::F6}, {}},
};

bool is_pad_source(InputEventKind k) {
    return k == InputEventKind::GAMEPAD_BUTTON;
}

}  // namespace

// ---- Input --------------------------------------------------------------------------------

namespace {
// Numbers start at 1 and differ for each Input, so an index cached by one Input is not mistaken
// for another's, even if a later Input is built at the same address.
std::uint64_t next_input_serial() {
    static std::uint64_t serial = 0;
    return ++serial;
}
}  // namespace

Input::Input(SceneTree& tree)
    : tree_(tree), serial_(next_input_serial()), names_(std::make_shared<detail::ActionNames>()) {}

Input::~Input() = default;

// The quiet lookup: it logs nothing, which suits add_action and has_action, where an absent name
// is a normal case. find is the one that warns.
std::optional<std::size_t> Input::index_of(std::string_view name) const {
    if (auto it = action_index_.find(name); it != action_index_.end()) return it->second;
    return std::nullopt;
}

// The pointer leads into actions_, so it is good only until the next add_action, which may move
// the vector's elements.
const Input::Action* Input::find(std::string_view name) const {
    if (auto i = index_of(name)) return &actions_[*i];
    names_->check(name);
    return nullptr;
}

// The first query through a reference searches by name; later ones with the same Input go straight
// to the index.
const Input::Action* Input::find(const ActionRef& action) const {
    // Actions are only ever added, so a found index stays right for this Input.
    if (action.input_serial_ == serial_ && action.index_ < actions_.size()) return &actions_[action.index_];
    const Action* found = find(action.name_);
    // A failed search stores nothing, so an action added later is still found through the same
    // reference.
    if (found) {
        action.input_serial_ = serial_;
        // Distance from the start of the vector: a pointer to the third action gives 2.
        action.index_ = static_cast<std::size_t>(found - actions_.data());
    }
    return found;
}

Input::Action* Input::find_mutable(std::string_view name) {
    return const_cast<Action*>(find(name));
}

// False for a name already present, whose bindings stay as they are.
bool Input::add_action(std::string_view name) {
    if (index_of(name)) return false;
    // The size before the push is the new action's index: 0 for the first, 1 for the second.
    // Pushing first would make every index one too high.
    action_index_.emplace(std::string(name), actions_.size());
    actions_.push_back(Action{std::string(name)});
    names_->known.emplace(name);
    return true;
}

bool Input::has_action(std::string_view name) const {
    return index_of(name).has_value();
}

std::vector<std::string> Input::action_names() const {
    std::vector<std::string> out;
    out.reserve(actions_.size());
    for (const auto& a : actions_) out.push_back(a.name);
    return out;
}

// True also when the key was bound already; it is not stored twice. One key may serve several
// actions, as Escape does for esc_menu and ui_cancel.
bool Input::bind_key(std::string_view action, Key key) {
    Action* a = find_mutable(action);
    if (!a) return false;
    if (std::find(a->keys.begin(), a->keys.end(), key) == a->keys.end()) a->keys.push_back(key);
    return true;
}

bool Input::bind_button(std::string_view action, GamepadButton button) {
    Action* a = find_mutable(action);
    if (!a) return false;
    if (std::find(a->buttons.begin(), a->buttons.end(), button) == a->buttons.end()) a->buttons.push_back(button);
    return true;
}

// Touches only the bindings. An action being held stays held until its source is released, since
// resolve remembers what each press started.
void Input::clear_bindings(std::string_view action) {
    if (Action* a = find_mutable(action)) {
        a->keys.clear();
        a->buttons.clear();
    }
}

void Input::clear_bindings() {
    for (auto& a : actions_) {
        a.keys.clear();
        a.buttons.clear();
    }
}

// A copy, so the caller may rebind while going through it. Empty both for an action without keys
// and for an unknown one, which is also logged.
std::vector<Key> Input::keys_for(std::string_view action) const {
    const Action* a = find(action);
    return a ? a->keys : std::vector<Key>{};
}

std::vector<GamepadButton> Input::buttons_for(std::string_view action) const {
    const Action* a = find(action);
    return a ? a->buttons : std::vector<GamepadButton>{};
}

// Can be called again to reset: add_action then does nothing, and clearing first drops custom keys
// that would otherwise remain beside the defaults. Actions outside the table keep their bindings.
void Input::load_default_bindings() {
    for (const auto& d : DEFAULT_BINDINGS) {
        add_action(d.action);
        clear_bindings(d.action);
        for (Key k : d.keys) bind_key(d.action, k);
        for (GamepadButton b : d.buttons) bind_button(d.action, b);
    }
}

// ---- queueing -----------------------------------------------------------------------------

void Input::push_event(InputEvent ev) {
    queue_.push_back(Queued{std::move(ev)});
}

// Acts like a key that goes down: the action stays held until action_release. Two presses in a row
// count as one, so a single release ends them. An unknown name is logged here and not queued.
void Input::action_press(std::string_view name) {
    if (!find(name)) return;
    InputEvent ev;
    ev.kind = InputEventKind::ACTION;
    ev.pressed = true;
    ev.action = std::string(name);
    push_event(std::move(ev));
}

void Input::action_release(std::string_view name) {
    if (!find(name)) return;
    InputEvent ev;
    ev.kind = InputEventKind::ACTION;
    ev.pressed = false;
    ev.action = std::string(name);
    push_event(std::move(ev));
}

// Queued rather than done at once, to keep its place among the events: a button press pushed
// before it is counted and then let go, one pushed after it stays held. Without a device it covers
// every gamepad.
void Input::release_gamepads(std::optional<std::int64_t> device) {
    Queued q;
    q.release_pads = true;
    q.pad = device;
    queue_.push_back(std::move(q));
}

// ---- state --------------------------------------------------------------------------------

bool Input::held(const Action* a) {
    return a && !a->holders.empty();
}

// Both stamps can match in one frame: a key going down and up within the batch of frame 5 gives
// just pressed and just released, while is_action_pressed is already false. The check against 0
// keeps a zero stamp from passing for a press before the first frame.
bool Input::pressed_this_frame(const Action* a) const {
    return a && frame_ != 0 && a->pressed_frame == frame_;
}

bool Input::released_this_frame(const Action* a) const {
    return a && frame_ != 0 && a->released_frame == frame_;
}

bool Input::is_action_pressed(std::string_view name) const { return held(find(name)); }
bool Input::is_action_just_pressed(std::string_view name) const { return pressed_this_frame(find(name)); }
bool Input::is_action_just_released(std::string_view name) const { return released_this_frame(find(name)); }
bool Input::is_action_pressed(const ActionRef& action) const { return held(find(action)); }
bool Input::is_action_just_pressed(const ActionRef& action) const { return pressed_this_frame(find(action)); }
bool Input::is_action_just_released(const ActionRef& action) const { return released_this_frame(find(action)); }

bool Input::is_mouse_button_pressed(MouseButton b) const {
    const auto i = static_cast<std::int32_t>(b);
    // Button code i has bit i, so code 3 is tested with mask 8. The range check keeps the shift
    // within the width of the mask.
    return i > 0 && i < 32 && (mouse_buttons_ & (1u << i)) != 0;
}

// Reads the bindings as they are now and gives the indices in ascending order. resolve calls it
// for a fresh press, or for a repeat whose press is not on record.
std::vector<std::size_t> Input::bound_actions(const Source& s) const {
    std::vector<std::size_t> out;
    for (std::size_t i = 0; i < actions_.size(); ++i) {
        const Action& a = actions_[i];
        bool bound = false;
        switch (s.kind) {
            case InputEventKind::KEY:
                bound = std::find(a.keys.begin(), a.keys.end(), static_cast<Key>(s.code)) != a.keys.end();
                break;
            case InputEventKind::GAMEPAD_BUTTON:
                bound = std::find(a.buttons.begin(), a.buttons.end(), static_cast<GamepadButton>(s.code)) !=
                        a.buttons.end();
                break;
            case InputEventKind::ACTION:
                // For a synthetic action the code is the action's own index, so exactly that one
                // matches.
                bound = i == static_cast<std::size_t>(s.code);
                break;
            default:
                break;
        }
        if (bound) out.push_back(i);
    }
    return out;
}

// Fills the event's action names and updates the holders. A source is the kind, device and code
// together: the same button on two gamepads is two sources, while keys use device 0 and so are one
// source whichever keyboard sent them. Mouse and touch events have no source and get no actions.
void Input::resolve(InputEvent& ev) {
    ev.actions.clear();
    std::optional<Source> src;
    switch (ev.kind) {
        case InputEventKind::KEY:
            src = Source{ev.kind, 0, static_cast<std::int32_t>(ev.key)};
            break;
        case InputEventKind::GAMEPAD_BUTTON:
            src = Source{ev.kind, ev.device, static_cast<std::int32_t>(ev.button)};
            break;
        case InputEventKind::ACTION:
            if (auto i = index_of(ev.action)) {
                src = Source{ev.kind, 0, static_cast<std::int32_t>(*i)};
            } else {
                names_->check(ev.action);
            }
            break;
        default:
            break;
    }
    if (!src) return;

    auto held = std::find_if(held_.begin(), held_.end(), [&](const Held& h) { return h.source == *src; });
    std::vector<std::size_t> acts;
    if (ev.echo) {
        // Repeats only report; the press that started them already counted.
        acts = held != held_.end() ? held->actions : bound_actions(*src);
    } else if (ev.pressed) {
        if (held != held_.end()) {
            acts = held->actions;  // a second down without an up: already counted
        } else {
            acts = bound_actions(*src);
            // A press that is bound to nothing is not recorded, so binding its key while it is
            // down does not make the later release count.
            if (!acts.empty()) {
                for (std::size_t i : acts) {
                    Action& a = actions_[i];
                    // Only the first holder starts a press and only the last one ends it. With W
                    // and the up arrow on "up": W down in frame 10 stamps the press, the arrow
                    // down in 12 just adds a holder, W up in 15 changes no stamp, and the arrow up
                    // in 20 stamps the release.
                    if (a.holders.empty()) a.pressed_frame = frame_;
                    a.holders.push_back(*src);
                }
                held_.push_back(Held{*src, acts});
            }
        }
    } else if (held != held_.end()) {
        // A release lets go of what this source pressed, whatever the bindings say now.
        acts = std::move(held->actions);
        // The indices were moved out beforehand, because erasing destroys the entry that held
        // refers to.
        held_.erase(held);
        for (std::size_t i : acts) {
            Action& a = actions_[i];
            std::erase(a.holders, *src);
            if (a.holders.empty()) a.released_frame = frame_;
        }
    }
    // A release of something never pressed stands for no action.
    ev.actions.reserve(acts.size());
    for (std::size_t i : acts) ev.actions.push_back(actions_[i].name);
}

void Input::update_pointer(const InputEvent& ev) {
    switch (ev.kind) {
        case InputEventKind::MOUSE_BUTTON: {
            const auto i = static_cast<std::int32_t>(ev.mouse_button);
            if (i > 0 && i < 32) {
                if (ev.pressed) {
                    mouse_buttons_ |= 1u << i;
                } else {
                    mouse_buttons_ &= ~(1u << i);
                }
            }
            // The general pointer position follows both mouse and fingers; the mouse position is
            // left alone by touches.
            mouse_position_ = pointer_position_ = ev.position;
            break;
        }
        case InputEventKind::MOUSE_MOTION:
        case InputEventKind::MOUSE_WHEEL:
            mouse_position_ = pointer_position_ = ev.position;
            break;
        case InputEventKind::TOUCH:
            pointer_position_ = ev.position;
            // An event that is neither a press nor a drag is the finger lifting, so touches_ keeps
            // only fingers that are down.
            if (ev.pressed || ev.drag) {
                touches_[ev.device] = ev.position;
            } else {
                touches_.erase(ev.device);
            }
            break;
        default:
            break;
    }
}

// ---- dispatch -----------------------------------------------------------------------------

void Input::set_input_hook(std::function<bool(InputEvent&)> hook) {
    hook_ = std::move(hook);
}

void Input::set_pointer_handler(std::function<bool(InputEvent&)> handler) {
    pointer_handler_ = std::move(handler);
}

// With an owner, the focus lasts only as long as that object lives. Without one, the pointer is
// handed out until it is replaced or cleared, so the caller must clear it before the target goes
// away.
void Input::set_focus(InputFocus* focus, const Object* owner) {
    focus_ = focus;
    focus_tracked_ = focus && owner;
    focus_life_ = focus_tracked_ ? owner->life_token() : std::weak_ptr<void>{};
}

void Input::clear_focus() {
    set_focus(nullptr, nullptr);
}

InputFocus* Input::focus() const {
    // The owner may have been destroyed without clearing the focus; the expired token stops the
    // stale pointer from being returned.
    if (focus_tracked_ && focus_life_.expired()) return nullptr;
    return focus_;
}

// Both lists draw their ids from one counter, so an id is enough for remove_unhandled_listener to
// find its entry in either.
InputListenerId Input::add_listener(std::deque<Listener>& listeners, std::function<bool(InputEvent&)> fn,
                                    const Object* owner) {
    Listener l{next_listener_id_++, std::move(fn), {}, owner != nullptr, false};
    if (owner) l.owner = owner->life_token();
    listeners.push_back(std::move(l));
    return listeners.back().id;
}

InputListenerId Input::add_unhandled_listener(std::function<bool(InputEvent&)> fn, const Object* owner) {
    return add_listener(listeners_, std::move(fn), owner);
}

InputListenerId Input::add_early_listener(std::function<bool(InputEvent&)> fn, const Object* owner) {
    return add_listener(early_listeners_, std::move(fn), owner);
}

// Only marks the entry, because a listener may remove itself or another while run_listeners is
// going through the deque; erasing then would destroy a running function and shift the rest. An
// unknown id marks nothing.
void Input::remove_unhandled_listener(InputListenerId id) {
    for (auto* listeners : {&early_listeners_, &listeners_}) {
        for (auto& l : *listeners) {
            if (l.id == id && !l.dead) {
                l.dead = true;
                listeners_dirty_ = true;
            }
        }
    }
    if (!dispatching_) compact_listeners();
}

// Leaves out the early listeners, and also those whose owner is gone but which have not been swept
// yet.
std::size_t Input::unhandled_listener_count() const {
    return static_cast<std::size_t>(std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) {
        return !l.dead && !(l.has_owner && l.owner.expired());
    }));
}

// Must run only while no listener loop is active, as it moves and destroys entries; both callers
// check dispatching_ first.
void Input::compact_listeners() {
    const auto gone = [](const Listener& l) { return l.dead || (l.has_owner && l.owner.expired()); };
    std::erase_if(listeners_, gone);
    std::erase_if(early_listeners_, gone);
    listeners_dirty_ = false;
}

void Input::run_listeners(std::deque<Listener>& listeners, InputEvent& ev) {
    ++dispatching_;
    // Listeners added from here on wait for the next event; the deque keeps the others in place.
    const std::size_t n = listeners.size();
    for (std::size_t i = 0; i < n && !ev.handled; ++i) {
        Listener& l = listeners[i];
        if (l.dead) continue;
        if (l.has_owner && l.owner.expired()) {
            l.dead = true;
            listeners_dirty_ = true;
            continue;
        }
        // Returning true marks the event as used, which ends the loop and keeps it from every
        // later stage of dispatch.
        if (l.fn(ev)) ev.handled = true;
    }
    if (--dispatching_ == 0 && listeners_dirty_) compact_listeners();
}

void Input::dispatch(InputEvent& ev) {
    // State is updated before anyone can use up the event. Were it done afterwards, a release
    // taken by the hook would leave its action held.
    resolve(ev);
    update_pointer(ev);
    ev.names = names_;
    ev.handled = false;

    if (hook_) {
        auto hook = hook_;  // the hook may replace itself
        if (hook(ev)) ev.handled = true;
    }
    if (!ev.handled) run_listeners(early_listeners_, ev);
    if (!ev.handled && ev.is_pointer() && pointer_handler_) {
        auto handler = pointer_handler_;  // a control may replace it while handling
        if (handler(ev)) ev.handled = true;
    }
    if (!ev.handled) {
        // Asked for only now, so if an earlier handler moved the focus without using the event,
        // the new focus receives it.
        if (InputFocus* f = focus()) {
            if (f->gui_input(ev)) ev.handled = true;
        }
    }
    if (!ev.handled) run_listeners(listeners_, ev);
}

// Sends ordinary release events through dispatch, so listeners see them like real ones. Buttons
// bound to nothing when pressed are not in held_ and get no event.
void Input::release_pads_now(const std::optional<std::int64_t>& pad) {
    std::vector<Source> pads;
    for (const auto& h : held_)
        if (is_pad_source(h.source.kind) && (!pad || h.source.device == *pad)) pads.push_back(h.source);
    // Works from a separate list, since each dispatch makes resolve erase an entry of held_.
    for (const Source& s : pads) {
        InputEvent ev;
        ev.kind = InputEventKind::GAMEPAD_BUTTON;
        ev.pressed = false;
        ev.device = s.device;
        ev.button = static_cast<GamepadButton>(s.code);
        dispatch(ev);
    }
}

void Input::begin_frame() {
    // A handler that calls this would start a second batch in the middle of the first and advance
    // the frame number, spoiling the just pressed answers for the events still to come.
    if (in_frame_) {
        log_warn("Input", "begin_frame called during input dispatch; ignored");
        return;
    }
    in_frame_ = true;
    // Advanced before the batch, so that the stamps set in resolve equal frame_ and the just
    // pressed and just released queries hold until the next call.
    ++frame_;
    std::vector<Queued> batch = std::move(queue_);
    // Moving from a vector does not by itself promise an empty one. Events that handlers push
    // during the loop land in this cleared queue and wait for the next frame, so a handler that
    // pushes an event each time cannot keep the loop going.
    queue_.clear();
    for (auto& q : batch) {
        if (q.release_pads) {
            release_pads_now(q.pad);
        } else {
            dispatch(q.event);
        }
    }
    in_frame_ = false;
}

}  // namespace eng
