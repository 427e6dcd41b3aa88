/*
 * Translates SDL events into engine input events and queues them on Input. handle_event() deals
 * with controller plugging and focus loss itself, then passes the rest through
 * translate_sdl_event(), which keeps no state. What must be remembered between events lives in
 * SdlInput: the open controllers, keyed by instance id, and the last mouse position, which wheel
 * events borrow.
 */
#include "engine/media/sdl_input.hpp"

#include <string>

#include "engine/console.hpp"
#include "engine/media/window.hpp"

namespace eng {

std::optional<InputEvent> translate_sdl_event(const SDL_Event& e, const PointerMapping& pointer) {
    InputEvent ev;
    switch (e.type) {
        case SDL_KEYDOWN:
        case SDL_KEYUP:
            ev.kind = InputEventKind::KEY;
            ev.pressed = e.type == SDL_KEYDOWN;
            // Only a key press can be an echo; a release never is.
            ev.echo = ev.pressed && e.key.repeat != 0;
            // A plain cast with no table, so the values of Key have to match SDL's key codes.
            ev.key = static_cast<Key>(e.key.keysym.sym);
            return ev;
        case SDL_CONTROLLERBUTTONDOWN:
        case SDL_CONTROLLERBUTTONUP:
            ev.kind = InputEventKind::GAMEPAD_BUTTON;
            ev.pressed = e.type == SDL_CONTROLLERBUTTONDOWN;
            // This is the instance id, the same number close_controller() uses to release the
            // pad's buttons.
            ev.device = e.cbutton.which;
            ev.button = static_cast<GamepadButton>(e.cbutton.button);
            return ev;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (e.button.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            ev.kind = InputEventKind::MOUSE_BUTTON;
            ev.pressed = e.type == SDL_MOUSEBUTTONDOWN;
            ev.mouse_button = static_cast<MouseButton>(e.button.button);
            ev.position = pointer.window_to_canvas({static_cast<float>(e.button.x), static_cast<float>(e.button.y)});
            return ev;
        case SDL_MOUSEMOTION:
            if (e.motion.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            ev.kind = InputEventKind::MOUSE_MOTION;
            // The state is a mask of the buttons held, so a motion counts as pressed while at
            // least one of them is down.
            ev.pressed = e.motion.state != 0;
            ev.position = pointer.window_to_canvas({static_cast<float>(e.motion.x), static_cast<float>(e.motion.y)});
            ev.relative =
                pointer.window_delta_to_canvas({static_cast<float>(e.motion.xrel), static_cast<float>(e.motion.yrel)});
            return ev;
        case SDL_MOUSEWHEEL: {
            if (e.wheel.which == SDL_TOUCH_MOUSEID) return std::nullopt;
            ev.kind = InputEventKind::MOUSE_WHEEL;
            // SDL counts up as away from the player; ours counts towards the end of a list. A
            // flipped ("natural") wheel is the player's own choice and stays flipped.
            ev.wheel = {e.wheel.preciseX, -e.wheel.preciseY};
            // SDL leaves the wheel's mouse position in window pixels (its renderer maps only
            // motion and buttons to the canvas): SdlInput places the wheel at the last mouse event.
            return ev;
        }
        case SDL_FINGERDOWN:
        case SDL_FINGERUP:
        case SDL_FINGERMOTION:
            if (e.tfinger.touchId == SDL_MOUSE_TOUCHID) return std::nullopt;
            ev.kind = InputEventKind::TOUCH;
            // A moving finger is still down, so motion is pressed too and drag tells it apart:
            // down gives pressed alone, motion gives both, up gives neither.
            ev.pressed = e.type != SDL_FINGERUP;
            ev.drag = e.type == SDL_FINGERMOTION;
            ev.device = e.tfinger.fingerId;
            ev.position = pointer.normalised_to_canvas({e.tfinger.x, e.tfinger.y});
            // Finger travel is a fraction of the window, so it is scaled to window pixels first:
            // 0.1 across a window 800 wide is 80. Only then does the window-to-canvas conversion
            // fit.
            ev.relative = pointer.window_delta_to_canvas(Vec2{e.tfinger.dx, e.tfinger.dy} * pointer.window_size);
            return ev;
        case SDL_TEXTINPUT:
            ev.kind = InputEventKind::TEXT;
            // Text has no matching release, so it is always marked as pressed.
            ev.pressed = true;
            ev.text = e.text.text;
            return ev;
        default:
            return std::nullopt;
    }
}

SdlInput::SdlInput(Input& input, const Window& window) : input_(input), window_(&window) {}
SdlInput::SdlInput(Input& input) : input_(input) {}

PointerMapping SdlInput::pointer_mapping() const {
    // Asked again for each event instead of being stored, so a changed window layout applies from
    // the next event on.
    if (window_) return window_->pointer_mapping();
    return PointerMapping::canvas_sized({Renderer::CANVAS_W, Renderer::CANVAS_H});
}

SdlInput::~SdlInput() {
    // Each map entry holds one SDL reference, given back here or in close_controller().
    for (auto& [id, gc] : controllers_) SDL_GameControllerClose(gc);
}

void SdlInput::open_controller(int device_index) {
    SDL_GameController* gc = SDL_GameControllerOpen(device_index);
    if (!gc) {
        log_warn("Input", std::string("cannot open game controller: ") + SDL_GetError());
        return;
    }
    // The device index is only good for opening, as it can shift when devices come and go. The
    // instance id stays with the controller while it is connected, and removal events carry it, so
    // it is the map key.
    const SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(gc));
    auto [it, fresh] = controllers_.emplace(id, gc);
    if (!fresh) {
        SDL_GameControllerClose(gc);  // opening again only added a reference
        return;
    }
    const char* name = SDL_GameControllerName(gc);
    log_info("Input", std::string("game controller connected: ") + (name ? name : "unnamed"));
}

void SdlInput::close_controller(SDL_JoystickID instance) {
    // Done before the lookup, so that buttons are let go even for a pad that has no entry in the
    // map.
    input_.release_gamepads(instance);
    auto it = controllers_.find(instance);
    if (it == controllers_.end()) return;
    SDL_GameControllerClose(it->second);
    controllers_.erase(it);
}

bool SdlInput::handle_event(const SDL_Event& e) {
    // Device and window events are settled here first; the translator would return nothing for
    // them.
    switch (e.type) {
        case SDL_CONTROLLERDEVICEADDED:
            open_controller(e.cdevice.which);  // a device index here
            return true;
        case SDL_CONTROLLERDEVICEREMOVED:
            close_controller(e.cdevice.which);  // an instance id here
            return true;
        case SDL_WINDOWEVENT:
            // Keys are reset by SDL itself on focus loss; pad buttons are not.
            if (e.window.event == SDL_WINDOWEVENT_FOCUS_LOST) input_.release_gamepads();
            // Reported as not input, so the caller can still act on the window event itself.
            return false;
        default:
            break;
    }
    // The mapping is fetched even for events that turn out not to be input.
    if (auto ev = translate_sdl_event(e, pointer_mapping())) {
        if (ev->kind == InputEventKind::MOUSE_MOTION || ev->kind == InputEventKind::MOUSE_BUTTON)
            last_mouse_ = ev->position;
        // Must come before the push, which moves the event away. Until a mouse motion or button
        // has been seen, the wheel gets the initial value of last_mouse_.
        if (ev->kind == InputEventKind::MOUSE_WHEEL) ev->position = last_mouse_;
        input_.push_event(std::move(*ev));
        return true;
    }
    return false;
}

}  // namespace eng
