// The canvas walk, recorded headless: clips handed to each draw.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/canvas.hpp"
#include "engine/texture_rect.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::RecordingRenderer;
using ui_test::UiTest;

namespace {

struct CanvasTest : UiTest {
    RecordingRenderer rec;
    CanvasTest() { gui().set_renderer(&rec); }
    ~CanvasTest() override { gui().set_renderer(nullptr); }
    std::vector<RecordingRenderer::Draw> draw() {
        gui().update_layout();
        rec.draws.clear();
        canvas.draw(tree.root(), rec);
        return rec.draws;
    }
    ColorRect* rect(Node* parent, const char* name, Rect2 r) {
        auto* c = parent->add<ColorRect>(name, Color{1, 1, 1, 1});
        c->set_rect(r);
        return c;
    }
    // The clip in effect when the fill at `at` (canvas pixels) was drawn.
    static std::optional<Rect2> clip_of(const std::vector<RecordingRenderer::Draw>& d, Vec2 at) {
        for (const auto& x : d)
            if (x.what == "fill" && x.dst.position == at) return x.clip;
        ADD_FAILURE() << "nothing drawn at " << at.x << "," << at.y;
        return std::nullopt;
    }
};

}  // namespace

TEST_F(CanvasTest, ClipContentsCutsDescendantsToTheControlWithinEveryClipAroundIt) {
    auto* panel = rect(tree.root(), "Panel", {{100, 100}, {200, 100}});
    panel->set_clip_contents(true);
    rect(panel, "Inside", {{10, 10}, {500, 500}});
    auto* inner = rect(panel, "Inner", {{150, 50}, {300, 300}});
    inner->set_clip_contents(true);
    rect(inner, "Deep", {{1, 1}, {10, 10}});
    // Drawn after the unclipped sibling below, it keeps the clip of where it sits in the tree.
    auto* raised = rect(panel, "Raised", {{2, 2}, {5, 5}});
    raised->set_z_index(5);
    rect(tree.root(), "After", {{0, 0}, {10, 10}});
    auto* layer = tree.root()->add<CanvasLayer>("Hud", 1);
    layer->set_offset({1000, 0});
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
    const auto hidden = draw();
    EXPECT_EQ(hidden.size(), d.size() - 1);
    for (const auto& x : hidden) EXPECT_NE(x.dst.position, (Vec2{351, 151}));
}

TEST_F(CanvasTest, TheRendererHearsOfAClipOnlyWhenItChanges) {
    auto* panel = rect(tree.root(), "Panel", {{0, 0}, {100, 100}});
    panel->set_clip_contents(true);
    for (int i = 0; i < 5; ++i) rect(panel, "Child", {{static_cast<float>(i), 0}, {1, 1}});
    rect(tree.root(), "Outside", {{200, 0}, {1, 1}});
    gui().set_renderer(&renderer);
    const std::uint64_t before = renderer.clip_changes();
    canvas.draw(tree.root(), renderer);
    EXPECT_EQ(renderer.clip_changes() - before, 2u) << "on for the five children, off for the sibling";
    canvas.draw(tree.root(), renderer);
    EXPECT_EQ(renderer.clip_changes() - before, 4u);
}

TEST(RendererClip, TargetsAndPushedClipsRestoreTheClipBelow) {
    NullRenderer r;
    r.set_clip(Rect2{{0, 0}, {50, 50}});
    r.push_target(r.create_target(10, 10));
    EXPECT_EQ(r.clip(), std::nullopt) << "a target starts unclipped";
    r.push_clip(Rect2{{5, 5}, {100, 100}});
    EXPECT_EQ(r.clip(), (Rect2{{5, 5}, {100, 100}}));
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
