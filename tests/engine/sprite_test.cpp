/*
 * Checks how sprite sheets are read from their JSON sidecars and how an animated sprite plays
 * them. The sheet text is parsed into named animations, a sprite in a scene tree is given them,
 * and the tree is stepped by a fixed time so that the frame shown can be compared with the time
 * passed. Frame numbers count within the playing animation, not across the sheet.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/console.hpp"
#include "engine/scene_tree.hpp"
#include "engine/sprite.hpp"

using namespace eng;

namespace {
// Four 10x10 frames of 100 ms, tagged "walk" (0-3) and "hit" (1-2, played once).
const char* SHEET = R"({
  "frames": [
    {"frame": {"x": 0, "y": 0, "w": 10, "h": 10}, "duration": 100},
    {"frame": {"x": 10, "y": 0, "w": 10, "h": 10}, "duration": 100},
    {"frame": {"x": 20, "y": 0, "w": 10, "h": 10}, "duration": 100},
    {"frame": {"x": 30, "y": 0, "w": 10, "h": 10}, "duration": 100}
  ],
  "meta": {"size": {"w": 40, "h": 10}, "frameTags": [
    {"name": "walk", "from": 0, "to": 3, "direction": "forward"},
    {"name": "hit", "from": 1, "to": 2, "direction": "forward", "repeat": "1"},
    {"name": "bounce", "from": 0, "to": 2, "direction": "pingpong"}
  ]}
})";
}  // namespace

TEST(SpriteFrames, ParsesSidecarsAndRejectsBrokenOnes) {
    std::string err;
    auto f = SpriteFrames::parse("a.png", SHEET, &err);
    ASSERT_TRUE(f) << err;
    ASSERT_NE(f->animation("walk"), nullptr);
    EXPECT_EQ(f->animation("walk")->frames.size(), 4u);
    // The tag's "repeat" of "1" is what turns looping off.
    EXPECT_FALSE(f->animation("hit")->loop);
    // The tag starts at sheet frame 1, so its own frame 0 is the picture at x 10.
    EXPECT_EQ(f->animation("hit")->frames[0].region.position.x, 10);
    // The sidecar gives milliseconds, the animation holds seconds: 100 becomes 0.1.
    EXPECT_DOUBLE_EQ(f->animation("walk")->frames[0].duration, 0.1);

    // Frames as an object (the other export layout) and no tags: one "default" animation.
    auto h = SpriteFrames::parse("b.png", R"({"frames": {"b 0": {"frame": {"x":0,"y":0,"w":4,"h":4}, "duration": 50}}})", &err);
    ASSERT_TRUE(h) << err;
    EXPECT_EQ(h->animation_names(), (std::vector<std::string>{"default"}));

    // In order: no JSON at all, no frames key, an empty frame list, a frame without a height, and
    // a tag that runs to frame 5 of a one-frame sheet.
    const std::vector<std::string> broken = {
        "not json",
        R"({"meta": {}})",
        R"({"frames": []})",
        R"({"frames": [{"frame": {"x": 0, "y": 0, "w": 4}}]})",
        R"({"frames": [{"frame": {"x":0,"y":0,"w":4,"h":4}}], "meta": {"frameTags": [{"name": "x", "from": 0, "to": 5}]}})",
    };
    for (const auto& b : broken) EXPECT_FALSE(SpriteFrames::parse("c.png", b, &err)) << b;
}

TEST(SpriteFrames, MissingSidecarFallsBackToWholePicture) {
    ConsoleCapture cap;
    auto f = SpriteFrames::load("Nowhere/none.png");
    // The warning names the sidecar, whose path is the picture's with the extension changed to
    // .json.
    EXPECT_TRUE(cap.contains("Nowhere/none.json"));
    ASSERT_NE(f->animation("default"), nullptr);
}

TEST(AnimatedSprite, StepsFramesLoopsAndFinishesOnce) {
    SceneTree tree;
    auto* s = tree.root()->add<AnimatedSprite>("S");
    std::string err;
    s->set_frames(SpriteFrames::parse("a.png", SHEET, &err));
    int finished = 0;
    s->animation_finished.connect([&] { ++finished; });

    s->play("walk");
    std::vector<int> seen;
    for (int i = 0; i < 30; ++i) {  // 0.5 s: five frame changes, wrapping after the fourth
        tree.step(PHYSICS_DT);
        // Notes a frame only when it differs from the last one noted, so the list holds changes
        // and not steps.
        if (seen.empty() || seen.back() != s->frame()) seen.push_back(s->frame());
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 3, 0, 1}));

    s->play("hit");
    // One second, five times the 0.2 s the clip lasts, so a second finish would show up in the
    // count.
    for (int i = 0; i < 60; ++i) tree.step(PHYSICS_DT);
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(s->is_playing());
    EXPECT_EQ(s->frame(), 1);  // stays on its last frame

    s->play("bounce");
    seen.clear();
    for (int i = 0; i < 30; ++i) {
        tree.step(PHYSICS_DT);
        if (seen.empty() || seen.back() != s->frame()) seen.push_back(s->frame());
    }
    // Back and forth without showing either end twice: 0, 1, 2, 1, then 0 again.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

TEST(AnimatedSprite, SpeedScaleAndUnknownAnimation) {
    SceneTree tree;
    auto* s = tree.root()->add<AnimatedSprite>("S");
    std::string err;
    s->set_frames(SpriteFrames::parse("a.png", SHEET, &err));
    s->play("walk");
    s->set_speed_scale(2.0);
    for (int i = 0; i < 6; ++i) tree.step(PHYSICS_DT);  // 0.1 s at double speed: two frames on
    EXPECT_EQ(s->frame(), 2);
    ConsoleCapture cap;
    s->play("nope");
    // An unknown name is reported and leaves the current animation in place.
    EXPECT_EQ(s->animation(), "walk");
    EXPECT_TRUE(cap.contains("nope"));
}
