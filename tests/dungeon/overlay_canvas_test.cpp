#include "dungeon/overlay_canvas/overlay_canvas_layer.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dungeon/overlay_canvas/ability_fly_out.hpp"
#include "dungeon/overlay_canvas/key_bind_container.hpp"
#include "engine/scene_tree.hpp"
#include "engine/translation.hpp"
#include "screen_world.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/dialog/overlay_message.hpp"
#include "ui/frame_panel.hpp"

using dungeon_test::ScreenWorld;
using game::OverlayCanvasLayer;
using game::OverlayMessage;
using State = game::GameState::State;

namespace {

std::vector<OverlayMessage*> dialogs_on(OverlayCanvasLayer* canvas) {
    std::vector<OverlayMessage*> out;
    for (const auto& child : canvas->children())
        if (auto* d = dynamic_cast<OverlayMessage*>(child.get()); d && !d->is_queued_for_deletion()) out.push_back(d);
    return out;
}

struct CanvasWorld : ScreenWorld {
    OverlayCanvasLayer* canvas() { return screen()->overlay_canvas(); }
    std::vector<OverlayMessage*> dialogs() { return dialogs_on(canvas()); }
    int panels_shown = 0;
    void count_panels_shown() {
        bus().set_character_panel_info_visible.connect([this](bool v) { panels_shown += v; });
    }
    // Types the dialog out and chooses its focused option.
    bool choose(OverlayMessage* dialog) {
        const std::weak_ptr<void> life = dialog->life_token();
        if (!driver->run_until([&] { return dialog->choices_revealed(); }, 10.0)) return false;
        driver->run_for(1.0);
        driver->tap("interact");
        return driver->run_until([&] { return life.expired(); }, 5.0);
    }
    void expect_contents(OverlayMessage* dialog, const OverlayCanvasLayer::DialogContents& c) {
        EXPECT_EQ(dialog->message_title_label()->text_key(), c.title);
        EXPECT_EQ(dialog->message_label()->text_key(), c.page);
        ASSERT_EQ(dialog->option_buttons().size(), 1u);
        EXPECT_EQ(dialog->option_buttons()[0]->main_text(), eng::tr(c.option));
        EXPECT_EQ(dialog->content_slot()->is_visible(), !c.scene.empty());
    }
};

}  // namespace

// The canvas is where the villagers, events and reward queue put their overlays: the first node of
// the group, drawn above the transitions so the run's end shows over the covered screen.
TEST(OverlayCanvas, IsTheFirstOverlayCanvasOfTheScreen) {
    CanvasWorld w;
    w.enter(true);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0));
    eng::Node* first = w.driver->tree().get_first_node_in_group(std::string(OverlayCanvasLayer::GROUP));
    EXPECT_EQ(first, w.canvas());
    EXPECT_EQ(w.canvas()->layer(), game::MainGameScreen::OVERLAY_LAYER);
    EXPECT_EQ(w.driver->tree().get_nodes_in_group(std::string(OverlayCanvasLayer::GROUP)).size(), 1u);
}

// Before the tutorial floor is complete, every village arrival opens the tutorial-start dialog 0.5 s
// after the village enters; its option shows the character panels.
TEST(OverlayCanvas, TheTutorialStartOpensHalfASecondAfterEveryVillageArrival) {
    CanvasWorld w;
    w.count_panels_shown();
    w.enter(true);
    w.progress().tutorial_floor_complete = false;
    for (int arrival = 0; arrival < 2; ++arrival) {
        SCOPED_TRACE(arrival);
        if (arrival == 1) {
            w.driver->clear_events();
            w.bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::PORTAL);
        }
        ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0));
        const double arrived = w.driver->tree().time();
        ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("show_message_tutorial_start"); }, 2.0));
        EXPECT_NEAR(w.driver->tree().time() - arrived, OverlayCanvasLayer::VILLAGE_ARRIVAL_WAIT, 2.0 / 60);
        ASSERT_EQ(w.dialogs().size(), 1u);
        OverlayMessage* dialog = w.dialogs().front();
        w.expect_contents(dialog, OverlayCanvasLayer::TUTORIAL_START);
        EXPECT_EQ(w.state(), State::MESSAGE);
        // Counted from the options' reveal: a new run's class select has chosen by then.
        ASSERT_TRUE(w.driver->run_until([&] { return dialog->choices_revealed(); }, 10.0));
        const int shown_before = w.panels_shown;
        ASSERT_TRUE(w.choose(dialog));
        EXPECT_EQ(w.panels_shown, shown_before + 1);
        EXPECT_EQ(w.driver->count("overlay_message_closed"), 1u);
        EXPECT_EQ(w.state(), State::EXPLORE);
    }
}

// The first arrival after the tutorial marks the tutorial's end as told and, once the wipe has
// opened, shows it with the quest board; later arrivals show nothing.
TEST(OverlayCanvas, TheTutorialEndIsShownOnceAfterTheWipeHasOpened) {
    CanvasWorld w;
    w.enter(true);
    w.progress().tutorial_npc_intro_dialogue_finished = false;
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("show_message_tutorial_end"); }, 10.0));
    EXPECT_TRUE(w.progress().tutorial_npc_intro_dialogue_finished);
    EXPECT_FALSE(w.driver->saw("circle_wipe_out_finished"));
    EXPECT_TRUE(w.dialogs().empty());
    ASSERT_TRUE(w.driver->run_until([&] { return !w.dialogs().empty(); }, 5.0));
    EXPECT_TRUE(w.driver->saw_in_order({"show_message_tutorial_end", "circle_wipe_out_finished"}));
    OverlayMessage* dialog = w.dialogs().front();
    w.expect_contents(dialog, OverlayCanvasLayer::TUTORIAL_END);
    EXPECT_NE(dialog->content_slot()->find_child("unlock_qboard"), nullptr);
    ASSERT_TRUE(w.choose(dialog));

    w.bus().load_village_screen.emit(game::GlobalEnums::VillageLoadState::PORTAL);
    w.driver->run_for(3.0);
    EXPECT_EQ(w.driver->count("show_message_tutorial_end"), 1u);
    EXPECT_TRUE(w.dialogs().empty());
}

// On the tutorial floor the introduction opens once the wipe has opened; choosing its option marks
// it shown, so the next report opens nothing.
TEST(OverlayCanvas, TheDungeonIntroductionOpensOnItsEventOnce) {
    CanvasWorld w;
    w.count_panels_shown();
    w.enter(false);
    ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("dungeon_intro_first_time"); }, 60.0));
    EXPECT_TRUE(w.dialogs().empty());
    ASSERT_TRUE(w.driver->run_until([&] { return !w.dialogs().empty(); }, 10.0));
    EXPECT_TRUE(w.driver->saw_in_order({"dungeon_intro_first_time", "circle_wipe_out_finished"}));
    OverlayMessage* dialog = w.dialogs().front();
    w.expect_contents(dialog, OverlayCanvasLayer::DUNGEON_INTRO);
    EXPECT_EQ(w.state(), State::MESSAGE);
    EXPECT_FALSE(w.canvas()->dungeon_intro_displayed());
    ASSERT_TRUE(w.choose(dialog));
    EXPECT_TRUE(w.canvas()->dungeon_intro_displayed());
    EXPECT_EQ(w.panels_shown, 1);
    EXPECT_EQ(w.state(), State::EXPLORE);

    w.bus().dungeon_intro_first_time.emit();
    w.bus().circle_wipe_out_finished.emit();
    w.driver->step();
    EXPECT_TRUE(w.dialogs().empty());
}

// The key hints are at full strength only while the map is in play.
TEST(OverlayCanvas, TheKeyHintsDimWheneverTheMapIsNotInPlay) {
    CanvasWorld w;
    w.enter(true);
    w.driver->step();
    game::KeyBindContainer* hints = w.screen()->key_bind_container();
    struct Row {
        State state;
        bool dimmed;
    };
    const Row rows[] = {{State::EXPLORE, false}, {State::BATTLE, true},   {State::MESSAGE, true},
                        {State::LOADING, true},  {State::ESC_MENU, true}, {State::VILLAGE, false},
                        {State::VENDOR, true}};
    for (const Row& r : rows) {
        w.manager().state.set_current_state(r.state);
        EXPECT_EQ(hints->dimmed(), r.dimmed) << game::to_string(r.state);
    }
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::EQUIPMENT);
    EXPECT_TRUE(hints->dimmed());
    w.bus().main_ui_window_focus.emit(game::GlobalEnums::MainUIwindow::DUNGEON);
    EXPECT_FALSE(hints->dimmed());
}

// The ability fly-out shows the hovered ability and hides when the pointer leaves it.
TEST(OverlayCanvas, TheAbilityFlyOutFollowsTheHover) {
    CanvasWorld w;
    w.enter(true);
    w.driver->step();
    game::AbilityFlyOut* fly_out = w.screen()->ability_fly_out();
    EXPECT_FALSE(fly_out->is_visible());
    w.bus().item_ability_hover.emit("Cleave", "Strikes twice.");
    EXPECT_TRUE(fly_out->is_visible());
    EXPECT_EQ(fly_out->title()->text(), "Cleave");
    EXPECT_EQ(fly_out->description()->text(), "Strikes twice.");
    w.bus().item_ability_mouse_off.emit();
    EXPECT_FALSE(fly_out->is_visible());
}
