// Interface controls on a real (hidden, software) window: what the player sees, and click masks
// read from pictures' opacity.
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/canvas.hpp"
#include "engine/gui.hpp"
#include "engine/media/window.hpp"
#include "engine/progress_bar.hpp"
#include "engine/scroll_container.hpp"
#include "engine/scene_tree.hpp"
#include "engine/texture_rect.hpp"
#include "engine/touch_button.hpp"
#include "pixels_fixture.hpp"

using namespace eng;
using pixels_test::Rgba;
using pixels_test::DARK;
using pixels_test::MID;
using pixels_test::LIGHT;

namespace {

struct UiPixels : pixels_test::UiPixels {
    void tap(Vec2 p) {
        for (bool down : {true, false}) {
            InputEvent ev;
            ev.kind = InputEventKind::TOUCH;
            ev.device = 1;
            ev.position = p;
            ev.pressed = down;
            tree.input().push_event(ev);
        }
        tree.step(PHYSICS_DT);
    }
    // "mask.png": four columns of falling opacity (opaque, mostly, barely, not at all);
    // "sheet.png": a sheet whose second cell is the same columns reversed.
    void write_opacity_columns() {
        const Rgba c0{192, 192, 192, 255}, c1{192, 192, 192, 200}, c2{192, 192, 192, 64}, c3{0, 0, 0, 0};
        write_png("mask.png", 4, 1, {c0, c1, c2, c3});
        write_png("sheet.png", 8, 1, {c0, c1, c2, c3, c3, c2, c1, c0});
    }
};

}  // namespace

TEST_F(UiPixels, NinePatchKeepsCornersCrispAndCanLeaveTheCentreOut) {
    // Corners light, edges mid, centre dark, drawn four times larger by the parent's scale.
    write_png("frame.png", 3, 3, {LIGHT, MID, LIGHT, MID, DARK, MID, LIGHT, MID, LIGHT});
    auto* zoom = tree.root()->add<Control>("Zoom");
    zoom->set_position({100, 100});
    zoom->set_scale({4, 4});
    auto* frame = zoom->add<NinePatchRect>("Frame");
    frame->set_texture("frame.png");
    frame->set_patch_margins({1, 1, 1, 1});
    frame->set_size({20, 10});  // 80x40 on screen, corners 4x4
    render();
    struct Probe {
        int x, y;
        const char* want;
    };
    const Probe probes[] = {
        {100, 100, "blue"}, {103, 103, "blue"},  {104, 100, "green"}, {140, 101, "green"}, {176, 100, "blue"},
        {179, 139, "blue"}, {101, 120, "green"}, {140, 120, "red"},   {104, 104, "red"},   {180, 120, "black"},
    };
    for (const Probe& p : probes) EXPECT_EQ(colour_at(p.x, p.y), p.want) << p.x << "," << p.y;
    frame->set_draw_center(false);
    render();
    EXPECT_EQ(colour_at(140, 120), "black");
    EXPECT_EQ(colour_at(140, 101), "green");
}

TEST_F(UiPixels, LayerTintAndProgressFillShowOnScreen) {
    auto* world = tree.root()->add<ColorRect>("World", Color{1, 1, 1, 1});
    world->set_rect({{0, 0}, {50, 50}});
    auto* hud = tree.root()->add<CanvasLayer>("Hud", 1);
    hud->add<CanvasTint>("Flash", Color{1, 0, 0, 1});
    auto* bar = hud->add<ProgressBar>("Bar");
    bar->set_rect({{100, 0}, {100, 10}});
    bar->set_value(30);
    bar->set_fill_color(Color{1, 1, 1, 1});
    bar->set_background_color(Color{0, 0, 1, 1});
    render();
    EXPECT_EQ(colour_at(10, 10), "255,255,255") << "the world is not tinted by the layer";
    EXPECT_EQ(colour_at(100, 5), "red") << "white fill through a red tint";
    EXPECT_EQ(colour_at(129, 5), "red");
    EXPECT_EQ(colour_at(130, 5), "black") << "blue background through a red tint";
}

TEST_F(UiPixels, ClickMaskCountsOnlyOpaqueTexels) {
    // A button below catches what the mask lets through.
    write_opacity_columns();
    auto* below = tree.root()->add<Button>("Below");
    below->set_rect({{0, 0}, {400, 100}});
    auto* top = tree.root()->add<TextureButton>("Top");
    top->set_texture(ButtonState::NORMAL, "mask.png");
    top->set_texture(ButtonState::PRESSED, "sheet.png", {{4, 0}, {4, 1}});
    top->set_rect({{0, 0}, {400, 100}});  // each texel is 100 px wide
    std::string hit;
    below->pressed.connect([&] { hit = "below"; });
    top->pressed.connect([&] { hit = "top"; });

    struct Case {
        std::optional<ButtonState> mask;
        const char* col[4];
    };
    const Case cases[] = {
        {std::nullopt, {"top", "top", "top", "top"}},  // no mask: the whole rectangle
        {ButtonState::NORMAL, {"top", "top", "below", "below"}},
        {ButtonState::PRESSED, {"below", "below", "top", "top"}},  // the sheet cell's opacity
    };
    for (const Case& c : cases) {
        if (c.mask) {
            top->use_alpha_click_mask(*c.mask);
        } else {
            top->clear_click_mask();
        }
        for (int i = 0; i < 4; ++i) {
            hit.clear();
            click({static_cast<float>(100 * i + 50), 50});
            EXPECT_EQ(hit, c.col[i]) << "mask " << (c.mask ? int(*c.mask) : -1) << ", column " << i;
        }
    }
    // What shows is the picture, transparent where the mask lets clicks through.
    top->clear_click_mask();
    render();
    EXPECT_EQ(colour_at(50, 50), "blue");
    EXPECT_EQ(colour_at(350, 50), "black");
}

TEST_F(UiPixels, TouchButtonTakesTouchesWhereItsPressedSheetCellIsOpaque) {
    write_opacity_columns();
    auto* below = tree.root()->add<Button>("Below");
    below->set_rect({{0, 0}, {400, 100}});
    auto* pad = tree.root()->add<TouchButton>("TouchRest", "rest");
    pad->set_texture(ButtonState::NORMAL, "mask.png");
    pad->set_rect({{0, 0}, {400, 100}});
    std::string hit;
    below->pressed.connect([&] { hit = "below"; });
    pad->button_down.connect([&] { hit = "pad"; });

    struct Case {
        const char* what;
        std::string picture;
        Rect2 region;
        const char* col[4];
    };
    const Case cases[] = {
        {.what = "a sheet cell",
         .picture = "sheet.png",
         .region = {{4, 0}, {4, 1}},
         .col = {"below", "below", "pad", "pad"}},
        {.what = "a whole picture", .picture = "mask.png", .region = {}, .col = {"pad", "pad", "pad", "pad"}},
    };
    for (const Case& c : cases) {
        pad->set_texture(ButtonState::PRESSED, c.picture, c.region);
        for (int i = 0; i < 4; ++i) {
            hit.clear();
            tap({static_cast<float>(100 * i + 50), 50});
            EXPECT_EQ(hit, c.col[i]) << c.what << ", column " << i;
        }
    }
}

TEST_F(UiPixels, ScrollAreaShowsItsContentOnlyInsideItself) {
    // Rows of 50 px, red and green in turn, seen 75 px down through a 300x200 area.
    auto* scroll = tree.root()->add<ScrollContainer>("EventLog");
    scroll->set_rect({{100, 100}, {300, 200}});
    auto* rows = scroll->add<VBoxContainer>("Rows");
    for (int i = 0; i < 10; ++i)
        rows->add<ColorRect>("Row", i % 2 ? GREEN : RED)->set_custom_minimum_size({0, 50});
    tree.gui().update_layout();
    scroll->set_scroll_vertical(75);
    render();
    struct Probe {
        int x, y;
        const char* want;
    };
    const Probe probes[] = {
        {.x = 200, .y = 99, .want = "black"},   // row 1 reaches up to 75: cut at the top edge
        {.x = 200, .y = 100, .want = "green"},  // row 1
        {.x = 200, .y = 140, .want = "red"},    // row 2
        {.x = 387, .y = 299, .want = "green"},  // row 5, at the corner beside the bar
        {.x = 200, .y = 300, .want = "black"},  // row 5 goes on to 325: cut at the bottom edge
        {.x = 395, .y = 150, .want = "black"},  // the bar's strip: the rows leave it free
        {.x = 99, .y = 150, .want = "black"},
    };
    for (const Probe& p : probes) EXPECT_EQ(colour_at(p.x, p.y), p.want) << p.x << "," << p.y;
}
