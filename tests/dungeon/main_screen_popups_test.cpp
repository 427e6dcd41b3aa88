// The pop-ups and small widgets where the main game screen places them: each answers its events in
// play, and the prompts moved into the prompt layer go when a floor is cleared.
#include <gtest/gtest.h>

#include <memory>

#include "engine/scene_tree.hpp"
#include "screen_world.hpp"
#include "ui/popups/combat_alert_canvas_layer.hpp"
#include "ui/popups/combat_alert_pop_up.hpp"
#include "ui/popups/interactive_pop_up_text.hpp"
#include "ui/popups/new_enemy_overlay.hpp"
#include "ui/popups/notification.hpp"
#include "ui/popups/notification_overaly_layer.hpp"
#include "ui/widgets/screen_effect_canvas.hpp"
#include "ui/widgets/status_labels.hpp"

namespace {

using dungeon_test::ScreenWorld;

// The saved CRT switch reaches the filter as the screen starts; the toast, the alert, the card and
// the saving line answer in the village.
TEST(MainScreenPopups, EachPopUpAndWidgetAnswersInPlay) {
    for (const bool crt : {true, false}) {
        SCOPED_TRACE(crt ? "crt on" : "crt off");
        ScreenWorld w;
        w.progress().crt_filter_enabled = crt;
        game::MainGameScreen* screen = w.enter(true);
        ASSERT_TRUE(w.driver->run_until([&] { return w.driver->saw("village_screen_loaded"); }, 10.0));
        EXPECT_EQ(screen->screen_effects()->is_visible(), crt);
        if (!crt) continue;

        w.bus().show_notification.emit("you_died");
        EXPECT_TRUE(screen->notification_layer()->notification()->is_visible());
        w.bus().show_combat_popup.emit();
        EXPECT_TRUE(screen->combat_alert_layer()->alert()->is_visible());
        w.bus().show_new_enemy_overlay.emit();
        EXPECT_TRUE(screen->combat_alert_layer()->card()->is_visible());
        w.bus().save_game_started.emit();
        EXPECT_TRUE(screen->saving_indicator()->is_visible());
        EXPECT_FALSE(w.manager().input_locked) << "no pop-up holds the input";
        w.bus().save_game_finished.emit();
        EXPECT_FALSE(screen->saving_indicator()->is_visible());
    }
}

TEST(MainScreenPopups, TheTutorialArrowsPointOnceEach) {
    ScreenWorld w;
    game::MainGameScreen* screen = w.enter(true);
    w.driver->step();
    auto arrows = [&] { return w.driver->tree().root()->find_child("TutorialArrow", true); };
    ASSERT_NE(arrows(), nullptr);
    w.bus().display_tutorial_arrow.emit(std::string(game::MainGameScreen::QUEST_ARROW_ID), 5);
    w.bus().display_tutorial_arrow.emit(std::string(game::MainGameScreen::CONSUMABLE_ARROW_ID), 5);
    w.driver->run_for(5.1);
    EXPECT_EQ(arrows(), nullptr);
    EXPECT_NE(screen->saving_indicator(), nullptr);
}

// The prompts the interactables move into the prompt layer are freed with the floor; the layer
// stays for the next floor's.
TEST(MainScreenPopups, ClearingTheMapsFreesThePromptsInThePromptLayer) {
    ScreenWorld w;
    game::MainGameScreen* screen = w.enter(true);
    w.driver->step();
    eng::Node* canvas = w.driver->tree().get_first_node_in_group("interact_popup_canvas");
    ASSERT_EQ(canvas, screen->prompt_canvas());
    auto* prompt = canvas->add<game::InteractivePopUpText>(w.game(), *w.services.theme());
    const std::weak_ptr<void> life = prompt->life_token();
    w.bus().current_screen_changed.emit(game::Screen::DUNGEON);
    EXPECT_EQ(prompt->position(),
              (eng::Vec2{game::MainGameScreen::VIEW_SIZE.x / 2.0f, game::MainGameScreen::VIEW_SIZE.y / 2.0f}));
    screen->clear_current_maps();
    w.driver->step();
    EXPECT_TRUE(life.expired());
    EXPECT_EQ(w.driver->tree().get_first_node_in_group("interact_popup_canvas"), canvas);
}

}  // namespace
