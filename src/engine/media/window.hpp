#pragma once
// The game window: a 1920x1080 logical canvas, scaled by whole numbers where the window is
// large enough and letterboxed otherwise, always nearest-neighbour.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/media/sdl_renderer.hpp"

namespace eng {

enum class WindowMode { WINDOWED, FULLSCREEN };

struct WindowOptions {
    std::string title = "Emberdeep";
    int width = 1280;
    int height = 720;
    WindowMode mode = WindowMode::WINDOWED;
    bool software = false;  // the software renderer (benchmarks, machines without a GPU)
    bool hidden = false;    // tests draw without showing a window

    // A hidden canvas-sized window on the software renderer: what tests and benchmarks draw into.
    static WindowOptions offscreen() {
        WindowOptions o;
        o.width = 1920;
        o.height = 1080;
        o.hidden = true;
        o.software = true;
        return o;
    }
};

class Window {
public:
    ~Window();
    // Opens the window; nullptr (with the reason on the console) when no video device works.
    static std::unique_ptr<Window> open(const WindowOptions& opts);

    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdl_window() const { return window_; }

    // Handles window events itself and passes every event to `on_event`. Returns false on quit.
    bool poll_events(const std::function<void(const SDL_Event&)>& on_event);
    void begin_frame(Color clear_colour);
    void present();

    void set_mode(WindowMode m);
    WindowMode mode() const { return mode_; }
    // Maps a window pixel to the logical canvas (pointer and touch input).
    Vec2 window_to_canvas(int x, int y) const;

private:
    Window() = default;
    void update_scaling();

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    WindowMode mode_ = WindowMode::WINDOWED;
    Uint64 last_present_ms_ = 0;
};

}  // namespace eng
