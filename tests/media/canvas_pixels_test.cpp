// What the canvas walk puts on a real window: clips, materials, canvas tints, cameras per view.
#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "engine/screen_effects.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/viewport.hpp"
#include "pixels_fixture.hpp"

using namespace eng;
using pixels_test::UiPixels;

namespace {

constexpr Color WHITE{1, 1, 1, 1}, RED{1, 0, 0, 1}, GREEN{0, 1, 0, 1}, BLUE{0, 0, 1, 1};

ColorRect* add_rect(Node* parent, Rect2 r, Color c) {
    auto* rect = parent->add<ColorRect>("Rect", c);
    rect->set_rect(r);
    return rect;
}

// Draws into a render target of its own (as a light mask does), then on where it was: a red bar
// from (160, 60) down to (180, 360).
struct TargetPainter : CanvasItem {
    using CanvasItem::CanvasItem;
    TextureId target = NO_TEXTURE;
    void draw(Renderer& r, const Transform2&, Color) override {
        if (target == NO_TEXTURE) target = r.create_target(40, 40);
        r.push_target(target);
        r.fill_rect(Rect2{{0, 0}, {40, 40}}, BLUE);
        r.pop_target();
        r.fill_rect(Rect2{{160, 60}, {20, 300}}, RED);
    }
};

// Shows a texture made elsewhere.
struct TextureShow : Node2D {
    using Node2D::Node2D;
    const TargetPainter* from = nullptr;
    void draw(Renderer& r, const Transform2& xf, Color m) override {
        r.draw_texture(from->target, Rect2{}, xf.apply(Rect2{{0, 0}, {40, 40}}), m);
    }
};

}  // namespace

using CanvasPixels = UiPixels;

TEST_F(CanvasPixels, ClippedChildrenShowOnlyInsideTheirClipsNestedAndAroundTargetsAndWipes) {
    // Drawn into a view of its own and shown at the origin, so the painter's target is nested.
    auto* view = tree.root()->add<Viewport>("View", Vec2i{400, 300});
    tree.root()->add<ViewportSprite>("ViewShown")->set_viewport(view);
    auto* panel = add_rect(view, {{100, 100}, {200, 100}}, Color{0, 0, 0, 0});
    panel->set_clip_contents(true);
    add_rect(panel, {{-50, -50}, {400, 300}}, RED);  // spills out on every side
    auto* inner = panel->add<Control>("Inner");
    inner->set_rect({{150, 50}, {200, 200}});
    inner->set_clip_contents(true);
    add_rect(inner, {{0, 0}, {300, 300}}, GREEN);
    // A target pushed and popped inside the panel keeps neither its own clip nor loses the panel's.
    auto* painter = panel->add<TargetPainter>("Painter");
    // A wipe inside the panel covers the panel only, and what follows it is still cut.
    auto* wipe = panel->add<CircleWipeRect>("Wipe");
    wipe->set_colour(WHITE);
    wipe->set_centre({960, 540});
    wipe->set_radius(1);  // a ring: it sets a clip of its own for the moment it draws
    add_rect(panel, {{90, -40}, {20, 300}}, BLUE);
    auto* shown = tree.root()->add<TextureShow>("Shown");
    shown->from = painter;
    shown->set_position({500, 500});
    Viewport::render_all(tree, win->renderer());
    render();

    struct Probe {
        int x, y;
        const char* want;
    };
    const Probe probes[] = {
        {.x = 60, .y = 120, .want = "black"},    // left of the panel: the red spill is cut
        {.x = 120, .y = 90, .want = "black"},    // above
        {.x = 120, .y = 250, .want = "black"},   // below
        {.x = 260, .y = 160, .want = "255,255,255"},  // the wipe covers inside the panel (and the green)
        {.x = 310, .y = 160, .want = "black"},   // the wipe stops at the panel's edge
        {.x = 170, .y = 90, .want = "black"},    // the red drawn after the target is still cut
        {.x = 200, .y = 90, .want = "black"},    // the blue drawn after the wipe is still cut
        {.x = 200, .y = 150, .want = "blue"},
        {.x = 501, .y = 501, .want = "blue"},    // the target was filled whole: it started unclipped
        {.x = 538, .y = 538, .want = "blue"},
    };
    for (const Probe& p : probes) EXPECT_EQ(colour_at(p.x, p.y), p.want) << p.x << "," << p.y;

    // Without the wipe: the nested clip shows green only where both clips overlap.
    wipe->hide();
    Viewport::render_all(tree, win->renderer());
    render();
    EXPECT_EQ(colour_at(260, 160), "green");
    EXPECT_EQ(colour_at(251, 199), "green");
    EXPECT_EQ(colour_at(249, 160), "red") << "left of the inner clip: the panel's red";
    EXPECT_EQ(colour_at(260, 201), "black") << "below the panel, though inside the inner control";
}

TEST_F(CanvasPixels, AMaterialsColoursShowNextFrameAndASetSeenBeforeBuildsNothing) {
    write_png("tones.png", 2, 1, {pixels_test::DARK, pixels_test::LIGHT});
    auto* picture = tree.root()->add<Sprite>("Picture");
    picture->set_texture("tones.png");
    picture->set_centered(false);
    picture->set_scale({20, 20});
    auto mat = std::make_shared<Material>();
    picture->set_material(mat);
    const Palette a{RED, GREEN, BLUE}, b{GREEN, BLUE, RED};
    SdlRenderer& r = win->renderer();
    struct Case {
        const char* what;
        std::function<void()> set;
        const char* dark;
        const char* light;
        std::size_t builds;
    };
    const Case cases[] = {
        {.what = "first colours", .set = [&] { mat->set_palette(a); }, .dark = "red", .light = "blue", .builds = 1},
        {.what = "other colours", .set = [&] { mat->set_palette(b); }, .dark = "green", .light = "red", .builds = 1},
        {.what = "the first again", .set = [&] { mat->set_palette(a); }, .dark = "red", .light = "blue", .builds = 0},
        {.what = "dimmed", .set = [&] { mat->set_parameter("enabled", true); }, .dark = "red", .light = "green",
         .builds = 1},
        {.what = "undimmed", .set = [&] { mat->set_parameter("enabled", false); }, .dark = "red", .light = "blue",
         .builds = 0},
        {.what = "dimmed again", .set = [&] { mat->set_parameter("enabled", true); }, .dark = "red", .light = "green",
         .builds = 0},
    };
    for (const Case& c : cases) {
        c.set();
        const std::size_t before = r.texture_builds();
        render();
        EXPECT_EQ(colour_at(5, 5), c.dark) << c.what;
        EXPECT_EQ(colour_at(25, 5), c.light) << c.what;
        EXPECT_EQ(r.texture_builds() - before, c.builds) << c.what;
    }
}

TEST_F(CanvasPixels, ACanvasTintMultipliesWhatIsDrawnOnItsCanvas) {
    add_rect(tree.root(), {{0, 0}, {50, 50}}, WHITE);
    auto* darkness = tree.root()->add<CanvasTint>("Darkness", Color{0.5f, 0.5f, 0.5f, 1});
    auto* hud = tree.root()->add<CanvasLayer>("Hud", 1);
    add_rect(hud, {{100, 0}, {50, 50}}, WHITE);
    render();
    EXPECT_EQ(colour_at(10, 10), "128,128,128");
    EXPECT_EQ(colour_at(110, 10), "255,255,255") << "a layer is a canvas of its own";
    darkness->set_colour({1, 0, 0, 1});
    render();
    EXPECT_EQ(colour_at(10, 10), "red");
}

TEST_F(CanvasPixels, TwoViewportsWithTwoCamerasShowTwoViews) {
    // The same little world twice: red at the origin, green far to the right.
    const auto view_at = [&](float camera_x, Vec2 shown_at) {
        auto* view = tree.root()->add<Viewport>("View", Vec2i{100, 100});
        add_rect(view, {{0, 0}, {50, 50}}, RED);
        add_rect(view, {{1000, 0}, {50, 50}}, GREEN);
        auto* cam = view->add<Camera2D>("Cam");
        cam->set_position({camera_x, 25});
        cam->make_current();
        auto* shown = tree.root()->add<ViewportSprite>("Shown");
        shown->set_viewport(view);
        shown->set_position(shown_at);
    };
    view_at(25, {0, 0});
    view_at(1025, {300, 0});
    Viewport::render_all(tree, win->renderer());
    render();
    EXPECT_EQ(colour_at(50, 50), "red");
    EXPECT_EQ(colour_at(350, 50), "green");
    EXPECT_EQ(colour_at(80, 50), "black") << "right of the red square in the first view";
    EXPECT_EQ(colour_at(320, 50), "black") << "left of the green square in the second";
}
