/*
 * Sends synthetic text and key events to a focused line edit in a UI tree and checks its text, its
 * signals and what reaches the game's actions. The fixture's helpers push an event and step the
 * tree before returning, so a test can assert straight away. Signal handlers append to two lists
 * that the tests compare.
 */
#include <gtest/gtest.h>

#include "engine/line_edit.hpp"
#include "ui_support.hpp"

using namespace eng;

namespace {
struct LineEditTest : ui_test::UiTest {
    LineEdit* edit = nullptr;
    std::vector<std::string> changes, submits;
    void SetUp() override {
        edit = tree.root()->add<LineEdit>("Edit");
        edit->set_size({300, 40});
        edit->text_changed.connect([this](const std::string& t) { changes.push_back(t); });
        edit->text_submitted.connect([this](const std::string& t) { submits.push_back(t); });
        // Typed input goes to the focused control, so focus is taken before any event is pushed.
        edit->grab_focus();
    }
    void type(const std::string& utf8) {
        InputEvent ev;
        ev.kind = InputEventKind::TEXT;
        ev.text = utf8;
        push(ev);
        step();
    }
    // Press and release are stepped separately, so no key stays held for the next call.
    void key(Key k) {
        InputEvent ev;
        ev.kind = InputEventKind::KEY;
        ev.key = k;
        ev.pressed = true;
        push(ev);
        step();
        ev.pressed = false;
        push(ev);
        step();
    }
};
}  // namespace

TEST_F(LineEditTest, TypesFiltersLimitsDeletesAndSubmits) {
    edit->set_allowed_characters("0123456789abcdefghijklmnopqrstuvwxyzőű ");
    edit->set_max_length(8);
    type("gold 5");
    type("!?");           // refused by the filter: nothing changes
    type("őűxyzw");       // accented letters are whole characters; the limit stops at 8
    EXPECT_EQ(edit->text(), "gold 5őű");
    // One signal per accepted input, not per character: the refused one sends none.
    EXPECT_EQ(changes.size(), 2u);
    key(Key::BACKSPACE);  // removes the whole two-byte character
    EXPECT_EQ(edit->text(), "gold 5ő");
    key(Key::RETURN);
    EXPECT_EQ(submits, (std::vector<std::string>{"gold 5ő"}));
}

TEST_F(LineEditTest, TypingDoesNotLeakIntoGameActionsAndControlCharactersAreDropped) {
    bool moved = false;
    input().add_unhandled_listener(
        [&](InputEvent& ev) {
            if (ev.is_action_pressed("up")) moved = true;
            return false;
        },
        nullptr);
    key(Key::W);  // "up" is bound to W
    EXPECT_FALSE(moved);
    type(std::string("a\tb\x7f", 4));
    EXPECT_EQ(edit->text(), "ab");
    edit->set_editable(false);
    type("c");
    EXPECT_EQ(edit->text(), "ab");
}
