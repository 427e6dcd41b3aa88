/*
 * Checks how a fixed canvas is placed in a window of some other size, how large the first window
 * should be, and how pointer positions are carried back to the canvas. The pointer tests build
 * their mapping from the same fit that the first test checks, so a wrong offset or scale there
 * shows up in both.
 */
#include "engine/presentation.hpp"

#include <gtest/gtest.h>

using namespace eng;

namespace {
// The expected numbers in the tables below are worked out from this size, so changing it means
// working them out again.
constexpr Vec2i CANVAS{1920, 1080};
}

TEST(Presentation, WholeNumberScalesWhereTheWindowHoldsTheCanvasFilteredBelow) {
    struct Case {
        const char* name;
        Vec2i output;
        int scale;  // 0: filtered
        Vec2i offset, size;
    };
    // The scale is the largest whole number that fits both ways, and the rest is split evenly into
    // borders. For 3840x2000 the width would allow 2 but the height only 1, giving offsets (3840 -
    // 1920) / 2 = 960 and (2000 - 1080) / 2 = 460. Below 1x the picture shrinks in proportion:
    // 1000 wide gives 562.5 rows, rounded to 563, and the 437 rows left give an offset of 218.
    const Case cases[] = {
        {.name = "exactly 1x", .output = {1920, 1080}, .scale = 1, .offset = {0, 0}, .size = {1920, 1080}},
        {.name = "1x with a border", .output = {2000, 1200}, .scale = 1, .offset = {40, 60}, .size = {1920, 1080}},
        {.name = "taller than 2x is wide",
         .output = {3840, 2000},
         .scale = 1,
         .offset = {960, 460},
         .size = {1920, 1080}},
        {.name = "exactly 2x", .output = {3840, 2160}, .scale = 2, .offset = {0, 0}, .size = {3840, 2160}},
        {.name = "3x on a wide screen", .output = {6000, 3300}, .scale = 3, .offset = {120, 30}, .size = {5760, 3240}},
        {.name = "the default 1280x720", .output = {1280, 720}, .scale = 0, .offset = {0, 0}, .size = {1280, 720}},
        {.name = "small and square", .output = {1000, 1000}, .scale = 0, .offset = {0, 218}, .size = {1000, 563}},
        {.name = "short and wide", .output = {1920, 900}, .scale = 0, .offset = {160, 0}, .size = {1600, 900}},
        {.name = "minimised", .output = {0, 0}, .scale = 0, .offset = {0, 0}, .size = {0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Presentation p = Presentation::fit(c.output, CANVAS);
        EXPECT_EQ(p.scale, c.scale);
        EXPECT_EQ(p.filtered(), c.scale == 0);
        EXPECT_EQ(p.offset, c.offset);
        EXPECT_EQ(p.size, c.size);
    }
}

TEST(Presentation, DefaultWindowIsTheLargestWholeMultipleThatFitsElseTheLargest16By9) {
    struct Case {
        Vec2i usable, expect;
    };
    // A whole multiple wins even when a larger 16:9 window would fit: 3840x2100 is too low for
    // 2160 rows, so it gets 1920x1080. Under 1x the tighter side decides and fractions are
    // dropped: 1040 * 16 / 9 is 1848.9, so the width is 1848.
    const Case cases[] = {
        {.usable = {2560, 1400}, .expect = {1920, 1080}}, {.usable = {3840, 2160}, .expect = {3840, 2160}},
        {.usable = {3840, 2100}, .expect = {1920, 1080}}, {.usable = {1920, 1080}, .expect = {1920, 1080}},
        {.usable = {1920, 1040}, .expect = {1848, 1040}},  // a panel takes 40 rows: 1x no longer fits
        {.usable = {1366, 728}, .expect = {1294, 728}},   {.usable = {1280, 1024}, .expect = {1280, 720}},
        {.usable = {0, 0}, .expect = {1920, 1080}},  // the desktop gave no figures
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.usable.x << "x" << c.usable.y);
        const Vec2i size = default_window_size(c.usable, CANVAS);
        EXPECT_EQ(size, c.expect);
        // With no usable size the result falls back to the canvas size, which is larger than 0x0,
        // so the upper bounds apply only to real figures.
        if (c.usable.x > 0) {
            EXPECT_LE(size.x, c.usable.x);
            EXPECT_LE(size.y, c.usable.y);
        }
    }
}

TEST(Presentation, PointerPositionsMapFromWindowCoordinatesToTheCanvas) {
    struct Case {
        const char* name;
        Vec2 window;
        Vec2i output;
        Vec2 at, expect;
    };
    // A position is scaled from window to output pixels, moved by the picture's offset and divided
    // by its scale. In the dense row, 160 * 2 = 320 is just where the picture starts, (2560 -
    // 1920) / 2, so the result is 0. Positions on the border are not clamped and come out negative
    // or past the canvas.
    const Case cases[] = {
        {.name = "filtered", .window = {1280, 720}, .output = {1280, 720}, .at = {640, 360}, .expect = {960, 540}},
        {.name = "bordered 1x", .window = {2000, 1200}, .output = {2000, 1200}, .at = {41, 61}, .expect = {1, 1}},
        {.name = "2x",
         .window = {3840, 2160},
         .output = {3840, 2160},
         .at = {3839, 2159},
         .expect = {1919.5f, 1079.5f}},
        // A high-density display: window coordinates are half the drawable's pixels.
        {.name = "dense 1x", .window = {1280, 720}, .output = {2560, 1440}, .at = {160, 90}, .expect = {0, 0}},
        {.name = "on the border", .window = {2000, 1200}, .output = {2000, 1200}, .at = {0, 0}, .expect = {-40, -60}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const PointerMapping m{c.window, c.output, Presentation::fit(c.output, CANVAS)};
        EXPECT_EQ(m.window_to_canvas(c.at), c.expect);
        // The same point given as fractions of the window must land on the same canvas position.
        EXPECT_EQ(m.normalised_to_canvas({c.at.x / c.window.x, c.at.y / c.window.y}), c.expect);
    }
    const PointerMapping dense{{1280, 720}, {2560, 1440}, Presentation::fit({2560, 1440}, CANVAS)};
    // A movement has no origin, so only the scaling applies and the border offset must stay out of
    // it: 10 * 2 = 20 and -5 * 2 = -10.
    EXPECT_EQ(dense.window_delta_to_canvas({10, -5}), (Vec2{20, -10}));
    EXPECT_EQ(PointerMapping::canvas_sized(CANVAS).window_to_canvas({12, 34}), (Vec2{12, 34}));
}
