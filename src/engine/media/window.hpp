#pragma once
// The game window. Each frame is drawn into a 1920x1080 canvas (a render target) and then
// presented: at a whole-number nearest-neighbour scale where the window holds the canvas, filtered
// only in a window smaller than it (presentation.hpp). Screenshots save the canvas itself.
#include <SDL.h>

#include <functional>
#include <memory>
#include <string>

#include "engine/media/sdl_renderer.hpp"
#include "engine/platform.hpp"
#include "engine/presentation.hpp"

namespace eng {

struct WindowOptions {
    std::string title = "Emberdeep";
    // 0 x 0: the largest whole-number multiple of the canvas that fits the desktop's usable area
    // (default_window_size).
    int width = 0;
    int height = 0;
    WindowMode mode = WindowMode::WINDOWED;
    bool software = false;  // the software renderer (benchmarks, machines without a GPU)
    bool hidden = false;    // tests draw without showing a window
    // SDL's stand-in video drivers (offscreen, dummy), which show nothing, will do. Without this
    // they count as no display unless SDL_VIDEODRIVER asked for them.
    bool virtual_display_ok = false;

    // A hidden canvas-sized window on the software renderer: what tests and benchmarks draw into.
    static WindowOptions offscreen() {
        WindowOptions o;
        o.width = Renderer::CANVAS_W;
        o.height = Renderer::CANVAS_H;
        o.hidden = true;
        o.software = true;
        o.virtual_display_ok = true;
        return o;
    }
};

struct DisplayCheck {
    bool ok = false;
    std::string reason;  // why there is none; empty when ok
};

// Starts SDL's video subsystem when it is not up yet and says whether a display answers. SDL falls
// back to stand-in drivers that show nothing (offscreen, dummy) when there is no display: those
// count as none unless SDL_VIDEODRIVER named one. On Linux, with neither DISPLAY nor
// WAYLAND_DISPLAY set and no SDL_VIDEODRIVER, SDL is not started at all.
DisplayCheck check_display();

class Window {
public:
    ~Window();
    // Opens the window; nullptr (with the reason on the console) when no display or renderer works.
    static std::unique_ptr<Window> open(const WindowOptions& opts);

    SdlRenderer& renderer() { return *renderer_; }
    SDL_Window* sdl_window() const { return window_; }

    // Handles window events itself and passes every event to `on_event`. Returns false on quit.
    bool poll_events(const std::function<void(const SDL_Event&)>& on_event);
    // Starts a frame: drawing goes to the canvas from here, cleared to `clear_colour`.
    void begin_frame(Color clear_colour);
    // Puts the canvas on the window's back buffer at the current presentation (present() does
    // this; tests call it alone to read back what the player would see).
    void compose();
    // compose(), then shows the frame.
    void present();
    // Saves the canvas (1920x1080, whatever the window's size) as a PNG.
    bool save_screenshot(const std::string& file);

    void set_mode(WindowMode m);
    WindowMode mode() const { return mode_; }
    // How the canvas sits in the window now.
    Presentation presentation() const;
    // From window coordinates (pointer and touch events) to the canvas.
    PointerMapping pointer_mapping() const;
    Vec2 window_to_canvas(int x, int y) const;

private:
    Window() = default;
    void fit_to_desktop_borders();
    Vec2i output_size() const;  // the window's drawable, in pixels

    SDL_Window* window_ = nullptr;
    SDL_Renderer* sdl_renderer_ = nullptr;
    std::unique_ptr<SdlRenderer> renderer_;
    TextureId canvas_ = NO_TEXTURE;
    bool drawing_ = false;  // the canvas is the renderer's target
    WindowMode mode_ = WindowMode::WINDOWED;
    Uint64 last_present_ms_ = 0;
};

}  // namespace eng
