/*
 * Draws pictures, sprites, viewports and a screen wipe into a hidden window and checks single
 * pixels of the result. Most tests follow one path: build a small scene, set the palette, clear
 * with begin_frame, draw the tree through a Canvas, then take a Readback. The readback has to come
 * after the drawing it checks, so a test with a second frame takes a second one. The fixture
 * supplies the window and a temporary resource folder, into which tests write the small grey
 * picture whose tones the palette turns into colours.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>

#include "engine/canvas.hpp"
#include "engine/console.hpp"
#include "engine/media/sdl_system_pointer.hpp"
#include "engine/media/window.hpp"
#include "engine/scene_tree.hpp"
#include "support/window_readback.hpp"

using namespace eng;
using test_support::Readback;
namespace fs = std::filesystem;

namespace {
// Draws one texture at its position, scaled, the way sprites will.
struct Picture : Node2D {
    // Has to be set by the test from the renderer's texture() before the first draw.
    TextureId tex = NO_TEXTURE;
    Vec2 size{};
    using Node2D::Node2D;
    void draw(Renderer& r, const Transform2& xf, Color m) override {
        // The empty source rectangle stands for the whole picture. The target is the item's own
        // rectangle put through its transform: size 2x1 at (100, 100) with scale 40 covers x 100
        // to 179 and y 100 to 139.
        r.draw_texture(tex, Rect2{}, xf.apply(Rect2{{0, 0}, size}), m);
    }
};

// Tests that find no display are skipped in SetUp, so their bodies can use win without checking
// it.
struct WindowTest : ::testing::Test {
    std::unique_ptr<Window> win;
    fs::path dir;
    void SetUp() override {
        dir = fs::temp_directory_path() / ("ember_window_test_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        win = Window::open(WindowOptions::offscreen());
        if (!win) GTEST_SKIP() << "no display";
        win->renderer().set_res_root(dir.string());
    }
    void TearDown() override {
        // The window is closed before the folder it uses as resource root is deleted.
        win.reset();
        fs::remove_all(dir);
    }
    // A 2x1 grey picture: dark on the left, light on the right.
    void write_two_tone(const std::string& name) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, 2, 1, 32, SDL_PIXELFORMAT_RGBA32);
        auto* px = static_cast<Uint8*>(s->pixels);
        // Two RGBA pixels, 64 and 192 grey, both opaque. With the palettes used here the dark one
        // takes the first colour and the light one the third. The picture has a single row, so the
        // eight bytes can be copied without regard to the row pitch.
        const Uint8 v[8] = {64, 64, 64, 255, 192, 192, 192, 255};
        std::copy(v, v + 8, px);
        IMG_SavePNG(s, (dir / name).string().c_str());
        SDL_FreeSurface(s);
    }
};
}  // namespace

TEST_F(WindowTest, PaletteColoursAndNearestScaling) {
    write_two_tone("tones.png");
    SceneTree tree;
    auto* pic = tree.root()->add<Picture>("Pic");
    Palette p{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}};
    win->renderer().set_palette(p);
    pic->tex = win->renderer().texture("tones.png");
    pic->size = {2, 1};
    pic->set_position({100, 100});
    pic->set_scale({40, 40});  // each texel becomes a 40x40 block with hard edges
    Canvas canvas;
    win->begin_frame(Color{0, 0, 0, 1});
    canvas.draw(tree.root(), win->renderer());
    Readback rb(win->renderer());
    // The dark texel fills 100 to 139 in both directions and the light one starts at x 140. (139,
    // 139) is the dark block's last pixel, where smooth scaling would mix in the neighbour.
    SDL_Color left = rb.at(101, 101), left_edge = rb.at(139, 139), right = rb.at(141, 101);
    EXPECT_EQ((int)left.r, 255);
    EXPECT_EQ((int)left.b, 0);
    EXPECT_EQ((int)left_edge.r, 255) << "no blending at the texel edge";
    EXPECT_EQ((int)right.b, 255);
    EXPECT_EQ((int)right.r, 0);

    // A new palette rebuilds the same texture with the new colours.
    win->renderer().set_palette(Palette{{0, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}});
    // pic->tex is not fetched again: the id handed out under the old palette must stay valid and
    // show the new colours.
    win->begin_frame(Color{0, 0, 0, 1});
    canvas.draw(tree.root(), win->renderer());
    Readback rb2(win->renderer());
    EXPECT_EQ((int)rb2.at(101, 101).g, 255);
    EXPECT_EQ((int)rb2.at(101, 101).r, 0);
    EXPECT_EQ((int)rb2.at(141, 101).r, 255);
}

TEST_F(WindowTest, MissingPictureIsReportedAndShownMagenta) {
    // Capturing starts before the texture is requested, because the message is written during that
    // call.
    ConsoleCapture cap;
    TextureId t = win->renderer().texture("nope/missing.png");
    EXPECT_TRUE(cap.contains("nope/missing.png"));
    EXPECT_EQ(win->renderer().texture_size(t), (Vec2i{16, 16}));
    win->begin_frame(Color{0, 0, 0, 1});
    win->renderer().draw_texture(t, Rect2{}, Rect2{{0, 0}, {16, 16}}, Color{});
    Readback rb(win->renderer());
    EXPECT_EQ((int)rb.at(5, 5).r, 255);
    EXPECT_EQ((int)rb.at(5, 5).g, 0);
    EXPECT_EQ((int)rb.at(5, 5).b, 255);
}

TEST_F(WindowTest, ScreenshotWritesPng) {
    win->begin_frame(Color{0, 0, 1, 1});
    std::string file = (dir / "shot.png").string();
    // ASSERT, because loading the file back makes no sense if it was not written.
    ASSERT_TRUE(win->renderer().save_screenshot(file));
    SDL_Surface* s = IMG_Load(file.c_str());
    ASSERT_NE(s, nullptr);
    EXPECT_GT(s->w, 0);
    SDL_FreeSurface(s);
}

#include "engine/sprite.hpp"
#include "engine/viewport.hpp"

TEST_F(WindowTest, ViewportRendersItsSubtreeForAnotherItemToShow) {
    write_two_tone("tones.png");
    SceneTree tree;
    // The view is 200x100 and the picture inside it 100x50, which leaves the right half of the
    // view empty for the last probe.
    auto* vp = tree.root()->add<Viewport>("View", Vec2i{200, 100});
    auto* inside = vp->add<Picture>("Inside");
    inside->tex = win->renderer().texture("tones.png");
    inside->size = {2, 1};
    inside->set_scale({50, 50});
    auto* cam = vp->add<Camera2D>("Cam");
    cam->set_position({100, 50});  // centred on the view: the picture stays where it is
    vp->set_camera(cam);
    auto* shown = tree.root()->add<ViewportSprite>("Shown");
    shown->set_viewport(vp);
    shown->set_position({300, 300});
    win->renderer().set_palette(Palette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    Canvas canvas;
    win->begin_frame(Color{0, 0, 0, 1});
    // Has to run before the canvas draws, since the ViewportSprite shows what this pass has
    // rendered.
    Viewport::render_all(tree, win->renderer());
    canvas.draw(tree.root(), win->renderer());
    Readback rb(win->renderer());
    // Screen x minus 300 gives the place in the view: 310 is 10, in the dark texel (0 to 49); 360
    // is 60, in the light one; 450 is 150, past the picture's 100 px.
    EXPECT_EQ((int)rb.at(310, 310).r, 255);   // the dark texel, through the viewport
    EXPECT_EQ((int)rb.at(360, 310).b, 255);   // the light one
    EXPECT_EQ((int)rb.at(10, 10).r, 0);       // the viewport's subtree is not drawn on the screen itself
    EXPECT_EQ((int)rb.at(450, 310).r, 0);     // outside the picture inside the view: transparent
}

TEST_F(WindowTest, AuthoredSpriteUsesThePaletteTones) {
    // Replaces the temporary folder from SetUp, as this test reads the game's own artwork.
    win->renderer().set_res_root(EMBER_RES_DIR);
    SceneTree tree;
    auto* s = tree.root()->add<Sprite>("Floor");
    s->set_texture("Dungeons/Tiles/floor.png");
    // With its top left corner at the origin and no scaling, texture pixel (x, y) lands on screen
    // pixel (x, y).
    s->set_centered(false);
    win->renderer().set_palette(Palette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});
    Canvas canvas;
    win->begin_frame(Color{1, 1, 1, 1});
    canvas.draw(tree.root(), win->renderer());
    Readback rb(win->renderer());
    Vec2i size = win->renderer().texture_size(win->renderer().texture("Dungeons/Tiles/floor.png"));
    // An empty size would let the loops below pass without looking at a pixel.
    ASSERT_GT(size.x, 0);
    // Every drawn pixel is one of the palette's three colours (or the white background where clear).
    for (int y = 0; y < size.y; ++y)
        for (int x = 0; x < size.x; ++x) {
            SDL_Color c = rb.at(x, y);
            // Counts full channels: a pure palette colour gives 1 and the white background 3. A
            // blend such as (128, 128, 0) gives 0, and the magenta of a missing picture gives 2,
            // so both fail.
            const int lit = (c.r == 255) + (c.g == 255) + (c.b == 255);
            ASSERT_TRUE(lit == 1 || lit == 3) << x << "," << y;
        }
}

#include "engine/screen_effects.hpp"

TEST_F(WindowTest, CircleWipeCoversAllButItsHole) {
    SceneTree tree;
    auto* wipe = tree.root()->add<CircleWipeRect>("Wipe");
    // The probes lie 150 px and 260 px from this centre, on either side of the 200 px radius.
    wipe->set_centre({960, 540});
    wipe->set_radius(200);
    Canvas canvas;
    win->begin_frame(Color{1, 1, 1, 1});
    canvas.draw(tree.root(), win->renderer());
    Readback rb(win->renderer());
    EXPECT_EQ((int)rb.at(960, 540).r, 255);  // inside the hole: the white screen
    EXPECT_EQ((int)rb.at(960 + 150, 540).r, 255);
    EXPECT_EQ((int)rb.at(960 + 260, 540).r, 0);  // outside: covered
    EXPECT_EQ((int)rb.at(5, 5).r, 0);
    EXPECT_EQ((int)rb.at(1915, 1075).r, 0);
    wipe->set_radius(0);
    win->begin_frame(Color{1, 1, 1, 1});
    canvas.draw(tree.root(), win->renderer());
    // At radius 0 even the centre is covered, so the wipe closes completely.
    EXPECT_EQ((int)Readback(win->renderer()).at(960, 540).r, 0);
    // full_radius() must open the hole far enough to clear the screen's corners, here checked near
    // the top left.
    wipe->set_radius(wipe->full_radius());
    win->begin_frame(Color{1, 1, 1, 1});
    canvas.draw(tree.root(), win->renderer());
    EXPECT_EQ((int)Readback(win->renderer()).at(5, 5).r, 255);
}

// Both sprites use the same picture in the same frame, so a recoloured texture shared between the
// two palettes would show up as a wrong colour in one of them.
TEST_F(WindowTest, ItemsDrawWithTheirOwnOrInheritedPaletteInOneFrame) {
    write_two_tone("tones.png");
    SceneTree tree;
    win->renderer().set_palette(Palette{{1, 0, 0, 1}, {0, 1, 0, 1}, {0, 0, 1, 1}});  // game-wide
    // Scaled by 20, each texel is a 20x20 block, so a probe 5 px in from a sprite's corner reads
    // its dark texel.
    auto add_sprite = [&](Node* parent, Vec2 at) {
        auto* s = parent->add<Sprite>("S");
        s->set_texture("tones.png");
        s->set_centered(false);
        s->set_position(at);
        s->set_scale({20, 20});
        return s;
    };
    add_sprite(tree.root(), {0, 0});
    auto* panel = tree.root()->add<Node2D>("Panel");
    // The material is attached before material() is used to reach it. The panel draws no picture
    // itself; its palette shows through the child sprite.
    panel->set_material(std::make_shared<Material>());
    panel->material()->set_palette(Palette{{0, 1, 1, 1}, {0, 1, 0, 1}, {1, 1, 0, 1}});  // the panel's "inactive" look
    add_sprite(panel, {100, 0});
    Canvas canvas;
    win->begin_frame(Color{0, 0, 0, 1});
    canvas.draw(tree.root(), win->renderer());
    Readback rb(win->renderer());
    SDL_Color game_wide = rb.at(5, 5), own = rb.at(105, 5);
    EXPECT_EQ((int)game_wide.r, 255);
    EXPECT_EQ((int)game_wide.g, 0);
    EXPECT_EQ((int)own.r, 0);  // the child inherits the panel's low colour, cyan
    EXPECT_EQ((int)own.g, 255);
    EXPECT_EQ((int)own.b, 255);
}

// Hiding comes first and showing last, so the test ends with the pointer visible.
TEST_F(WindowTest, SystemPointerHidesAndShowsAgain) {
    SdlSystemPointer pointer;
    pointer.set_visible(false);
    EXPECT_FALSE(pointer.is_visible());
    pointer.set_visible(true);
    EXPECT_TRUE(pointer.is_visible());
}
