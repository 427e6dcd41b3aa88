// What the canvas walk puts on a real window: clips.
#include <gtest/gtest.h>

#include "engine/screen_effects.hpp"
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
