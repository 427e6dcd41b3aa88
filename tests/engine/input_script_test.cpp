/*
 * Tests input scripts from text to effect: lines are parsed into timed steps, action names are
 * checked against an Input, and the steps are then played through a running tree. Parsing knows
 * verbs, times and key names but not actions, which is why unknown actions are found in a separate
 * pass before play. A logging node stamps what it sees with the frame number, so the timing of
 * presses and releases can be compared exactly. The key name table behind the key verb is tested
 * at the end.
 */
#include "engine/input_script.hpp"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/gui.hpp"
#include "engine/key_names.hpp"
#include "engine/line_edit.hpp"
#include "engine/null_renderer.hpp"
#include "support/game_driver.hpp"

using namespace eng;
using testing_support::GameDriver;

TEST(InputScript, ReadsEveryKindOfStep) {
    struct Case {
        const char* line;
        double time;
        ScriptVerb verb;
        const char* argument;
        // Rows for other verbs leave this alone, so the test also checks that their steps carry no
        // key.
        Key key = Key::UNKNOWN;
    };
    // Names are trimmed on both sides, including a carriage return, but text is kept as typed:
    // blanks before it are dropped, while trailing blanks and a # belong to it. So two spaces
    // before the text and one after give an argument with only the one after.
    const Case cases[] = {
        {.line = "0 press up", .time = 0, .verb = ScriptVerb::PRESS, .argument = "up"},
        {.line = "1.5 release up", .time = 1.5, .verb = ScriptVerb::RELEASE, .argument = "up"},
        {.line = "  2\ttap   interact  ", .time = 2, .verb = ScriptVerb::TAP, .argument = "interact"},
        {.line = ".25 tap rest", .time = 0.25, .verb = ScriptVerb::TAP, .argument = "rest"},
        {.line = "3 text gold 5 # stays", .time = 3, .verb = ScriptVerb::TEXT, .argument = "gold 5 # stays"},
        {.line = "3 text  őű ", .time = 3, .verb = ScriptVerb::TEXT, .argument = "őű "},
        {.line = "4 key backquote", .time = 4, .verb = ScriptVerb::KEY, .argument = "backquote", .key = Key::BACKQUOTE},
        {.line = "4 key grave", .time = 4, .verb = ScriptVerb::KEY, .argument = "grave", .key = Key::BACKQUOTE},
        {.line = "4 key F6", .time = 4, .verb = ScriptVerb::KEY, .argument = "F6", .key = Key::F6},
        {.line = "4 key page_up\r", .time = 4, .verb = ScriptVerb::KEY, .argument = "page_up", .key = Key::PAGE_UP},
        {.line = "4 key 7", .time = 4, .verb = ScriptVerb::KEY, .argument = "7", .key = Key::DIGIT_7},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const InputScriptResult r = parse_input_script(c.line, "case");
        ASSERT_TRUE(r.ok()) << r.error;
        // Stops the test here if there is no step, as the next line takes the first one.
        ASSERT_EQ(r.script->steps().size(), 1u);
        const ScriptStep& s = r.script->steps()[0];
        // Exact comparison works because the times used, such as 1.5 and 0.25, have exact binary
        // values.
        EXPECT_EQ(s.time, c.time);
        EXPECT_EQ(s.verb, c.verb);
        EXPECT_EQ(s.argument, c.argument);
        EXPECT_EQ(s.key, c.key);
        EXPECT_EQ(s.line, 1);
    }
}

TEST(InputScript, SkipsBlankAndCommentLinesAndCountsThem) {
    const InputScriptResult r = parse_input_script(
        "\xEF\xBB\xBF# a bug report\n\n   # indented comment\n0.5 tap interact\r\n\t\n1 press up\n", "s");
    ASSERT_TRUE(r.ok()) << r.error;
    ASSERT_EQ(r.script->steps().size(), 2u);
    EXPECT_EQ(r.script->steps()[0].line, 4);
    EXPECT_EQ(r.script->steps()[1].line, 6);
    // The end is the time of the last step. An empty text is a valid script as well, not an error.
    EXPECT_EQ(r.script->end_time(), 1.0);
    EXPECT_TRUE(parse_input_script("", "empty").ok());
}

TEST(InputScript, AMalformedLineIsAnErrorNamingTheSourceAndLine) {
    struct Case {
        const char* text;
        const char* error;
    };
    const Case cases[] = {
        {.text = "1 jump up", .error = "s.txt:1: unknown step \"jump\" (press, release, tap, text or key)"},
        {.text = "# ok\nsoon tap up", .error = "s.txt:2: \"soon\" is not a time (seconds from 0, such as 1.5)"},
        {.text = "-1 tap up", .error = "s.txt:1: \"-1\" is not a time (seconds from 0, such as 1.5)"},
        {.text = "1s tap up", .error = "s.txt:1: \"1s\" is not a time (seconds from 0, such as 1.5)"},
        {.text = "inf tap up", .error = "s.txt:1: \"inf\" is not a time (seconds from 0, such as 1.5)"},
        {.text = "2", .error = "s.txt:1: nothing to do after the time (press, release, tap, text or key)"},
        {.text = "\n\n2 press", .error = "s.txt:3: press needs an action name"},
        {.text = "2 tap up down", .error = "s.txt:1: unexpected \"down\" after an action name"},
        {.text = "2 text   ", .error = "s.txt:1: text needs the text to type"},
        {.text = "2 key", .error = "s.txt:1: key needs a key name"},
        {.text = "2 key backtick", .error = "s.txt:1: unknown key \"backtick\""},
        {.text = "2 key a b", .error = "s.txt:1: unexpected \"b\" after a key name"},
        {.text = "2 tap up\n1 tap up", .error = "s.txt:2: time goes back (line 1 is later); lines go in time order"},
        {.text = "1 PRESS up", .error = "s.txt:1: unknown step \"PRESS\" (press, release, tap, text or key)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const InputScriptResult r = parse_input_script(c.text, "s.txt");
        EXPECT_FALSE(r.ok());
        EXPECT_EQ(r.error, c.error);
    }
    // Failing to open the file has no line to name, so the message carries the path alone.
    EXPECT_EQ(load_input_script("/nonexistent/session.txt").error, "/nonexistent/session.txt: no such script file");
}

TEST(InputScript, UnknownActionsAreFoundBeforePlay) {
    GameDriver d;
    // An unknown action is no parse error: the script is fine by itself, and only the Input it
    // will be played on knows the names.
    const InputScriptResult r = parse_input_script("0 tap up\n\n1 press jump\n", "s.txt");
    ASSERT_TRUE(r.ok()) << r.error;
    EXPECT_EQ(r.script->check_actions(d.input()), "s.txt:3: unknown action \"jump\"");
    // An empty answer means that all actions are known. Arguments of key and text are not looked
    // up, so the text "jump" passes where the action did not.
    EXPECT_EQ(parse_input_script("0 tap up\n1 key f6\n2 text jump\n", "s").script->check_actions(d.input()), "");
}

namespace {
// What each frame saw, stamped with the frame: key and text events as its input phase dispatched
// them, then the actions' polled changes.
struct FrameLog : Node {
    using Node::Node;
    std::vector<std::string> seen;
    // Events are caught by a listener registered under this node as owner. It returns false for
    // everything, so logging does not keep an event from others.
    void ready() override {
        tree()->input().add_unhandled_listener(
            [this](InputEvent& ev) {
                if (ev.kind == InputEventKind::KEY)
                    seen.push_back(stamp() + (ev.pressed ? " key down " : " key up ") + std::to_string(int(ev.key)));
                if (ev.kind == InputEventKind::TEXT) seen.push_back(stamp() + " text " + ev.text);
                return false;
            },
            this);
    }
    void process(double) override {
        const Input& in = tree()->input();
        // The fixed order of names decides the order of entries when both actions change in the
        // same frame.
        for (const char* action : {"up", "interact"}) {
            if (in.is_action_just_pressed(action)) seen.push_back(stamp() + " " + action + " pressed");
            if (in.is_action_just_released(action)) seen.push_back(stamp() + " " + action + " released");
        }
    }
    // The frame by its start time in whole frames (the first frame starts at 0).
    std::string stamp() const { return "f" + std::to_string(tree()->frame() - 1); }
};
}  // namespace

// Steps land in the first frame whose start time reaches theirs; a tap or a key is released in the
// next frame; play ends one frame after the last release.
TEST(InputScript, PlaysEachStepInTheFrameOfItsTime) {
    GameDriver d;
    auto* log = d.root()->add<FrameLog>("Log");
    d.step(3);  // play starts later than the tree: times count from the start of play
    // Frames last 1/60 s and play starts at f3, so 0.05 s is 3 frames on (f6), 0.1 s is 6 (f9) and
    // 0.5 s is 30 (f33). The tap and the key get their releases one frame later, at f10 and f34.
    d.play_script_text(
        "0 press up\n"
        "0.05 release up\n"  // three frames on
        "0.1 tap interact\n"
        "0.1 text hé llo\n"
        "0.5 key backquote\n");
    // In f9 the text comes before the press although the tap is the earlier line: text is logged
    // during input dispatch, actions when process polls them. 96 is the numeric value of the
    // backquote key.
    const std::vector<std::string> expect{
        "f3 up pressed",         "f6 up released",  "f9 text hé llo", "f9 interact pressed",
        "f10 interact released", "f33 key down 96", "f34 key up 96",
    };
    EXPECT_EQ(log->seen, expect);
    EXPECT_EQ(d.tree().frame(), 35u) << "play ends with the frame that handles the last release";
}

TEST(InputScript, TextIsTypedIntoTheFocusedField) {
    GameDriver d;
    NullRenderer renderer;
    d.tree().gui().set_renderer(&renderer);
    auto* field = d.root()->add<LineEdit>("Field");
    field->grab_focus();
    // The blanks between the verb and the text are not typed, so the second step adds "5 # and
    // more" directly after "gold".
    d.play_script_text("0 text gold\n0.5 text  5 # and more\n");
    EXPECT_EQ(field->text(), "gold5 # and more");
    // The renderer is declared after the driver and so is destroyed first; the gui has to let go
    // of it before that.
    d.tree().gui().set_renderer(nullptr);
}

// Case does not matter, and digits go by the digit alone, so "0" is a key and "digit_0" is not.
// "unknown" must give no key either, although the enum has a value of that name.
TEST(KeyNames, NamesAreTheKeysInLowerCaseWithAFewAliases) {
    struct Case {
        const char* name;
        std::optional<Key> key;
    };
    const Case cases[] = {
        {.name = "backquote", .key = Key::BACKQUOTE},
        {.name = "GRAVE", .key = Key::BACKQUOTE},
        {.name = "escape", .key = Key::ESCAPE},
        {.name = "esc", .key = Key::ESCAPE},
        {.name = "enter", .key = Key::RETURN},
        {.name = "kp_enter", .key = Key::KP_ENTER},
        {.name = "right_shift", .key = Key::RIGHT_SHIFT},
        {.name = "z", .key = Key::Z},
        {.name = "0", .key = Key::DIGIT_0},
        {.name = "f12", .key = Key::F12},
        {.name = "unknown", .key = std::nullopt},
        {.name = "", .key = std::nullopt},
        {.name = "digit_0", .key = std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(key_from_name(c.name), c.key) << c.name;
}
