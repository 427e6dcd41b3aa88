// Layout: anchors and offsets against the parent, minimum sizes, and the containers.
#include <gtest/gtest.h>

#include <vector>

#include "engine/console.hpp"
#include "engine/containers.hpp"
#include "engine/texture_rect.hpp"
#include "engine/theme.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::UiTest;

namespace {

// Coordinates are cut to whole numbers, so 19.5 prints as 19. A failure message can therefore show
// a rect that looks equal to the expected one when only the fraction differs.
std::string str(const Rect2& r) {
    return "(" + std::to_string(int(r.position.x)) + "," + std::to_string(int(r.position.y)) + " " +
           std::to_string(int(r.size.x)) + "x" + std::to_string(int(r.size.y)) + ")";
}

// By default the child fills its slot both ways without claiming spare room. The ratio matters
// only when a flag includes expand.
Control* add_sized(Node* parent, Vec2 min, unsigned h = SIZE_FILL, unsigned v = SIZE_FILL, float ratio = 1) {
    auto* c = parent->add<Control>("C");
    c->set_custom_minimum_size(min);
    c->set_h_size_flags(h);
    c->set_v_size_flags(v);
    c->set_stretch_ratio(ratio);
    return c;
}

}  // namespace

using LayoutTest = UiTest;

TEST_F(LayoutTest, AnchorsFollowTheParentWhenItResizes) {
    struct Case {
        LayoutPreset preset;
        float margin;
        Rect2 before, after;  // in a 200x100 parent, then in a 400x300 one
    };
    // BOTTOM_RIGHT with margin 5 gives x = 200 - 20 - 5 = 175 and y = 100 - 10 - 5 = 85, then 375
    // and 285 in the larger parent. The wide presets stretch one axis to the parent and keep the
    // child's own 20 or 10 on the other.
    const Case cases[] = {
        {LayoutPreset::TOP_LEFT, 0, {{0, 0}, {20, 10}}, {{0, 0}, {20, 10}}},
        {LayoutPreset::BOTTOM_RIGHT, 5, {{175, 85}, {20, 10}}, {{375, 285}, {20, 10}}},
        {LayoutPreset::CENTER, 0, {{90, 45}, {20, 10}}, {{190, 145}, {20, 10}}},
        {LayoutPreset::CENTER_BOTTOM, 0, {{90, 90}, {20, 10}}, {{190, 290}, {20, 10}}},
        {LayoutPreset::FULL_RECT, 5, {{5, 5}, {190, 90}}, {{5, 5}, {390, 290}}},
        {LayoutPreset::TOP_WIDE, 0, {{0, 0}, {200, 10}}, {{0, 0}, {400, 10}}},
        {LayoutPreset::HCENTER_WIDE, 0, {{90, 0}, {20, 100}}, {{190, 0}, {20, 300}}},
        {LayoutPreset::RIGHT_WIDE, 0, {{180, 0}, {20, 100}}, {{380, 0}, {20, 300}}},
    };
    for (const Case& c : cases) {
        auto* parent = tree.root()->add<Control>("Parent");
        parent->set_size({200, 100});
        auto* child = parent->add<Control>("Child");
        child->set_size({20, 10});
        // The size has to be set before this call, because the preset keeps it on every axis that
        // it does not stretch.
        child->set_anchors_and_offsets_preset(c.preset, c.margin);
        EXPECT_EQ(child->rect(), c.before) << int(c.preset) << " got " << str(child->rect());
        int resized = 0;
        // Connected after the preset, so a size change made by the preset itself, such as
        // FULL_RECT going from 20x10 to 190x90, is not counted.
        child->resized.connect([&] { ++resized; });
        parent->set_size({400, 300});
        EXPECT_EQ(child->rect(), c.after) << int(c.preset) << " got " << str(child->rect());
        // The signal reports size, not place: BOTTOM_RIGHT moves from x 175 to 375 and must stay
        // silent, while TOP_WIDE grows from 200 to 400 and must fire exactly once.
        EXPECT_EQ(resized, c.before.size == c.after.size ? 0 : 1) << int(c.preset);
        tree.root()->remove_child(parent);
    }
}

TEST_F(LayoutTest, AnchorsPresetKeepsThePlaceAndTopControlsMeasureTheCanvas) {
    auto* parent = tree.root()->add<Control>("Parent");
    parent->set_size({200, 100});
    auto* child = parent->add<Control>("Child");
    child->set_rect({{150, 50}, {20, 10}});
    // Unlike the anchors-and-offsets call, this one leaves the rect alone and measures the offsets
    // from where the child already is. The gaps of 30 to the right edge and 40 to the bottom are
    // then kept: 400 - 30 - 20 = 350 and 300 - 40 - 10 = 250.
    child->set_anchors_preset(LayoutPreset::BOTTOM_RIGHT);
    EXPECT_EQ(child->rect(), (Rect2{{150, 50}, {20, 10}}));
    parent->set_size({400, 300});
    EXPECT_EQ(child->rect(), (Rect2{{350, 250}, {20, 10}}));

    auto* top = tree.root()->add<Control>("Top");
    // There is no parent control here, so the anchors resolve against the 1920x1080 canvas.
    top->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    EXPECT_EQ(top->rect(), (Rect2{{0, 0}, {1920, 1080}}));
}

TEST_F(LayoutTest, MinimumSizeWinsAndCentredControlsGrowBothWays) {
    auto* parent = tree.root()->add<Control>("Parent");
    parent->set_size({200, 100});
    auto* box = parent->add<Control>("Box");
    box->set_size({20, 10});
    box->set_anchors_and_offsets_preset(LayoutPreset::CENTER);
    // The minimum is raised after the preset placed the box at (90, 45). The extra 20 px on each
    // axis is split evenly, 10 to each side, so the centre stays at (100, 50).
    box->set_custom_minimum_size({40, 30});
    EXPECT_EQ(box->rect(), (Rect2{{80, 35}, {40, 30}}));
    // Asking for less than the minimum still gives the minimum.
    box->set_size({1, 1});
    EXPECT_EQ(box->size(), (Vec2{40, 30}));

    auto* corner = parent->add<Control>("Corner");
    corner->set_size({10, 10});
    corner->set_anchors_and_offsets_preset(LayoutPreset::BOTTOM_RIGHT);
    // Before this the control is 10x10 at (190, 90). Its right and bottom edges stay at 200 and
    // 100, so all the growth goes left and up.
    corner->set_custom_minimum_size({30, 20});
    EXPECT_EQ(corner->rect(), (Rect2{{170, 80}, {30, 20}})) << "grows away from its corner";
}

TEST_F(LayoutTest, HorizontalBoxSharesSpaceBySeparationFlagsAndAlignment) {
    struct Child {
        float min;
        unsigned flags;
        float ratio;
    };
    struct Case {
        const char* what;
        BoxAlignment align;
        std::vector<Child> kids;
        std::vector<std::pair<float, float>> x_w;  // expected x and width of each child
    };
    const unsigned F = SIZE_FILL, E = SIZE_EXPAND_FILL;
    // The minimums 50 + 60 + 70 and two gaps of 10 use 200 of 400 px, so centring starts at 100
    // and end alignment at 200. Expanders divide the whole width left by the gaps and the other
    // children, minimums included: 400 - 20 - 60 = 320 splits 1:3 into 80 and 240. In the last
    // case an equal share of 370 would be 185, below the first child's 300, so it keeps 300 and
    // the other gets 70.
    const Case cases[] = {
        {"packed at the start",
         BoxAlignment::BEGIN,
         {{50, F, 1}, {60, F, 1}, {70, F, 1}},
         {{0, 50}, {60, 60}, {130, 70}}},
        {"centred", BoxAlignment::CENTER, {{50, F, 1}, {60, F, 1}, {70, F, 1}}, {{100, 50}, {160, 60}, {230, 70}}},
        {"at the end", BoxAlignment::END, {{50, F, 1}, {60, F, 1}, {70, F, 1}}, {{200, 50}, {260, 60}, {330, 70}}},
        {"one expands, alignment ignored",
         BoxAlignment::END,
         {{50, F, 1}, {60, E, 1}, {70, F, 1}},
         {{0, 50}, {60, 260}, {330, 70}}},
        {"two expand by ratio 1:3",
         BoxAlignment::BEGIN,
         {{50, E, 1}, {60, F, 1}, {70, E, 3}},
         {{0, 80}, {90, 60}, {160, 240}}},
        {"an expander above its share keeps its minimum",
         BoxAlignment::BEGIN,
         {{300, E, 1}, {10, E, 1}, {10, F, 1}},
         {{0, 300}, {310, 70}, {390, 10}}},
    };
    for (const Case& c : cases) {
        auto* box = tree.root()->add<HBoxContainer>("Box");
        // Overridden on the box itself, so the expected positions do not depend on a theme's
        // separation.
        box->add_theme_constant_override("separation", 10);
        box->set_alignment(c.align);
        box->set_size({400, 50});
        std::vector<Control*> kids;
        // The minimum height is 20, but the vertical fill flag stretches each child to the box's
        // 50.
        for (const Child& k : c.kids) kids.push_back(add_sized(box, {k.min, 20}, k.flags, SIZE_FILL, k.ratio));
        // Runs the layout pass directly, without stepping a frame, so that the rects read below
        // are settled.
        gui().update_layout();
        for (std::size_t i = 0; i < kids.size(); ++i)
            EXPECT_EQ(kids[i]->rect(), (Rect2{{c.x_w[i].first, 0}, {c.x_w[i].second, 50}}))
                << c.what << ", child " << i << " got " << str(kids[i]->rect());
        tree.root()->remove_child(box);
    }
}

TEST_F(LayoutTest, VerticalBoxPlacesAcrossByFlagsAndNeedsWhatItsChildrenNeed) {
    auto* box = tree.root()->add<VBoxContainer>("Box");
    box->add_theme_constant_override("separation", 4);
    // The box gets no size of its own, so its width comes from the 50 px child. Shrinking to the
    // end puts this one at x = 50 - 30 = 20.
    auto* a = add_sized(box, {30, 10}, SIZE_SHRINK_END);
    auto* b = add_sized(box, {50, 20}, SIZE_SHRINK_CENTER);
    auto* c = add_sized(box, {10, 10}, SIZE_FILL);
    gui().update_layout();
    EXPECT_EQ(box->size(), (Vec2{50, 48})) << "widest child, heights plus two separations";
    EXPECT_EQ(a->rect(), (Rect2{{20, 0}, {30, 10}}));
    EXPECT_EQ(b->rect(), (Rect2{{0, 14}, {50, 20}}));
    EXPECT_EQ(c->rect(), (Rect2{{0, 38}, {50, 10}}));

    // A hidden child takes no room; shown again, it has its place back after the frame's layout.
    b->hide();
    step();
    EXPECT_EQ(c->rect().position.y, 14);
    // The hidden child's separation goes with it: 10 + 4 + 10 = 24. The width falls back to the
    // next widest child, 30.
    EXPECT_EQ(box->minimum_size(), (Vec2{30, 24}));
    b->show();
    step();
    EXPECT_EQ(c->rect().position.y, 38);
}

TEST_F(LayoutTest, GridColumnsTakeTheirWidestAndExpandingColumnsShareTheRest) {
    auto* grid = tree.root()->add<GridContainer>("Grid");
    grid->set_columns(3);
    grid->add_theme_constant_override("h_separation", 4);
    grid->add_theme_constant_override("v_separation", 2);
    // Five children in three columns make rows of three and two. The columns are 30, 20 and 10
    // wide and the rows 10 and 8 high, so with the gaps the grid needs 60 + 2 * 4 = 68 by 18 + 2 =
    // 20.
    const Vec2 mins[] = {{10, 10}, {20, 5}, {10, 10}, {30, 8}, {5, 5}};
    std::vector<Control*> kids;
    for (Vec2 m : mins) kids.push_back(add_sized(grid, m));
    gui().update_layout();
    EXPECT_EQ(grid->size(), (Vec2{68, 20}));
    const Rect2 want[] = {
        {{0, 0}, {30, 10}}, {{34, 0}, {20, 10}}, {{58, 0}, {10, 10}}, {{0, 12}, {30, 8}}, {{34, 12}, {20, 8}}};
    for (std::size_t i = 0; i < kids.size(); ++i)
        EXPECT_EQ(kids[i]->rect(), want[i]) << i << " got " << str(kids[i]->rect());

    // One expanding child is enough to make its whole column expand. Column 1 takes 100 - 8 - 30 -
    // 10 = 52, which moves column 2 to x = 34 + 52 + 4 = 90.
    kids[1]->set_h_size_flags(SIZE_EXPAND_FILL);
    grid->set_size({100, 20});
    gui().update_layout();
    EXPECT_EQ(kids[1]->rect(), (Rect2{{34, 0}, {52, 10}}));
    EXPECT_EQ(kids[2]->rect(), (Rect2{{90, 0}, {10, 10}}));
}

TEST_F(LayoutTest, MarginAndCenterContainers) {
    auto* margin = tree.root()->add<MarginContainer>("Margin");
    margin->add_theme_constant_override("margin_left", 5);
    margin->add_theme_constant_override("margin_top", 6);
    margin->add_theme_constant_override("margin_right", 7);
    margin->add_theme_constant_override("margin_bottom", 8);
    // The four margins differ, so swapped sides would show. The container needs 5 + 10 + 7 = 22 by
    // 6 + 10 + 8 = 24, and at 100x100 it leaves the child 88x86.
    auto* inner = add_sized(margin, {10, 10});
    gui().update_layout();
    EXPECT_EQ(margin->size(), (Vec2{22, 24}));
    margin->set_size({100, 100});
    gui().update_layout();
    EXPECT_EQ(inner->rect(), (Rect2{{5, 6}, {88, 86}}));

    auto* center = tree.root()->add<CenterContainer>("Center");
    center->set_size({100, 50});
    // The child keeps its minimum size despite its fill flags. The odd height gives (50 - 11) / 2
    // = 19.5, which must land on the whole pixel 19.
    auto* c = add_sized(center, {20, 11});
    gui().update_layout();
    EXPECT_EQ(c->rect(), (Rect2{{40, 19}, {20, 11}}));
}

TEST_F(LayoutTest, NestedContainersSettleInOneFrameWhenAChildGrows) {
    auto* column = tree.root()->add<VBoxContainer>("Column");
    auto* row = column->add<HBoxContainer>("Row");
    add_sized(row, {30, 10});
    add_sized(row, {30, 10});
    auto* below = add_sized(column, {5, 5});
    step();
    EXPECT_EQ(column->size(), (Vec2{60, 15}));
    EXPECT_EQ(below->rect().position.y, 10);

    // A picture-sized child: a texture rect's minimum is its picture's size.
    ConsoleCapture cap;
    auto* pic = row->add<TextureRect>("Pic");
    // The capture must already exist here, because the message naming the missing path is checked
    // next.
    pic->set_texture("missing/none.png");  // the stand-in picture is 16x16
    EXPECT_TRUE(cap.contains("missing/none.png"));
    add_sized(row, {30, 40});
    // One step has to carry the change both ways: the row grows to 30 + 30 + 16 + 30 = 106 wide
    // and 40 high, the column grows with it, and then the last child is moved down and widened to
    // 106.
    step();
    EXPECT_EQ(row->size(), (Vec2{106, 40}));
    EXPECT_EQ(column->size(), (Vec2{106, 45}));
    EXPECT_EQ(below->rect(), (Rect2{{0, 40}, {106, 5}}));
}

TEST_F(LayoutTest, ContainerInsideAResizedParentLaysOutAgain) {
    auto* panel = tree.root()->add<Control>("Panel");
    panel->set_size({200, 100});
    auto* row = panel->add<HBoxContainer>("Row");
    row->set_anchors_and_offsets_preset(LayoutPreset::FULL_RECT);
    auto* fixed = add_sized(row, {50, 10});
    auto* grow = add_sized(row, {10, 10}, SIZE_EXPAND_FILL);
    step();
    EXPECT_EQ(grow->rect(), (Rect2{{50, 0}, {150, 100}}));
    // Only the panel is touched. The row follows through its anchors and must then place its
    // children again, giving the expanding one 300 - 50 = 250.
    panel->set_size({300, 60});
    step();
    EXPECT_EQ(fixed->rect(), (Rect2{{0, 0}, {50, 60}}));
    EXPECT_EQ(grow->rect(), (Rect2{{50, 0}, {250, 60}}));
}

TEST_F(LayoutTest, ThemeSpacingChangeLaysOutAgain) {
    auto theme = std::make_shared<Theme>();
    theme->set_constant("HBoxContainer", "separation", 2);
    auto* panel = tree.root()->add<Control>("Panel");
    panel->set_theme(theme);
    auto* row = panel->add<HBoxContainer>("Row");
    add_sized(row, {10, 10});
    auto* second = add_sized(row, {10, 10});
    step();
    EXPECT_EQ(second->rect().position.x, 12);
    // Nothing is called on the row or the panel. The change to the shared theme must reach them by
    // itself and move the second child from 10 + 2 to 10 + 6.
    theme->set_constant("HBoxContainer", "separation", 6);
    step();
    EXPECT_EQ(second->rect().position.x, 16);
    // The tree's default theme reaches controls with no theme above them.
    auto* loose = tree.root()->add<HBoxContainer>("Loose");
    add_sized(loose, {10, 10});
    auto* loose_second = add_sized(loose, {10, 10});
    gui().default_theme().set_constant("HBoxContainer", "separation", 3);
    step();
    EXPECT_EQ(loose_second->rect().position.x, 13);
    EXPECT_EQ(second->rect().position.x, 16) << "its own theme's value is nearer";
}

#include "engine/label.hpp"

namespace {
struct LabelInLayout : ui_test::UiTest {};
}  // namespace

TEST_F(LabelInLayout, ContainersSizeLabelsByTheirTextAndWrappedLabelsFollowTheirWidth) {
    auto* box = tree.root()->add<eng::VBoxContainer>("Box");
    auto* a = box->add<eng::Label>("A");
    a->set_font_size(16);
    a->set_text("abcd");
    auto* b = box->add<eng::Label>("B");
    b->set_font_size(16);
    b->set_text("ab");
    step();
    // The null renderer's characters are half the size wide: the box grows to the longer line.
    EXPECT_EQ(a->size().x, 32);
    // Four characters at 8 px make 32. The box's width is checked only as a lower bound, and the
    // labels' vertical positions only by their order.
    EXPECT_GE(box->size().x, 32);
    EXPECT_GT(b->position().y, a->position().y);

    // A wrapped label re-breaks when its width changes through the layout, not only by set_size.
    auto* panel = tree.root()->add<eng::Control>("Panel");
    // At 8 px a character, 40 px holds just "aa bb", so the 88 px text must break. At 400 px it
    // fits on one line.
    panel->set_size({40, 200});
    auto* w = panel->add<eng::Label>("W");
    w->set_font_size(16);
    w->set_autowrap(true);
    w->set_text("aa bb cc dd");
    w->set_anchors_and_offsets_preset(eng::LayoutPreset::FULL_RECT, 0);
    step();
    // The line count is taken after a step, once the anchors have given the label its width. Only
    // the panel is resized afterwards, so a lower count shows that the label followed it.
    const std::size_t narrow = w->layout(renderer).lines.size();
    panel->set_size({400, 200});
    step();
    EXPECT_LT(w->layout(renderer).lines.size(), narrow);
}
