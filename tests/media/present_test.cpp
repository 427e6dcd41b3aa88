// What the player sees once the canvas is put on the window: pixel text keeps every row at the
// default 1280x720 window, and windows that hold the canvas show it at an exact whole-number scale.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/media/sdl_platform.hpp"
#include "engine/media/window.hpp"
#include "support/window_readback.hpp"

using namespace eng;
using test_support::Readback;

namespace {

constexpr Color BLACK{0, 0, 0, 1};
constexpr Color WHITE{1, 1, 1, 1};
// Drawn with the 16 px pixel font three times, at every phase of a 2/3 scale across and down.
constexpr std::string_view GLYPHS = "EH";
constexpr Vec2 TEXT_AT[] = {{300, 200}, {341, 219}, {382, 238}};

std::unique_ptr<Window> open_window(int w, int h) {
    WindowOptions o = WindowOptions::offscreen();
    o.width = w;
    o.height = h;
    return Window::open(o);
}

int ink(SDL_Color c) {
    return std::max({c.r, c.g, c.b});
}

// The canvas's pixels around the glyphs, read while the canvas is still the target.
struct GlyphArea {
    int x0 = 0, y0 = 0, w = 0, h = 0;
    std::vector<int> ink;  // row-major
    int at(int x, int y) const {
        if (x < x0 || y < y0 || x >= x0 + w || y >= y0 + h) return 0;
        return ink[static_cast<std::size_t>((y - y0) * w + (x - x0))];
    }
};

GlyphArea draw_glyphs(Window& win) {
    SdlRenderer& r = win.renderer();
    const FontHandle font = r.font(FontId::PIXEL, 16);
    win.begin_frame(BLACK);
    for (const Vec2 at : TEXT_AT) r.draw_text(font, GLYPHS, at, WHITE);
    const Vec2i size = r.measure_text(font, GLYPHS);
    const Vec2 last = TEXT_AT[std::size(TEXT_AT) - 1];
    GlyphArea a{static_cast<int>(TEXT_AT[0].x),
                static_cast<int>(TEXT_AT[0].y),
                static_cast<int>(last.x - TEXT_AT[0].x) + size.x,
                static_cast<int>(last.y - TEXT_AT[0].y) + r.line_height(font),
                {}};
    Readback canvas(r);
    EXPECT_EQ(canvas.width(), Renderer::CANVAS_W) << "the frame is drawn into the canvas";
    for (int y = a.y0; y < a.y0 + a.h; ++y)
        for (int x = a.x0; x < a.x0 + a.w; ++x) a.ink.push_back(ink(canvas.at(x, y)));
    return a;
}

}  // namespace

// At 1280x720 the canvas is filtered down by 2/3. The pixel font's strokes are one pixel thin, so
// sampled by nearest neighbour one canvas row (and column) in three would vanish, taking whole
// bars of "E" and "H" with it. Every pixel inside a one-pixel stroke (a bar one row tall, a stem
// one column wide; the stroke's ends are dimmer) must still show ink on the window pixel its
// centre lands in.
TEST(Present, PixelTextKeepsEveryGlyphRowAtTheDefaultWindow) {
    auto win = open_window(1280, 720);
    if (!win) GTEST_SKIP() << "no display";
    EXPECT_TRUE(win->presentation().filtered());
    const GlyphArea glyphs = draw_glyphs(*win);
    win->compose();
    Readback shown(win->renderer());
    ASSERT_EQ(shown.width(), 1280);

    constexpr int INKED = 128, VISIBLE = 40;  // out of 255; the background is 0
    const double k = 1280.0 / Renderer::CANVAS_W;
    int strokes = 0, lost = 0;
    for (int y = glyphs.y0; y < glyphs.y0 + glyphs.h; ++y)
        for (int x = glyphs.x0; x < glyphs.x0 + glyphs.w; ++x) {
            if (glyphs.at(x, y) < INKED) continue;
            const bool above = glyphs.at(x, y - 1) >= INKED, below = glyphs.at(x, y + 1) >= INKED;
            const bool left = glyphs.at(x - 1, y) >= INKED, right = glyphs.at(x + 1, y) >= INKED;
            const bool in_bar = !above && !below && left && right;
            const bool in_stem = !left && !right && above && below;
            if (!in_bar && !in_stem) continue;
            ++strokes;
            const int shown_ink = ink(shown.at(static_cast<int>((x + 0.5) * k), static_cast<int>((y + 0.5) * k)));
            if (shown_ink < VISIBLE) {
                ++lost;
                ADD_FAILURE() << "canvas pixel " << x << "," << y << " shows only " << shown_ink;
                if (lost > 5) return;
            }
        }
    EXPECT_GE(strokes, 100) << "the glyphs were not drawn";
}

// Windows that hold the canvas show each canvas pixel as an exact k x k block, centred on a black
// border, and the screenshot is the canvas whatever the window's size.
TEST(Present, WholeNumberScalesAreExactNearestBlocks) {
    struct Case {
        int w, h;
        int scale;
        Vec2i offset;
    };
    const Case cases[] = {
        {.w = 1920, .h = 1080, .scale = 1, .offset = {0, 0}},
        {.w = 2000, .h = 1200, .scale = 1, .offset = {40, 60}},
        {.w = 3840, .h = 2160, .scale = 2, .offset = {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        auto win = open_window(c.w, c.h);
        if (!win) GTEST_SKIP() << "no display";
        const Presentation p = win->presentation();
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.offset, c.offset);
        const GlyphArea glyphs = draw_glyphs(*win);
        win->compose();
        Readback shown(win->renderer());
        ASSERT_EQ(shown.width(), c.w);
        int mismatches = 0;
        for (int y = glyphs.y0; y < glyphs.y0 + glyphs.h; ++y)
            for (int x = glyphs.x0; x < glyphs.x0 + glyphs.w; ++x)
                for (int d = 0; d < c.scale * c.scale; ++d) {
                    const int wx = c.offset.x + x * c.scale + d % c.scale, wy = c.offset.y + y * c.scale + d / c.scale;
                    mismatches += ink(shown.at(wx, wy)) != glyphs.at(x, y);
                }
        EXPECT_EQ(mismatches, 0);
        if (c.offset.x > 0) {
            EXPECT_EQ(ink(shown.at(c.offset.x - 1, c.offset.y + 300)), 0) << "the border is black";
        }

        const std::string file =
            (std::filesystem::temp_directory_path() / ("ember_present_" + std::to_string(::getpid()) + ".png"))
                .string();
        ASSERT_TRUE(win->save_screenshot(file));
        SDL_Surface* s = IMG_Load(file.c_str());
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->w, Renderer::CANVAS_W);
        EXPECT_EQ(s->h, Renderer::CANVAS_H);
        SDL_FreeSurface(s);
        std::filesystem::remove(file);
    }
}

// A pointer on the window lands where the canvas is shown.
TEST(Present, PointerPositionsMapThroughTheWindowsPresentation) {
    auto win = open_window(1280, 720);
    if (!win) GTEST_SKIP() << "no display";
    EXPECT_EQ(win->window_to_canvas(640, 360), (Vec2{960, 540}));
    EXPECT_EQ(win->window_to_canvas(0, 0), (Vec2{0, 0}));
    SDL_SetWindowSize(win->sdl_window(), 2000, 1200);
    EXPECT_EQ(win->window_to_canvas(40, 60), (Vec2{0, 0})) << "after a resize the border is left out";
}

// The platform's window mode is the window's, and survives only in memory.
TEST(Present, PlatformSwitchesTheWindowMode) {
    auto win = open_window(1280, 720);
    if (!win) GTEST_SKIP() << "no display";
    SdlPlatform platform(*win);
    EXPECT_EQ(platform.window_mode(), WindowMode::WINDOWED);
    platform.set_window_mode(WindowMode::FULLSCREEN);
    EXPECT_EQ(platform.window_mode(), WindowMode::FULLSCREEN);
    EXPECT_EQ(win->mode(), WindowMode::FULLSCREEN);
    platform.set_window_mode(WindowMode::WINDOWED);
    EXPECT_EQ(win->mode(), WindowMode::WINDOWED);
    EXPECT_FALSE(platform.is_mobile());
}
