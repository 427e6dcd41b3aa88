// The lit view's dimming as the prompt, the torch rings and the player see it: leaving play or
// focusing another window fades "selective_dim_progress" to 1 and announces it at once; coming
// back fades it to 0. The pause menu's dimming plays although the game is paused; a window's does not.
#include <gtest/gtest.h>

#include <vector>

#include "engine/material.hpp"
#include "engine/viewport.hpp"
#include "screen_world.hpp"

namespace {

using dungeon_test::ScreenWorld;
using game::GameState;
using MainUIwindow = game::GlobalEnums::MainUIwindow;

constexpr double FRAME = 1.0 / 60.0;
constexpr double DIM_TIME = 0.4;  // the tuning panel's ui_dim_duration

struct DimWorld {
    ScreenWorld w;
    std::vector<bool> announced;

    DimWorld() {
        EXPECT_TRUE(w.into_dungeon());
        w.driver->run_for(DIM_TIME + FRAME);
        w.bus().toggle_dungeon_dim.connect([this](bool v) { announced.push_back(v); });
    }
    float progress() { return w.screen()->lit_texture()->material()->get_float("selective_dim_progress", -1.0f); }
    // The progress frame by frame for `seconds`.
    std::vector<float> run(double seconds) {
        std::vector<float> out;
        for (double t = 0; t < seconds - FRAME / 2; t += FRAME) {
            w.driver->step();
            out.push_back(progress());
        }
        return out;
    }
};

void expect_fades(const std::vector<float>& values, float to) {
    ASSERT_FALSE(values.empty());
    for (std::size_t i = 1; i < values.size(); ++i) {
        if (to > 0.5f)
            EXPECT_GE(values[i], values[i - 1]);
        else
            EXPECT_LE(values[i], values[i - 1]);
    }
    EXPECT_GT(values.front(), 0.0f);
    EXPECT_LT(values.front(), 1.0f);
    EXPECT_EQ(values.back(), to);
}

TEST(LitViewDim, ThePauseMenuDimsThePausedViewAndClosingItUndims) {
    DimWorld d;
    EXPECT_EQ(d.progress(), 0.0f);
    // The pause menu sets its state first, then pauses the game.
    d.w.manager().state.set_current_state(GameState::State::ESC_MENU);
    d.w.driver->tree().set_paused(true);
    EXPECT_EQ(d.announced, std::vector<bool>{false});
    expect_fades(d.run(DIM_TIME + FRAME), 1.0f);

    d.w.driver->tree().set_paused(false);
    d.w.manager().state.set_current_state(GameState::State::EXPLORE);
    EXPECT_EQ(d.announced, (std::vector<bool>{false, true}));
    expect_fades(d.run(DIM_TIME + FRAME), 0.0f);
}

TEST(LitViewDim, OnlyExplorationPreBattleAndLoadingLeaveTheViewUndimmed) {
    struct Row {
        GameState::State state;
        bool undimmed;
    };
    const Row rows[] = {
        {.state = GameState::State::PRE_BATTLE, .undimmed = true},
        {.state = GameState::State::LOADING, .undimmed = true},
        {.state = GameState::State::BATTLE, .undimmed = false},
        {.state = GameState::State::EXPLORE, .undimmed = true},
        {.state = GameState::State::LOOT, .undimmed = false},
        {.state = GameState::State::MESSAGE, .undimmed = false},
        {.state = GameState::State::VILLAGE, .undimmed = false},
        {.state = GameState::State::DEAD, .undimmed = false},
    };
    DimWorld d;
    for (const Row& row : rows) {
        SCOPED_TRACE(static_cast<int>(row.state));
        d.announced.clear();
        d.w.manager().state.set_current_state(row.state);
        EXPECT_EQ(d.announced, std::vector<bool>{row.undimmed});
        d.run(DIM_TIME + FRAME);
        EXPECT_EQ(d.progress(), row.undimmed ? 0.0f : 1.0f);
    }
}

TEST(LitViewDim, FocusingAnotherWindowDimsAtOnceAndTheDungeonWindowUndims) {
    DimWorld d;
    d.w.driver->tap("equipment_window_focus");
    EXPECT_EQ(d.announced, std::vector<bool>{false});
    expect_fades(d.run(DIM_TIME + FRAME), 1.0f);
    // A repeated focus shows no change and is announced again.
    d.w.bus().main_ui_window_focus.emit(MainUIwindow::EQUIPMENT);
    EXPECT_EQ(d.announced, (std::vector<bool>{false, false}));
    for (float v : d.run(0.2)) EXPECT_EQ(v, 1.0f);

    d.w.driver->tap("dungeon_window_focus");
    EXPECT_EQ(d.announced.back(), true);
    expect_fades(d.run(DIM_TIME + FRAME), 0.0f);
}

TEST(LitViewDim, AWindowsDimmingWaitsForTheGameToGoOnAndTheLastEventDecides) {
    DimWorld d;
    d.w.driver->tree().set_paused(true);
    d.w.bus().main_ui_window_focus.emit(MainUIwindow::LOG);
    EXPECT_EQ(d.announced, std::vector<bool>{false});
    for (float v : d.run(0.5)) EXPECT_EQ(v, 0.0f);
    d.w.driver->tree().set_paused(false);
    d.run(0.2);
    const float part_way = d.progress();
    EXPECT_GT(part_way, 0.0f);
    EXPECT_LT(part_way, 1.0f);
    // Play going on undims from where the fade stood.
    d.w.manager().state.set_current_state(GameState::State::EXPLORE);
    const std::vector<float> back = d.run(DIM_TIME + FRAME);
    EXPECT_LE(back.front(), part_way);
    EXPECT_EQ(back.back(), 0.0f);
}

}  // namespace
