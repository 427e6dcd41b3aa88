// The small widgets: the pointer, key hints, tutorial arrows, the status labels, the retro filter,
// the window-button dimmer and the tooltip service, each by the events that move it.
#include <gtest/gtest.h>

#include <string>

#include "core/enum_names.hpp"
#include "core/game_manager.hpp"
#include "core/game_state.hpp"
#include "engine/button.hpp"
#include "engine/input.hpp"
#include "engine/label.hpp"
#include "engine/system_pointer.hpp"
#include "engine/texture_rect.hpp"
#include "ui/theme_manager.hpp"
#include "ui/widgets/custom_cursor.hpp"
#include "ui/widgets/key_indicator_button.hpp"
#include "ui/widgets/screen_effect_canvas.hpp"
#include "ui/widgets/status_labels.hpp"
#include "ui/widgets/tooltips.hpp"
#include "ui/widgets/tutorial_arrow.hpp"
#include "ui/widgets/window_dimmers.hpp"
#include "ui_driver.hpp"

using game::GameState;
using ui_test::UiGame;

namespace {

// Queues the motion and runs one frame, so the controls have handled it by the time the caller
// checks them.
void move_mouse(testing_support::GameDriver& d, eng::Vec2 to) {
    eng::InputEvent e;
    e.kind = eng::InputEventKind::MOUSE_MOTION;
    e.position = to;
    d.input().push_event(e);
    d.step();
}

// The parent owns the button; the pointer returned is for the caller's use while the parent keeps
// it.
eng::Button* add_button(eng::Node& parent, const char* name, eng::Rect2 rect) {
    auto* b = parent.add<eng::Button>(name);
    b->set_rect(rect);
    return b;
}

}  // namespace

// The system pointer gives way, the picture follows the mouse above everything, and every button,
// there before the cursor or added after it, shows the pointer picture while the mouse is over it.
TEST(CustomCursor, FollowsTheMouseAndPointsOverEveryButton) {
    UiGame g;
    eng::NullSystemPointer system;
    add_button(*g.d().root(), "Before", {{100, 100}, {100, 50}});
    auto* cursor = g.d().root()->add<game::CustomCursor>(system);
    EXPECT_FALSE(system.is_visible());
    EXPECT_EQ(cursor->layer(), game::CustomCursor::LAYER);
    EXPECT_EQ(cursor->picture()->mouse_filter(), eng::MouseFilter::IGNORE);
    EXPECT_EQ(cursor->shown_texture(), cursor->normal_cursor_texture);

    move_mouse(g.d(), {40, 30});
    EXPECT_EQ(cursor->picture()->position(), (eng::Vec2{40, 30}));
    // Inside the "Before" button, which covers x 100 to 200 and y 100 to 150; (40, 30) lies
    // outside it.
    move_mouse(g.d(), {120, 120});
    EXPECT_EQ(cursor->shown_texture(), cursor->pointer_cursor_texture);
    // The pointer picture is shifted back by its hot spot, so that point of the picture, not its
    // top left corner, sits on the mouse.
    EXPECT_EQ(cursor->picture()->position(), eng::Vec2(120, 120) - game::CustomCursor::POINTER_HOT_SPOT);
    move_mouse(g.d(), {40, 30});
    EXPECT_EQ(cursor->shown_texture(), cursor->normal_cursor_texture);

    // The later button goes under a panel instead of directly under the root, so the cursor must
    // notice buttons added deeper in the tree.
    auto* panel = g.d().root()->add<eng::Control>("Panel");
    add_button(*panel, "After", {{400, 400}, {100, 50}});
    move_mouse(g.d(), {420, 420});
    EXPECT_EQ(cursor->shown_texture(), cursor->pointer_cursor_texture);
    move_mouse(g.d(), {40, 30});
    EXPECT_EQ(cursor->shown_texture(), cursor->normal_cursor_texture);
}

TEST(CustomCursor, ADisabledCursorIsHiddenAndStaysPut) {
    UiGame g;
    eng::NullSystemPointer system;
    auto* cursor = g.d().root()->add<game::CustomCursor>(system);
    move_mouse(g.d(), {40, 30});
    cursor->set_disabled(true);
    EXPECT_FALSE(cursor->is_visible());
    // The mouse really moves while the cursor is disabled; only the picture must stay at (40, 30).
    move_mouse(g.d(), {500, 300});
    EXPECT_EQ(cursor->picture()->position(), (eng::Vec2{40, 30}));
    cursor->set_disabled(false);
    EXPECT_TRUE(cursor->is_visible());
    // One frame without a new motion event is enough to catch up: the picture goes to (500, 300),
    // where the mouse went while the cursor was disabled.
    g.d().step();
    EXPECT_EQ(cursor->picture()->position(), (eng::Vec2{500, 300}));
}

TEST(KeyHint, ShowsItsKeyWhenItEntersTheScene) {
    UiGame g;
    auto hint = std::make_unique<game::KeyIndicatorButton>();
    // Set before the hint enters the tree, because entering is when the label takes its text. The
    // label is then read without stepping a frame.
    hint->key_to_press = "E";
    auto* shown = static_cast<game::KeyIndicatorButton*>(g.d().root()->add_child(std::move(hint)));
    EXPECT_EQ(shown->label()->text(), "E");
}

// Only the arrow named points, and only once: shown for the seconds sent, then freed.
TEST(TutorialArrow, OnlyTheNamedArrowShowsForItsTimeThenGoes) {
    UiGame g;
    game::ThemeManager themes(g.game().resources());
    auto* quest = g.d().root()->add<game::TutorialArrow>(g.bus(), themes, "quest");
    auto* consumable = g.d().root()->add<game::TutorialArrow>(g.bus(), themes, "consumable");
    consumable->set_position({200, 300});
    // A weak token tells whether the arrow still exists without touching the quest pointer, which
    // dangles once the node is freed.
    const std::weak_ptr<void> quest_life = quest->life_token();
    EXPECT_EQ(themes.state_of(*quest), "active");
    EXPECT_FALSE(quest->is_visible());

    g.bus().display_tutorial_arrow.emit("quest", 3);
    EXPECT_TRUE(quest->is_visible());
    EXPECT_FALSE(consumable->is_visible());
    // The two runs bracket the 3 seconds sent: the arrow still exists at 2.9 and must be gone by
    // 3.1.
    g.d().run_for(2.9);
    EXPECT_FALSE(quest_life.expired());
    g.d().run_for(0.2);
    EXPECT_TRUE(quest_life.expired());
    EXPECT_FALSE(consumable->is_visible());
    // Both arrows listen on the same bus, so this one must ignore a name that is not its own and
    // keep its place.
    EXPECT_EQ(consumable->position(), (eng::Vec2{200, 300}));
}

TEST(StatusLabels, FrameRateAndVersionAreWrittenEveryFrame) {
    UiGame g;
    auto* fps = g.d().root()->add<game::FpsLabel>();
    auto* version = g.d().root()->add<game::VersionLabel>();
    g.d().step();
    EXPECT_EQ(version->text(), "PLAYTEST_ANDROID-0.6.4");
    // The version can be read after a single frame; the frame rate is read only after a further
    // second of virtual time.
    g.d().run_for(1.0);
    EXPECT_EQ(fps->text(), "FPS: 60");
}

TEST(StatusLabels, TheSavingIndicatorShowsOnlyBetweenTheSaveEvents) {
    UiGame g;
    auto* saving = g.d().root()->add<game::SavingIndicator>(g.bus());
    EXPECT_FALSE(saving->is_visible());
    // No frame is stepped between the event and the check, so the indicator must change its
    // visibility during the emit itself.
    g.bus().save_game_started.emit();
    EXPECT_TRUE(saving->is_visible());
    g.bus().save_game_finished.emit();
    EXPECT_FALSE(saving->is_visible());
}

TEST(ScreenEffectCanvas, TheRetroFilterFollowsTheSwitch) {
    UiGame g;
    // Starts hidden, before any switch event has arrived, and then follows the flag sent without
    // waiting for a frame.
    auto* effects = g.d().root()->add<game::ScreenEffectCanvas>(g.bus());
    EXPECT_FALSE(effects->is_visible());
    g.bus().crt_toggle.emit(true);
    EXPECT_TRUE(effects->is_visible());
    g.bus().crt_toggle.emit(false);
    EXPECT_FALSE(effects->is_visible());
}

// The window buttons work only while the player explores or is in the village.
TEST(WindowButtonDimmer, EnabledOnlyInExploreAndVillage) {
    UiGame g;
    auto* button = g.d().root()->add<game::WindowButtonDimmer>(g.bus());
    // Walks the enum's own entries, so a state added later is covered as well and is expected to
    // disable the button.
    for (const auto& entry : game::enum_entries<GameState::State>()) {
        SCOPED_TRACE(std::string(entry.name));
        // Sent straight on the bus without changing the game's current state, so the button has to
        // go by the value it receives.
        g.bus().gamestate_changed.emit(entry.value);
        const bool usable = entry.value == GameState::State::EXPLORE || entry.value == GameState::State::VILLAGE;
        EXPECT_EQ(button->is_disabled(), !usable);
    }
}

TEST(Tooltips, ShowingOnlyLogsAndRemovingFreesWhatIsSet) {
    UiGame g;
    auto* tooltips = g.d().root()->add<game::Tooltips>();
    // A null item is accepted here because the call is expected only to write its log line.
    tooltips->display_item_desc_tooltip(nullptr, {10, 10});
    EXPECT_TRUE(g.d().console().contains("delete me probably"));

    tooltips->remove_current_tooltip();  // nothing set: nothing to do
    auto* layer = g.d().root()->add<eng::Node>("TooltipLayer");
    auto* tip = layer->add<eng::Node>("Tooltip");
    // Watches the layer, not the tip: removing the tooltip must free the whole layer, and the tip
    // goes with it as its child.
    const std::weak_ptr<void> layer_life = layer->life_token();
    tooltips->set_current(tip, layer);
    tooltips->remove_current_tooltip();
    // Lets a frame pass before the check, so a free put off to the end of the frame has taken
    // place.
    g.d().step();
    EXPECT_TRUE(layer_life.expired());
    EXPECT_EQ(tooltips->current_tooltip(), nullptr);
    // Removing again after the free must do nothing, since the current tooltip was reset to null
    // and no freed node is reached.
    tooltips->remove_current_tooltip();
}
