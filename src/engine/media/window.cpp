#include "engine/media/window.hpp"

#include <SDL_image.h>

#include "engine/console.hpp"

namespace eng {

namespace {
bool g_sdl_video_up = false;
}

std::unique_ptr<Window> Window::open(const WindowOptions& o) {
    if (!g_sdl_video_up) {
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
            log_error("Window", std::string("no video device: ") + SDL_GetError());
            return nullptr;
        }
        g_sdl_video_up = true;
    }
    IMG_Init(IMG_INIT_PNG);
    std::unique_ptr<Window> w(new Window());
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.mode == WindowMode::FULLSCREEN) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ = SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, o.width, o.height,
                                  flags);
    if (!w->window_) {
        log_error("Window", std::string("cannot open a window: ") + SDL_GetError());
        return nullptr;
    }
    w->mode_ = o.mode;
    SDL_SetHint(SDL_HINT_RENDER_SCALE_QUALITY, "0");
    Uint32 rflags = o.software ? SDL_RENDERER_SOFTWARE
                               : (SDL_RENDERER_ACCELERATED | SDL_RENDERER_TARGETTEXTURE | SDL_RENDERER_PRESENTVSYNC);
    w->sdl_renderer_ = SDL_CreateRenderer(w->window_, -1, rflags);
    if (!w->sdl_renderer_ && !o.software) w->sdl_renderer_ = SDL_CreateRenderer(w->window_, -1, SDL_RENDERER_SOFTWARE);
    if (!w->sdl_renderer_) {
        log_error("Window", std::string("cannot create a renderer: ") + SDL_GetError());
        return nullptr;
    }
    w->renderer_ = std::make_unique<SdlRenderer>(w->sdl_renderer_);
    w->update_scaling();
    return w;
}

Window::~Window() {
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: shutting it down unloads the display
    // libraries, and reopening costs more than keeping it.
}

void Window::update_scaling() {
    int w = 0, h = 0;
    SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    SDL_RenderSetLogicalSize(sdl_renderer_, Renderer::CANVAS_W, Renderer::CANVAS_H);
    // Whole-number scaling only when at least 1x fits; smaller windows letterbox a fitted canvas.
    const bool fits = w >= Renderer::CANVAS_W && h >= Renderer::CANVAS_H;
    SDL_RenderSetIntegerScale(sdl_renderer_, fits ? SDL_TRUE : SDL_FALSE);
}

bool Window::poll_events(const std::function<void(const SDL_Event&)>& on_event) {
    SDL_Event e;
    bool keep = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keep = false;
        if (e.type == SDL_WINDOWEVENT && e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) update_scaling();
        if (on_event) on_event(e);
    }
    return keep;
}

void Window::begin_frame(Color c) {
    renderer_->clear(c);
}

void Window::present() {
    SDL_RenderPresent(sdl_renderer_);
    // Without vsync (software or virtual displays) cap at about 60 frames a second rather than
    // spinning a core.
    const Uint64 now = SDL_GetTicks64();
    const Uint64 spent = now - last_present_ms_;
    if (last_present_ms_ != 0 && spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    last_present_ms_ = SDL_GetTicks64();
}

void Window::set_mode(WindowMode m) {
    if (m == mode_) return;
    SDL_SetWindowFullscreen(window_, m == WindowMode::FULLSCREEN ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
    mode_ = m;
    update_scaling();
}

Vec2 Window::window_to_canvas(int x, int y) const {
    float lx = 0, ly = 0;
    SDL_RenderWindowToLogical(sdl_renderer_, x, y, &lx, &ly);
    return {lx, ly};
}

}  // namespace eng
