// Interface hot paths: routing mouse motion over a screen full of buttons, and laying out a grid
// of item slots again after one slot changed size.
#include <benchmark/benchmark.h>

#include "engine/button.hpp"
#include "engine/containers.hpp"
#include "engine/gui.hpp"
#include "engine/scene_tree.hpp"

using namespace eng;

// 500 buttons in a 25x20 grid; each iteration moves the mouse once and runs the frame's input.
static void BM_MouseMotionOver500Buttons(benchmark::State& st) {
    SceneTree tree;
    for (int i = 0; i < 500; ++i) {
        auto* b = tree.root()->add<Button>("B");
        b->set_rect({{static_cast<float>(i % 25) * 76, static_cast<float>(i / 25) * 54}, {70, 50}});
    }
    float x = 0;
    for (auto _ : st) {
        InputEvent ev;
        ev.kind = InputEventKind::MOUSE_MOTION;
        ev.position = {x, 500};
        x = x > 1900 ? 0 : x + 7;
        tree.input().push_event(ev);
        tree.input().begin_frame();
    }
}
BENCHMARK(BM_MouseMotionOver500Buttons);

// A 10-column grid of 200 slots inside a margin container inside a column.
static void BM_RelayoutGridOf200(benchmark::State& st) {
    SceneTree tree;
    auto* column = tree.root()->add<VBoxContainer>("Column");
    auto* margin = column->add<MarginContainer>("Margin");
    auto* grid = margin->add<GridContainer>("Grid");
    grid->set_columns(10);
    Control* first = nullptr;
    for (int i = 0; i < 200; ++i) {
        auto* c = grid->add<Control>("Slot");
        c->set_custom_minimum_size({32, 32});
        if (!first) first = c;
    }
    tree.gui().update_layout();
    float grow = 0;
    for (auto _ : st) {
        grow = grow > 0 ? 0 : 8;
        first->set_custom_minimum_size({32 + grow, 32});
        tree.gui().update_layout();
    }
}
BENCHMARK(BM_RelayoutGridOf200);
