// The torch meter: lit and spent segments around the two tier dividers, the tier icon, and the
// meter's switch with the window focus.
#include <gtest/gtest.h>

#include <string>

#include "core/torchlight_manager.hpp"
#include "engine/material.hpp"
#include "engine/sprite.hpp"
#include "hud/torch_meter/torch_meter.hpp"
#include "side_bar_world.hpp"

using namespace game;
using hud_test::SideBarWorld;

namespace {

// The row as it reads: "y" lit, "m" spent, "|" a divider.
std::string describe(const TorchMeter& meter) {
    std::string s;
    for (const auto& child : meter.holder()->children()) {
        // Dividers are told apart by name and skipped here, because the lit colour applies to
        // segments.
        if (child->name().starts_with("Divider")) {
            s += '|';
            continue;
        }
        s += static_cast<eng::CanvasItem*>(child.get())->self_modulate() == TorchMeter::LIT ? 'y' : 'm';
    }
    return s;
}

std::string row(int lit) {
    std::string s;
    // 75 segments, with a divider before segment 15 and before segment 60. row(15) is 15 y, a
    // divider, 45 m, a divider and 15 m.
    for (int i = 0; i < 75; ++i) {
        if (i == 15 || i == 60) s += '|';
        s += i < lit ? 'y' : 'm';
    }
    return s;
}

}  // namespace

TEST(TorchMeter, LightsTheSegmentsUpToTheLightLeft) {
    SideBarWorld w;
    auto* meter = w.place<TorchMeter>("UI/TorchLightMeter/torch_light_meter");
    ASSERT_NE(meter, nullptr);
    struct Case {
        double light;
        int lit;
    };
    // A part of a unit lights a whole segment: 14.5 gives 15 and 60.1 gives 61, while 60 and 15
    // stay as they are.
    for (const Case c : {Case{.light = 14.5, .lit = 15}, Case{.light = 60, .lit = 60}, Case{.light = 60.1, .lit = 61},
                         Case{.light = 0, .lit = 0}, Case{.light = 75, .lit = 75}, Case{.light = 15, .lit = 15}}) {
        SCOPED_TRACE(c.light);
        w.game().torchlight().set_current_torchlight(c.light);
        w.bus().torchlight_changed.emit(c.light);  // as every change of the light announces it
        EXPECT_EQ(describe(*meter), row(c.lit));
        EXPECT_EQ(meter->lit_segments(), c.lit);
    }
    w.game().torchlight().set_current_torchlight(20);
    // No signal is sent by hand here, unlike in the loop, so the meter has to follow
    // add_torchlight() itself: 20 - 5 = 15 is the low tier, and 15 - 15 = 0 is none.
    w.game().torchlight().add_torchlight(-5);
    EXPECT_EQ(meter->lit_segments(), 15);
    EXPECT_EQ(meter->tier_icon()->sprite()->animation(), "low");
    w.game().torchlight().add_torchlight(-15);
    EXPECT_EQ(meter->tier_icon()->sprite()->animation(), "none");
}

TEST(TorchMeter, IsSwitchedOnWhileASideWindowHasTheFocus) {
    SideBarWorld w;
    auto* meter = w.place<TorchMeter>("UI/TorchLightMeter/torch_light_meter");
    // Read from the material at each call, so it sees the state after the latest signal. The
    // parameter must exist and hold a bool.
    const auto enabled = [&] { return std::get<bool>(*meter->meter_material()->parameter("enabled")); };
    w.bus().main_ui_window_focus.emit(GlobalEnums::MainUIwindow::LOG);
    EXPECT_TRUE(enabled());
    w.bus().main_ui_window_focus.emit(GlobalEnums::MainUIwindow::DUNGEON);
    EXPECT_FALSE(enabled());
}
