// Frame drawing costs: sprites through the canvas walk, and palette switches.
#include <SDL.h>
#include <SDL_image.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/canvas.hpp"
#include "engine/label.hpp"
#include "engine/media/window.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"

using namespace eng;
namespace fs = std::filesystem;

namespace {

// A scratch res/ folder of grey three-tone pictures.
struct Pictures {
    // The process id in the name keeps two runs at the same time out of each other's folder, which
    // matters because the destructor deletes the whole folder.
    fs::path dir = fs::temp_directory_path() / ("ember_render_bench_" + std::to_string(::getpid()));
    explicit Pictures(int count, int size = 68) {
        fs::create_directories(dir);
        for (int i = 0; i < count; ++i) {
            SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, size, size, 32, SDL_PIXELFORMAT_RGBA32);
            auto* px = static_cast<Uint8*>(s->pixels);
            for (int p = 0; p < size * size; ++p) {
                // Tones are 64, 128 or 192, and the picture's index shifts the pattern: pixel 0 is
                // 64 in p0, 128 in p1 and 192 in p2, then p3 repeats p0's pixels under its own
                // file name.
                const Uint8 tone = static_cast<Uint8>(64 * (1 + (p + i) % 3));
                px[p * 4 + 0] = px[p * 4 + 1] = px[p * 4 + 2] = tone;
                // Every seventh pixel is fully transparent, so the pictures are not plain opaque
                // blocks.
                px[p * 4 + 3] = (p % 7 == 0) ? 0 : 255;
            }
            IMG_SavePNG(s, (dir / ("p" + std::to_string(i) + ".png")).string().c_str());
            SDL_FreeSurface(s);
        }
    }
    ~Pictures() { fs::remove_all(dir); }
};

// Returns null when no window can be opened; callers must check before they touch the renderer.
std::unique_ptr<Window> open_window(bool software) {
    WindowOptions o = WindowOptions::offscreen();
    o.software = software;
    return Window::open(o);
}

void draw_sprites(benchmark::State& st, bool software, int labels = 0) {
    auto win = open_window(software);
    if (!win) {
        st.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    // Lives until the function returns, so the files stay on disk for the whole timed loop.
    Pictures pics(16);
    win->renderer().set_res_root(pics.dir.string());
    SceneTree tree;
    for (int i = 0; i < 2000; ++i) {
        auto* s = tree.root()->add<Sprite>("S");
        // Sprites next to each other in the tree always name different pictures, so no two in a
        // row share a texture.
        s->set_texture("p" + std::to_string(i % 16) + ".png");
        // Spreads the sprites without randomness, so each run draws the same frame. Sprite 100
        // lands at x 3700 % 1900 = 1800, y 5300 % 1060 = 0. The pairs repeat after 1900 sprites,
        // so the last 100 sit exactly on the first 100.
        s->set_position({static_cast<float>((i * 37) % 1900), static_cast<float>((i * 53) % 1060)});
    }
    for (int i = 0; i < labels; ++i) {
        auto* l = tree.root()->add<Label>("L");
        // Four columns; 40 labels fill ten rows, the last from y 940 to 1030, still on the canvas.
        l->set_position({static_cast<float>(40 + (i % 4) * 460), static_cast<float>(40 + (i / 4) * 100)});
        l->set_size({440, 90});
        l->set_autowrap(true);
        l->set_font(FontFace::system(FontId::SANS_BOLD));
        l->set_font_size(24);
        l->set_text("Gold: " + std::to_string(100 + i));
    }
    Canvas canvas;
    for (auto _ : st) {
        win->begin_frame(Color{0, 0, 0, 1});
        canvas.draw(tree.root(), win->renderer());
        // SDL may queue draw commands, so the flush puts their execution inside the timed
        // iteration.
        SDL_RenderFlush(win->renderer().sdl());
    }
    // The window is new to this call, so its running total needs no starting value subtracted.
    st.counters["draw_calls_per_frame"] = static_cast<double>(win->renderer().draw_calls()) /
                                          static_cast<double>(std::max<std::int64_t>(1, st.iterations()));
}

}  // namespace

static void BM_Draw2000SpritesSoftware(benchmark::State& st) { draw_sprites(st, true); }
BENCHMARK(BM_Draw2000SpritesSoftware)->Unit(benchmark::kMillisecond);

static void BM_Draw2000SpritesHardware(benchmark::State& st) { draw_sprites(st, false); }
BENCHMARK(BM_Draw2000SpritesHardware)->Unit(benchmark::kMillisecond);

// The frame the figures are quoted for: 2,000 sprites and 40 labels on a 1920x1080 canvas.
static void BM_Draw2000SpritesAnd40LabelsSoftware(benchmark::State& st) { draw_sprites(st, true, 40); }
BENCHMARK(BM_Draw2000SpritesAnd40LabelsSoftware)->Unit(benchmark::kMillisecond);

static void BM_Draw2000SpritesAnd40LabelsHardware(benchmark::State& st) { draw_sprites(st, false, 40); }
BENCHMARK(BM_Draw2000SpritesAnd40LabelsHardware)->Unit(benchmark::kMillisecond);

static void BM_PaletteSwitch200Textures(benchmark::State& st) {
    auto win = open_window(true);
    if (!win) {
        st.SkipWithError("no display (run under xvfb-run)");
        return;
    }
    Pictures pics(200);
    SdlRenderer& r = win->renderer();
    r.set_res_root(pics.dir.string());
    // Requesting and building all 200 textures before the loop keeps first-time work out of the
    // timing.
    for (int i = 0; i < 200; ++i) r.texture("p" + std::to_string(i) + ".png");
    r.rebuild_all();
    int flip = 0;
    for (auto _ : st) {
        Palette p;
        // Red goes 0.1, 0.2, 0.1 and so on, so each iteration sets a palette different from the
        // last.
        p.low = Color{flip ? 0.2f : 0.1f, 0.1f, 0.1f, 1};
        flip ^= 1;
        r.set_palette(p);
        benchmark::DoNotOptimize(r.rebuild_all());
    }
}
BENCHMARK(BM_PaletteSwitch200Textures)->Unit(benchmark::kMillisecond);
