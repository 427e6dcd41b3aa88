#pragma once
// Turns SDL events into our input events and feeds them to Input. Also opens game controllers as
// they are plugged in and lets go of their buttons when they are unplugged or the window loses
// the focus (SDL sends no releases then).
#include <SDL.h>

#include <cstddef>
#include <optional>
#include <unordered_map>

#include "engine/input.hpp"
#include "engine/presentation.hpp"

namespace eng {

class Window;

// One SDL event as ours, or nothing for events that are not input. Mouse events SDL makes up from
// touches, and touches it makes up from the mouse, are dropped so one tap never counts twice.
// Mouse positions arrive in window coordinates and touches normalised to the window; `pointer`
// takes both to canvas pixels. A wheel event comes without a position (SdlInput gives it the last
// mouse position).
std::optional<InputEvent> translate_sdl_event(const SDL_Event& e, const PointerMapping& pointer);

class SdlInput {
public:
    // Pointer positions map through the window's presentation as it is when each event arrives.
    SdlInput(Input& input, const Window& window);
    // No window: positions are taken as canvas pixels (tests).
    explicit SdlInput(Input& input);
    ~SdlInput();
    SdlInput(const SdlInput&) = delete;
    SdlInput& operator=(const SdlInput&) = delete;

    // Handles one event from SDL_PollEvent; returns true when it was input (queued or a
    // controller plugged in or out).
    bool handle_event(const SDL_Event& e);

    std::size_t open_controller_count() const { return controllers_.size(); }

private:
    void open_controller(int device_index);
    void close_controller(SDL_JoystickID instance);

    PointerMapping pointer_mapping() const;

    Input& input_;
    const Window* window_ = nullptr;
    Vec2 last_mouse_;
    std::unordered_map<SDL_JoystickID, SDL_GameController*> controllers_;
};

}  // namespace eng
