#include "engine/media/window.hpp"

#include <SDL_image.h>

#include <cstdlib>
#include <string_view>

#include "engine/console.hpp"

namespace eng {

namespace {
bool g_sdl_video_up = false;

constexpr Vec2i CANVAS{Renderer::CANVAS_W, Renderer::CANVAS_H};

bool env_set(const char* name) {
    const char* v = std::getenv(name);
    return v && *v;
}

// SDL_GetHint reads the SDL_VIDEODRIVER environment variable too.
bool driver_requested() {
    const char* hint = SDL_GetHint(SDL_HINT_VIDEODRIVER);
    return hint && *hint;
}

// SDL's drivers that draw into memory and show nothing.
bool is_stand_in_driver(std::string_view name) { return name == "offscreen" || name == "dummy" || name == "evdev"; }

DisplayCheck start_video(bool stand_in_ok) {
    const bool asked = driver_requested();
    if (!g_sdl_video_up) {
#ifdef __linux__
        // Without a desktop session SDL would only find its stand-ins (and print probe noise on the
        // way); console-only (KMSDRM) play can still name its driver.
        if (!stand_in_ok && !asked && !env_set("DISPLAY") && !env_set("WAYLAND_DISPLAY"))
            return {false, "neither DISPLAY nor WAYLAND_DISPLAY is set"};
#endif
        if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) return {false, SDL_GetError()};
        g_sdl_video_up = true;
    }
    const char* driver = SDL_GetCurrentVideoDriver();
    if (!stand_in_ok && !asked && driver && is_stand_in_driver(driver))
        return {false, std::string("only SDL's ") + driver + " stand-in answers"};
    return {true, ""};
}

Vec2i usable_desktop(int display) {
    SDL_Rect r{};
    if (SDL_GetDisplayUsableBounds(display, &r) != 0) return {};
    return {r.w, r.h};
}
}  // namespace

DisplayCheck check_display() { return start_video(false); }

std::unique_ptr<Window> Window::open(const WindowOptions& o) {
    if (const DisplayCheck display = start_video(o.virtual_display_ok); !display.ok) {
        log_error("Window", "no display found (" + display.reason + ")");
        return nullptr;
    }
    IMG_Init(IMG_INIT_PNG);
    std::unique_ptr<Window> w(new Window());
    const bool default_size = o.width <= 0 || o.height <= 0;
    const Vec2i size = default_size ? default_window_size(usable_desktop(0), CANVAS) : Vec2i{o.width, o.height};
    Uint32 flags = SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden) flags |= SDL_WINDOW_HIDDEN;
    if (o.mode == WindowMode::FULLSCREEN) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    w->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, size.x, size.y, flags);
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
    w->canvas_ = w->renderer_->create_target(CANVAS.x, CANVAS.y);
    if (w->canvas_ == NO_TEXTURE) return nullptr;  // reported by the renderer
    if (default_size && o.mode == WindowMode::WINDOWED && !o.hidden) w->fit_to_desktop_borders();
    return w;
}

Window::~Window() {
    renderer_.reset();
    if (sdl_renderer_) SDL_DestroyRenderer(sdl_renderer_);
    if (window_) SDL_DestroyWindow(window_);
    // The video subsystem stays up until the process ends: shutting it down unloads the display
    // libraries, and reopening costs more than keeping it.
}

// The desktop's usable area leaves out panels but not the window's own frame; once the window
// manager has framed the window, its frame is taken off the area too, so the whole window fits.
void Window::fit_to_desktop_borders() {
    int top = 0, left = 0, bottom = 0, right = 0;
    if (SDL_GetWindowBordersSize(window_, &top, &left, &bottom, &right) != 0) return;
    const Vec2i usable = usable_desktop(SDL_GetWindowDisplayIndex(window_));
    const Vec2i size = default_window_size({usable.x - left - right, usable.y - top - bottom}, CANVAS);
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    if (size == Vec2i{w, h}) return;
    SDL_SetWindowSize(window_, size.x, size.y);
    SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
}

bool Window::poll_events(const std::function<void(const SDL_Event&)>& on_event) {
    SDL_Event e;
    bool keep = true;
    while (SDL_PollEvent(&e)) {
        if (e.type == SDL_QUIT) keep = false;
        if (on_event) on_event(e);
    }
    return keep;
}

void Window::begin_frame(Color c) {
    if (!drawing_) {
        renderer_->push_target(canvas_);
        drawing_ = true;
    }
    renderer_->clear(c);
}

void Window::compose() {
    if (drawing_) {
        renderer_->pop_target();
        drawing_ = false;
    }
    const Presentation p = presentation();
    SDL_RenderSetClipRect(sdl_renderer_, nullptr);
    SDL_SetRenderDrawColor(sdl_renderer_, 0, 0, 0, 255);
    SDL_RenderClear(sdl_renderer_);  // the border around a canvas that does not fill the window
    SDL_Texture* canvas = renderer_->sdl_texture(canvas_);
    if (!canvas || p.size.x <= 0 || p.size.y <= 0) return;
    SDL_SetTextureScaleMode(canvas, p.filtered() ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    SDL_SetTextureBlendMode(canvas, SDL_BLENDMODE_NONE);
    SDL_SetTextureColorMod(canvas, 255, 255, 255);
    SDL_SetTextureAlphaMod(canvas, 255);
    const SDL_Rect dst{p.offset.x, p.offset.y, p.size.x, p.size.y};
    SDL_RenderCopy(sdl_renderer_, canvas, nullptr, &dst);
}

void Window::present() {
    compose();
    SDL_RenderPresent(sdl_renderer_);
    // Without vsync (software or virtual displays) cap at about 60 frames a second rather than
    // spinning a core.
    const Uint64 now = SDL_GetTicks64();
    const Uint64 spent = now - last_present_ms_;
    if (last_present_ms_ != 0 && spent < 16) SDL_Delay(static_cast<Uint32>(16 - spent));
    last_present_ms_ = SDL_GetTicks64();
}

bool Window::save_screenshot(const std::string& file) {
    const bool was_drawing = drawing_;
    if (!was_drawing) renderer_->push_target(canvas_);
    const bool ok = renderer_->save_screenshot(file);
    if (!was_drawing) renderer_->pop_target();
    return ok;
}

void Window::set_mode(WindowMode m) {
    if (m == mode_) return;
    if (SDL_SetWindowFullscreen(window_, m == WindowMode::FULLSCREEN ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0) != 0) {
        log_warn("Window", std::string("cannot change the window mode: ") + SDL_GetError());
        return;
    }
    mode_ = m;
}

Presentation Window::presentation() const { return Presentation::fit(output_size(), CANVAS); }

Vec2i Window::output_size() const {
    int w = 0, h = 0;
    // The renderer answers with the target's size while the canvas is being drawn.
    if (SDL_GetRenderTarget(sdl_renderer_) == nullptr) SDL_GetRendererOutputSize(sdl_renderer_, &w, &h);
    else SDL_GetWindowSizeInPixels(window_, &w, &h);
    return {w, h};
}

PointerMapping Window::pointer_mapping() const {
    int w = 0, h = 0;
    SDL_GetWindowSize(window_, &w, &h);
    const Vec2i output = output_size();
    return {{static_cast<float>(w), static_cast<float>(h)}, output, Presentation::fit(output, CANVAS)};
}

Vec2 Window::window_to_canvas(int x, int y) const {
    return pointer_mapping().window_to_canvas({static_cast<float>(x), static_cast<float>(y)});
}

}  // namespace eng
