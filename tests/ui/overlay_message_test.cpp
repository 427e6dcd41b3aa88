#include "ui/dialog/overlay_message.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/game_progress.hpp"
#include "engine/gui.hpp"
#include "engine/scene_tree.hpp"
#include "ui/dialog/option_button.hpp"
#include "ui/theme_manager.hpp"
#include "ui_driver.hpp"

using game::OptionButton;
using game::OverlayMessage;
using State = game::GameState::State;
using ui_test::UiGame;

namespace {

// Reveal speed 2: every text takes half a second, 30 frames.
struct DialogWorld {
    UiGame g;
    game::ThemeManager theme{g.game().resources()};

    DialogWorld() {
        g.c_pan().overlay_message_reveal_speed = 2.0;
        g.c_pan().overlay_woosh_duration = 0.3;
        g.c_pan().default_full_screen_fade_duration = 0.5;
    }

    // Added first, then the title, the options and the pages, as callers do.
    OverlayMessage* open(std::vector<std::string> pages, std::string title = "ABCDEFGHIJ") {
        auto* dialog = g.d().root()->add<OverlayMessage>(g.game(), theme);
        dialog->set_message_title(std::move(title));
        dialog->set_message_array(std::move(pages));
        return dialog;
    }
    OverlayMessage* open_with(std::vector<OverlayMessage::Option> options, std::vector<std::string> pages) {
        auto* dialog = g.d().root()->add<OverlayMessage>(g.game(), theme);
        dialog->set_message_title("ABCDEFGHIJ");
        dialog->set_message_options(std::move(options));
        dialog->set_message_array(std::move(pages));
        return dialog;
    }
    // Past the slide in, both texts and the options' fade.
    void until_choices(OverlayMessage* dialog) {
        ASSERT_TRUE(g.d().run_until([&] { return dialog->choices_revealed(); }, 5.0));
        g.d().run_for(OverlayMessage::CHOICES_DELAY + OverlayMessage::CHOICES_FADE + 0.05);
    }
    void key_press(eng::Key key) {
        eng::InputEvent ev;
        ev.kind = eng::InputEventKind::KEY;
        ev.key = key;
        ev.pressed = true;
        g.d().input().push_event(ev);
        ev.pressed = false;
        g.d().input().push_event(ev);
        g.d().step();
    }
    void click(eng::Vec2 at) {
        eng::InputEvent ev;
        ev.kind = eng::InputEventKind::MOUSE_BUTTON;
        ev.mouse_button = eng::MouseButton::LEFT;
        ev.position = at;
        ev.pressed = true;
        g.d().input().push_event(ev);
        ev.pressed = false;
        g.d().input().push_event(ev);
        g.d().step();
    }
    std::size_t sound_count(const std::string& name) {
        auto s = g.sounds();
        return static_cast<std::size_t>(std::count(s.begin(), s.end(), name));
    }
    std::size_t explore_count = 0;
    void count_explore() {
        g.bus().gamestate_changed.connect([this](State s) { explore_count += s == State::EXPLORE; });
    }
    bool gone(const std::weak_ptr<void>& life) { return life.expired(); }
};

struct OptionRow {
    std::string label;
    std::string consequence;
    bool disabled = false;
};

struct DialogCase {
    const char* name;
    std::vector<OptionRow> options;  // none: the default button
    std::vector<std::string> expect_texts;
    std::vector<bool> expect_enabled;
    std::vector<bool> expect_sub_line;
    int expect_focused;  // index of the button focused after the reveal
};

}  // namespace

// The typewriter shows the title first and the page after it, each in the same time whatever its
// length; the options are built disabled and stay so until both texts are out; then every option not
// marked disabled is enabled, the first enabled one takes the focus silently, and up and down run in
// a ring that skips disabled ones.
TEST(OverlayMessage, PagesTypewriterAndOptions) {
    const std::vector<DialogCase> cases = {
        {.name = "no options: the default button",
         .options = {},
         .expect_texts = {"Continue"},
         .expect_enabled = {true},
         .expect_sub_line = {false},
         .expect_focused = 0},
        {.name = "a paid option and a refused one",
         .options = {{.label = "Pay", .consequence = "-10 gold"},
                     {.label = "Steal", .disabled = true},
                     {.label = "Walk on"}},
         .expect_texts = {"Pay", "Steal", "Walk on"},
         .expect_enabled = {true, false, true},
         .expect_sub_line = {true, false, false},
         .expect_focused = 0},
        {.name = "the first option refused",
         .options = {{.label = "Pay", .consequence = "-10 light", .disabled = true}, {.label = "Leave"}},
         .expect_texts = {"Pay", "Leave"},
         .expect_enabled = {false, true},
         .expect_sub_line = {true, false},
         .expect_focused = 1},
    };
    for (const DialogCase& c : cases) {
        SCOPED_TRACE(c.name);
        DialogWorld w;
        auto* dialog = w.g.d().root()->add<OverlayMessage>(w.g.game(), w.theme);
        dialog->set_message_title("ABCDEFGHIJ");
        for (const OptionRow& o : c.options) dialog->add_option(o.label, {}, o.consequence, o.disabled);
        dialog->set_message_array({"01234567890123456789", "second page"});
        EXPECT_EQ(w.g.manager().state.current_state(), State::MESSAGE);

        // Title: 10 characters in 0.5 s; the page waits for it.
        w.g.d().step(15);
        EXPECT_NEAR(dialog->message_title_label()->visible_characters(), 5, 1);
        EXPECT_EQ(dialog->message_label()->visible_characters(), 0);
        w.g.d().step(31);
        EXPECT_EQ(dialog->message_title_label()->visible_characters(), -1);
        // Page: 20 characters in the next 0.5 s.
        EXPECT_NEAR(dialog->message_label()->visible_characters(), 10, 2);
        for (OptionButton* b : dialog->option_buttons()) EXPECT_TRUE(b->is_disabled());
        EXPECT_FALSE(dialog->choices_revealed());

        w.until_choices(dialog);
        EXPECT_EQ(dialog->message_label()->visible_characters(), -1);
        EXPECT_EQ(dialog->current_message_index(), 0);
        std::vector<OptionButton*> buttons = dialog->option_buttons();
        ASSERT_EQ(buttons.size(), c.expect_texts.size());
        for (std::size_t i = 0; i < buttons.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(buttons[i]->main_text(), c.expect_texts[i]);
            EXPECT_EQ(!buttons[i]->is_disabled(), c.expect_enabled[i]);
            EXPECT_EQ(buttons[i]->sub_label()->is_visible(), c.expect_sub_line[i]);
            const bool focused = static_cast<int>(i) == c.expect_focused;
            EXPECT_EQ(buttons[i]->has_focus(), focused);
            EXPECT_EQ(buttons[i]->tint(), focused               ? OptionButton::YELLOW
                                          : c.expect_enabled[i] ? OptionButton::CYAN
                                                                : OptionButton::MAGENTA);
        }
        EXPECT_EQ(w.sound_count("hover_button"), 0u) << "the first focus is silent";

        // Down through the ring and back to the start, past the disabled ones.
        const auto enabled =
            static_cast<std::size_t>(std::count(c.expect_enabled.begin(), c.expect_enabled.end(), true));
        for (std::size_t i = 0; i < enabled; ++i) w.g.d().tap("down");
        EXPECT_TRUE(buttons[static_cast<std::size_t>(c.expect_focused)]->has_focus());
        EXPECT_EQ(w.sound_count("hover_button"), enabled > 1 ? enabled : 0u);
    }
}

// A key press while the title types completes the title only, the next completes the page, and the
// options appear 0.2 s later, fading in by quarters over 0.5 s.
TEST(OverlayMessage, KeysCompleteTheTextsOneAtATimeThenTheOptionsFadeInByQuarters) {
    DialogWorld w;
    OverlayMessage* dialog = w.open({"a page long enough to take its time"});
    w.g.d().run_for(0.4);  // past the slide in
    ASSERT_FALSE(w.g.manager().input_locked);
    w.key_press(eng::Key::X);
    EXPECT_TRUE(dialog->title_complete());
    EXPECT_LT(dialog->message_label()->visible_characters(), 3);
    w.key_press(eng::Key::X);
    EXPECT_TRUE(dialog->page_complete());
    EXPECT_EQ(dialog->message_label()->visible_characters(), -1);
    w.g.d().step();
    ASSERT_TRUE(dialog->choices_revealed());

    auto opacity = ui_test::watch_changes(w.g.d(), 50, [&] { return dialog->options_container()->modulate().a; });
    ASSERT_EQ(opacity.size(), 4u);
    const float steps[] = {.25f, .5f, .75f, 1.f};
    for (std::size_t i = 0; i < 4; ++i) EXPECT_FLOAT_EQ(opacity[i].value, steps[i]);
    EXPECT_GE(opacity.front().at, OverlayMessage::CHOICES_DELAY);
    EXPECT_LE(opacity.back().at, OverlayMessage::CHOICES_DELAY + OverlayMessage::CHOICES_FADE + 1.0 / 60);
}

// With options present and the text out, only "interact" acts; the pause menu stops the typewriter
// and the dialog's input.
TEST(OverlayMessage, OtherKeysDoNothingAndThePauseMenuStopsTheDialog) {
    DialogWorld w;
    OverlayMessage* dialog = w.open_with({{.label = "Stay"}, {.label = "Go"}}, {"page one", "page two"});
    w.g.d().run_for(0.4);
    w.g.manager().current_esc_state = game::GameState::ESCState::ESC_MENU;
    const int typed = dialog->message_title_label()->visible_characters();
    w.g.d().run_for(1.0);
    w.key_press(eng::Key::X);
    EXPECT_EQ(dialog->message_title_label()->visible_characters(), typed);
    EXPECT_FALSE(dialog->title_complete());
    w.g.manager().current_esc_state = game::GameState::ESCState::NONE;

    w.until_choices(dialog);
    w.key_press(eng::Key::X);
    w.key_press(eng::Key::Q);
    EXPECT_EQ(dialog->current_message_index(), 0);
    EXPECT_FALSE(dialog->closing());
    EXPECT_FALSE(w.g.d().saw("overlay_message_closed"));
}

// A random event's choice: the action adds its outcome page and the dialog turns to it; only the last
// option stays enabled; pressing it closes the dialog the normal way.
TEST(OverlayMessage, AnActionAddsItsOutcomePageAndOnlyTheLastOptionStaysEnabled) {
    DialogWorld w;
    w.count_explore();
    auto* dialog = w.g.d().root()->add<OverlayMessage>(w.g.game(), w.theme);
    int paid = 0;
    dialog->set_message_title("A shrine");
    dialog
        ->add_option("Pay",
                     [&] {
                         ++paid;
                         dialog->push_message("You paid.");
                     })
        .add_option("Steal", {}, "", true)
        .add_option("text_leave");
    dialog->set_message_array({"An old shrine."});
    const std::weak_ptr<void> life = dialog->life_token();
    w.until_choices(dialog);

    w.g.d().tap("interact");
    EXPECT_EQ(paid, 1);
    EXPECT_EQ(dialog->current_message_index(), 1);
    EXPECT_EQ(dialog->message_array().back(), "You paid.");
    std::vector<OptionButton*> buttons = dialog->option_buttons();
    ASSERT_EQ(buttons.size(), 3u);
    EXPECT_TRUE(buttons[0]->is_disabled());
    EXPECT_TRUE(buttons[1]->is_disabled());
    EXPECT_FALSE(buttons[2]->is_disabled());
    EXPECT_TRUE(buttons[2]->has_focus());

    // The outcome page types out; the first press completes it, the next closes.
    w.g.d().tap("interact");
    EXPECT_TRUE(dialog->page_complete());
    EXPECT_FALSE(dialog->closing());
    w.g.d().tap("interact");
    EXPECT_TRUE(dialog->closing());
    ASSERT_TRUE(w.g.d().run_until([&] { return w.gone(life); }, 2.0));
    EXPECT_EQ(w.g.d().count("overlay_message_closed"), 1u);
    EXPECT_EQ(w.g.manager().state.current_state(), State::EXPLORE);
    EXPECT_EQ(paid, 1);
}

// A click while a text is still typing completes it and does not reach the button under the pointer.
TEST(OverlayMessage, AClickDuringTheRevealCompletesTheTextAndMissesTheButton) {
    DialogWorld w;
    OverlayMessage* dialog = w.open({"first page", "second page, still typing"});
    w.until_choices(dialog);
    w.g.d().tap("interact");  // the default button turns the page
    ASSERT_EQ(dialog->current_message_index(), 1);
    ASSERT_FALSE(dialog->page_complete());
    OptionButton* button = dialog->option_buttons().front();
    w.g.d().tree().gui().update_layout();
    const eng::Rect2 r = button->canvas_rect();
    w.click(r.position + r.size * 0.5f);
    EXPECT_TRUE(dialog->page_complete());
    EXPECT_EQ(dialog->current_message_index(), 1);
    EXPECT_FALSE(dialog->closing());
    // The next click on it closes.
    w.click(r.position + r.size * 0.5f);
    EXPECT_TRUE(dialog->closing());
}

// A dialog that is closing ignores further input and close requests: one slide out, one EXPLORE,
// one overlay_message_closed; on the death path one fade and one village load.
TEST(OverlayMessage, AClosingDialogIgnoresASecondInteractAndASecondClose) {
    struct Case {
        const char* name;
        bool dead_in_dungeon;
    };
    for (const Case c : {Case{"normal close", false}, Case{"dead in the dungeon", true}}) {
        SCOPED_TRACE(c.name);
        DialogWorld w;
        w.count_explore();
        if (c.dead_in_dungeon) {
            w.g.manager().set_current_screen(game::Screen::DUNGEON);
            w.g.manager().state.set_current_state(State::DEAD);
        }
        OverlayMessage* dialog = w.open({"you_died"}, "you_died_title");
        const std::weak_ptr<void> life = dialog->life_token();
        w.until_choices(dialog);
        ASSERT_EQ(w.g.manager().state.current_state(), c.dead_in_dungeon ? State::DEAD : State::MESSAGE);

        w.g.d().tap("interact");
        ASSERT_TRUE(dialog->closing());
        // A second interact and the close button's handler while it goes.
        w.g.d().tap("interact");
        dialog->next_close();
        dialog->close_window();
        if (c.dead_in_dungeon) {
            w.g.d().run_for(0.1);
            w.g.bus().full_screen_fade_in_finished.emit();
        }
        ASSERT_TRUE(w.g.d().run_until([&] { return w.gone(life); }, 3.0));
        w.g.d().run_for(0.5);

        EXPECT_EQ(w.sound_count("select_button"), 1u);
        if (c.dead_in_dungeon) {
            EXPECT_EQ(w.g.d().count("full_screen_fade_in_requested"), 1u);
            EXPECT_EQ(w.g.d().count("load_village_screen"), 1u);
            EXPECT_EQ(w.g.d().count("overlay_message_closed"), 0u);
            EXPECT_EQ(w.g.manager().state.current_state(), State::DEAD);
            EXPECT_FALSE(w.g.manager().input_locked);
        } else {
            EXPECT_EQ(w.sound_count("overlay_close"), 1u);
            EXPECT_EQ(w.g.d().count("woosh_out_finished"), 1u);
            EXPECT_EQ(w.explore_count, 1u);
            EXPECT_EQ(w.g.d().count("overlay_message_closed"), 1u);
        }
    }
}

// Dismissed in the village after a death: EXPLORE at once, no slide, no announcement.
TEST(OverlayMessage, DeadInTheVillageIsDismissedWithoutASlide) {
    DialogWorld w;
    w.g.manager().set_current_screen(game::Screen::VILLAGE);
    w.g.manager().state.set_current_state(State::DEAD);
    OverlayMessage* dialog = w.open({"you_died"});
    const std::weak_ptr<void> life = dialog->life_token();
    w.until_choices(dialog);
    w.g.d().tap("interact");
    EXPECT_TRUE(w.gone(life));
    EXPECT_EQ(w.g.manager().state.current_state(), State::EXPLORE);
    EXPECT_EQ(w.sound_count("overlay_close"), 0u);
    EXPECT_FALSE(w.g.d().saw("overlay_message_closed"));
}

// Dead in the dungeon, a newer fade that stops the dialog's closing fade does not strand the dialog:
// it warns, frees the input and sends the hero home at once.
TEST(OverlayMessage, ADeathPathFadeOvertakenStillLoadsTheVillage) {
    DialogWorld w;
    w.g.manager().set_current_screen(game::Screen::DUNGEON);
    w.g.manager().state.set_current_state(State::DEAD);
    OverlayMessage* dialog = w.open({"you_died"});
    const std::weak_ptr<void> life = dialog->life_token();
    w.until_choices(dialog);
    w.g.d().tap("interact");
    ASSERT_TRUE(w.g.manager().input_locked);
    w.g.d().run_for(0.1);
    EXPECT_FALSE(w.g.d().saw("load_village_screen"));
    w.g.bus().full_screen_fade_out_requested.emit(1.0);
    ASSERT_TRUE(w.g.d().run_until([&] { return w.gone(life); }, 1.0));
    EXPECT_EQ(w.g.d().count("load_village_screen"), 1u);
    EXPECT_FALSE(w.g.manager().input_locked);
    EXPECT_TRUE(w.g.d().console().contains("overtaken"));
}

// A dialog freed as it enters (here by a listener of the state it sets) never slides in.
TEST(OverlayMessage, ADialogFreedOnEntryIsNeverSlidIn) {
    DialogWorld w;
    eng::Node* entering = nullptr;
    eng::ScopedConnection free_it = w.g.bus().gamestate_changed.connect([&](State s) {
        if (s == State::MESSAGE && entering) entering->queue_free();
    });
    auto made = std::make_unique<OverlayMessage>(w.g.game(), w.theme);
    entering = made.get();
    w.g.d().root()->add_child(std::move(made));
    EXPECT_EQ(w.sound_count("overlay_open"), 0u);
    EXPECT_FALSE(w.g.manager().input_locked);
    EXPECT_EQ(w.g.animator().running_overlay_slides(), 0);
}

// An empty page list only warns and leaves the page as it was.
TEST(OverlayMessage, AnEmptyPageListWarns) {
    DialogWorld w;
    OverlayMessage* dialog = w.open({"kept"});
    dialog->set_message_array({});
    EXPECT_TRUE(w.g.d().console().contains(std::string(OverlayMessage::EMPTY_PAGES_WARNING)));
    EXPECT_EQ(dialog->message_label()->text(), "kept");
}
