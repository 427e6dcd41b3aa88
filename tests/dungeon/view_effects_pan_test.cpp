// The floor cameras' pan to a point of interest, as a door and the hero see it: out in 8-pixel
// steps on a sine curve, a hold on the point, the way back, the three events from each of the three
// views, the arrival on the clock that runs through a pause, and the camera back on the hero.
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "dungeon/view_effects/floor_camera.hpp"
#include "engine/canvas.hpp"
#include "engine/tween.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;

constexpr double FRAME = 1.0 / 60.0;

// The floor roots of the three views, mask, fog and lit.
std::vector<game::FloorRoot*> floor_views(ScreenWorld& w) {
    std::vector<game::FloorRoot*> out;
    game::MainGameScreen* s = w.screen();
    for (eng::Node2D* container : {s->visibility_container(), s->fog_container(), s->lit_container()})
        for (const auto& child : container->children())
            if (auto* root = dynamic_cast<game::FloorRoot*>(child.get()); root && !root->is_queued_for_deletion())
                out.push_back(root);
    return out;
}

bool on_grid(float v) {
    return std::fmod(std::abs(v), 8.0f) == 0.0f;
}

struct PanWorld {
    ScreenWorld w;
    std::vector<game::FloorRoot*> views;
    eng::Vec2 hero{};

    PanWorld() {
        EXPECT_TRUE(w.into_dungeon());
        views = floor_views(w);
        EXPECT_EQ(views.size(), 3u);
        hero = w.manager().hero_actor_position;
        w.driver->clear_events();
    }
    eng::Vec2 camera(std::size_t i) { return views[i]->camera()->global_position(); }
    // The three cameras stand together; returns where.
    eng::Vec2 cameras_together() {
        for (std::size_t i = 1; i < views.size(); ++i) {
            EXPECT_EQ(camera(i).x, camera(0).x);
            EXPECT_EQ(camera(i).y, camera(0).y);
        }
        return camera(0);
    }
};

TEST(FloorCameraPan, GoesOutInEightPixelStepsHoldsOnThePointAndComesBackToTheHero) {
    PanWorld p;
    // The hero stands on a tile centre, 34 pixels into its tile: the point is seen from the
    // nearest multiples of 8.
    const eng::Vec2 poi = p.hero + eng::Vec2{3 * 68, -2 * 68};
    const eng::Vec2 seen_from{static_cast<float>(eng::snap_to(poi.x, 8)), static_cast<float>(eng::snap_to(poi.y, 8))};
    ASSERT_NE(seen_from.x, poi.x);

    p.w.bus().pan_to_poi.emit(poi);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_begin"), 3u);
    EXPECT_TRUE(p.w.loader().camera_panning());

    struct Sample {
        double t;
        eng::Vec2 at;
    };
    std::vector<Sample> samples;
    double t = 0;
    double arrived_at = -1, finished_at = -1;
    while (t < 3.2) {
        p.w.driver->step();
        t += FRAME;
        samples.push_back({t, p.cameras_together()});
        if (arrived_at < 0 && p.w.driver->count("pan_to_poi_arrived_to_destination") == 3) arrived_at = t;
        if (finished_at < 0 && p.w.driver->count("pan_to_poi_finished") == 3) finished_at = t;
    }
    EXPECT_NEAR(arrived_at, 0.88, 1.5 * FRAME);
    EXPECT_NEAR(finished_at, 2.8, 1.5 * FRAME);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_begin"), 3u);
    EXPECT_FALSE(p.w.loader().camera_panning());

    double last_distance = 1e9;
    for (const Sample& s : samples) {
        SCOPED_TRACE(s.t);
        if (s.t < finished_at - FRAME / 2) {
            EXPECT_TRUE(on_grid(s.at.x) && on_grid(s.at.y)) << s.at.x << ", " << s.at.y;
        }
        if (s.t < 0.8 - FRAME) {
            // Out: ever closer to the point, never past it.
            const double d = std::hypot(s.at.x - seen_from.x, s.at.y - seen_from.y);
            EXPECT_LE(d, last_distance);
            last_distance = d;
        } else if (s.t > 0.8 + FRAME && s.t < 2.0 - FRAME) {
            EXPECT_EQ(s.at.x, seen_from.x);
            EXPECT_EQ(s.at.y, seen_from.y);
        } else if (s.t > finished_at + FRAME) {
            // The floor root has its camera on the hero again.
            EXPECT_EQ(s.at.x, p.hero.x);
            EXPECT_EQ(s.at.y, p.hero.y);
        }
    }
    // Sine in and out: slow at the ends, half way at the middle of the leg.
    auto at_time = [&](double when) {
        for (const Sample& s : samples)
            if (s.t >= when - 1e-9) return s.at;
        return samples.back().at;
    };
    const eng::Vec2 middle = at_time(0.4);
    EXPECT_NEAR(middle.x, (p.hero.x + poi.x) / 2, 8.0);
    EXPECT_NEAR(middle.y, (p.hero.y + poi.y) / 2, 8.0);
    const eng::Vec2 early = at_time(0.1);
    EXPECT_LT(std::abs(early.x - p.hero.x), std::abs(poi.x - p.hero.x) * 0.1);
    // The way back ends on the hero's place, on the grid, before the root takes the camera again.
    const eng::Vec2 back = at_time(finished_at - FRAME / 2);
    EXPECT_NEAR(back.x, p.hero.x, 4.0);
    EXPECT_NEAR(back.y, p.hero.y, 4.0);
}

TEST(FloorCameraPan, APointThirtyFourPixelsInIsViewedFromThirtyTwo) {
    PanWorld p;
    p.w.bus().pan_to_poi.emit({34, 34 + 4 * 68});
    p.w.driver->run_for(0.9);
    const eng::Vec2 at = p.cameras_together();
    EXPECT_EQ(at.x, 32.0f);
    EXPECT_EQ(at.y, 304.0f);  // 306 rounds to 304
}

TEST(FloorCameraPan, APauseStopsTheCameraButTheDoorIsStillToldItArrived) {
    PanWorld p;
    p.w.bus().pan_to_poi.emit(p.hero + eng::Vec2{8 * 68, 0});
    p.w.driver->run_for(0.3);
    p.w.driver->tree().set_paused(true);
    const eng::Vec2 caught = p.cameras_together();
    p.w.driver->run_for(0.7);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_arrived_to_destination"), 3u);
    EXPECT_EQ(p.cameras_together().x, caught.x);
    EXPECT_TRUE(p.w.loader().camera_panning());

    p.w.driver->tree().set_paused(false);
    // The rest of the pan: 2.5 s of its 2.8.
    p.w.driver->run_for(2.4);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_finished"), 0u);
    p.w.driver->run_for(0.2);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_finished"), 3u);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_arrived_to_destination"), 3u);
}

TEST(FloorCameraPan, APanAskedForDuringAPanStillEndsOnTheHero) {
    PanWorld p;
    p.w.bus().pan_to_poi.emit(p.hero + eng::Vec2{6 * 68, 0});
    p.w.driver->run_for(0.5);
    p.w.bus().pan_to_poi.emit(p.hero + eng::Vec2{0, 6 * 68});
    p.w.driver->run_for(2.7);
    EXPECT_EQ(p.w.driver->count("pan_to_poi_finished"), 0u);
    // The second pan runs in full; on its last frame the camera stands back on the hero's place.
    ASSERT_TRUE(p.w.driver->run_until([&] { return p.w.driver->count("pan_to_poi_finished") == 3; }, 0.2));
    const eng::Vec2 back = p.cameras_together();
    EXPECT_NEAR(back.x, p.hero.x, 4.0);
    EXPECT_NEAR(back.y, p.hero.y, 4.0);
    EXPECT_FALSE(p.w.loader().camera_panning());
    p.w.driver->step();
    EXPECT_EQ(p.cameras_together().x, p.hero.x);
    EXPECT_EQ(p.cameras_together().y, p.hero.y);
}

}  // namespace
