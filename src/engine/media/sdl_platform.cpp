/*
 * Answers the engine's platform questions through SDL, and passes window mode reads and changes
 * straight to the window without keeping a copy.
 */
#include "engine/media/sdl_platform.hpp"

#include <SDL.h>

#include <string_view>

#include "engine/console.hpp"
#include "engine/media/window.hpp"

namespace eng {

bool SdlPlatform::is_mobile() const {
    const std::string_view name = SDL_GetPlatform();
    return name == "Android" || name == "iOS";
}

WindowMode SdlPlatform::window_mode() const { return window_.mode(); }

void SdlPlatform::set_window_mode(WindowMode mode) { window_.set_mode(mode); }

// True means that SDL accepted the request, not that a page has actually loaded.
bool SdlPlatform::launch_url(const std::string& address) {
    if (SDL_OpenURL(address.c_str()) != 0) {
        log_warn("Platform", std::string("cannot open the browser: ") + SDL_GetError());
        return false;
    }
    return true;
}

}  // namespace eng
