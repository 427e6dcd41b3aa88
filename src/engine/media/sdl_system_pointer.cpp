/*
 * Shows, hides and queries the pointer through SDL's own cursor state, keeping no copy.
 */
#include "engine/media/sdl_system_pointer.hpp"

#include <SDL.h>

namespace eng {

void SdlSystemPointer::set_visible(bool visible) {
    SDL_ShowCursor(visible ? SDL_ENABLE : SDL_DISABLE);
}

bool SdlSystemPointer::is_visible() const {
    return SDL_ShowCursor(SDL_QUERY) == SDL_ENABLE;
}

}  // namespace eng
