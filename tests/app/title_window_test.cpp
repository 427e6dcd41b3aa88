// The title screen in a real window: the splash skipped, the canvas read back holds a picture,
// not one flat colour.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <set>

#include "app/app_options.hpp"
#include "support/temp_data_dir.hpp"

namespace {

TEST(TitleWindow, TheTitleScreenIsDrawn) {
    const char* display = std::getenv("DISPLAY");
    if (!display || !*display) GTEST_SKIP() << "no display";
    testing_support::TempDataDir dir;
    app::AppOptions opts;
    opts.data_dir = (dir.path / "data").string();
    opts.script = (dir.path / "skip.txt").string();
    std::ofstream(opts.script) << "0.3 tap interact\n";
    opts.run_for = 1.5;
    opts.screenshot = (dir.path / "title.png").string();
    ASSERT_EQ(app::run_game(opts, [] { return true; }), 0);
    SDL_Surface* shot = IMG_Load(opts.screenshot.c_str());
    ASSERT_NE(shot, nullptr) << IMG_GetError();
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(shot, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(shot);
    ASSERT_NE(rgba, nullptr);
    std::set<std::uint32_t> colours;
    const auto* pixels = static_cast<const std::uint32_t*>(rgba->pixels);
    for (int y = 0; y < rgba->h; y += 8)
        for (int x = 0; x < rgba->w; x += 8) colours.insert(pixels[y * (rgba->pitch / 4) + x]);
    SDL_FreeSurface(rgba);
    // The sky, the stars, the clouds, the window and its buttons and texts.
    EXPECT_GE(colours.size(), 4u);
}

}  // namespace
