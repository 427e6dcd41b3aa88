// Scrolling areas: the bar that shows only when the content overflows, and every way a player
// scrolls (wheel, bar, finger, focus, keys), plus the log that follows its newest line.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/scroll_container.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::finger;
using ui_test::mouse_button;
using ui_test::mouse_motion;
using ui_test::UiTest;
using ui_test::wheel;

namespace {

// A 300x200 area at (100, 100) over a column of 50 px rows; the bar is 12 px wide, one wheel
// notch is 25 px.
struct ScrollTest : UiTest {
    ScrollContainer* scroll = nullptr;
    VBoxContainer* list = nullptr;
    std::vector<Button*> rows;
    std::vector<std::string> pressed;

    ScrollTest() {
        scroll = tree.root()->add<ScrollContainer>("QuestList");
        scroll->set_rect({{100, 100}, {300, 200}});
        list = scroll->add<VBoxContainer>("Rows");
    }
    void add_rows(int n) {
        for (int i = 0; i < n; ++i) {
            auto* b = list->add<Button>("Row" + std::to_string(rows.size()));
            b->set_custom_minimum_size({0, 50});
            b->pressed.connect([this, name = b->name()] { pressed.push_back(name); });
            rows.push_back(b);
        }
        gui().update_layout();
    }
    float top_of(const Control* c) const { return c->canvas_rect().position.y; }
};

}  // namespace

TEST_F(ScrollTest, BarShowsOnlyWhileTheContentIsTallerThanTheArea) {
    struct Case {
        int rows;
        bool bar;
        float max_scroll, content_width;
    };
    const Case cases[] = {
        {.rows = 0, .bar = false, .max_scroll = 0, .content_width = 300},
        {.rows = 4, .bar = false, .max_scroll = 0, .content_width = 300},  // exactly fits
        {.rows = 5, .bar = true, .max_scroll = 50, .content_width = 288},
        {.rows = 10, .bar = true, .max_scroll = 300, .content_width = 288},
    };
    for (const Case& c : cases) {
        while (!rows.empty()) {
            list->remove_child(rows.back());
            rows.pop_back();
        }
        add_rows(c.rows);
        EXPECT_EQ(scroll->v_scroll_bar()->is_visible(), c.bar) << c.rows << " rows";
        EXPECT_EQ(scroll->max_scroll(), c.max_scroll) << c.rows << " rows";
        EXPECT_EQ(list->size().x, c.content_width) << c.rows << " rows";
        if (c.bar) {
            EXPECT_EQ(scroll->v_scroll_bar()->canvas_rect(), (Rect2{{388, 100}, {12, 200}}));
        }
    }
    EXPECT_EQ(scroll->content(), list);
}

TEST_F(ScrollTest, WheelScrollsEvenOverButtonsAndOnlyWhenThereIsSomewhereToGo) {
    std::vector<std::string> unhandled;
    input().add_unhandled_listener(
        [&](InputEvent& ev) {
            if (ev.kind == InputEventKind::MOUSE_WHEEL) unhandled.push_back("wheel");
            return false;
        },
        nullptr);
    add_rows(4);
    push(wheel({200, 150}, 1));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    EXPECT_EQ(unhandled.size(), 1u) << "a list that fits leaves the wheel to others";

    add_rows(6);  // 500 px of rows
    push(wheel({200, 150}, 2));  // over Row0, a button that stops clicks
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 50);
    EXPECT_EQ(top_of(rows[0]), 50);
    push(wheel({200, 150}, 0.5f));  // a touchpad's part of a notch, in whole pixels
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 63);
    push(wheel({200, 150}, -10));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    push(wheel({200, 150}, 100));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 300);
    EXPECT_EQ(unhandled.size(), 1u);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(ScrollTest, RowsScrolledOutOfViewTakeNoPointer) {
    auto* behind = tree.root()->add<Button>("Behind");
    behind->set_rect({{100, 0}, {300, 400}});
    tree.root()->move_child(behind, 0);  // drawn under the area
    behind->pressed.connect([this] { pressed.push_back("Behind"); });
    add_rows(10);
    scroll->set_scroll_vertical(100);  // rows 0 and 1 above the area, rows 6 and on below it
    click({200, 75});
    click({200, 325});
    click({200, 125});
    EXPECT_EQ(pressed, (std::vector<std::string>{"Behind", "Behind", "Row2"}));
}

TEST_F(ScrollTest, BarGrabberFollowsTheMouseOrAFingerAndTheTrackPages) {
    add_rows(10);  // 500 px seen through 200: an 80 px grabber travelling 120 px
    VScrollBar* bar = scroll->v_scroll_bar();
    EXPECT_EQ(bar->grabber_rect(), (Rect2{{0, 0}, {12, 80}}));
    push(mouse_button({394, 110}, true));
    push(mouse_motion({394, 170}));  // half the travel
    push(mouse_motion({600, 170}));  // beside the bar: still dragging
    push(mouse_button({600, 170}, false));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 150);
    EXPECT_EQ(bar->grabber_rect().position.y, 60);

    click({394, 290});  // the track below the grabber: one page down
    EXPECT_EQ(scroll->scroll_vertical(), 300);
    click({394, 105});  // above it: one page up
    EXPECT_EQ(scroll->scroll_vertical(), 100);

    // A finger on the grabber drags the bar; it is not taken for a drag of the content.
    const float grab_y = bar->canvas_rect().position.y + bar->grabber_rect().position.y + 10;
    push(finger({394, grab_y}, true, 4));
    push(finger({394, grab_y + 30}, false, 4, true));
    push(finger({394, grab_y + 30}, false, 4));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 175);
    EXPECT_TRUE(pressed.empty());
}

TEST_F(ScrollTest, DraggingTheContentTakesTheFingerFromTheButtonItPressed) {
    add_rows(10);
    // A small wobble stays a tap.
    push(finger({200, 225}, true, 1));
    push(finger({200, 230}, false, 1, true));
    push(finger({200, 230}, false, 1));
    step();
    EXPECT_EQ(pressed, (std::vector<std::string>{"Row2"}));
    EXPECT_EQ(scroll->scroll_vertical(), 0);

    // A drag moves the content with the finger; the row under it does not fire.
    pressed.clear();
    push(finger({200, 225}, true, 1));
    push(finger({200, 219}, false, 1, true));
    step();
    EXPECT_TRUE(rows[2]->is_down());
    push(finger({200, 125}, false, 1, true));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 100);
    EXPECT_FALSE(rows[2]->is_down()) << "the button's hold ended when the drag took the finger";
    push(finger({200, 175}, false, 1, true));
    push(finger({200, 175}, false, 1));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 50);
    EXPECT_TRUE(pressed.empty());

    // The same on the area's empty space: a list with its rows at the top.
    list->set_h_size_flags(SIZE_SHRINK_BEGIN);
    rows[0]->set_custom_minimum_size({100, 50});
    gui().update_layout();
    push(finger({350, 250}, true, 2));
    push(finger({350, 150}, false, 2, true));
    push(finger({350, 150}, false, 2));
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 150);
}

TEST_F(ScrollTest, FocusMovingOutOfViewScrollsJustEnoughToShowIt) {
    add_rows(10);
    rows[0]->grab_focus();
    for (int i = 0; i < 3; ++i) tap("down");
    EXPECT_TRUE(rows[3]->has_focus());
    EXPECT_EQ(scroll->scroll_vertical(), 0) << "row 3 is in view";
    tap("down");
    EXPECT_EQ(scroll->scroll_vertical(), 50) << "row 4's bottom at the area's bottom";
    tap("down");
    EXPECT_EQ(scroll->scroll_vertical(), 100);
    for (int i = 0; i < 4; ++i) tap("up");
    EXPECT_TRUE(rows[1]->has_focus());
    EXPECT_EQ(scroll->scroll_vertical(), 50) << "row 1's top at the area's top";

    rows[9]->grab_focus();
    EXPECT_EQ(scroll->scroll_vertical(), 300);
    // A row taller than the area shows its top.
    rows[5]->set_custom_minimum_size({0, 260});
    rows[0]->grab_focus();
    rows[5]->grab_focus();
    EXPECT_EQ(top_of(rows[5]), 100);
}

TEST_F(ScrollTest, FocusedAreaScrollsByKeysThenLetsTheFocusGo) {
    auto* label_rows = scroll->add<Control>("Ignored");  // a second child is not the content
    label_rows->set_custom_minimum_size({0, 999});
    add_rows(5);  // 50 px to scroll: two presses
    for (Button* b : rows) b->set_focus_mode(FocusMode::NONE);  // lines of a log
    auto* after = tree.root()->add<Button>("Close");
    after->set_rect({{100, 400}, {100, 40}});
    scroll->set_focus_mode(FocusMode::ALL);
    scroll->grab_focus();
    tap("down");
    EXPECT_EQ(scroll->scroll_vertical(), 25);
    tap("down");
    EXPECT_EQ(scroll->scroll_vertical(), 50);
    EXPECT_TRUE(scroll->has_focus());
    tap("down");
    EXPECT_TRUE(after->has_focus());
    EXPECT_EQ(scroll->max_scroll(), 50);
}

TEST_F(ScrollTest, FollowingTheEndKeepsTheNewestLineInViewUntilThePlayerScrollsAway) {
    scroll->set_follow_end(true);
    add_rows(4);
    EXPECT_EQ(scroll->scroll_vertical(), 0);
    add_rows(1);
    EXPECT_EQ(scroll->scroll_vertical(), 50);
    add_rows(2);
    EXPECT_EQ(scroll->scroll_vertical(), 150);
    EXPECT_EQ(top_of(rows.back()) + 50, 300) << "the newest row sits on the bottom edge";

    push(wheel({200, 200}, -1));  // reading older lines
    step();
    EXPECT_EQ(scroll->scroll_vertical(), 125);
    add_rows(1);
    EXPECT_EQ(scroll->scroll_vertical(), 125) << "new lines do not pull the reader down";

    scroll->set_scroll_vertical(scroll->max_scroll());  // back at the end: following again
    add_rows(1);
    EXPECT_EQ(scroll->scroll_vertical(), 250);

    scroll->set_follow_end(false);
    add_rows(1);
    EXPECT_EQ(scroll->scroll_vertical(), 250);
}
