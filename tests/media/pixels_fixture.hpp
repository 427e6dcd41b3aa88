/*
 * Gives pixel tests a window, a scene tree, a canvas and a picture directory that last for one
 * test. After SetUp a test writes its pictures, builds its tree and calls render(), which fills
 * the surface that at() and colour_at() then read. click() feeds input into the tree and steps it
 * but draws nothing, so its effect shows only after another render().
 */
#pragma once
// A real (hidden, software) window with a tree drawn on it and read back: what the player sees.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/input.hpp"
#include "engine/media/window.hpp"
#include "engine/scene_tree.hpp"

namespace pixels_test {

using namespace eng;
namespace fs = std::filesystem;

struct Rgba {
    Uint8 r, g, b, a;
};

struct UiPixels : ::testing::Test {
    std::unique_ptr<Window> win;
    fs::path dir;
    SceneTree tree;
    Canvas canvas;
    // Owned here and null until the first render(), so no pixel may be read before that. Each
    // render() replaces it.
    SDL_Surface* shot = nullptr;

    // Palette: dark tones red, mid green, light blue.
    static constexpr Color RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1};

    void SetUp() override {
        // The process id keeps test processes that run side by side out of each other's pictures.
        dir = fs::temp_directory_path() / ("ember_ui_pixels_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win = Window::open(WindowOptions::offscreen());
        // A skip here leaves out the test body, but TearDown still runs, so it has to cope with a
        // null window.
        if (!win) GTEST_SKIP() << "no display";
        win->renderer().set_res_root(dir.string());
        win->renderer().set_palette(Palette{RED, GREEN, BLUE});
        tree.input().load_default_bindings();
        tree.gui().set_renderer(&win->renderer());
    }
    void TearDown() override {
        if (shot) SDL_FreeSurface(shot);
        // The gui lets go of the renderer and the scenes are removed while the window that owns
        // the renderer still exists.
        tree.gui().set_renderer(nullptr);
        tree.remove_scenes();
        win.reset();
        fs::remove_all(dir);
    }
    // Writes a picture from rows of pixels.
    void write_png(const std::string& name, int w, int h, const std::vector<Rgba>& px) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        auto* p = static_cast<Uint8*>(s->pixels);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                const Rgba& c = px[static_cast<std::size_t>(y * w + x)];
                // Rows are pitch bytes apart, which may be more than w * 4.
                Uint8* o = p + y * s->pitch + x * 4;
                o[0] = c.r;
                o[1] = c.g;
                o[2] = c.b;
                o[3] = c.a;
            }
        IMG_SavePNG(s, (dir / name).string().c_str());
        SDL_FreeSurface(s);
    }
    // Lays out, draws the tree on black and reads the frame back.
    void render() {
        tree.gui().update_layout();
        win->begin_frame(Color{0, 0, 0, 1});
        canvas.draw(tree.root(), win->renderer());
        int w = 0, h = 0;
        SDL_GetRendererOutputSize(win->renderer().sdl(), &w, &h);
        if (shot) SDL_FreeSurface(shot);
        shot = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_RenderReadPixels(win->renderer().sdl(), nullptr, SDL_PIXELFORMAT_RGBA32, shot->pixels, shot->pitch);
    }
    // There is no range check: x and y must lie inside the last frame.
    Rgba at(int x, int y) const {
        const Uint8* p = static_cast<const Uint8*>(shot->pixels) + y * shot->pitch + x * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // A colour that is not clearly one of the four comes back as its numbers, so a failed
    // comparison shows them: DARK is too bright for black and gives "64,64,64". Alpha is ignored.
    std::string colour_at(int x, int y) const {
        Rgba c = at(x, y);
        if (c.r > 200 && c.g < 50 && c.b < 50) return "red";
        if (c.g > 200 && c.r < 50 && c.b < 50) return "green";
        if (c.b > 200 && c.r < 50 && c.g < 50) return "blue";
        if (c.r < 30 && c.g < 30 && c.b < 30) return "black";
        return std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b);
    }
    void click(Vec2 p) {
        // Press and release are both queued before the single step below.
        for (bool down : {true, false}) {
            InputEvent ev;
            ev.kind = InputEventKind::MOUSE_BUTTON;
            ev.mouse_button = MouseButton::LEFT;
            ev.position = p;
            ev.pressed = down;
            tree.input().push_event(ev);
        }
        tree.step(PHYSICS_DT);
    }
};

constexpr Rgba DARK{64, 64, 64, 255}, MID{128, 128, 128, 255}, LIGHT{192, 192, 192, 255};

}  // namespace pixels_test
