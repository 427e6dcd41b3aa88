// The canvas walk, recorded headless: clips, materials, tints, cameras, the draw list kept between
// frames, and tile maps drawing only what shows.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/console.hpp"
#include "engine/label.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/tile_map.hpp"
#include "engine/viewport.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::RecordingRenderer;
using ui_test::UiTest;

namespace {

// Runs the canvas walk by hand against a recorder, so a test can read back what was drawn, where,
// in which order and under which clip. The GUI holds a plain pointer to `rec`, which belongs to
// this fixture, so the destructor takes the pointer back before `rec` is destroyed.
struct CanvasTest : UiTest {
    RecordingRenderer rec;
    CanvasTest() {
        gui().set_renderer(&rec);
        tree.on_draw = nullptr;  // the tests draw themselves, with the fixture's canvas
    }
    ~CanvasTest() override { gui().set_renderer(nullptr); }
    // Layout runs first so that rects set since the last call are in place. The records come back
    // as a copy, which lets a test keep one result and compare it with a later draw.
    std::vector<RecordingRenderer::Draw> draw() {
        gui().update_layout();
        rec.draws.clear();
        canvas.draw(tree.root(), rec);
        return rec.draws;
    }
    // The fill is white, so the colour recorded for it is simply the product of whatever
    // modulates, tints and materials apply. `r` is relative to the parent.
    ColorRect* rect(Node* parent, const char* name, Rect2 r) {
        auto* c = parent->add<ColorRect>(name, Color{1, 1, 1, 1});
        c->set_rect(r);
        return c;
    }
    // The clip in effect when the fill at `at` (canvas pixels) was drawn.
    static std::optional<Rect2> clip_of(const std::vector<RecordingRenderer::Draw>& d, Vec2 at) {
        // Compares positions exactly and takes the first match, so a test that asks for a clip
        // must give its rects distinct positions.
        for (const auto& x : d)
            if (x.what == "fill" && x.dst.position == at) return x.clip;
        // An unclipped fill also yields nullopt, so the explicit failure is what tells "drawn
        // without a clip" from "not drawn at all".
        ADD_FAILURE() << "nothing drawn at " << at.x << "," << at.y;
        return std::nullopt;
    }
};

}  // namespace

TEST_F(CanvasTest, ClipContentsCutsDescendantsToTheControlWithinEveryClipAroundIt) {
    auto* panel = rect(tree.root(), "Panel", {{100, 100}, {200, 100}});
    panel->set_clip_contents(true);
    rect(panel, "Inside", {{10, 10}, {500, 500}});
    // Lands at (250, 150) and would reach (550, 450), but the panel ends at (300, 200). Only 50x50
    // is left for its descendants.
    auto* inner = rect(panel, "Inner", {{150, 50}, {300, 300}});
    inner->set_clip_contents(true);
    rect(inner, "Deep", {{1, 1}, {10, 10}});
    // Drawn after the unclipped sibling below, it keeps the clip of where it sits in the tree.
    auto* raised = rect(panel, "Raised", {{2, 2}, {5, 5}});
    // The raised z puts this item behind "After" in the drawing order, so the panel's clip has to
    // come back on after an unclipped item.
    raised->set_z_index(5);
    rect(tree.root(), "After", {{0, 0}, {10, 10}});
    auto* layer = tree.root()->add<CanvasLayer>("Hud", 1);
    layer->set_offset({1000, 0});
    // The layer's offset moves this to (1010, 20) on the canvas. The clip expected below is in
    // canvas pixels too, not in the layer's own.
    auto* hud_panel = rect(layer, "HudPanel", {{10, 20}, {30, 40}});
    hud_panel->set_clip_contents(true);
    rect(hud_panel, "HudInside", {{3, 3}, {1, 1}});

    const auto d = draw();
    EXPECT_EQ(clip_of(d, {100, 100}), std::nullopt) << "the control's own drawing is not cut";
    EXPECT_EQ(clip_of(d, {110, 110}), (Rect2{{100, 100}, {200, 100}}));
    EXPECT_EQ(clip_of(d, {251, 151}), (Rect2{{250, 150}, {50, 50}})) << "nested: the overlap of both";
    EXPECT_EQ(clip_of(d, {102, 102}), (Rect2{{100, 100}, {200, 100}})) << "sorted later, still clipped";
    EXPECT_EQ(clip_of(d, {0, 0}), std::nullopt) << "a sibling after the panel is not clipped";
    EXPECT_EQ(clip_of(d, {1013, 23}), (Rect2{{1010, 20}, {30, 40}})) << "in a layer: through its transform";
    EXPECT_EQ(d.back().what, "fill");
    EXPECT_EQ(rec.clip(), std::nullopt) << "the canvas leaves the clip as it found it";

    // Nested clips that do not meet leave nothing to draw: the items inside are skipped.
    inner->set_position({250, 50});
    // Inner now starts at x = 350, past the panel's right edge at 300, so the two clips share
    // nothing. Exactly one record goes missing: Deep, which would be at (351, 151). Inner itself
    // is still recorded, since its own drawing is only under the panel's clip.
    const auto hidden = draw();
    EXPECT_EQ(hidden.size(), d.size() - 1);
    for (const auto& x : hidden) EXPECT_NE(x.dst.position, (Vec2{351, 151}));
}

TEST_F(CanvasTest, TheRendererHearsOfAClipOnlyWhenItChanges) {
    auto* panel = rect(tree.root(), "Panel", {{0, 0}, {100, 100}});
    panel->set_clip_contents(true);
    for (int i = 0; i < 5; ++i) rect(panel, "Child", {{static_cast<float>(i), 0}, {1, 1}});
    rect(tree.root(), "Outside", {{200, 0}, {1, 1}});
    // Switches to the fixture's other renderer, which counts clip changes. Its counter keeps
    // running, so the checks compare against the value taken beforehand.
    gui().set_renderer(&renderer);
    const std::uint64_t before = renderer.clip_changes();
    canvas.draw(tree.root(), renderer);
    EXPECT_EQ(renderer.clip_changes() - before, 2u) << "on for the five children, off for the sibling";
    // The first draw ended with the clip off, so a second one needs the same two changes again: 2
    // + 2 = 4.
    canvas.draw(tree.root(), renderer);
    EXPECT_EQ(renderer.clip_changes() - before, 4u);
}

TEST(RendererClip, TargetsAndPushedClipsRestoreTheClipBelow) {
    NullRenderer r;
    r.set_clip(Rect2{{0, 0}, {50, 50}});
    // The screen's clip is set aside here and must not narrow anything drawn to the target. That
    // is why the 100x100 clip pushed next survives whole, although the screen's clip is only
    // 50x50.
    r.push_target(r.create_target(10, 10));
    EXPECT_EQ(r.clip(), std::nullopt) << "a target starts unclipped";
    r.push_clip(Rect2{{5, 5}, {100, 100}});
    EXPECT_EQ(r.clip(), (Rect2{{5, 5}, {100, 100}}));
    // The clip in effect starts at 5 and this one ends at 8, on both axes, so 3x3 remains.
    r.push_clip(Rect2{{0, 0}, {8, 8}});
    EXPECT_EQ(r.clip(), (Rect2{{5, 5}, {3, 3}})) << "a pushed clip narrows the one in effect";
    r.pop_clip();
    r.pop_clip();
    EXPECT_EQ(r.clip(), std::nullopt);
    r.pop_target();
    EXPECT_EQ(r.clip(), (Rect2{{0, 0}, {50, 50}})) << "popping the target brings back the screen's clip";
    r.pop_target();  // one pop too many changes nothing
    r.pop_clip();
    EXPECT_EQ(r.clip(), (Rect2{{0, 0}, {50, 50}}));
}

// ---- the draw list --------------------------------------------------------------------------------

TEST_F(CanvasTest, TheDrawListIsSortedAgainOnlyWhenOrderOrMembershipChanges) {
    auto* a = rect(tree.root(), "A", {{0, 0}, {1, 1}});
    auto* b = rect(tree.root(), "B", {{10, 0}, {1, 1}});
    gui().update_layout();
    // Returns the positions in drawing order and, on request, the stats of that same draw, so
    // order and sort flag can be checked together. It doesn't update the layout as `draw()` does.
    const auto drawn = [&](CanvasDrawStats* stats = nullptr) {
        rec.draws.clear();
        const CanvasDrawStats st = canvas.draw(tree.root(), rec);
        if (stats) *stats = st;
        std::vector<Vec2> at;
        for (const auto& d : rec.draws) at.push_back(d.dst.position);
        return at;
    };
    CanvasDrawStats st;
    EXPECT_EQ(drawn(&st), (std::vector<Vec2>{{0, 0}, {10, 0}}));
    // The first draw has no kept list to reuse, so it has to sort.
    EXPECT_TRUE(st.sorted);
    drawn(&st);
    EXPECT_FALSE(st.sorted) << "nothing changed";

    // `sorts` says whether the change must make the kept list be sorted again. `want` is the
    // drawing order expected afterwards.
    struct Case {
        const char* what;
        std::function<void()> change;
        bool sorts;
        std::vector<Vec2> want;
    };
    // Declared outside the table because two cases share it by reference: one adds the child, a
    // later one frees it.
    Node* extra = nullptr;
    // The cases build on each other, so their order matters: B is red from the second case on, and
    // A stays on top once its z is raised. The last two expect a new sort although the positions
    // come out the same, because a clip or a material changes what the list has to carry.
    const Case cases[] = {
        {.what = "a move", .change = [&] { a->set_position({5, 5}); }, .sorts = false, .want = {{5, 5}, {10, 0}}},
        {.what = "a colour", .change = [&] { b->set_modulate({1, 0, 0, 1}); }, .sorts = false, .want = {{5, 5}, {10, 0}}},
        {.what = "a raised z", .change = [&] { a->set_z_index(1); }, .sorts = true, .want = {{10, 0}, {5, 5}}},
        {.what = "the same z again", .change = [&] { a->set_z_index(1); }, .sorts = false, .want = {{10, 0}, {5, 5}}},
        {.what = "a child added", .change = [&] { extra = rect(b, "C", {{1, 1}, {1, 1}}); }, .sorts = true,
         .want = {{10, 0}, {11, 1}, {5, 5}}},
        {.what = "a hidden item", .change = [&] { b->hide(); }, .sorts = true, .want = {{5, 5}}},
        {.what = "shown again", .change = [&] { b->show(); }, .sorts = true, .want = {{10, 0}, {11, 1}, {5, 5}}},
        {.what = "a child freed", .change = [&] {
             // The free is only queued, so a step has to pass before the node is out of the tree
             // and the draw can show it gone.
             extra->queue_free();
             step();
         },
         .sorts = true, .want = {{10, 0}, {5, 5}}},
        {.what = "a clip", .change = [&] { b->set_clip_contents(true); }, .sorts = true, .want = {{10, 0}, {5, 5}}},
        {.what = "a material", .change = [&] { a->set_material(std::make_shared<Material>()); }, .sorts = true,
         .want = {{10, 0}, {5, 5}}},
    };
    for (const Case& c : cases) {
        c.change();
        EXPECT_EQ(drawn(&st), c.want) << c.what;
        EXPECT_EQ(st.sorted, c.sorts) << c.what;
    }
    // The first record is B, still red from the "a colour" case. That change did not sort the
    // list, yet it shows.
    EXPECT_EQ(rec.draws[0].color, (Color{1, 0, 0, 1})) << "colours are read every frame";
}

TEST_F(CanvasTest, ALayerOrderAndItsVisibilitySortAgain) {
    auto* low = tree.root()->add<CanvasLayer>("Low", 2);
    auto* high = tree.root()->add<CanvasLayer>("High", 3);
    rect(low, "L", {{1, 0}, {1, 1}});
    rect(high, "H", {{2, 0}, {1, 1}});
    EXPECT_EQ(draw()[0].dst.position, (Vec2{1, 0}));
    // Going from 2 to 4 takes Low past High, which sits at 3, so High's rect is now drawn first.
    low->set_layer(4);
    EXPECT_EQ(draw()[0].dst.position, (Vec2{2, 0}));
    high->set_visible(false);
    // Hiding a layer takes its children out of the draw as well; only Low's rect is left.
    EXPECT_EQ(draw().size(), 1u);
    low->set_offset({100, 0});  // read every frame
    EXPECT_EQ(draw()[0].dst.position, (Vec2{101, 0}));
}

// ---- cameras ----------------------------------------------------------------------------------------

TEST_F(CanvasTest, EachViewHasItsOwnCamera) {
    auto* world_cam = tree.root()->add<Camera2D>("WorldCam");
    auto* left = tree.root()->add<Viewport>("Left", Vec2i{200, 100});
    auto* right = tree.root()->add<Viewport>("Right", Vec2i{200, 100});
    auto* left_cam = left->add<Camera2D>("Cam");
    auto* right_cam = right->add<Camera2D>("Cam");
    // All three are made current in turn, and each must stay so: "current" is kept per view, not
    // once for the whole tree.
    world_cam->make_current();
    left_cam->make_current();
    right_cam->make_current();
    EXPECT_TRUE(world_cam->is_current()) << "a viewport's camera does not take the root view's place";
    EXPECT_TRUE(left_cam->is_current());
    EXPECT_TRUE(right_cam->is_current());
    EXPECT_EQ(left->camera(), left_cam);
    EXPECT_EQ(tree.root_camera().get(), world_cam);

    world_cam->set_position({960, 540});  // the view centred on the canvas: nothing moves
    // A camera puts its own position at the middle of its view, here (100, 50) in a 200x100 one.
    // Both rects sit exactly where their camera is, so both come out at (100, 50). Through the
    // other view's camera they would be 2000 pixels off.
    left_cam->set_position({1000, 50});
    right_cam->set_position({-1000, 50});
    auto* in_left = rect(left, "InLeft", {{1000, 50}, {1, 1}});
    auto* in_right = rect(right, "InRight", {{-1000, 50}, {1, 1}});
    auto* in_world = rect(tree.root(), "InWorld", {{960, 540}, {1, 1}});
    gui().update_layout();
    EXPECT_EQ(in_left->canvas_rect().position, (Vec2{100, 50})) << "the left camera centres on its 200x100 view";
    EXPECT_EQ(in_right->canvas_rect().position, (Vec2{100, 50}));
    EXPECT_EQ(in_world->canvas_rect().position, (Vec2{960, 540}));
    rec.draws.clear();
    left->render(rec);
    // Rendering a view draws only its own content, so neither InRight nor InWorld shows up among
    // the records.
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.draws[0].dst.position, (Vec2{100, 50}));

    // A camera that leaves the tree, or is freed, leaves its view without one.
    right_cam->queue_free();
    step();
    EXPECT_EQ(right->camera(), nullptr);
    // Moving the current camera into another view takes it out of the root view, which then has
    // none and draws with nothing shifted.
    world_cam->reparent(left);
    EXPECT_EQ(tree.root_camera().get(), nullptr);
    EXPECT_EQ(in_world->canvas_rect().position, (Vec2{960, 540}));
}

// ---- materials and tints ------------------------------------------------------------------------------

TEST_F(CanvasTest, MaterialsReachChildrenAndApplyTheirParametersAtDrawTime) {
    // Each tone uses a channel of its own, so a mixed-up tone would show at once in the recorded
    // colours.
    const Palette theme{{0.2f, 0, 0, 1}, {0, 0.4f, 0, 1}, {0, 0, 0.6f, 1}};
    auto panel_mat = std::make_shared<Material>();
    panel_mat->set_palette(theme);
    auto* panel = rect(tree.root(), "Panel", {{0, 0}, {100, 100}});
    panel->set_material(panel_mat);
    rect(panel, "Child", {{1, 0}, {1, 1}});
    auto* label = panel->add<Label>("Caption");
    label->set_text("HP");
    label->set_color({0, 1, 1, 0.5f});  // the mid tone, authored in the "swap" colours
    auto* outside = tree.root()->add<Label>("Outside");
    outside->set_text("XP");
    outside->set_color({0, 1, 1, 1});
    auto* own = rect(panel, "Own", {{2, 0}, {1, 1}});
    // An empty material still counts as the item's own and replaces the panel's, so neither the
    // panel's palette nor its dimming reaches this rect.
    own->set_material(std::make_shared<Material>());

    // With `at` left at (-1, -1) any position matches, which suits text looked up by its content.
    // A miss fails the test but returns a blank record, so the checks after it still run.
    const auto find = [](const std::vector<RecordingRenderer::Draw>& d, const std::string& what, Vec2 at = {-1, -1}) {
        for (const auto& x : d)
            if (x.what == what && (at == Vec2{-1, -1} || x.dst.position == at)) return x;
        ADD_FAILURE() << what << " not drawn";
        return RecordingRenderer::Draw{};
    };
    auto d = draw();
    const std::uint32_t themed = find(d, "fill", {0, 0}).colour_set;
    EXPECT_NE(themed, 0u);
    EXPECT_EQ(rec.palette_by_id(themed), theme);
    EXPECT_EQ(find(d, "fill", {1, 0}).colour_set, themed) << "a child draws with its panel's material";
    EXPECT_EQ(find(d, "fill", {2, 0}).colour_set, 0u) << "its own material, without colours: the game-wide palette";
    // The caption's (0, 1, 1) becomes the palette's mid tone (0, 0.4, 0), while its own alpha of
    // 0.5 is kept.
    EXPECT_EQ(find(d, "text:HP").color, (Color{0, 0.4f, 0, 0.5f})) << "text in a tone colour follows the palette";
    EXPECT_EQ(find(d, "text:XP").color, (Color{0, 1, 1, 1})) << "outside any material's colours it stays";

    struct Case {
        const char* what;
        std::function<void()> set;
        Palette colours;
        Color child_colour;
    };
    // Settings carry over from case to case: the second is still "enabled", hence its dimmed
    // palette. The two parameters act apart. "enabled" picks the palette, while the progress
    // scales the fill's colour from 1 down to DIMMED_BRIGHTNESS, so 0.5 lands halfway between.
    const Case cases[] = {
        {.what = "enabled: one tone down", .set = [&] { panel_mat->set_parameter("enabled", true); },
         .colours = theme.dimmed(), .child_colour = {1, 1, 1, 1}},
        {.what = "fully dimmed", .set = [&] { panel_mat->set_parameter("selective_dim_progress", 1.0); },
         .colours = theme.dimmed(),
         .child_colour = {Material::DIMMED_BRIGHTNESS, Material::DIMMED_BRIGHTNESS, Material::DIMMED_BRIGHTNESS, 1}},
        {.what = "half dimmed, enabled off", .set = [&] {
             panel_mat->set_parameter("selective_dim_progress", 0.5);
             panel_mat->set_parameter("enabled", false);
         },
         .colours = theme,
         .child_colour = {1 - (1 - Material::DIMMED_BRIGHTNESS) / 2, 1 - (1 - Material::DIMMED_BRIGHTNESS) / 2,
                          1 - (1 - Material::DIMMED_BRIGHTNESS) / 2, 1}},
    };
    for (const Case& c : cases) {
        c.set();
        d = draw();
        EXPECT_EQ(rec.palette_by_id(find(d, "fill", {1, 0}).colour_set), c.colours) << c.what;
        EXPECT_EQ(find(d, "fill", {1, 0}).color, c.child_colour) << c.what;
        EXPECT_EQ(find(d, "fill", {2, 0}).color, (Color{1, 1, 1, 1})) << c.what << ": an item with its own material";
    }

    ConsoleCapture cap;
    // A number is refused for a colour parameter: the console gets a message and the palette's old
    // value stays.
    panel_mat->set_parameter("low", 0.5);
    EXPECT_TRUE(cap.contains("\"low\" takes a colour"));
    EXPECT_EQ(panel_mat->get_color("low"), theme.low);
}

TEST_F(CanvasTest, APictureOffsetSamplesItFurtherOnAndClearsWhatMovesOff) {
    // The sprite has no real file to measure, so the recorder is told the picture's size. At scale
    // 2 it covers 80x40 on the canvas.
    rec.set_size("face.png", {40, 20});
    auto* face = tree.root()->add<Sprite>("Face");
    face->set_texture("face.png");
    face->set_centered(false);
    face->set_position({100, 100});
    face->set_scale({2, 2});
    face->set_material(std::make_shared<Material>());
    struct Case {
        float x, y;
        bool flip;
        Rect2 src, dst;
    };
    // Offsets are fractions of the picture. 0.25 skips 10 of 40 source pixels, leaving 30, drawn
    // 60 wide. -0.5 keeps the first 20 and starts them 40 canvas pixels further right. Flipped,
    // the gap changes sides, so the 60 wide rest starts at 120 instead of 100. An empty `src`
    // stands for the whole picture.
    const Case cases[] = {
        {.x = 0, .y = 0, .flip = false, .src = {}, .dst = {{100, 100}, {80, 40}}},
        {.x = 0.25f, .y = 0, .flip = false, .src = {{10, 0}, {30, 20}}, .dst = {{100, 100}, {60, 40}}},
        {.x = -0.5f, .y = 0.5f, .flip = false, .src = {{0, 10}, {20, 10}}, .dst = {{140, 100}, {40, 20}}},
        {.x = 0.25f, .y = 0, .flip = true, .src = {{10, 0}, {30, 20}}, .dst = {{120, 100}, {60, 40}}},
    };
    for (const Case& c : cases) {
        face->material()->set_parameter("offset_x", c.x);
        face->material()->set_parameter("offset_y", c.y);
        face->set_flip_h(c.flip);
        const auto d = draw();
        ASSERT_EQ(d.size(), 1u);
        EXPECT_EQ(d[0].src, c.src) << c.x << "," << c.y << (c.flip ? " flipped" : "");
        EXPECT_EQ(d[0].dst, c.dst) << c.x << "," << c.y << (c.flip ? " flipped" : "");
    }
    // The vertical offset is still 0 from the last case. A horizontal offset of 1 alone leaves no
    // source pixels, and then nothing is recorded at all.
    face->material()->set_parameter("offset_x", 1.0);
    EXPECT_TRUE(draw().empty()) << "moved off entirely";
}

TEST_F(CanvasTest, AViewsMaterialColoursItsContentAndTintsStayOnTheirCanvas) {
    auto mat = std::make_shared<Material>();
    const Palette theme{{0.2f, 0, 0, 1}, {0, 0.4f, 0, 1}, {0, 0, 0.6f, 1}};
    mat->set_palette(theme);
    // Full dimming would darken a rect that had this material itself, so the colour check below
    // can tell the view's tint from the material's dim.
    mat->set_parameter("selective_dim_progress", 1.0);
    auto* view = tree.root()->add<Viewport>("View", Vec2i{100, 100});
    view->set_material(mat);
    rect(view, "Inside", {{0, 0}, {1, 1}});
    view->add<CanvasTint>("Darkness", Color{0.5f, 0.5f, 0.5f, 1});
    rec.draws.clear();
    view->render(rec);
    ASSERT_EQ(rec.draws.size(), 1u);
    EXPECT_EQ(rec.palette_by_id(rec.draws[0].colour_set), theme);
    EXPECT_EQ(rec.draws[0].color, (Color{0.5f, 0.5f, 0.5f, 1})) << "the view's tint, not the material's dim";

    // The root view: its world's tint reaches neither a layer nor the view's own content.
    rect(tree.root(), "World", {{0, 0}, {1, 1}});
    tree.root()->add<CanvasTint>("Night", Color{0.25f, 1, 1, 1});
    auto* hud = tree.root()->add<CanvasLayer>("Hud", 1);
    auto* flash = hud->add<CanvasTint>("Flash", Color{1, 0.5f, 1, 1});
    rect(hud, "Bar", {{5, 0}, {1, 1}});
    auto d = draw();
    // Only World and Bar are counted; what is inside the view is not part of the root's own draw.
    ASSERT_EQ(d.size(), 2u);
    EXPECT_EQ(d[0].color, (Color{0.25f, 1, 1, 1}));
    EXPECT_EQ(d[1].color, (Color{1, 0.5f, 1, 1}));
    flash->set_colour({1, 1, 0.5f, 1});  // read every frame
    // The white bar is multiplied by both tints of its layer: (1, 1, 0.5) times (0.5, 1, 1) gives
    // (0.5, 1, 0.5).
    hud->add<CanvasTint>("Second", Color{0.5f, 1, 1, 1});
    d = draw();
    EXPECT_EQ(d[1].color, (Color{0.5f, 1, 0.5f, 1})) << "two tints on one canvas multiply";
}

// ---- tile maps ------------------------------------------------------------------------------------------

TEST_F(CanvasTest, ATileMapDrawsExactlyTheCellsInView) {
    auto tiles = std::make_shared<TileSet>("tiles.png", Vec2i{68, 68});
    auto* map = tree.root()->add<TileMap>("Map");
    map->set_tile_set(tiles);
    // 120 x 90 cells around the origin, with a hole and a far-off cell.
    for (int y = -40; y < 50; ++y)
        for (int x = -60; x < 60; ++x)
            if (x != 3 || y != 3) map->set_cell(0, {x, y}, {0, 0});
    // Lies 6.8 million pixels out on each axis, outside the view in every case. It stretches the
    // map's used area enormously without adding anything to draw.
    map->set_cell(0, {100000, 100000}, {0, 0});
    auto* cam = tree.root()->add<Camera2D>("Cam");
    cam->make_current();
    struct Case {
        Vec2 at;
        float zoom;
        std::optional<Rect2> clip;
    };
    // Covers a fractional position, zooming out and in, a clip smaller than the canvas, and a
    // camera far beyond the map, whose right edge is at 60 * 68 = 4080.
    const Case cases[] = {
        {.at = {0, 0}, .zoom = 1},
        {.at = {250.5f, -170}, .zoom = 1},
        {.at = {-3000, 2000}, .zoom = 0.5f},  // over the map's corner
        {.at = {40, 40}, .zoom = 3},
        {.at = {40, 40}, .zoom = 1, .clip = Rect2{{500, 300}, {200, 100}}},
        {.at = {1e6f, 0}, .zoom = 1},  // nothing there
    };
    for (const Case& c : cases) {
        cam->set_position(c.at);
        cam->set_zoom({c.zoom, c.zoom});
        rec.draws.clear();
        // Set on the renderer before the walk, so the tile map has to take a clip already in
        // effect into account, not just the size of the canvas.
        rec.set_clip(c.clip);
        canvas.draw(tree.root(), rec);
        rec.set_clip(std::nullopt);
        // Every cell the view shows, counted the slow way.
        const Transform2 view = cam->view_transform({Renderer::CANVAS_W, Renderer::CANVAS_H});
        const Rect2 shown = c.clip.value_or(Rect2{{0, 0}, {Renderer::CANVAS_W, Renderer::CANVAS_H}});
        std::size_t want = 0;
        for (const Vec2i cell : map->get_used_cells(0))
            if (view.apply(Rect2{{cell.x * 68.0f, cell.y * 68.0f}, {68, 68}}).intersects(shown)) ++want;
        EXPECT_EQ(rec.draws.size(), want) << c.at.x << "," << c.at.y << " zoom " << c.zoom;
        // The count alone would also pass if wrong cells were drawn in place of right ones, so
        // every record must touch the visible area as well.
        for (const auto& d : rec.draws) EXPECT_TRUE(d.dst.intersects(shown));
    }
}
