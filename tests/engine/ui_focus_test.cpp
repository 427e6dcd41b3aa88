// Focus: grabbing and releasing, moving by the direction actions to explicit or nearest
// neighbours, and a focus owner that hides or is freed.
#include <gtest/gtest.h>

#include <map>
#include <string>
#include <vector>

#include "engine/button.hpp"
#include "engine/canvas.hpp"
#include "ui_support.hpp"

using namespace eng;
using ui_test::UiTest;

namespace {

// Six buttons in two rows of three, 100x50 each, 100 apart across and 50 apart down:
//   A B C
//   D E F
struct FocusGrid : UiTest {
    std::map<std::string, Button*> b;
    std::vector<std::string> unhandled;

    FocusGrid() {
        const char* names[] = {"A", "B", "C", "D", "E", "F"};
        for (int i = 0; i < 6; ++i) {
            auto* btn = tree.root()->add<Button>(names[i]);
            btn->set_rect({{static_cast<float>(200 * (i % 3)), static_cast<float>(100 * (i / 3))}, {100, 50}});
            b[names[i]] = btn;
        }
        input().add_unhandled_listener(
            [this](InputEvent& ev) {
                for (const auto& a : ev.actions)
                    if (ev.pressed) unhandled.push_back(a);
                return false;
            },
            nullptr);
    }
    std::string focused() {
        Control* c = gui().focus_owner();
        return c ? c->name() : "none";
    }
};

}  // namespace

TEST_F(FocusGrid, DirectionActionsMoveToTheNearestControlOrReachTheGameWhenNoneIsThere) {
    struct Case {
        const char* from;
        const char* action;
        const char* to;
    };
    const Case cases[] = {
        {"A", "right", "B"}, {"A", "down", "D"},  {"E", "up", "B"}, {"E", "left", "D"},
        {"F", "up", "C"},    {"C", "right", "C"}, {"A", "up", "A"}, {"D", "left", "D"},
    };
    for (const Case& c : cases) {
        b[c.from]->grab_focus();
        unhandled.clear();
        tap(c.action);
        EXPECT_EQ(focused(), c.to) << c.from << " " << c.action;
        // The press that moved the focus is used up; one that could not move goes on to the game.
        const bool moved = std::string(c.from) != c.to;
        EXPECT_EQ(unhandled.empty(), moved) << c.from << " " << c.action;
    }
}

TEST_F(FocusGrid, DistanceToTheSideCostsMoreThanDistanceAhead) {
    // A small button between the rows, off to the right of A and a little left of E.
    auto* g = tree.root()->add<Button>("G");
    g->set_rect({{150, 55}, {40, 20}});
    b["A"]->grab_focus();
    tap("down");
    EXPECT_EQ(focused(), "D") << "straight below wins over the nearer one 50 px aside";
    b["E"]->grab_focus();
    tap("up");
    EXPECT_EQ(focused(), "G") << "10 px aside and much nearer wins";
}

TEST_F(FocusGrid, ExplicitNeighboursWinWhileTheyCanTakeTheFocus) {
    b["A"]->set_focus_neighbour(FocusNeighbour::RIGHT, b["F"]);
    b["B"]->set_focus_neighbour(FocusNeighbour::BOTTOM, std::string("../F"));
    b["C"]->set_focus_neighbour(FocusNeighbour::LEFT, std::string("../Nowhere"));
    struct Case {
        const char* from;
        const char* action;
        const char* to;
    };
    const Case cases[] = {{"A", "right", "F"}, {"B", "down", "F"}, {"C", "left", "B"}};
    for (const Case& c : cases) {
        b[c.from]->grab_focus();
        tap(c.action);
        EXPECT_EQ(focused(), c.to) << c.from << " " << c.action;
    }
    // A hidden, unfocusable or freed neighbour gives way to the nearest one.
    b["F"]->hide();
    b["A"]->grab_focus();
    tap("right");
    EXPECT_EQ(focused(), "B");
    b["F"]->show();
    b["F"]->set_focus_mode(FocusMode::CLICK);
    b["B"]->grab_focus();
    tap("down");
    EXPECT_EQ(focused(), "E");
    b["F"]->queue_free();
    step();
    b["A"]->grab_focus();
    tap("right");
    EXPECT_EQ(focused(), "B");
}

TEST_F(FocusGrid, NextAndPreviousFollowTreeOrderAndWrap) {
    b["C"]->set_focus_mode(FocusMode::NONE);
    EXPECT_EQ(b["B"]->find_focus_target(FocusNeighbour::NEXT), b["D"]);
    EXPECT_EQ(b["F"]->find_focus_target(FocusNeighbour::NEXT), b["A"]);
    EXPECT_EQ(b["A"]->find_focus_target(FocusNeighbour::PREVIOUS), b["F"]);
    b["A"]->set_focus_neighbour(FocusNeighbour::NEXT, b["E"]);
    EXPECT_EQ(b["A"]->find_focus_target(FocusNeighbour::NEXT), b["E"]);
}

TEST_F(FocusGrid, SearchStaysInTheCanvasLayerAndHonoursItsOffset) {
    // A layer above, shifted so that its only button sits right of B on screen.
    auto* layer = tree.root()->add<CanvasLayer>("Overlay", 2);
    layer->set_offset({300, 0});
    auto* over = layer->add<Button>("Over");
    over->set_rect({{0, 0}, {50, 50}});
    EXPECT_EQ(over->canvas_rect(), (Rect2{{300, 0}, {50, 50}}));
    b["A"]->grab_focus();
    tap("right");
    EXPECT_EQ(focused(), "B") << "controls of another layer are not neighbours";
    over->grab_focus();
    tap("left");
    EXPECT_EQ(focused(), "Over");
}

TEST_F(FocusGrid, GrabAndReleaseSignalInOrderAndTheFocusIsTheInputsFocus) {
    std::vector<std::string> log;
    Object listener;  // goes before `log`, and its connections with it
    for (auto& [name, btn] : b) {
        btn->focus_entered.connect([&log, n = name] { log.push_back("enter " + n); }, &listener);
        btn->focus_exited.connect([&log, n = name] { log.push_back("exit " + n); }, &listener);
    }
    b["A"]->grab_focus();
    b["A"]->grab_focus();  // already focused: nothing
    b["B"]->grab_focus();
    b["B"]->release_focus();
    EXPECT_EQ(log, (std::vector<std::string>{"enter A", "exit A", "enter B", "exit B"}));
    EXPECT_EQ(input().focus(), nullptr);

    b["C"]->grab_focus();
    EXPECT_EQ(input().focus(), static_cast<InputFocus*>(b["C"]));
    auto* plain = tree.root()->add<Control>("Plain");  // focus mode NONE
    plain->grab_focus();
    EXPECT_EQ(focused(), "C");
}

TEST_F(FocusGrid, HiddenOrFreedFocusOwnerLetsGoSafely) {
    int pressed = 0;
    b["A"]->pressed.connect([&] { ++pressed; });
    b["A"]->grab_focus();
    b["A"]->hide();
    EXPECT_EQ(focused(), "none");
    tap("interact");
    EXPECT_EQ(pressed, 0);

    // Hidden with its layer: the focus goes, and a focus left there by hand does not act either.
    auto* layer = tree.root()->add<CanvasLayer>("Menu", 3);
    auto* item = layer->add<Button>("Item");
    int item_pressed = 0;
    item->pressed.connect([&] { ++item_pressed; });
    item->grab_focus();
    layer->set_visible(false);
    EXPECT_EQ(focused(), "none");
    input().set_focus(item);
    tap("interact");
    EXPECT_EQ(item_pressed, 0);

    // Freed at the end of the frame.
    int exited = 0;
    b["B"]->focus_exited.connect([&] { ++exited; });
    b["B"]->grab_focus();
    b["B"]->queue_free();
    step();
    EXPECT_EQ(exited, 1);
    EXPECT_EQ(input().focus(), nullptr);
    tap("down");
    tap("interact");

    // Destroyed at once, from its own pressed signal, in the middle of handling the release.
    Button* c = b["C"];
    c->pressed.connect([this, c] { tree.root()->remove_child(c); });
    c->grab_focus();
    tap("interact");
    EXPECT_EQ(input().focus(), nullptr);
    EXPECT_EQ(tree.root()->find_child("C"), nullptr);
    tap("right");
}
