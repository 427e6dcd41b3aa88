// What the torchlight does to the dungeon view: the darkness over the lit view per torchlight
// value, and the hero's light, whose size follows the torchlight in steps of 4/1280 and which moves
// with the hero and the camera's step offset.
#include <gtest/gtest.h>

#include <cmath>

#include "core/torchlight_manager.hpp"
#include "dungeon/view_effects/darkness_tint.hpp"
#include "dungeon/view_effects/hero_light.hpp"
#include "dungeon/view_effects/visibility_mask_camera.hpp"
#include "engine/viewport.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;

constexpr double FRAME = 1.0 / 60.0;
constexpr double SCALE_STEP = 4.0 / 1280.0;

template <class T>
T* child_of_type(eng::Node* parent) {
    for (const auto& c : parent->children())
        if (auto* t = dynamic_cast<T*>(c.get())) return t;
    return nullptr;
}

struct LightWorld {
    ScreenWorld w;
    game::DarknessTint* darkness = nullptr;
    game::HeroLight* light = nullptr;

    LightWorld() {
        game::MainGameScreen* screen = w.enter(true);
        w.driver->step();
        darkness = child_of_type<game::DarknessTint>(screen->lit_viewport());
        light = dynamic_cast<game::HeroLight*>(w.driver->tree().get_first_node_in_group("hero_torch_mask"));
    }
    void set_torchlight(double v) { w.game().torchlight().set_current_torchlight(v); }
};

TEST(DungeonDarkness, TheLitViewDarkensWithTheSquareRootOfTheLightShare) {
    struct Row {
        double torchlight;
        float brightness;
    };
    const Row rows[] = {
        {.torchlight = 75, .brightness = 1.0f},      {.torchlight = 60, .brightness = 0.9683f},
        {.torchlight = 37.5, .brightness = 0.9121f}, {.torchlight = 18.75, .brightness = 0.85f},
        {.torchlight = 15, .brightness = 0.8342f},   {.torchlight = 3, .brightness = 0.76f},
        {.torchlight = 1, .brightness = 0.7346f},    {.torchlight = 0.75, .brightness = 0.73f},
        {.torchlight = 0.2, .brightness = 0.73f},    {.torchlight = 0, .brightness = 0.73f},
    };
    LightWorld l;
    ASSERT_NE(l.darkness, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.torchlight);
        l.set_torchlight(row.torchlight);
        l.w.driver->step();
        const eng::Color c = l.darkness->colour();
        EXPECT_NEAR(c.r, row.brightness, 5e-5);
        EXPECT_EQ(c.g, c.r);
        EXPECT_EQ(c.b, c.r);
        EXPECT_EQ(c.a, 1.0f);
    }
    l.set_torchlight(75);
    l.w.driver->step();
    EXPECT_EQ(l.darkness->colour().r, 1.0f);  // exactly, at full light
}

TEST(HeroLight, ItsScaleFollowsTheStartedUnitsOfTorchlight) {
    struct Row {
        double torchlight;
        double scale;
    };
    const Row rows[] = {
        {.torchlight = 60, .scale = 0.646875}, {.torchlight = 74.2, .scale = 0.8},
        {.torchlight = 37.5, .scale = 0.425},  {.torchlight = 30, .scale = 0.34375},
        {.torchlight = 15, .scale = 0.190625}, {.torchlight = 4, .scale = 0.08125},
        {.torchlight = 3, .scale = 0.078125},  {.torchlight = 0.2, .scale = 0.078125},
        {.torchlight = 0, .scale = 0.078125},  {.torchlight = 75, .scale = 0.8},
    };
    LightWorld l;
    ASSERT_NE(l.light, nullptr);
    for (const Row& row : rows) {
        SCOPED_TRACE(row.torchlight);
        l.set_torchlight(row.torchlight);
        ASSERT_DOUBLE_EQ(l.w.game().torchlight().current_torchlight(), row.torchlight);
        l.w.driver->run_for(0.35);
        EXPECT_DOUBLE_EQ(l.light->target_scale(), row.scale);
        EXPECT_FLOAT_EQ(l.light->scale().x, static_cast<float>(row.scale));
        EXPECT_EQ(l.light->scale().y, l.light->scale().x);
    }
}

TEST(HeroLight, GrowsAndShrinksInStepsOverAThirdOfASecondFromTheScaleReached) {
    LightWorld l;
    ASSERT_NE(l.light, nullptr);
    l.set_torchlight(75);
    l.w.driver->run_for(0.35);
    l.set_torchlight(15);
    double t = 0;
    float last = l.light->scale().x;
    float at_half = 0;
    while (t < 0.15 - FRAME / 2) {
        l.w.driver->step();
        t += FRAME;
        const float s = l.light->scale().x;
        EXPECT_LE(s, last);
        EXPECT_NEAR(std::remainder(s, SCALE_STEP), 0.0, 1e-6) << s;
        last = s;
        at_half = s;
    }
    // About half way between 0.8 and 0.190625 after half the time (the tween starts a frame late).
    EXPECT_NEAR(at_half, (0.8 + 0.190625) / 2, 0.05);
    // A new target cuts the tween: the light turns from where it stands, without a jump.
    l.set_torchlight(60);
    l.w.driver->step();
    EXPECT_NEAR(l.light->scale().x, at_half, 0.03);
    EXPECT_DOUBLE_EQ(l.light->target_scale(), 0.646875);
    l.w.driver->run_for(0.3);
    EXPECT_FLOAT_EQ(l.light->scale().x, 0.646875f);
    // Torchlight that stays within the same started unit aims nowhere new.
    l.set_torchlight(59.5);
    l.w.driver->run_for(0.1);
    EXPECT_FLOAT_EQ(l.light->scale().x, 0.646875f);
}

TEST(HeroLight, StandsOnTheHeroPlusTheStepOffsetWhileTheMaskCameraIgnoresTheOffset) {
    LightWorld l;
    ASSERT_NE(l.light, nullptr);
    auto* mask_camera = child_of_type<game::VisibilityMaskCamera>(
        l.w.driver->tree().get_first_node_in_group("visibility_mask_torches_parent")->parent());
    ASSERT_NE(mask_camera, nullptr);
    // In play the village's hero, standing still, leaves the position to the test.
    ASSERT_TRUE(l.w.until_explore());
    l.w.manager().hero_actor_position = {34 + 5 * 68, 34 + 2 * 68};
    l.w.manager().camera_pan_offset = {-51, 0};
    l.w.driver->step();
    EXPECT_EQ(l.light->global_position().x, 34 + 5 * 68 - 51);
    EXPECT_EQ(l.light->global_position().y, 34 + 2 * 68);
    EXPECT_EQ(mask_camera->global_position().x, 34 + 5 * 68);
    // The hero's step slide moves the light in the same frame as the camera.
    l.w.manager().camera_pan_offset = {-34, 0};
    l.light->sync_position();
    EXPECT_EQ(l.light->global_position().x, 34 + 5 * 68 - 34);
}

}  // namespace
