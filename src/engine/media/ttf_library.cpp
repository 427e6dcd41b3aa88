/*
 * Counts the live TtfLibrary objects, starting SDL_ttf with the first and stopping it with the
 * last.
 */
#include "engine/media/ttf_library.hpp"

#include <SDL_ttf.h>

#include <string>

#include "engine/console.hpp"

namespace eng {

namespace {
int g_users = 0;
bool g_up = false;
}  // namespace

TtfLibrary::TtfLibrary() {
    if (g_users++ == 0) {
        g_up = TTF_Init() == 0;
        if (!g_up) log_error("Text", std::string("cannot start SDL_ttf: ") + TTF_GetError() + "; texts are not drawn");
    }
    // Later users share the first one's result; a failed start is retried only after the count
    // returns to zero.
    ok_ = g_up;
}

TtfLibrary::~TtfLibrary() {
    if (--g_users == 0 && g_up) {
        TTF_Quit();
        g_up = false;
    }
}

}  // namespace eng
