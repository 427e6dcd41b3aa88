#pragma once
// What a window test sees: the renderer's current target read back as RGBA pixels. While a frame is
// drawn that is the 1920x1080 canvas; after Window::compose() it is the window, as the player sees it.
#include <SDL.h>

#include "engine/media/sdl_renderer.hpp"

namespace test_support {

class Readback {
public:
    explicit Readback(eng::SdlRenderer& r) {
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(r.sdl(), &w, &h);  // the target's size while one is set
        s_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        if (s_) SDL_RenderReadPixels(r.sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, s_->pixels, s_->pitch);
    }
    ~Readback() {
        if (s_) SDL_FreeSurface(s_);
    }
    Readback(const Readback&) = delete;
    Readback& operator=(const Readback&) = delete;

    int width() const { return s_ ? s_->w : 0; }
    int height() const { return s_ ? s_->h : 0; }
    SDL_Color at(int x, int y) const {
        if (!s_ || x < 0 || y < 0 || x >= s_->w || y >= s_->h) return {0, 0, 0, 0};
        const Uint8* p = static_cast<const Uint8*>(s_->pixels) + y * s_->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }

private:
    SDL_Surface* s_ = nullptr;
};

}  // namespace test_support
