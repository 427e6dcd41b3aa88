// The four pop-ups on the virtual clock with the stepped animator: how each slides in and out of
// its wrapper without holding the input, and what each shows.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/character.hpp"
#include "core/enemy_roster.hpp"
#include "core/resource_cache.hpp"
#include "engine/button.hpp"
#include "engine/label.hpp"
#include "engine/progress_bar.hpp"
#include "engine/rich_text_label.hpp"
#include "engine/sprite.hpp"
#include "engine/texture_rect.hpp"
#include "engine/timer.hpp"
#include "ui/popups/combat_alert_canvas_layer.hpp"
#include "ui/popups/combat_alert_pop_up.hpp"
#include "ui/popups/interactive_pop_up_text.hpp"
#include "ui/popups/new_enemy_overlay.hpp"
#include "ui/popups/notification.hpp"
#include "ui/popups/notification_overaly_layer.hpp"
#include "ui/popups/popup_parts.hpp"
#include "ui/theme_manager.hpp"
#include "ui_driver.hpp"

using game::GameState;
using ui_test::UiGame;

namespace {

// The theme manager is a member of the derived struct because it is built from game().resources(),
// which exist only once the UiGame base has been constructed. Each test makes its own PopupGame,
// so no pop-up, event or sound carries over from one test to the next.
struct PopupGame : UiGame {
    game::ThemeManager themes{game().resources()};

    // Steps until the slides of the pop-up have run out: no pop-up holds anything longer.
    void settle() { d().run_for(c_pan().interactive_popup_woosh_duration + 0.1); }
};

// Reads the modulate of the one item passed in, so the caller has to pick the node that fades: the
// wrapper for the slides, the prompt itself for the dungeon dim.
float alpha(const eng::CanvasItem* item) {
    return item->modulate().a;
}

// What every pop-up slide must leave alone: the input, and the overlay lock.
void expect_input_free(PopupGame& g) {
    EXPECT_FALSE(g.manager().input_locked);
    // Callers also check this in the middle of a pop-up's slide, so zero here means that such a
    // slide is not counted as an overlay slide, not merely that nothing is moving.
    EXPECT_EQ(g.animator().running_overlay_slides(), 0);
}

}  // namespace

// ---- combat alert ----------------------------------------------------------------------------------

TEST(CombatAlert, SlidesInHoldsAndSlidesOutWithoutLockingTheInput) {
    PopupGame g;
    auto* layer = g.d().root()->add<game::CombatAlertCanvasLayer>(g.game(), g.themes);
    game::CombatAlertPopUp* alert = layer->alert();
    eng::Control* wrapper = alert->wrapper();
    // Read before the first signal, because the slide moves the wrapper; every later position is
    // compared with this one.
    const eng::Vec2 rest = wrapper->position();
    EXPECT_FALSE(alert->is_visible()) << "hidden until asked for";
    EXPECT_EQ(g.themes.state_of(*alert->window()), "active");
    EXPECT_EQ(g.themes.state_of(*alert->arrow()), "active");
    EXPECT_EQ(alert->size(), (eng::Vec2{eng::Renderer::CANVAS_W, eng::Renderer::CANVAS_H}));

    g.bus().show_combat_popup.emit();
    EXPECT_TRUE(alert->is_visible());
    // The slide starts at the rest position with the configured height added to y, and runs back
    // to rest.
    const eng::Vec2 dropped = rest + eng::Vec2{0, static_cast<float>(g.c_pan().interactive_popup_woosh_height)};
    // No frame has been stepped since the signal, so the emit itself must have placed the wrapper
    // at the start of its slide and made it transparent.
    EXPECT_EQ(wrapper->position(), dropped);
    EXPECT_FLOAT_EQ(alpha(wrapper), 0.f);
    expect_input_free(g);

    // This stop and the next lie 0.05 s either side of the end of the hold, which pins the moment
    // of closing to that window. The slide in must also be over by now, since the wrapper is
    // expected at rest and opaque.
    g.d().run_for(game::CombatAlertCanvasLayer::ALERT_HOLD - 0.05);
    EXPECT_EQ(wrapper->position(), rest);
    EXPECT_FLOAT_EQ(alpha(wrapper), 1.f);
    EXPECT_EQ(g.sounds(), std::vector<std::string>{"interact_popup_open"});
    expect_input_free(g);

    g.d().run_for(0.1);
    // The closing sound marks the start of the slide out, not its end: the alert is still visible
    // when it is heard.
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"interact_popup_open", "interact_popup_close"}));
    EXPECT_TRUE(alert->is_visible()) << "still sliding out";
    expect_input_free(g);
    g.settle();
    EXPECT_FALSE(alert->is_visible());
    EXPECT_EQ(wrapper->position(), rest) << "back at rest for the next alert";
}

// A second bump during the hold starts the alert again: the first one's closing does not cut the
// second short.
TEST(CombatAlert, ASecondAlertDuringTheHoldGetsItsFullHold) {
    PopupGame g;
    auto* layer = g.d().root()->add<game::CombatAlertCanvasLayer>(g.game(), g.themes);
    g.bus().show_combat_popup.emit();
    g.d().run_for(0.5);
    g.bus().show_combat_popup.emit();
    // One second after the first alert but only half a second into the second. A close still
    // pending from the first would already have hidden or faded the wrapper.
    g.d().run_for(0.5);  // past the first one's hold
    EXPECT_TRUE(layer->alert()->is_visible());
    EXPECT_FLOAT_EQ(alpha(layer->alert()->wrapper()), 1.f);
    // Brings the time since the second alert to 0.8 s plus one slide, enough for its own hold and
    // slide out to finish.
    g.d().run_for(0.2 + g.c_pan().interactive_popup_woosh_duration + 0.1);
    EXPECT_FALSE(layer->alert()->is_visible());
}

// ---- new-enemy card --------------------------------------------------------------------------------

TEST(NewEnemyCard, FillsFromTheEnemyBeforeSlidingIn) {
    PopupGame g;
    auto* layer = g.d().root()->add<game::CombatAlertCanvasLayer>(g.game(), g.themes);
    game::NewEnemyOverlay* card = layer->card();
    // Set before the signal, because the card takes its content from the manager's enemy at the
    // moment it is shown.
    g.manager().enemy = game::make_enemy(g.game().resources(), game::EnemyKind::SKELETON);
    // A reference into the enemy's stats, valid while that object lives; the test therefore keeps
    // the same enemy to the end.
    const game::CharacterStats& stats = *g.manager().enemy->stats;
    EXPECT_FALSE(card->is_visible());
    EXPECT_EQ(g.themes.state_of(*card->window()), "active");

    g.bus().show_new_enemy_overlay.emit();
    EXPECT_TRUE(card->is_visible());
    // The label keeps the key apart from the text it displays: text_key() gives back the raw name,
    // text() its translation.
    EXPECT_EQ(card->enemy_name()->text_key(), stats.name);
    EXPECT_EQ(card->enemy_desc()->text_key(), stats.description);
    EXPECT_EQ(card->enemy_name()->text(), eng::tr(stats.name));
    // ASSERT rather than EXPECT, since the checks below dereference both frame sets and a null one
    // would crash the test run.
    ASSERT_NE(card->combat_idle()->frames(), nullptr);
    ASSERT_NE(card->map_idle()->frames(), nullptr);
    EXPECT_EQ(card->combat_idle()->frames()->texture_path(), stats.combat_sprite_frames);
    EXPECT_EQ(card->map_idle()->frames()->texture_path(), stats.map_sprite_frames);
    EXPECT_TRUE(card->combat_idle()->is_playing());
    EXPECT_TRUE(card->map_idle()->is_playing());
    EXPECT_FLOAT_EQ(alpha(card->wrapper()), 0.f) << "the slide starts transparent";
    g.settle();
    EXPECT_FLOAT_EQ(alpha(card->wrapper()), 1.f);
    expect_input_free(g);
}

// How the card closes: "interact" only in NEW_ENEMY_OVERLAY, its button in any state, and one
// meeting one battle however often it is closed.
TEST(NewEnemyCard, ClosesByInteractOnlyInItsStateAndByItsButtonAlways) {
    // INTERACT goes through the input and so meets the card's check of the game state; BUTTON
    // activates the close button directly and does not depend on that state.
    enum class How { INTERACT, BUTTON };
    struct Case {
        const char* name;
        How how;
        GameState::State state;
        bool closes;
    };
    const Case cases[] = {
        {.name = "interact in its state",
         .how = How::INTERACT,
         .state = GameState::State::NEW_ENEMY_OVERLAY,
         .closes = true},
        {.name = "interact while exploring", .how = How::INTERACT, .state = GameState::State::EXPLORE, .closes = false},
        {.name = "interact before battle",
         .how = How::INTERACT,
         .state = GameState::State::PRE_BATTLE,
         .closes = false},
        {.name = "button while exploring", .how = How::BUTTON, .state = GameState::State::EXPLORE, .closes = true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        PopupGame g;
        auto* layer = g.d().root()->add<game::CombatAlertCanvasLayer>(g.game(), g.themes);
        game::NewEnemyOverlay* card = layer->card();
        // Each case gets a fresh game, and its state is set before the card is shown, so the press
        // below meets the card in exactly that state.
        g.manager().state.set_current_state(c.state);
        g.bus().show_new_enemy_overlay.emit();
        g.settle();
        // Events and sounds of the opening are dropped here, so the counts and the exact sound
        // list below cover the closing alone.
        g.d().clear_events();
        g.audio().clear_calls();

        if (c.how == How::INTERACT)
            g.d().tap("interact");
        else
            card->close_button()->activate();

        // Checked without waiting for the slide: the battle is announced as part of closing, not
        // when the animation ends.
        EXPECT_EQ(g.d().count("begin_battle_against"), c.closes ? 1u : 0u);
        // Unlike the combat alert, which stays visible while it slides out, a closed card is
        // hidden at once.
        EXPECT_EQ(card->is_visible(), !c.closes);
        // For a case that must not close, no battle and a card still visible are the whole
        // expectation.
        if (!c.closes) continue;
        EXPECT_TRUE(g.d().saw_in_order({"overlay_message_closed", "begin_battle_against"}));
        EXPECT_EQ(g.sounds(), (std::vector<std::string>{"select_button", "interact_popup_close"}));
        EXPECT_EQ(g.manager().state.current_state(), c.state) << "the card leaves the state to the battle screen";
        expect_input_free(g);

        // Pressed again before the battle screen takes over: the card is gone, no second battle.
        g.d().tap("interact");
        // Called directly, past both the input and the button, to show that close() itself does
        // nothing more on a card already closed.
        card->close();
        g.settle();
        EXPECT_EQ(g.d().count("begin_battle_against"), 1u);
        EXPECT_FALSE(card->is_visible()) << "the slide's end does not bring it back";
        // Even on a hidden card the wrapper must end transparent and back at its fixed position,
        // ready for the next meeting.
        EXPECT_FLOAT_EQ(alpha(card->wrapper()), 0.f);
        EXPECT_EQ(card->wrapper()->position(), game::NewEnemyOverlay::WRAPPER_POSITION);
    }
}

// The battle the card starts is against the enemy it shows.
TEST(NewEnemyCard, StartsTheBattleAgainstTheRunHoldersEnemy) {
    PopupGame g;
    auto* layer = g.d().root()->add<game::CombatAlertCanvasLayer>(g.game(), g.themes);
    game::Character* against = nullptr;
    g.bus().begin_battle_against.connect([&](game::Character* e) { against = e; });
    g.bus().show_new_enemy_overlay.emit();
    // Closed right after being shown, with no frame in between and no state set: the battle
    // depends neither on the slide in having finished nor on the game state.
    layer->card()->close();
    EXPECT_EQ(against, g.manager().enemy.get());
    // The test assigns no enemy and relies on the manager having one. Without this check the
    // comparison above would also pass with two null pointers.
    EXPECT_NE(against, nullptr);
}

// ---- notification toast ------------------------------------------------------------------------

namespace {

// The layer's initializer uses d(), game() and themes, which works because the PopupGame base is
// complete before the members of this struct are built. The accessors go through the layer on each
// call, so they read the present state rather than a stored one.
struct ToastGame : PopupGame {
    game::NotificationOverlayLayer* layer = d().root()->add<game::NotificationOverlayLayer>(game(), themes);
    game::Notification* toast() { return layer->notification(); }
    eng::Control* wrapper() { return toast()->wrapper(); }
    double bar() { return toast()->bar()->value(); }
    const std::string& text() { return toast()->message_label()->text(); }

    ToastGame() { d().step(); }  // the layer has read its wrapper's rest
};

}  // namespace

TEST(NotificationToast, ShowsForItsDurationThenAnnouncesAndSlidesOut) {
    ToastGame g;
    const eng::Vec2 rest = g.wrapper()->position();
    EXPECT_FALSE(g.toast()->is_visible());
    EXPECT_EQ(g.themes.state_of(*g.toast()->window()), "active");

    const double start = g.now();
    g.bus().show_notification.emit("[color=Yellow]Quest complete![/color]");
    EXPECT_TRUE(g.toast()->is_visible());
    EXPECT_EQ(g.text(), "[color=Yellow]Quest complete![/color]") << "no key: shown as written, tags kept";
    // The colour tag stays in text() but is parsed for display, leaving a single run of text.
    EXPECT_EQ(g.toast()->message_label()->runs().size(), 1u);
    EXPECT_DOUBLE_EQ(g.bar(), 10.0);
    expect_input_free(g);

    ASSERT_TRUE(g.d().run_until([&] { return g.d().saw("notification_finished"); }, 6.0));
    // run_until looks only between frames, so the announcement may be noticed up to one frame
    // late, at about 5.017 s; the tiny extra term absorbs rounding in the clock.
    EXPECT_NEAR(g.now() - start, 5.0, 1.0 / 60 + 1e-9);
    EXPECT_TRUE(g.toast()->is_visible()) << "the slide out has only begun";
    EXPECT_EQ(g.sounds(), (std::vector<std::string>{"interact_popup_open", "interact_popup_close"}));
    g.settle();
    EXPECT_FALSE(g.toast()->is_visible());
    EXPECT_EQ(g.wrapper()->position(), rest);
    EXPECT_DOUBLE_EQ(g.bar(), 0.0);
    expect_input_free(g);
}

TEST(NotificationToast, AKeyShowsItsTranslation) {
    ToastGame g;
    g.bus().show_notification.emit("you_died");
    EXPECT_EQ(g.text(), eng::tr("you_died"));
    // Without this the check above would also pass if the key had no translation and came back
    // unchanged.
    EXPECT_NE(g.text(), "you_died");
}

// The bar runs from 10 to 0 over the five seconds, never off an eighth and never back up.
TEST(NotificationToast, TheBarRunsDownInEighths) {
    ToastGame g;
    g.bus().show_notification.emit("first");
    // The first sample is taken before any step, so seen[i] is the bar after i frames.
    std::vector<double> seen{g.bar()};
    // 305 frames, five more than the five seconds need, so the last sample lies past the end and
    // must be zero.
    for (int i = 0; i < 5 * 60 + 5; ++i) {
        g.d().step();
        seen.push_back(g.bar());
    }
    for (std::size_t i = 0; i < seen.size(); ++i) {
        // A multiple of an eighth gives a whole number when multiplied by 8: 4.875 becomes 39 and
        // passes, 4.9 becomes 39.2 and fails.
        EXPECT_DOUBLE_EQ(seen[i] * 8, std::round(seen[i] * 8)) << "frame " << i;
        // Equal neighbours are allowed: the bar loses 2 per second, so an eighth takes 0.0625 s,
        // nearly four frames.
        if (i > 0) {
            EXPECT_LE(seen[i], seen[i - 1]) << "frame " << i;
        }
    }
    EXPECT_DOUBLE_EQ(seen.front(), 10.0);
    EXPECT_DOUBLE_EQ(seen.back(), 0.0);
    // Frame 150 is 2.5 s in, where an even run from 10 stands at 5; the tolerance is one eighth, a
    // single step of the bar.
    EXPECT_NEAR(seen[150], 5.0, 0.125) << "half way at half time";
}

// A second toast within the five seconds replaces the first and gets a full five seconds and a
// full bar of its own; nothing is queued.
TEST(NotificationToast, ASecondToastReplacesTheFirstWithAFullTime) {
    ToastGame g;
    g.bus().show_notification.emit("first");
    g.d().run_for(3.0);
    const double second_at = g.now();
    g.bus().show_notification.emit("second");
    EXPECT_EQ(g.text(), "second");
    EXPECT_DOUBLE_EQ(g.bar(), 10.0);
    // Now 5.5 s after the first toast, past the time it would have ended, but only 2.5 s into the
    // second, whose bar should be about half full.
    g.d().run_for(2.5);
    EXPECT_FALSE(g.d().saw("notification_finished")) << "the first one's time no longer counts";
    EXPECT_NEAR(g.bar(), 5.0, 0.5);
    ASSERT_TRUE(g.d().run_until([&] { return g.d().saw("notification_finished"); }, 3.0));
    EXPECT_NEAR(g.now() - second_at, 5.0, 1.0 / 60 + 1e-9);
    EXPECT_EQ(g.d().count("notification_finished"), 1u);
    g.settle();
    EXPECT_FALSE(g.toast()->is_visible());
    // Still one after the slide out, so the replaced toast never announces an end of its own.
    EXPECT_EQ(g.d().count("notification_finished"), 1u);
}

// A toast sent while the one before slides out is seen: the old slide's end hides nothing and
// the new toast stands at rest, opaque, for its five seconds.
TEST(NotificationToast, AToastArrivingDuringTheSlideOutIsSeen) {
    ToastGame g;
    const eng::Vec2 rest = g.wrapper()->position();
    g.bus().show_notification.emit("first");
    ASSERT_TRUE(g.d().run_until([&] { return g.d().saw("notification_finished"); }, 6.0));
    g.d().step(4);  // part-way up and out
    // Proves that the slide out is really under way; with the wrapper still at rest the test would
    // not exercise the overlap.
    ASSERT_NE(g.wrapper()->position(), rest);
    const double second_at = g.now();
    g.bus().show_notification.emit("second");
    // Long enough for the old slide to have reached its end too, so a leftover hide from it would
    // show in the next checks.
    g.settle();
    EXPECT_TRUE(g.toast()->is_visible());
    EXPECT_EQ(g.wrapper()->position(), rest);
    EXPECT_FLOAT_EQ(alpha(g.wrapper()), 1.f);
    EXPECT_EQ(g.text(), "second");
    g.d().run_for(4.0);
    EXPECT_TRUE(g.toast()->is_visible());
    // Waits for a count of two, because the first toast's announcement is already recorded and
    // saw() would be true at once.
    ASSERT_TRUE(g.d().run_until([&] { return g.d().count("notification_finished") == 2; }, 2.0));
    EXPECT_NEAR(g.now() - second_at, 5.0, 1.0 / 60 + 1e-9);
    g.settle();
    EXPECT_FALSE(g.toast()->is_visible());
    expect_input_free(g);
}

// ---- interaction prompt ------------------------------------------------------------------------

namespace {

// The prompt sits inside a canvas that is itself offset by 12 on both axes. Its position is
// relative to that canvas, so the middle of the view is half of VIEW, (696, 504), with no offset
// added.
struct PromptGame : PopupGame {
    static constexpr eng::Vec2 VIEW{1392, 1008};
    // Both nodes belong to the scene tree; these pointers only borrow them and are filled in by
    // the constructor.
    eng::Control* canvas = nullptr;
    game::InteractivePopUpText* prompt = nullptr;

    PromptGame() {
        canvas = d().root()->add<eng::Control>("InteractPopupCanvas");
        canvas->set_rect({{12, 12}, VIEW});
        prompt = canvas->add<game::InteractivePopUpText>(game(), themes);
    }
};

}  // namespace

// In the village the prompt follows the hero at each step onto an interactable; in the dungeon
// it sits in the middle of the view; other screens leave it where it is.
TEST(InteractionPrompt, PlacesItselfForTheScreen) {
    PromptGame g;
    // The signal carries only the screen, so the hero's position has to be in the manager before
    // it is emitted.
    g.manager().hero_actor_position = {300, 200};
    g.bus().stepped_on_interactable.emit(game::Screen::VILLAGE);
    EXPECT_EQ(g.prompt->position(), (eng::Vec2{300, 200}));
    g.manager().hero_actor_position = {340, 200};
    g.bus().stepped_on_interactable.emit(game::Screen::VILLAGE);
    EXPECT_EQ(g.prompt->position(), (eng::Vec2{340, 200}));

    // The change of screen alone moves the prompt to the middle, before any step onto an
    // interactable.
    g.bus().current_screen_changed.emit(game::Screen::DUNGEON);
    EXPECT_EQ(g.prompt->position(), PromptGame::VIEW * 0.5f);
    g.manager().hero_actor_position = {10, 10};
    g.bus().stepped_on_interactable.emit(game::Screen::DUNGEON);
    EXPECT_EQ(g.prompt->position(), PromptGame::VIEW * 0.5f) << "the hero is always in the middle of the view";
    // Anchored at its centre: the arrow's tip is above that point, the box centred over it.
    const eng::Rect2 box = g.prompt->wrapper()->rect();
    // Centred over the anchor means that x is minus half the width: a box 100 wide would start at
    // -50.
    EXPECT_FLOAT_EQ(box.position.x + box.size.x / 2, 0.f);
    EXPECT_LT(box.position.y + box.size.y, 0.f);

    g.bus().current_screen_changed.emit(game::Screen::TITLE);
    EXPECT_EQ(g.prompt->position(), PromptGame::VIEW * 0.5f);
}

TEST(InteractionPrompt, IsSeenOnlyWhileTheDungeonViewIsUndimmed) {
    PromptGame g;
    // The flag runs against the signal's name: false makes the prompt transparent and true makes
    // it opaque, in both cases without a frame being stepped.
    g.bus().toggle_dungeon_dim.emit(false);
    EXPECT_FLOAT_EQ(alpha(g.prompt), 0.f);
    g.bus().toggle_dungeon_dim.emit(true);
    EXPECT_FLOAT_EQ(alpha(g.prompt), 1.f);
}

TEST(InteractionPrompt, DisabledTakesThePlainLook) {
    PromptGame g;
    EXPECT_EQ(g.themes.state_of(*g.prompt->border()), "active");
    EXPECT_EQ(g.themes.state_of(*g.prompt->arrow()), "active");
    // Gathers the four properties that change together, so one comparison catches a look that was
    // only partly switched. The strings are copies, unaffected by later calls to set_disabled().
    struct Look {
        std::string border, border_style, label_style, arrow;
        bool operator==(const Look&) const = default;
    };
    auto look = [&] {
        return Look{g.prompt->border()->texture_path(), g.prompt->border()->theme_type_variation(),
                    g.prompt->label()->theme_type_variation(), g.prompt->arrow()->texture_path()};
    };
    using P = game::InteractivePopUpText;
    const Look usable{std::string(P::ACTIVE_BORDER_PICTURE), std::string(P::ACTIVE_BORDER_STYLE), "",
                      std::string(game::POP_ARROW_PICTURE)};
    const Look unusable{std::string(P::PLAIN_BORDER_PICTURE), std::string(P::PLAIN_BORDER_STYLE),
                        std::string(P::DISABLED_LABEL_STYLE), std::string(game::POP_ARROW_LOW_PICTURE)};
    EXPECT_EQ(look(), usable);
    g.prompt->set_disabled(true);
    EXPECT_EQ(look(), unusable);
    // Repeating the same value must change nothing; a version that toggled on each call would fail
    // here.
    g.prompt->set_disabled(true);
    EXPECT_EQ(look(), unusable);
    g.prompt->set_disabled(false);
    EXPECT_EQ(look(), usable);
}

TEST(InteractionPrompt, ShowsItsMessageAndSlidesItsWrapperWithoutTheLock) {
    PromptGame g;
    g.prompt->set_message("main_screen_village_title");
    EXPECT_EQ(g.prompt->label()->text(), eng::tr("main_screen_village_title"));
    g.prompt->set_message("Open");
    EXPECT_EQ(g.prompt->label()->text(), "Open");

    // Hidden first, so that the visibility checked after the slide starts can only come from the
    // animator.
    g.prompt->hide();
    const eng::Vec2 rest = g.prompt->wrapper()->position();
    g.animator().interactive_popup_woosh(g.prompt, g.prompt->wrapper());
    EXPECT_TRUE(g.prompt->is_visible());
    expect_input_free(g);
    g.settle();
    EXPECT_EQ(g.prompt->wrapper()->position(), rest);
    // The returned handle reports done once the slide has run out. By then the prompt is hidden
    // and its wrapper is back at rest, so the next slide starts from the right place.
    auto out = g.animator().interactive_popup_woosh_out(g.prompt, g.prompt->wrapper());
    expect_input_free(g);
    g.settle();
    EXPECT_TRUE(out.is_done());
    EXPECT_FALSE(g.prompt->is_visible());
    EXPECT_EQ(g.prompt->wrapper()->position(), rest);
}
