// The screen shake as its senders see it: the members of "shakeable" swing in 4-pixel steps and
// come back to rest, a new shake first returns them to rest, and moves made meanwhile by anything
// else stay in effect.
#include <gtest/gtest.h>

#include <vector>

#include "engine/canvas.hpp"
#include "engine/control.hpp"
#include "engine/node2d.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;

constexpr double FRAME = 1.0 / 60.0;

// One member of each kind the shake moves, and one it must leave alone.
struct ShakeWorld {
    ScreenWorld w;
    eng::Node2D* sprite = nullptr;
    eng::CanvasLayer* layer = nullptr;
    eng::Control* panel = nullptr;
    // Both rest places are away from the origin and differ from each other, so a shake that wrote
    // its offset as an absolute position would fail the comparisons.
    static constexpr eng::Vec2 SPRITE_AT{100, 50};
    static constexpr eng::Vec2 PANEL_AT{10, 20};

    ShakeWorld() {
        w.driver->step();
        eng::Node* root = w.driver->root();
        sprite = root->add<eng::Node2D>("ShakenSprite");
        sprite->set_position(SPRITE_AT);
        layer = root->add<eng::CanvasLayer>("ShakenLayer", 2);
        // The panel sits inside the layer, but its position is local: the layer's own offset does
        // not show in it, and the panel is expected to swing by the same amount itself.
        panel = layer->add<eng::Control>("ShakenPanel");
        panel->set_position(PANEL_AT);
        eng::Node* other = root->add<eng::Node>("NotShakeable");
        // The casts give the braced list a single element type, without which the loop would not
        // compile.
        for (eng::Node* n :
             {static_cast<eng::Node*>(sprite), static_cast<eng::Node*>(layer), static_cast<eng::Node*>(panel), other})
            n->add_to_group("shakeable");
    }
    // Holds only while nothing but the shake moves the sprite, since it measures from the fixed
    // SPRITE_AT.
    eng::Vec2 offset() const { return sprite->position() - SPRITE_AT; }
    // Each value the offset takes on `axis`, once per change, until `seconds` have passed.
    std::vector<float> offsets_for(double seconds, bool horizontal) {
        std::vector<float> seen;
        for (double t = 0; t < seconds; t += FRAME) {
            w.driver->step();
            const float v = horizontal ? offset().x : offset().y;
            // Only changes are kept, so the expected lists do not depend on how many frames each
            // 4-pixel step lasts.
            if (seen.empty() || seen.back() != v) seen.push_back(v);
            // The other kinds move by the same amounts.
            EXPECT_EQ(layer->offset().x, offset().x);
            EXPECT_EQ(layer->offset().y, offset().y);
            EXPECT_EQ(panel->position().x, PANEL_AT.x + offset().x);
            EXPECT_EQ(panel->position().y, PANEL_AT.y + offset().y);
        }
        return seen;
    }
};

TEST(ScreenShake, SwingsInFourPixelStepsAndComesBackToRest) {
    struct Row {
        double lr;
        double ud;
        int shakes;
        bool horizontal;
        std::vector<float> expect;
    };
    // One swing of 8 goes from 0 to 8, on to -8 and back to 0, passing each multiple of 4. A
    // second swing adds another trip to both sides before the return.
    const Row rows[] = {
        {.lr = 8.0, .ud = 0, .shakes = 1, .horizontal = true, .expect = {0, 4, 8, 4, 0, -4, -8, -4, 0}},
        {.lr = 0, .ud = 4, .shakes = 1, .horizontal = false, .expect = {0, 4, 0, -4, 0}},
        {.lr = 4, .ud = 0, .shakes = 2, .horizontal = true, .expect = {0, 4, 0, -4, 0, 4, 0, -4, 0}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(::testing::Message() << row.lr << ", " << row.ud << ", " << row.shakes);
        ShakeWorld s;
        s.w.bus().shake_screen.emit(row.lr, row.ud, row.shakes);
        // One swing is three moves of 0.08 s, 0.24 s in all; two swings are five moves, 0.4 s. The
        // two extra frames below let the last move finish.
        const double length = (2 * row.shakes + 1) * 0.08;
        EXPECT_EQ(s.offsets_for(length + 2 * FRAME, row.horizontal), row.expect);
        EXPECT_EQ(s.offset().x, 0.0f);
        EXPECT_EQ(s.offset().y, 0.0f);
        // The other axis never moved.
        EXPECT_EQ(s.offsets_for(FRAME, !row.horizontal), std::vector<float>{0});
    }
}

TEST(ScreenShake, LastsTwoMovesPerSwingAndOneMore) {
    ShakeWorld s;
    s.w.bus().shake_screen.emit(8.0, 0, 1);
    double last_change = 0;
    eng::Vec2 before = s.offset();
    for (double t = FRAME; t < 0.5; t += FRAME) {
        s.w.driver->step();
        if (s.offset().x != before.x) last_change = t;
        before = s.offset();
    }
    // 1.5 frames is 0.025 s, so the last step back to 0 must fall between 0.215 s and 0.265 s.
    EXPECT_NEAR(last_change, 0.24, 1.5 * FRAME);
}

TEST(ScreenShake, NoSwingsCutsARunningShakeAndPutsItsNodesBackAtRest) {
    ShakeWorld s;
    s.w.bus().shake_screen.emit(8.0, 0, 1);
    // 0.06 s is still within the first 0.08 s move, so the nodes are away from rest when the cut
    // comes.
    s.w.driver->run_for(0.06);
    ASSERT_NE(s.offset().x, 0.0f);
    s.w.bus().shake_screen.emit(8.0, 0, 0);
    // Read before any further step: the return to rest happens during the emit itself.
    EXPECT_EQ(s.offset().x, 0.0f);
    // 0.3 s outlasts the whole first shake, so a move left running would show up here.
    EXPECT_EQ(s.offsets_for(0.3, true), std::vector<float>{0});
}

TEST(ScreenShake, ASecondShakeStartsFromRestAndOtherMovesStayInEffect) {
    ShakeWorld s;
    s.w.bus().shake_screen.emit(8.0, 0, 1);
    s.w.driver->run_for(0.1);
    ASSERT_NE(s.offset().x, 0.0f);
    // Something else moves the sprite meanwhile.
    s.sprite->set_position(s.sprite->position() + eng::Vec2{0, 30});
    s.w.bus().shake_screen.emit(8.0, 0, 1);
    // The shake takes back its own share at once, before the next frame.
    EXPECT_EQ(s.sprite->position().x, ShakeWorld::SPRITE_AT.x);
    // Sampled by hand because offsets_for compares the sprite with the layer and panel, which did
    // not get the extra 30 pixels.
    std::vector<float> seen;
    for (double t = 0; t < 0.3; t += FRAME) {
        s.w.driver->step();
        const float v = s.sprite->position().x - ShakeWorld::SPRITE_AT.x;
        if (seen.empty() || seen.back() != v) seen.push_back(v);
    }
    EXPECT_EQ(seen, (std::vector<float>{0, 4, 8, 4, 0, -4, -8, -4, 0}));
    EXPECT_EQ(s.sprite->position().x, ShakeWorld::SPRITE_AT.x);
    // Expects 80: restoring a position saved before the first shake would give 50 and lose the
    // other move.
    EXPECT_EQ(s.sprite->position().y, ShakeWorld::SPRITE_AT.y + 30);
    EXPECT_EQ(s.layer->offset().x, 0.0f);
}

}  // namespace
